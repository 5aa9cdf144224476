/*
 * Drives a flow over products by giving a CFlowLoop three lambdas: the count, the step and the
 * end. Start rewinds and prepares the list, then Next lets the loop call Step until a policy's
 * begin reports started work, whose end has to call Next again. The index, list and selected
 * product are references to the owner's members, so a change made there between two steps takes
 * effect at the next one.
 */
#include "engine/CProductRun.h"

#include <utility>

#include "model/CInstallGroup.h"
#include "model/CProduct.h"
#include "model/CProductList.h"

// Without a list the count is -1, which stops the loop without calling ready; an empty list counts
// 0 and still reaches ready.
CProductRun::CProductRun(int& nIndex, CProductList*& pProductList, CProduct*& pSelProduct, Policy policy)
    : m_pProductList(pProductList), m_pSelProduct(pSelProduct), m_nIndex(nIndex), m_Policy(std::move(policy)),
      m_Loop(
          nIndex, [this] { return m_pProductList ? m_pProductList->GetSize() : -1; },
          [this](int index) { return Step(index); }, [this] { m_Policy.ready(); })
{
}

void CProductRun::Start()
{
    m_Loop.Rewind();
    if (!m_pProductList)
        return;
    if (!m_pSelProduct)
        PrepareList();
    Next();
}

void CProductRun::Next()
{
    m_Loop.Next();
}

// Needs both a selected product and a product list, since StartSelected uses them directly.
void CProductRun::RunSelected()
{
    if (!StartSelected())
        Next();
}

void CProductRun::StopAtEnd()
{
    m_Loop.StopAtEnd();
}

CProduct* CProductRun::Current() const
{
    if (m_pSelProduct)
        return m_pSelProduct;
    return m_pProductList ? m_pProductList->GetByIndex(m_nIndex) : nullptr;
}

bool CProductRun::Step(int index)
{
    if (m_pSelProduct)
        return StartSelected();
    CProduct* product = m_pProductList->GetByIndex(index);
    // A product handled through another member of its group keeps the state the group gave it.
    if (!product || product->m_bResetOrUpdate)
        return false;
    return StartListed(product);
}

bool CProductRun::StartSelected()
{
    CProduct* product = m_pSelProduct;
    // With 5 products the index becomes 5, past the last position 4, so the following Next() ends
    // the flow.
    m_nIndex = m_pProductList->GetSize();
    SetGroupState(product, m_Policy.eRunState);
    m_Policy.announce(product);
    return m_Policy.check(product, false) && m_Policy.begin(product, false);
}

bool CProductRun::StartListed(CProduct* product)
{
    // The check runs before the announcement here, unlike in StartSelected, so a product without
    // work is announced with the states the check gave it.
    const bool work = m_Policy.check(product, true);
    m_Policy.announce(product);
    return work && m_Policy.begin(product, true);
}

void CProductRun::PrepareList()
{
    for (int i = 0; i < m_pProductList->GetSize(); ++i) {
        CProduct* product = m_pProductList->GetByIndex(i);
        if (!product)
            continue;
        // A mark left by an earlier run would pass over a product that this run has not handled.
        product->m_bResetOrUpdate = false;
        if (m_Policy.bMarkTickedAtStart && product->m_bUpdate) {
            product->m_strError.clear();
            product->SetInstallState(m_Policy.eRunState);
        }
    }
}

void CProductRun::SetGroupState(CProduct* product, ETVLProductInstallState eState)
{
    if (product->m_pInstallGroup)
        product->m_pInstallGroup->SetInstallState(eState);
    else
        product->SetInstallState(eState);
}

QStringList CProductRun::GroupMemberNames(const CProduct* product)
{
    if (product->m_pInstallGroup)
        return product->m_pInstallGroup->GetProdNames();
    return {product->m_strName};
}
