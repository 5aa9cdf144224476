/*
 * Puts together the ordered list of renders and opens the fold-outs of a window that has been
 * built. An entry is a name with a closure, so the names can be read without a ScreenshotContext
 * and no window exists until the caller runs `build`. The main window entries differ in the
 * arguments they hand to MainWindowScene::Build, while the groups from the other render functions
 * are appended behind the local ones.
 */
#include "ScreenshotRenders.h"

#include "DatasetDialogRenders.h"
#include "MainWindowScene.h"
#include "MessageBoxRenders.h"
#include "ProgramUpdateRenders.h"
#include "model/CAiracCalendar.h"
#include "SampleDialog.h"
#include "ScreenshotContext.h"
#include "SettingsHelpRenders.h"
#include "ui/CFoldOutSection.h"
#include "ui/DlgHelp.h"
#include "ui/TrevolanMainWindow.h"
#include "ui/widgets/KvDefaultLabel.h"
#include "ui/widgets/KvPushButton.h"
#include "WidgetGallery.h"

// The one list of renders. A new window or dialog gets one entry here: a name and a function that
// builds it (with ctx.Model() where it needs the model), the way the program would before showing it.
QList<ScreenshotRender> ScreenshotRenders()
{
    // The name selects a render and is also the stem of its file, so it must be unique: two
    // entries with one name would both run, and the second picture would replace the first.
    QList<ScreenshotRender> renders = {
        {"mainwindow",
         [](ScreenshotContext& ctx) { return std::unique_ptr<QWidget>(MainWindowScene::Build(ctx)); }},
        {"mainwindow_xplane11",
         [](ScreenshotContext& ctx) {
             auto window = MainWindowScene::Build(ctx, "X-Plane 11");
             return std::unique_ptr<QWidget>(std::move(window));
         }},
        {"mainwindow_xplane12",
         [](ScreenshotContext& ctx) {
             return std::unique_ptr<QWidget>(MainWindowScene::Build(ctx, "X-Plane 12"));
         }},
        {"categorypanel_moved",
         [](ScreenshotContext& ctx) {
             return std::unique_ptr<QWidget>(
                 MainWindowScene::Build(ctx, "X-Plane 11", MainWindowScene::EInstalls::MovedXPlane11));
         }},
        {"categorypanel_installs",
         [](ScreenshotContext& ctx) {
             return std::unique_ptr<QWidget>(
                 MainWindowScene::Build(ctx, "X-Plane 12", MainWindowScene::EInstalls::SeveralXPlane12));
         }},
        {"mainwindow_validity",
         [](ScreenshotContext& ctx) {
             return std::unique_ptr<QWidget>(
                 MainWindowScene::Build(ctx, "X-Plane 11", MainWindowScene::EInstalls::Found,
                                       MainWindowScene::st_ValidityCycles));
         }},
        // Two weeks before the next cycle: the default data is still valid.
        {"mainwindow_validity_early",
         [](ScreenshotContext& ctx) {
             // The tool sets its own date before each build. This call therefore has to sit inside
             // the closure, where it comes later and holds until the next build resets the date.
             CAiracCalendar::SetToday(QDate(2026, 12, 10));
             return std::unique_ptr<QWidget>(
                 MainWindowScene::Build(ctx, "X-Plane 11", MainWindowScene::EInstalls::Found,
                                       MainWindowScene::st_ValidityCycles));
         }},
        {"dlgbase",
         [](ScreenshotContext&) {
             auto dialog = std::make_unique<SampleDialog>();
             // Null stands where the other dialogs get the model; the sample texts need no data,
             // so the context is left unused as well.
             dialog->Init(nullptr, "Product-Dataset Update");
             return std::unique_ptr<QWidget>(std::move(dialog));
         }},
        {"dlgbase_large",
         [](ScreenshotContext&) {
             auto dialog = std::make_unique<SampleDialog>();
             dialog->Init(nullptr, "Product-Dataset RemoveBackup");
             dialog->resize(620, 420);
             return std::unique_ptr<QWidget>(std::move(dialog));
         }},
        {"widget_gallery",
         [](ScreenshotContext& ctx) { return std::unique_ptr<QWidget>(new WidgetGallery(ctx.Model())); },
         false},
    };
    renders += DatasetDialogRenders();
    renders += SettingsHelpRenders();
    renders += ProgramUpdateRenders();
    renders += MessageBoxRenders();
    return renders;
}

// Works on a window that is built but need not be shown yet, and expects a non-null pointer. A
// window without fold-outs is left as it is.
void UnfoldEverything(QWidget* window)
{
    // findChildren searches the whole widget tree, so sections nested in panels are found too.
    const QList<CFoldOutSection*> sections = window->findChildren<CFoldOutSection*>();
    for (CFoldOutSection* section : sections) {
        // A section whose button is not offered (a single product has no list) stays folded in.
        if (!section->m_pShowButton->isVisibleTo(window))
            continue;
        // Text set by the window's own code is kept. Only an empty label gets the sample lines,
        // and it gets them before the section opens.
        if (section->m_pLabel->text().isEmpty())
            section->SetText("FF_A320\r\nRTVX_Planner.zip\r\nXP11_Native\r\n");
        section->FoldOut();
    }
    // The cast gives null for other windows. The help dialog is opened through the same two slots
    // that BuildHelp uses.
    if (auto* help = qobject_cast<DlgHelp*>(window)) {
        help->ClickedShowLicenseSlot();
        help->ClickedShowSpanSlot();
    }
}
