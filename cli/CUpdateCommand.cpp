/*
 * Runs an update from the search to the result lines: Run checks the targets and the
 * acknowledgement, searches, keeps the outdated products, and then either previews them or
 * downloads and installs. Download and Install start an engine flow and wait in the session's
 * RunUntil for one of its end signals or a stop. Both work on the products last given to Select,
 * so the selection must be right before each flow starts. Download errors are carried into
 * Install, where they still decide the exit code.
 */
#include "cli/CUpdateCommand.h"

#include <QFile>

#include "cli/CCheckCommand.h"
#include "cli/CCliOptions.h"
#include "cli/CCliOutput.h"
#include "cli/CCliSession.h"
#include "cli/CInstallPreview.h"
#include "cli/CliExitCodes.h"
#include "cli/CListCommand.h"
#include "diagnostics/CDiagnosticsReport.h"
#include "model/CProduct.h"
#include "model/CProductFacts.h"
#include "ui/DialogParts.h"

int CUpdateCommand::Run(CCliSession& session, const CCliOptions& options)
{
    QList<CProduct*> targets;
    if (const int code = CCheckCommand::TakeTargets(session, options, &targets))
        return code;
    CDSVersion& engine = session.Engine();
    // A dry run changes no file and so needs no acknowledgement. Otherwise the option or the
    // engine's stored acceptance is enough.
    if (!options.bDryRun && !options.bAcceptOverwrite && !engine.m_bOverwriteAccept) {
        CCliOutput::Err(translate("Overwritten Navdata-Files.") + "\n" +
                        translate("Acknowledge it with --accept-overwrite."));
        return CliExitCodes::kUsage;
    }
    if (const int code = CCheckCommand::SearchExitCode(session))
        return code;

    // Outdated reads the install states, so it has to come after the search.
    const QList<CProduct*> outdated = Outdated(targets);
    if (outdated.isEmpty()) {
        CCliOutput::Out(translate("Every product holds the offered cycle %1.").arg(session.OfferedText()));
        return CliExitCodes::kOk;
    }
    // The option can only switch backups off: with the stored setting off, bBackup is false
    // whatever the command line says.
    const bool bBackup = engine.m_bCreateBackupFiles && !options.bNoBackup;
    session.Select(outdated);
    if (options.bDryRun)
        return Preview(session, outdated, bBackup);

    int nErrors = 0;
    // Download returns false both for a stop and for a failure; Stopped tells which exit code
    // applies.
    if (!Download(session, outdated, &nErrors))
        return session.Stopped() ? session.StopExitCode() : CliExitCodes::kError;
    // This run's choice only; the stored setting is not written.
    engine.m_bCreateBackupFiles = bBackup;
    return Install(session, outdated, nErrors);
}

QList<CProduct*> CUpdateCommand::Outdated(const QList<CProduct*>& targets)
{
    QList<CProduct*> outdated;
    for (CProduct* product : targets) {
        if (product->m_eInstallState != ProdStateInstallOk)
            outdated << product;
    }
    return outdated;
}

bool CUpdateCommand::StoreHoldsOffer(CCliSession& session)
{
    CDSVersion& engine = session.Engine();
    // Goes first because the comparison reads the engine's local version and revision. The
    // revision counts too: a store with 1801 revision 1 does not hold an offered 1801 revision 2.
    engine.InitLocalVersion();
    // The same test by which a download run keeps or empties the store.
    return engine.m_strNewVersion + engine.m_strNewRevision ==
           engine.m_strLocalVersion + engine.m_strLocalRevision;
}

QString CUpdateCommand::ArchivePath(CCliSession& session, const QString& dataset)
{
    // The file name carries no cycle, so an existing archive may belong to an older one. Callers
    // pair this path with StoreHoldsOffer.
    return session.Engine().m_strDatasetDir + "/" + dataset + ".zip";
}

bool CUpdateCommand::StoreHoldsArchive(CCliSession& session, const QString& dataset)
{
    // An archive cut short (a run that ended mid-download) has no readable entry list.
    QList<CInstallPreview::Entry> entries;
    QString error;
    return StoreHoldsOffer(session) && QFile::exists(ArchivePath(session, dataset)) &&
           CInstallPreview::ReadEntries(ArchivePath(session, dataset), &entries, &error);
}

bool CUpdateCommand::Download(CCliSession& session, const QList<CProduct*>& products, int* pErrors)
{
    // Only products without a usable archive are fetched: if two of three are in the store, the
    // run covers one. If none is missing, no flow is started and the error count stays as it was.
    QList<CProduct*> missing;
    for (CProduct* product : products) {
        if (!StoreHoldsArchive(session, product->m_strDataset))
            missing << product;
    }
    if (missing.isEmpty()) {
        CCliOutput::Err(
            translate("The local store holds every archive of cycle %1.").arg(session.OfferedText()));
        return true;
    }

    CDSVersion& engine = session.Engine();
    bool bAllFailed = false;
    // RunUntil ends on either signal and its result does not tell which one came, so this
    // connection records the failure. It must exist before the run starts, and it is cut
    // afterwards because the lambda refers to a local variable.
    const QMetaObject::Connection failed = QObject::connect(&engine, &CDSVersion::SignalDownloadDataSetError,
                                                            [&bAllFailed] { bAllFailed = true; });
    session.Select(missing);
    session.ResetResult();
    const bool bDone = session.RunUntil(
        {&CDSVersion::SignalDownloadDataSetReady, &CDSVersion::SignalDownloadDataSetError},
        [&engine] { engine.DownloadNewDSVersion(); }, [&engine] { engine.StopDownload(); });
    QObject::disconnect(failed);
    // Puts the full selection back before any return, as the install must also cover products
    // whose archive was already there.
    session.Select(products);
    if (!bDone)
        return false;
    *pErrors += engine.m_nResultErrors;
    if (bAllFailed) {
        CCliOutput::Err(translate("Download failed."));
        return false;
    }
    bool bError = false;
    CCliOutput::Out((translate("Update") + " " + engine.m_strNewVersion + " " + translate("downloaded.") +
                     DialogParts::ErrorCountSuffix(engine.m_nResultErrors, &bError))
                        .trimmed());
    // Some errors may have been counted here; the install goes on with the archives that arrived.
    return true;
}

