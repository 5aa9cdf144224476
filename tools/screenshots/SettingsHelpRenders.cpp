/*
 * Builds the settings dialog in two states and the help dialog in five. Each one is created and
 * initialised with the shared model, then brought into its state by calling the dialog's own slots
 * directly, with no click or backup run. The help dialog also needs its files in the temporary
 * program folder, so these are copied before it is created.
 */
#include "SettingsHelpRenders.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QProgressBar>

#include "model/CDataModel.h"
#include "ScreenshotContext.h"
#include "ui/DlgHelp.h"
#include "ui/DlgKVSettings.h"
#include "ui/wdgBackupLocal.h"

namespace {
// The help dialog reads bin/help.ini and the licence texts of dok/ from the program folder.
void LayHelpFiles(const ScreenshotContext& ctx)
{
    const QDir program(ctx.ProgramPath());
    // QFile::copy creates no folders, so dok has to exist first; bin was already made by the
    // context.
    program.mkpath("dok");
    for (const char* file : {"bin/help.ini", "dok/LicenseKestrova_en.txt", "dok/LicenseKestrova_de.txt"}) {
        const QString target = program.filePath(file);
        // The context is shared by all renders and both languages, so the files are copied for the
        // first help render and found in place by the later ones.
        if (!QFile::exists(target))
            QFile::copy(QStringLiteral(TREVOLAN_SOURCE_DIR "/dist/") + file, target);
    }
}

std::unique_ptr<QWidget> BuildSettings(ScreenshotContext& ctx, bool afterPack)
{
    auto dialog = std::make_unique<DlgKVSettings>();
    dialog->Init(ctx.Model(), "Settings");
    // The null receiver below stands for all objects, while the event type limits the call to
    // language changes; other posted events stay queued.
    if (afterPack) {
        // The language switch before this render reaches the new dialog first; it empties the line.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        dialog->m_pBackupLocal->ZipBackProcessFinishedSlot(true);
    }
    return std::unique_ptr<QWidget>(std::move(dialog));
}

std::unique_ptr<QWidget> BuildHelp(ScreenshotContext& ctx, bool license, bool components)
{
    LayHelpFiles(ctx);
    auto dialog = std::make_unique<DlgHelp>();
    dialog->Init(ctx.Model(), "About Trevolan");
    if (license)
        dialog->ClickedShowLicenseSlot();
    if (components)
        dialog->ClickedShowSpanSlot();
    return std::unique_ptr<QWidget>(std::move(dialog));
}
} // namespace

QList<ScreenshotRender> SettingsHelpRenders()
{
    return {
        {"settings", [](ScreenshotContext& ctx) { return BuildSettings(ctx, false); }},
        {"settings_backup_done", [](ScreenshotContext& ctx) { return BuildSettings(ctx, true); }},
        {"help", [](ScreenshotContext& ctx) { return BuildHelp(ctx, false, false); }},
        {"help_license", [](ScreenshotContext& ctx) { return BuildHelp(ctx, true, false); }},
        {"help_components", [](ScreenshotContext& ctx) { return BuildHelp(ctx, false, true); }},
        {"help_license_components", [](ScreenshotContext& ctx) { return BuildHelp(ctx, true, true); }},
        {"help_diagnostics_copied",
         [](ScreenshotContext& ctx) {
             std::unique_ptr<QWidget> dialog = BuildHelp(ctx, false, false);
             // The cast is unchecked and relies on BuildHelp returning a DlgHelp.
             static_cast<DlgHelp*>(dialog.get())->ClickedCopyDiagnosticsSlot();
             return dialog;
         }},
    };
}
