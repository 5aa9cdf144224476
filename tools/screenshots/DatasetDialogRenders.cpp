/*
 * Builds the named renders of the dataset update, e-mail address, proxy login, reset and
 * remove-backup dialogs. Each entry pairs a name with a function that does its work only when it
 * is called with a context: it constructs one dialog, initialises it and, where a setup is given,
 * drives it through its own slots into the state to show. Apart from the proxy login, these
 * functions first call Prepare, because they share the context's model, its engine and a static
 * download error, and one render's changes must not show in the next. The order is therefore
 * Prepare, overrides, Init, setup.
 */
#include "DatasetDialogRenders.h"

#include <QDir>
#include <QFile>

#include <functional>

#include "engine/CDSVersion.h"
#include "model/CCategory.h"
#include "model/CDataModel.h"
#include "model/CProduct.h"
#include "net/DownloadManager.h"
#include "ScreenshotContext.h"
#include "ui/DlgEmailAddress.h"
#include "ui/DlgProxyLogin.h"
#include "ui/DlgRemoveBackup.h"
#include "ui/DlgResetDataset.h"
#include "ui/dlgUpdateDatasetVersion.h"
#include "ui/widgets/KvBigComboBox.h"
#include "ui/widgets/KvCheckBox.h"
#include "ui/widgets/KvDefaultEdit.h"

