#pragma once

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
    // installedRevision, backupCycle, backupRevision, state.
    static QJsonObject ProductObject(const CProductFacts& facts);
    // The array as an indented JSON document.
    static QString Document(const QJsonArray& array);
    // A text, or null when it is empty.
    static QJsonValue TextOrNull(const QString& text);
};
