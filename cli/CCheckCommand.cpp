/*
 * Compares the installed cycles with the one the server offers and turns the answer into text or
 * JSON and an exit code. Run resolves the targets, searches, then reads each product's facts; a
 * nonzero code from either of the first two steps ends it before anything is printed as a result.
 */
#include "cli/CCheckCommand.h"

#include <QJsonArray>
#include <QJsonObject>

#include "cli/CCliOptions.h"
#include "cli/CCliOutput.h"
#include "cli/CCliSession.h"
#include "cli/CJsonWriter.h"
#include "cli/CliExitCodes.h"
#include "cli/CListCommand.h"
#include "cli/CTableWriter.h"
#include "model/CProduct.h"
#include "model/CProductFacts.h"

int CCheckCommand::TakeTargets(CCliSession& session, const CCliOptions& options, QList<CProduct*>* pTargets)
{
    // An unknown name is a usage error and is told apart from an empty selection, which gives
    // kError.
    if (!session.Targets(options.products, pTargets))
        return CliExitCodes::kUsage;
    if (pTargets->isEmpty()) {
        CCliOutput::Err(translate("The Product-Select-List ist empty.") + " " +
                        translate("Tick products in the window or name them with --product."));
        return CliExitCodes::kError;
    }
    return CliExitCodes::kOk;
}

int CCheckCommand::SearchExitCode(CCliSession& session)
{
    switch (session.Search()) {
    case CCliSession::SearchOk:
        return CliExitCodes::kOk;
    case CCliSession::SearchStopped:
        return session.StopExitCode();
    case CCliSession::SearchUnreachable:
    case CCliSession::SearchNoVersion:
        break;
    }
    return CliExitCodes::kError;
}

int CCheckCommand::Run(CCliSession& session, const CCliOptions& options)
{
    QList<CProduct*> targets;
    if (const int code = TakeTargets(session, options, &targets))
        return code;
    if (const int code = SearchExitCode(session))
        return code;

    // The offered cycle and revision are read from the engine, so this part must come after the
    // search.
    const CDSVersion& engine = session.Engine();
    CTableWriter table({translate("Product"), translate("Ticked"), translate("Installed"),
                        translate("Offered"), translate("State")});
    QJsonArray array;
    bool bUpdateOffered = false;
    for (CProduct* product : qAsConst(targets)) {
        const CProductFacts facts = CProductFacts::Read(*product);
        const bool bUpToDate = facts.m_eState == ProdStateInstallOk;
        // Any state but ProdStateInstallOk counts as an update, and the flag stays set once
        // raised: up to date, outdated, up to date still ends in kUpdateOffered.
        bUpdateOffered = bUpdateOffered || !bUpToDate;
        QJsonObject object = CJsonWriter::ProductObject(facts);
        object.insert("offeredCycle", engine.m_strDigVersion);
        object.insert("offeredRevision", engine.m_strNewRevision);
        object.insert("upToDate", bUpToDate);
        array.append(object);
        table.AddRow({facts.m_strName, facts.m_bTicked ? translate("yes") : translate("no"),
                      CListCommand::CycleCell(facts.m_strCycle, facts.m_strRevision), session.OfferedText(),
                      bUpToDate ? translate("up to date") : translate("update offered")});
    }
    // The table loses its last character because Out adds the line break itself.
    CCliOutput::Out(options.bJson ? CJsonWriter::Document(array) : table.Text().chopped(1));
    return bUpdateOffered ? CliExitCodes::kUpdateOffered : CliExitCodes::kOk;
}