int CUpdateCommand::Install(CCliSession& session, const QList<CProduct*>& products, int nErrors)
{
    CDSVersion& engine = session.Engine();
    // Serves twice: RunUntil gets it as the stop action, and it is called again after a normal
    // end, before the error count and the states are read.
    const auto stop = [&engine] {
        // What closing the dataset update dialog does: stops the flow and settles every state.
        engine.StopDownload();
        engine.StopInstall();
        engine.StopFileCopyThred();
    };
    session.ResetResult();
    const bool bDone = session.RunUntil(
        {&CDSVersion::SignalInstallReady}, [&engine] { engine.InstallProducts(); }, stop);
    if (!bDone) {
        // A stopped install may have finished some products, so the outcome is printed here as
        // well.
        PrintOutcome(products);
        return session.StopExitCode();
    }
    stop();
    nErrors += engine.m_nResultErrors;
    bool bError = false;
    CCliOutput::Out(
        (translate("Install ready.") + DialogParts::ErrorCountSuffix(engine.m_nResultErrors, &bError))
            .trimmed());
    PrintOutcome(products);
    // A product that is not in the OK state fails the run even when no error was counted. The
    // reverse holds too: with every product OK, one error from the download still gives exit code
    // 1.
    for (const CProduct* product : products) {
        if (product->m_eInstallState != ProdStateInstallOk)
            return CliExitCodes::kError;
    }
    return nErrors > 0 ? CliExitCodes::kError : CliExitCodes::kOk;
}

void CUpdateCommand::PrintOutcome(const QList<CProduct*>& products)
{
    for (CProduct* product : products) {
        // Fetched in a statement of its own, so that the call is complete before m_strRevision is
        // read below.
        const QString cycle = product->GetCycleVersion();
        CCliOutput::Out(product->m_strName + ": " + CListCommand::CycleCell(cycle, product->m_strRevision) +
                        " (" + CProductFacts::StateWord(product->m_eInstallState) + ")");
    }
}

int CUpdateCommand::Preview(CCliSession& session, const QList<CProduct*>& products, bool bBackup)
{
    // Set through the reference by any product whose archive cannot be read; the other products
    // keep their preview lines, and the exit code becomes 1.
    bool bError = false;
    session.PreviewByGroup(
        products, [&](CProduct* product) { return PreviewProduct(session, product, bBackup, &bError); });
    return bError ? CliExitCodes::kError : CliExitCodes::kOk;
}

QStringList CUpdateCommand::PreviewProduct(CCliSession& session, CProduct* product, bool bBackup,
                                           bool* pError)
{
    const QString archive = ArchivePath(session, product->m_strDataset);
    const QString archiveName = product->m_strDataset + ".zip";
    // Tested apart from readability: an archive not yet downloaded is a normal preview result and
    // leaves pError alone, while an unreadable one sets it.
    if (!StoreHoldsOffer(session) || !QFile::exists(archive))
        return {product->m_strName + ": " + translate("not downloaded") + " (" + archiveName + ", " +
                session.OfferedText() + ")"};
    QList<CInstallPreview::Entry> entries;
    QString error;
    if (!CInstallPreview::ReadEntries(archive, &entries, &error)) {
        *pError = true;
        return {product->m_strName + ": " +
                translate("The archive %1 cannot be read: %2").arg(archive, error)};
    }
    product->InitNewInstallPaths(false);
    // Both the choice for this run and the engine's answer for this product must ask for a backup.
    const bool bBackupHere = bBackup && session.Engine().IsBackupNeeded(product);
    QStringList lines{product->m_strName + " (" + archiveName + ", " + session.OfferedText() + "):"};
    for (const CInstallPreview::Target& target : CInstallPreview::Targets(*product, entries, bBackupHere)) {
        // An unresolved folder gets its own line and the remaining targets still follow; it does
        // not count as an error.
        if (target.strFolder.isEmpty()) {
            lines << "  " + translate("install folder:") + " " + translate("not resolved");
            continue;
        }
        lines << "  " + target.strFolder + ": " +
                     translate("files to write: %1, replaced: %2, backed up: %3, size: %4")
                         .arg(target.nFiles)
                         .arg(target.nReplaced)
                         .arg(target.nBackedUp)
                         .arg(CDiagnosticsReport::SizeText(target.nBytes));
    }
    return lines;
}