namespace {
// An X-Plane 11 folder in which the A320 holds 2611, which expired when 2612 took effect.
void LayExpiredProduct(ScreenshotContext& ctx, CDataModel* model)
{
    // The "(dialogs)" suffix keeps this folder apart from the "X-Plane 11" folder that
    // MainWindowScene deletes and lays afresh for each of its builds.
    const QString sim = ctx.ProgramPath() + "/Simulators/X-Plane 11 (dialogs)";
    const QString nav = sim + "/Aircraft/FlightFactor A320 ultimate/data/nav";
    QDir().mkpath(sim + "/X-Plane.app");
    QDir().mkpath(nav);
    QFile cycleFile(nav + "/cycle_info.txt");
    if (cycleFile.open(QIODevice::WriteOnly))
        cycleFile.write("AIRAC cycle    : 2611\r\nRevision       : 1\r\n");
    // The path is set only in the model in memory. A catalogue without this category leaves the
    // files on disk but points nothing at them.
    if (CCategory* category = model->GetCategoryByName("X-Plane 11"))
        category->m_strPath = sim;
}

// What every render of these dialogs starts from: a week before 2613 takes effect the server offers
// it with revision 1, the store holds 2612 with two archives, three products are ticked (the A320's
// data has expired), no single target and no e-mail address.
CDataModel* Prepare(ScreenshotContext& ctx, bool bSingleProduct = false)
{
    CDataModel* model = ctx.Model();
    CDSVersion& engine = model->m_DSVersion;
    // An empty dataset folder marks the first call. Init is expected to fill it in, as the store
    // path is read from it right after, so later calls skip this block and keep the files, ticks
    // and category path laid here.
    if (engine.m_strDatasetDir.isEmpty()) {
        engine.Init("1.4.0.2");
        const QString store = engine.m_strDatasetDir;
        // Each archive gets just the two letters PK, so the file exists and is not empty but has
        // nothing to unpack.
        for (const char* name : {"XP11.zip", "XP10.zip", "FF_A320.zip"}) {
            QFile file(store + "/" + name);
            if (file.open(QIODevice::WriteOnly))
                file.write("PK");
        }
        // The stored cycle is 2612, one behind the 2613 that is set as the server's below.
        QFile list(store + "/versionList.txt");
        if (list.open(QIODevice::WriteOnly))
            list.write("Revision: 1\n2612\n");
        // Ticks at most the first three products; a shorter catalogue gets fewer. The ticks stay
        // on the model after this render.
        for (int i = 0; i < model->GetProductListSize() && i < 3; ++i)
            model->GetProductByIndex(i)->m_bUpdate = true;
        LayExpiredProduct(ctx, model);
    }
    // These fields are set on each call, not just the first, because renders change them: one
    // without an offer clears the server version, another sets the refused flag.
    engine.m_strServerVersion = "2613";
    engine.m_strNewVersion = "2613";
    engine.m_strNewRevision = "1";
    engine.m_bOverwriteAccept = false;
    engine.m_bLocalVersion = false;
    // With a single product the first one in the catalogue becomes the target, and setups may then
    // use the pointer. Otherwise it is null and has to be left alone.
    engine.m_pSelProduct = bSingleProduct ? model->GetProductByIndex(0) : nullptr;
    model->m_strEmail.clear();
    engine.m_bVersionListRefused = false;
    // This value is static and so outlives a dialog; an error set for one render would otherwise
    // be met by the next.
    DownloadManager::stLastError = 0;
    return model;
}

using UpdateSetup = std::function<void(dlgUpdateDatasetVersion&, CDSVersion&)>;

// The lambda copies its captures, including what the reference parameters refer to, so it stays
// valid after the temporaries passed here are gone.
ScreenshotRender UpdateRender(const QString& name, const UpdateSetup& setup, bool bSingle = false,
                              bool bOffered = true, const QString& email = QString())
{
    return {name, [=](ScreenshotContext& ctx) {
                // Prepare clears the e-mail address and sets the server version, so both overrides
                // have to follow it. They come before Init so that the dialog starts from them.
                CDataModel* model = Prepare(ctx, bSingle);
                model->m_strEmail = email;
                if (!bOffered)
                    model->m_DSVersion.m_strServerVersion.clear();
                auto dialog = std::make_unique<dlgUpdateDatasetVersion>();
                dialog->Init(model, "Product-Dataset Update");
                // A nullptr setup becomes an empty function, and calling that would throw; such a
                // render shows the dialog as Init left it.
                if (setup)
                    setup(*dialog, model->m_DSVersion);
                // Drops an error the setup may have left, such as 99, also for renders elsewhere
                // that do not go through Prepare.
                DownloadManager::stLastError = 0;
                return std::unique_ptr<QWidget>(std::move(dialog));
            }};
}

// Ticks the box first and then calls the slot by hand, as no mouse click takes place here; the
// slot thus finds the box already ticked.
void Accept(dlgUpdateDatasetVersion& dialog)
{
    dialog.m_pAcceptBox->setChecked(true);
    dialog.ClickedOverwriteAcceptSlot();
}

using BackupSetup = std::function<void(DlgBackupOperation&, CDSVersion&)>;

// Dialog has to derive from DlgBackupOperation, since the setup receives it by that base type. The
// title is captured as a bare pointer, so it must point to text that lives as long as the render,
// as a string literal does.
template <class Dialog>
ScreenshotRender BackupRender(const QString& name, const char* title, const BackupSetup& setup,
                              bool bSingle = false)
{
    return {name, [=](ScreenshotContext& ctx) {
                CDataModel* model = Prepare(ctx, bSingle);
                auto dialog = std::make_unique<Dialog>();
                dialog->Init(model, title);
                if (setup)
                    setup(*dialog, model->m_DSVersion);
                return std::unique_ptr<QWidget>(std::move(dialog));
            }};
}

// The address goes straight to Init, while the model's own address stays empty from Prepare.
ScreenshotRender EmailRender(const QString& name, const QString& address)
{
    return {name, [=](ScreenshotContext& ctx) {
                CDataModel* model = Prepare(ctx);
                auto dialog = std::make_unique<DlgEmailAddress>();
                dialog->Init(model, "Email address", address);
                return std::unique_ptr<QWidget>(std::move(dialog));
            }};
}

// Needs neither model nor context, so Prepare is not called. A user name is filled in only for the
// refused case.
ScreenshotRender ProxyLoginRender(const QString& name, bool bRefused)
{
    return {name, [=](ScreenshotContext&) {
                auto dialog = std::make_unique<DlgProxyLogin>();
                dialog->Init("proxy.example.com:3128", bRefused, bRefused ? "pilot" : QString());
                return std::unique_ptr<QWidget>(std::move(dialog));
            }};
}

// Writes one result line per archive, and the last nErrors of them are failures. With 2, the test
// is i >= 1, so XP11 succeeds while XP10 and FF_A320 fail; with 0 it is i >= 3, which no index
// reaches.
void ThreeResultLines(CDSVersion& engine, int nErrors)
{
    const QStringList names = {"XP11", "XP10", "FF_A320"};
    for (int i = 0; i < names.size(); ++i) {
        const bool error = i >= names.size() - nErrors;
        engine.WriteResult(
            KvAtom::translate(error ? "Download failed" : "Download success") + " " + names.at(i), error);
    }
}
} // namespace

