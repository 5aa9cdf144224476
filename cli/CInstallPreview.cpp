/*
 * Predicts an install from the archive's entry list and the files now on disk. ReadEntries lists
 * the archive, applies the install's gate and marks the entries that would be installed; Targets
 * then maps those onto each install path of a product and counts files, bytes and replacements.
 */
#include "cli/CInstallPreview.h"

#include <QFileInfo>
#include <QVector>

#include "archive/CArchiveGate.h"
#include "archive/CZipReader.h"
#include "model/CInstallPath.h"
#include "model/CProduct.h"

namespace {
// A name the worker leaves out: hidden, or climbing out of the folder (".." starts with "." too).
bool IsLeftOut(const QStringList& segments)
{
    for (const QString& segment : segments) {
        if (segment.startsWith('.'))
            return true;
    }
    return false;
}

// The part of the data set an install target takes, as a path prefix ("" for all of it).
QString SubPathPrefix(const QString& subPath)
{
    // "/Data/nav/" becomes "Data/nav/". The closing slash keeps "Data/navaids.txt" from matching,
    // and "/" alone becomes empty, which matches every entry.
    QString prefix = subPath;
    while (prefix.startsWith('/'))
        prefix.remove(0, 1);
    while (prefix.endsWith('/'))
        prefix.chop(1);
    return prefix.isEmpty() ? prefix : prefix + "/";
}
} // namespace

bool CInstallPreview::ReadEntries(const QString& archive, QList<Entry>* pEntries, QString* pError)
{
    pEntries->clear();
    CZipReader reader;
    CFileProblem problem;
    QVector<CZipEntry> entries;
    if (reader.Open(archive, QByteArray(), &problem)) {
        entries = reader.Entries();
        if (CArchiveGate(CArchiveGate::RefuseLinks)
                .CheckEntries(&entries, QFileInfo(archive).fileName(), &problem, nullptr))
            problem = CFileProblem();
    }
    // Reached with a reason when either opening or the gate failed; passing the gate clears the
    // problem.
    if (!problem.m_strReason.isEmpty()) {
        *pError = problem.Describe();
        return false;
    }
    for (const CZipEntry& zipEntry : qAsConst(entries)) {
        Entry entry;
        entry.strPath = zipEntry.strPath;
        entry.nSize = qint64(zipEntry.nSize);
        entry.bInstalled = zipEntry.eType == CZipEntry::TypeFile && !IsLeftOut(zipEntry.strPath.split('/'));
        pEntries->append(entry);
    }
    return true;
}

QList<CInstallPreview::Target> CInstallPreview::Targets(const CProduct& product, const QList<Entry>& entries,
                                                        bool bBackup)
{
    QList<Target> targets;
    for (const CInstallPath& installPath : product.m_InstallPaths) {
        Target target;
        target.strFolder = installPath.m_strRealPath;
        // An unresolved target is still appended, with zero counts, so the result matches the
        // product's install paths one to one.
        if (!target.strFolder.isEmpty()) {
            const QString prefix = SubPathPrefix(installPath.m_strSubPath);
            for (const Entry& entry : entries) {
                if (!entry.bInstalled || !entry.strPath.startsWith(prefix))
                    continue;
                const QFileInfo destination(target.strFolder + "/" + entry.strPath.mid(prefix.size()));
                ++target.nFiles;
                target.nBytes += entry.nSize;
                // exists() follows links and is false for a dangling one, so isSymLink() is asked
                // as well. A folder of that name is not counted as replaced.
                if ((destination.exists() || destination.isSymLink()) && !destination.isDir())
                    ++target.nReplaced;
            }
            target.nBackedUp = bBackup ? target.nReplaced : 0;
        }
        targets.append(target);
    }
    return targets;
}
