#pragma once

#include <QString>
#include <QVector>

// One file or folder that a worker could not handle, and why; the result line of the product names
// the first of them.
class CFileProblem
{
public:
    CFileProblem() = default;
    // `reason` is an English text of the program's own (translated when shown) or the system's text.
    CFileProblem(const QString& reason, const QString& path);

    // The reason in the user's language, then the path: "No space left on device (/Sim/Custom Data)".
    QString Describe() const;
    // What a product's failure line adds: the first problem and how many more there are; empty when
    // there is none.
    static QString Summary(const QVector<CFileProblem>& problems);

    QString m_strReason;
    QString m_strPath;
};