QList<ScreenshotRender> DatasetDialogRenders()
{
    const char* const reset = "Product-Dataset Reset";
    const char* const remove = "Product-Dataset RemoveBackup";
    return {
        UpdateRender("dlgupdate_1_offered", nullptr),
        UpdateRender("dlgupdate_1_accepted", [](dlgUpdateDatasetVersion& d, CDSVersion&) { Accept(d); }),
        UpdateRender(
            "dlgupdate_1_single_product", [](dlgUpdateDatasetVersion& d, CDSVersion&) { Accept(d); }, true),
        UpdateRender(
            "dlgupdate_1_up_to_date",
            [](dlgUpdateDatasetVersion& d, CDSVersion& e) {
                // The target is not null here because this render passes true for bSingle. The
                // state is set again afterwards, as Init ran before the install state changed.
                e.m_pSelProduct->SetInstallState(ProdStateInstallOk);
                d.SetState(dlgUpdateDatasetVersion::StateOffered);
            },
            true),
        UpdateRender("dlgupdate_2_nothing_new", nullptr, false, false),
        UpdateRender(
            "dlgupdate_2_no_connection",
            [](dlgUpdateDatasetVersion& d, CDSVersion&) {
                // The error must be in place before the state is entered; UpdateRender puts it
                // back to 0 afterwards.
                DownloadManager::stLastError = 99;
                d.SetState(dlgUpdateDatasetVersion::StateNothingOffered);
            },
            false, false),
        UpdateRender(
            "dlgupdate_2_list_refused",
            [](dlgUpdateDatasetVersion& d, CDSVersion& e) {
                e.m_bVersionListRefused = true;
                d.SetState(dlgUpdateDatasetVersion::StateNothingOffered);
            },
            false, false),
        UpdateRender("dlgupdate_product_list",
                     [](dlgUpdateDatasetVersion& d, CDSVersion&) { d.ClickedShowProductsSlot(); }),
        UpdateRender("dlgupdate_local_details",
                     [](dlgUpdateDatasetVersion& d, CDSVersion&) {
                         // The second entry has to be current before the details are opened.
                         d.m_pVersionBox->setCurrentIndex(1);
                         d.ClickedShowDetailsSlot();
                     }),
        UpdateRender("dlgupdate_4_downloading",
                     [](dlgUpdateDatasetVersion& d, CDSVersion&) {
                         Accept(d);
                         d.SetState(dlgUpdateDatasetVersion::StateDownloading);
                         d.DownloadDatasetSlot("XP11");
                         d.ChangePercentSlot(36);
                         // 112 of 310 is 36.1 percent, which agrees with the 36 given above;
                         // change these numbers together. The last value is 8.4 times 2^20,
                         // rounded down.
                         d.DownloadProgressSlot(qint64(112) << 20, qint64(310) << 20, qint64(8808038));
                     }),
        UpdateRender("dlgupdate_6_archive_failed",
                     [](dlgUpdateDatasetVersion& d, CDSVersion&) {
                         Accept(d);
                         d.SetState(dlgUpdateDatasetVersion::StateDownloading);
                         d.DownloadDatasetSlot("XP10");
                         // The download error is still 0 from Prepare, which is what sets this
                         // render apart from the stalled one below.
                         d.DownloadErrorSlot();
                     }),
        UpdateRender("dlgupdate_6_server_stalled",
                     [](dlgUpdateDatasetVersion& d, CDSVersion&) {
                         Accept(d);
                         d.SetState(dlgUpdateDatasetVersion::StateDownloading);
                         d.DownloadDatasetSlot("XP10");
                         // Has to be set before the error slot runs.
                         DownloadManager::stLastError = QNetworkReply::TimeoutError;
                         d.DownloadErrorSlot();
                     }),
        UpdateRender("dlgupdate_5_downloaded",
                     [](dlgUpdateDatasetVersion& d, CDSVersion& e) {
                         Accept(d);
                         // The lines go to the engine, not to the dialog, so they are written
                         // before the state that reports them.
                         ThreeResultLines(e, 0);
                         d.SetState(dlgUpdateDatasetVersion::StateDownloaded);
                     }),
        UpdateRender("dlgupdate_5_downloaded_errors",
                     [](dlgUpdateDatasetVersion& d, CDSVersion& e) {
                         Accept(d);
                         ThreeResultLines(e, 2);
                         d.SetState(dlgUpdateDatasetVersion::StateDownloaded);
                         d.ClickedShowResultSlot();
                     }),
        UpdateRender("dlgupdate_10_copying",
                     [](dlgUpdateDatasetVersion& d, CDSVersion&) {
                         Accept(d);
                         d.SetState(dlgUpdateDatasetVersion::StateDownloaded);
                         d.SetState(dlgUpdateDatasetVersion::StateInstallStarted);
                         d.SetState(dlgUpdateDatasetVersion::StateInstalling);
                         d.UnzippProductSlot("X-Plane 11 Default Data");
                         // The cast comes before the shift because 3 << 30 is 3221225472, too
                         // large for a 32-bit int. The total is announced first, then 2 of the 3
                         // units as written, two thirds of the way.
                         d.BeginCopyTheadSlot(quint64(3) << 30);
                         d.FileWrittenSlot(quint64(2) << 30);
                     }),
        UpdateRender("dlgupdate_10_no_new_files",
                     [](dlgUpdateDatasetVersion& d, CDSVersion&) {
                         Accept(d);
                         d.SetState(dlgUpdateDatasetVersion::StateInstalling);
                         // A total of zero is the case with nothing to copy, so no written bytes
                         // follow.
                         d.BeginCopyTheadSlot(0);
                     }),
        UpdateRender("dlgupdate_8_installed",
                     [](dlgUpdateDatasetVersion& d, CDSVersion& e) {
                         Accept(d);
                         e.WriteResult(KvAtom::translate("Install success") + " X-Plane 11 Default Data",
                                       false);
                         d.SetState(dlgUpdateDatasetVersion::StateInstalled);
                     }),
        UpdateRender("dlgupdate_8_installed_errors",
                     [](dlgUpdateDatasetVersion& d, CDSVersion& e) {
                         Accept(d);
                         e.WriteResult(KvAtom::translate("Install success") + " X-Plane 11 Default Data",
                                       false);
                         // All three values go into one arg call, so a percent sign inside a value
                         // is not taken for a placeholder. Untranslated, the reason reads "needs
                         // 1.2 GB, 300 MB free on /Volumes/X-Plane 11".
                         e.WriteResult(KvAtom::translate("Install failed") + " FlightFactor A320 - " +
                                           KvAtom::translate("needs %1, %2 free on %3")
                                               .arg("1.2 GB", "300 MB", "/Volumes/X-Plane 11"),
                                       true);
                         d.SetState(dlgUpdateDatasetVersion::StateInstalled);
                         d.ClickedShowResultSlot();
                     }),
        UpdateRender(
            "dlgupdate_14_notification_sent",
            [](dlgUpdateDatasetVersion& d, CDSVersion&) {
                d.SetState(dlgUpdateDatasetVersion::StateNotifySent);
            },
            false, true, "pilot@example.com"),
        EmailRender("dlgemail_empty", QString()),
        EmailRender("dlgemail_invalid", "pilot@example"),
        EmailRender("dlgemail_valid", "pilot@example.com"),
        ProxyLoginRender("dlgproxylogin", false),
        ProxyLoginRender("dlgproxylogin_refused", true),
        BackupRender<DlgResetDataset>("dlgreset_0", reset, nullptr),
        BackupRender<DlgResetDataset>("dlgreset_0_single_product", reset, nullptr, true),
        BackupRender<DlgResetDataset>(
            "dlgreset_list", reset, [](DlgBackupOperation& d, CDSVersion&) { d.ClickedShowProductsSlot(); }),
        BackupRender<DlgResetDataset>("dlgreset_12_running", reset,
                                      [](DlgBackupOperation& d, CDSVersion&) {
                                          d.SetState(DlgResetDataset::StateRunning);
                                          // The cast holds because this entry names
                                          // DlgResetDataset as its template argument; keep the two
                                          // in step.
                                          static_cast<DlgResetDataset&>(d).ResetProductSlot(
                                              "FlightFactor A320");
                                      }),
        BackupRender<DlgResetDataset>("dlgreset_13_finished", reset,
                                      [](DlgBackupOperation& d, CDSVersion& e) {
                                          e.WriteResult(KvAtom::translate("Reset success") + " XP11_Native",
                                                        false);
                                          d.SetState(DlgResetDataset::StateFinished);
                                      }),
        BackupRender<DlgResetDataset>(
            "dlgreset_13_finished_errors", reset,
            [](DlgBackupOperation& d, CDSVersion& e) {
                e.WriteResult(KvAtom::translate("Reset success") + " XP11_Native", false);
                // Three failures follow one success, so the opened result list shows both kinds.
                for (const char* name : {"FF_A320", "NRV_CRJ700", "RTVX_Planner"})
                    e.WriteResult(KvAtom::translate("not found backup for %1").arg(name), true);
                d.SetState(DlgResetDataset::StateFinished);
                d.ClickedShowResultSlot();
            }),
        BackupRender<DlgRemoveBackup>("dlgremovebackup_0", remove, nullptr),
        BackupRender<DlgRemoveBackup>("dlgremovebackup_0_single_product", remove, nullptr, true),
        BackupRender<DlgRemoveBackup>("dlgremovebackup_16_running", remove,
                                      [](DlgBackupOperation& d, CDSVersion&) {
                                          d.SetState(DlgRemoveBackup::StateRunning);
                                          // As with the reset dialog, the cast relies on the
                                          // template argument of this entry.
                                          static_cast<DlgRemoveBackup&>(d).RemoveBackupProductSlot(
                                              "XP11_Native");
                                      }),
        BackupRender<DlgRemoveBackup>(
            "dlgremovebackup_17_finished_errors", remove,
            [](DlgBackupOperation& d, CDSVersion& e) {
                e.WriteResult(KvAtom::translate("Remove backup success") + " XP11_Native", false);
                // The line joins the failed product with the reason that CFileProblem words from a
                // cause and a path.
                e.WriteResult(
                    KvAtom::translate("Remove backup failed") + " FF_A320 - " +
                        CFileProblem(
                            "a symbolic link, not followed",
                            "/Volumes/X-Plane 11/Aircraft/FlightFactor A320/data/nav/TVL_FF_A320_back")
                            .Describe(),
                    true);
                d.SetState(DlgRemoveBackup::StateFinished);
                d.ClickedShowResultSlot();
            }),
    };
}
