/*
 * Builds the product list from the local store alone and prints it as a table or as JSON. Run
 * picks the products, has each compare its cycle with the store's, then takes a CProductFacts
 * snapshot that feeds both outputs, so table and JSON show the same values. Headers and AddRow
 * must keep the same column order, because cells are matched to titles by position only.
 */
#include "cli/CListCommand.h"

#include <QJsonArray>

#include "cli/CCliOptions.h"
#include "cli/CCliOutput.h"
#include "cli/CCliSession.h"
#include "cli/CJsonWriter.h"
#include "cli/CliExitCodes.h"
#include "cli/CTableWriter.h"
#include "model/CProduct.h"
#include "model/CProductFacts.h"

namespace {
const QString kNone = QStringLiteral("-");
} // namespace

int CListCommand::Run(CCliSession& session, const CCliOptions& options)
{
    QList<CProduct*> products;
    if (options.products.isEmpty()) {
        for (int i = 0; i < session.Model().GetProductListSize(); ++i)
            products << session.Model().GetProductByIndex(i);
    } else if (!session.Targets(options.products, &products)) {
        return CliExitCodes::kUsage;
    }

    CDSVersion& engine = session.Engine();
    // InitLocalVersion goes before the loop, which reads m_strLocalRevision from the same engine.
    const QString storeCycle = CDSVersion::cutDig(engine.InitLocalVersion());
    QJsonArray array;
    CTableWriter table(Headers());
    for (CProduct* product : qAsConst(products)) {
        // The check must come before Read, which takes the state into the facts. With no cycle in
        // the store there is nothing to compare, and the check is left out.
        if (!storeCycle.isEmpty())
            product->CheckCycleVersion(storeCycle, engine.m_strLocalRevision);
        const CProductFacts facts = CProductFacts::Read(*product);
        array.append(CJsonWriter::ProductObject(facts));
        AddRow(table, facts);
    }
    // Text ends every line with a break, the last one too; chopped(1) takes that final one off.
    CCliOutput::Out(options.bJson ? CJsonWriter::Document(array) : table.Text().chopped(1));
    return CliExitCodes::kOk;
}

QStringList CListCommand::Headers()
{
    return {translate("Product"),   translate("Category"), translate("Data set"), translate("Ticked"),
            translate("Installed"), translate("Validity"), translate("Backup"),   translate("State")};
}

void CListCommand::AddRow(CTableWriter& table, const CProductFacts& facts)
{
    const QString notResolved = translate("not resolved");
    QStringList details;
    details << translate("product folder:") + " " +
                   (facts.m_strProductFolder.isEmpty() ? notResolved : facts.m_strProductFolder);
    for (const QString& folder : facts.m_InstallFolders)
        details << translate("install folder:") + " " + (folder.isEmpty() ? notResolved : folder);
    // The cycle info folder gets a line only when it differs from every install folder. If both
    // are unresolved, the empty string is already in the list and "not resolved" is not repeated
    // for it.
    if (!facts.m_InstallFolders.contains(facts.m_strCycleInfoFolder))
        details << translate("cycle info folder:") + " " +
                       (facts.m_strCycleInfoFolder.isEmpty() ? notResolved : facts.m_strCycleInfoFolder);
    table.AddRow({facts.m_strName, facts.m_strCategory, facts.m_strDataset,
                  facts.m_bTicked ? translate("yes") : translate("no"),
                  CycleCell(facts.m_strCycle, facts.m_strRevision), ValidityCell(facts.m_Validity),
                  CycleCell(facts.m_strBackCycle, facts.m_strBackRevision),
                  CProductFacts::StateWord(facts.m_eState)},
                 details);
}

QString CListCommand::ValidityCell(const CCycleValidity& validity)
{
    const QString text = validity.Text();
    return text.isEmpty() ? kNone : text;
}

QString CListCommand::CycleCell(const QString& cycle, const QString& revision)
{
    if (cycle.isEmpty())
        return kNone;
    // The comparison uses the fixed word "unknown"; only the shown text is translated.
    const QString shown = cycle == QLatin1String("unknown") ? translate("unknown") : cycle;
    return CProductFacts::CycleText(shown, revision);
}
