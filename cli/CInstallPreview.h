#pragma once

#include <QList>
#include <QString>

class CProduct;

// What installing one data set archive into a product would do, worked out without unpacking
// anything and without changing a file: the archive's entry list is read as the install reads it
// (no password is needed for it) and passes the same gate, and each file is looked for where the
// copy worker would put it. The worker's rules are followed: hidden names are not installed, a
// sub-path of an install target takes only its part of the data set.
class CInstallPreview
{
public:
    // One entry of an archive.
    struct Entry
    {
        QString strPath; // relative, with "/" separators
        qint64 nSize = 0;
        bool bInstalled = false; // a regular file the worker would install
    };
    // What one install target would receive.
    struct Target
    {
        QString strFolder; // empty when it did not resolve
        int nFiles = 0;
        int nReplaced = 0;
        int nBackedUp = 0;
        qint64 nBytes = 0;
    };

    // The entries of `archive`; false (with the reason in `pError`) when it cannot be listed or the
    // install would refuse it.
    static bool ReadEntries(const QString& archive, QList<Entry>* pEntries, QString* pError);
    // The install targets of `product` (resolved) with what `entries` would do there; with bBackup
    // every replaced file would go into the backup.
    static QList<Target> Targets(const CProduct& product, const QList<Entry>& entries, bool bBackup);
};
