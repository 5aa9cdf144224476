/*
 * Builds renders of message boxes by provoking them through the program's own calls. Each entry
 * sets up the model, a dialog or the main window, triggers the action, and BuildRaisedBox turns
 * the recorded box into a widget.
 */
#include "MessageBoxRenders.h"

#include <functional>

#include "core/CMessageBox.h"
#include "MainWindowScene.h"
#include "model/CDataModel.h"
#include "model/CProduct.h"
#include "ScreenshotContext.h"
#include "ui/DlgHelp.h"
#include "ui/TrevolanMainWindow.h"
#include "ui/widgets/KvCatPropsLabel.h"

namespace {
// Runs `raise` while boxes are recorded and builds the last box it raised; null when it raised none.
std::unique_ptr<QWidget> BuildRaisedBox(const std::function<void()>& raise)
{
    // Discards boxes recorded earlier, so that only those from `raise` count.
    CMessageBox::TakeRecords();
    raise();
    const QList<CMessageBox::Record> records = CMessageBox::TakeRecords();
    if (records.isEmpty())
        return nullptr;
    // Built without a parent, so the box does not depend on the dialog or window that raised it.
    return CMessageBox::Build(nullptr, records.last());
}
} // namespace

QList<ScreenshotRender> MessageBoxRenders()
{
    return {
        {"msgbox_nothing_selected",
         [](ScreenshotContext& ctx) {
             CDataModel* model = ctx.Model();
             return BuildRaisedBox([model] {
                 // The model is shared with other renders, so the ticks taken off here are
                 // remembered and put back after the call.
                 QList<CProduct*> ticked;
                 for (int i = 0; i < model->GetProductListSize(); ++i) {
                     CProduct* product = model->GetProductByIndex(i);
                     if (product->m_bUpdate)
                         ticked << product;
                     product->m_bUpdate = false;
                 }
                 model->CallRemoveBackupDlg();
                 for (CProduct* product : ticked)
                     product->m_bUpdate = true;
             });
         }},
        {"msgbox_manual_missing",
         [](ScreenshotContext& ctx) {
             DlgHelp help;
             help.Init(ctx.Model(), "About Trevolan");
             return BuildRaisedBox([&help] { help.ClickedManualLinkSlot(); });
         }},
        {"msgbox_simulators_found",
         [](ScreenshotContext& ctx) {
             // The window must outlive the call, as the lambda holds it by reference.
             std::unique_ptr<TrevolanMainWindow> window = MainWindowScene::Build(ctx, "X-Plane 11");
             return BuildRaisedBox([&window] { window->GetCategoryPanel()->ClickedFindSimulatorsSlot(); });
         }},
    };
}
