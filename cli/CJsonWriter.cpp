/*
 * Turns one product's facts into a JSON object and an array of such objects into the printed text.
 * ProductObject passes its optional values through TextOrNull and DateOrNull, so a script tests
 * for null and not for an empty string.
 */
#include "cli/CJsonWriter.h"

#include <QJsonDocument>

#include "model/CProductFacts.h"

QJsonValue CJsonWriter::TextOrNull(const QString& text)
{
    return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

QJsonValue CJsonWriter::DateOrNull(const QDate& date)
{
    return date.isValid() ? QJsonValue(date.toString(Qt::ISODate)) : QJsonValue(QJsonValue::Null);
}

QJsonObject CJsonWriter::ProductObject(const CProductFacts& facts)
{
    // An unresolved folder stays in the array as null, so the positions still match
    // m_InstallFolders.
    QJsonArray installFolders;
    for (const QString& folder : facts.m_InstallFolders)
        installFolders.append(TextOrNull(folder));
    // A revision is null only when its cycle is missing. With cycle "1801" and an empty revision
    // the field is "", not null.
    const bool hasCycle = !facts.m_strCycle.isEmpty();
    const bool hasBackup = !facts.m_strBackCycle.isEmpty();
    return QJsonObject{
        {"name", facts.m_strName},
        {"category", facts.m_strCategory},
        {"dataset", facts.m_strDataset},
        {"ticked", facts.m_bTicked},
        {"productFolder", TextOrNull(facts.m_strProductFolder)},
        {"installFolders", installFolders},
        {"cycleInfoFolder", TextOrNull(facts.m_strCycleInfoFolder)},
        {"installedCycle", TextOrNull(facts.m_strCycle)},
        {"installedRevision", hasCycle ? QJsonValue(facts.m_strRevision) : QJsonValue(QJsonValue::Null)},
        {"backupCycle", TextOrNull(facts.m_strBackCycle)},
        {"backupRevision", hasBackup ? QJsonValue(facts.m_strBackRevision) : QJsonValue(QJsonValue::Null)},
        {"validFrom", DateOrNull(facts.m_Validity.m_dateFrom)},
        {"validUntil", DateOrNull(facts.m_Validity.m_dateTo)},
        {"validity", TextOrNull(facts.m_Validity.StateWord())},
        {"state", CProductFacts::StateWord(facts.m_eState)},
    };
}

QString CJsonWriter::Document(const QJsonArray& array)
{
    // toJson ends the indented text with a line break, which trimmed removes.
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented)).trimmed();
}
