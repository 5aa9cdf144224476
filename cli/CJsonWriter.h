#pragma once

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

class CProductFacts;

// The command line's output for scripts: one JSON object per product, with field names that stay
// (documented in the README). A value that is not there (no cycle file, a folder that did not
// resolve) is null.
class CJsonWriter
{
public:
    // name, category, dataset, ticked, productFolder, installFolders, cycleInfoFolder, installedCycle,
    // installedRevision, backupCycle, backupRevision, validFrom, validUntil, validity, state.
    static QJsonObject ProductObject(const CProductFacts& facts);
    // The array as an indented JSON document.
    static QString Document(const QJsonArray& array);
    // A text, or null when it is empty.
    static QJsonValue TextOrNull(const QString& text);
    // "2026-12-24", or null for a null date.
    static QJsonValue DateOrNull(const QDate& date);
};
