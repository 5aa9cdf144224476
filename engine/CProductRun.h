#pragma once

#include <QStringList>

#include <functional>

#include "engine/CFlowLoop.h"
#include "model/ETVLProductInstallState.h"

class CProduct;
class CProductList;

// The skeleton of the dataset engine's product flows (install, reset, remove backup). A run goes
// over the update list, product after product in list order, passing over a product already handled
// through another member of its install group; or, when a product is selected, over that product
// alone, whatever its tick. Each product is checked, announced and handed to the flow's step, which
// starts a worker or a process; the flow goes on with Next() from that step's end. What a flow does
// at each point is its Policy. The product list, the selected product and the flow's index are the
// engine's members, held by reference.
class CProductRun
{
public:
    // What one flow does at the points of the skeleton.
    struct Policy
    {
        // The state the selected product's install group shows while it is handled; with
        // bMarkTickedAtStart also every ticked product of the list, from the start of the run (their
        // errors are cleared then too).
        ETVLProductInstallState eRunState = ProdStateNone;
        bool bMarkTickedAtStart = false;
        // Whether the product has work; without, it has set its states and written its result lines.
        // `bListMode`: the run over the update list, where the tick counts.
        std::function<bool(CProduct* product, bool bListMode)> check;
        // The flow's per-product signal, after the check (also for an unticked product).
        std::function<void(CProduct* product)> announce;
        // Starts the product's step; false when it failed at once, after which the flow goes on.
        std::function<bool(CProduct* product, bool bListMode)> begin;
        // The flow has passed the last product.
        std::function<void()> ready;
    };

    CProductRun(int& nIndex, CProductList*& pProductList, CProduct*& pSelProduct, Policy policy);
    CProductRun(const CProductRun&) = delete;
    CProductRun& operator=(const CProductRun&) = delete;

    // Starts a run: the index before the first product; over the update list every product's handled
    // mark is cleared (and the policy's start state set), then Next(). Nothing happens without a
    // product list.
    void Start();
    // Goes on with the next product that has work, or ends the flow with the policy's ready.
    void Next();
    // Handles the selected product (the index goes to the end, so the flow ends after it); without
    // work the flow ends at once.
    void RunSelected();
    // Starts no further product: the next Next() ends the flow.
    void StopAtEnd();
    // The product the flow is at: the selected one, else the one at the index (none outside the list).
    CProduct* Current() const;

    // Sets the state of the product's install group, or of the product alone without one.
    static void SetGroupState(CProduct* product, ETVLProductInstallState eState);
    // The names of the product's install group members, or the product's alone without a group.
    static QStringList GroupMemberNames(const CProduct* product);

private:
    // The step at `index`: true when work started.
    bool Step(int index);
    bool StartSelected();
    bool StartListed(CProduct* product);
    void PrepareList();

    CProductList*& m_pProductList;
    CProduct*& m_pSelProduct;
    int& m_nIndex;
    Policy m_Policy;
    CFlowLoop m_Loop;
};
