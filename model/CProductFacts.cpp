/*
 * Takes a snapshot of one product by calling the product's own resolving and reading methods and
 * copying what they leave in its fields. Reading therefore changes the product, and a copied field
 * must follow the call that fills it. Two helpers turn a state and a cycle into fixed,
 * untranslated text.
 */
#include "model/CProductFacts.h"

#include "model/CAiracCalendar.h"
#include "model/CInstallPath.h"
#include "model/CProduct.h"

CProductFacts CProductFacts::Read(CProduct& product)
{
    CProductFacts facts;
    facts.m_strName = product.m_strName;
    facts.m_strCategory = product.m_strCategory;
    facts.m_strDataset = product.m_strDataset;
    facts.m_bTicked = product.m_bUpdate;
    facts.m_strProductFolder = product.m_strNewProductPath;
    product.InitNewInstallPaths(false);
    for (const CInstallPath& target : qAsConst(product.m_InstallPaths))
        facts.m_InstallFolders << target.m_strRealPath;
    // GetCycleVersion also fills m_strRevision and m_strRealCycleInfoPath, so both are copied only
    // afterwards; taken earlier they would hold the result of a previous read.
    facts.m_strCycle = product.GetCycleVersion();
    facts.m_strRevision = product.m_strRevision;
    facts.m_Validity = CCycleValidity::Of(facts.m_strCycle, CAiracCalendar::Today());
    facts.m_strCycleInfoFolder = product.m_strRealCycleInfoPath;
    facts.m_strBackCycle = product.GetBackCycleVersion();
    facts.m_strBackRevision = product.m_strBackRevision;
    facts.m_eState = product.m_eInstallState;
    return facts;
}

QString CProductFacts::StateWord(ETVLProductInstallState eState)
{
    switch (eState) {
    case ProdStateNone:
        return QStringLiteral("none");
    case ProdStateInstallRun:
        return QStringLiteral("installing");
    case ProdStateResetRun:
        return QStringLiteral("resetting");
    case ProdStateRemoveBackupRun:
        return QStringLiteral("removing-backup");
    case ProdStateNotInstalled:
        return QStringLiteral("not-checked");
    case ProdStateInstallOk:
        return QStringLiteral("ok");
    case ProdStateInstallError:
        return QStringLiteral("error");
    case ProdStateWarning:
        return QStringLiteral("warning");
    case ProdStateUpdate:
        return QStringLiteral("update");
    }
    // Reached only by a value outside the listed states; without a default label the compiler can
    // warn when a new state has no word.
    return QStringLiteral("none");
}

QString CProductFacts::CycleText(const QString& cycle, const QString& revision)
{
    if (cycle.isEmpty())
        return QString();
    return cycle + " R. " + revision;
}
