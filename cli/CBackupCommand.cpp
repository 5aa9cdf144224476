/*
 * Brings products back to their backup, or deletes that backup, from the command line. Run marks
 * the targets as the session's selection, then either describes the backups through Preview or
 * drives the engine through RunFlow and reports the cycles left behind. The selection has to come
 * first, because RunFlow hands the engine the model's whole product list, not the targets.
 */
#include "cli/CBackupCommand.h"

#include "cli/CBackupPreview.h"
#include "cli/CCheckCommand.h"
#include "cli/CCliOptions.h"
#include "cli/CCliOutput.h"
#include "cli/CCliSession.h"
#include "cli/CliExitCodes.h"
#include "cli/CListCommand.h"
#include "diagnostics/CDiagnosticsReport.h"
#include "model/CProduct.h"
#include "ui/DialogParts.h"

int CBackupCommand::Run(CCliSession& session, const CCliOptions& options, EMode eMode)
{
    QList<CProduct*> targets;
    if (const int code = CCheckCommand::TakeTargets(session, options, &targets))
        return code;
    session.Select(targets);
    if (options.bDryRun) {
        // A dry run ends with kOk even when no product has a backup.
        Preview(session, targets, eMode);
        return CliExitCodes::kOk;
    }

    session.ResetResult();
    const bool bDone = RunFlow(session, eMode);
    const int nErrors = session.Engine().m_nResultErrors;
    if (bDone) {
        bool bError = false;
        CCliOutput::Out((translate(eMode == ModeReset ? "Reset ready." : "RemoveBackup ready.") +
                         DialogParts::ErrorCountSuffix(nErrors, &bError))
                            .trimmed());
    }
    // Printed for a stopped run too, so that the user sees in which state each product was left.
    PrintOutcome(targets);
    // A stop outranks errors: stopped with two errors counted, the run still returns StopExitCode,
    // not kError.
    if (!bDone)
        return session.StopExitCode();
    return nErrors > 0 ? CliExitCodes::kError : CliExitCodes::kOk;
}

bool CBackupCommand::RunFlow(CCliSession& session, EMode eMode)
{
    CDSVersion& engine = session.Engine();
    CProductList* list = &session.Model().m_ProductList;
    // Stopping is also what closing the dialog does: every state is settled and checked again.
    const auto stop = [&engine, eMode] {
        if (eMode == ModeReset)
            engine.StopReset();
        else
            engine.StopRemoveBackup();
    };
    bool bDone = false;
    if (eMode == ModeReset)
        bDone = session.RunUntil(
            {&CDSVersion::SignalResetReady}, [&engine, list] { engine.Reset(list); }, stop);
    else
        bDone = session.RunUntil(
            {&CDSVersion::SignalRemoveBackupReady}, [&engine, list] { engine.RemoveBackup(list); }, stop);
    // RunUntil gets `stop` for an interrupted run; a flow that ended with its ready signal needs
    // the same settling call, made here.
    if (bDone)
        stop();
    return bDone;
}

void CBackupCommand::Preview(CCliSession& session, const QList<CProduct*>& products, EMode eMode)
{
    CBackupPreview counter;
    session.PreviewByGroup(products, [&](CProduct* product) {
        const QString backup = product->GetBackCycleVersion();
        // A revision alone still counts as a backup: an empty cycle with revision "2" goes on, and
        // only both empty gives the "not found" line.
        if ((backup + product->m_strBackRevision).isEmpty())
            return QStringList{product->m_strName + ": " + translate("not found") + " backup"};
        const QString cycle = CListCommand::CycleCell(backup, product->m_strBackRevision);
        QStringList lines{product->m_strName + ": " +
                          (eMode == ModeReset ? translate("would bring back cycle %1").arg(cycle)
                                              : translate("would delete the backup of cycle %1").arg(cycle))};
        // One counter serves all products, so its folders are turned into text before the next
        // Count.
        counter.Count(product);
        for (const CBackupPreview::Folder& folder : qAsConst(counter.m_Folders))
            lines << "  " + folder.strBackupFolder + ": " +
                         translate("files kept: %1, size: %2")
                             .arg(folder.nFiles)
                             .arg(CDiagnosticsReport::SizeText(folder.nBytes));
        return lines;
    });
}

void CBackupCommand::PrintOutcome(const QList<CProduct*>& products)
{
    for (CProduct* product : products) {
        const QString cycle = product->GetCycleVersion();
        const QString backup = product->GetBackCycleVersion();
        CCliOutput::Out(product->m_strName + ": " + translate("installed") + " " +
                        CListCommand::CycleCell(cycle, product->m_strRevision) + ", " + translate("backup") +
                        " " + CListCommand::CycleCell(backup, product->m_strBackRevision));
    }
}
