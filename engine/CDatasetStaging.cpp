/*
 * Gathers downloaded archives in a staging folder and moves them into a store together. Prepare
 * ties the folder to one version list, NoteArrived records names, and Commit moves just those
 * names, so a partial file stays where it is. SetFolders has to come before Prepare, and Prepare
 * before Commit, because a new store is given the list that Prepare kept.
 */
#include "engine/CDatasetStaging.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include "engine/CFileMove.h"

namespace {
const QString kListName = QStringLiteral("versionList.txt");
// Beside the store while it is swapped: the new store being built, and the old one on its way out.
const QString kNewSuffix = QStringLiteral(".new");
const QString kOldSuffix = QStringLiteral(".old");

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

void CDatasetStaging::SetFolders(const QString& stagingDir, const QString& storeDir)
{
    m_strDir = stagingDir;
    m_strStoreDir = storeDir;
}

bool CDatasetStaging::Prepare(const QByteArray& versionList, QString* error)
{
    // Forgotten even when the folder is kept: an archive already lying there counts once it is
    // noted again.
    m_Arrived.clear();
    m_baList = versionList;
    const QString listPath = m_strDir + "/" + kListName;
    // ReadFile gives an empty array for a missing file, so without the exists check an empty list
    // would match a folder that was never made.
    if (QFile::exists(listPath) && ReadFile(listPath) == versionList)
        return true;
    if (!CFileMove::RemoveFolder(m_strDir) || !QDir().mkpath(m_strDir)) {
        *error = "cannot empty " + m_strDir;
        return false;
    }
    // Written after the emptying, so a failure before this point leaves no list that could pass
    // off old content as current.
    return WriteFile(listPath, versionList, error);
}

void CDatasetStaging::NoteArrived(const QString& fileName)
{
    // A name noted twice would be moved twice, and the second move would fail for want of its
    // source.
    if (!m_Arrived.contains(fileName))
        m_Arrived.append(fileName);
}

QStringList CDatasetStaging::Commit(bool bNewVersion, QString* error)
{
    if (m_Arrived.isEmpty())
        return QStringList();
    const QStringList failed = bNewVersion ? ReplaceStore(error) : ReplaceArchives(error);
    m_Arrived.clear();
    return failed;
}

// The new store is built beside the old one and takes its place in two renames.
QStringList CDatasetStaging::ReplaceStore(QString* error)
{
    const QString fresh = m_strStoreDir + kNewSuffix;
    const QString old = m_strStoreDir + kOldSuffix;
    if (!CFileMove::RemoveFolder(fresh) || !CFileMove::RemoveFolder(old) || !QDir().mkpath(fresh) ||
        !WriteFile(fresh + "/" + kListName, m_baList, error)) {
        // WriteFile gives its own reason, which is kept; this text is for the folder steps. It
        // relies on `error` coming in empty.
        if (error->isEmpty())
            *error = "cannot prepare " + fresh;
        CFileMove::RemoveFolder(fresh);
        return m_Arrived;
    }
    QStringList placed;
    const QStringList failed = MoveArrivals(fresh, &placed, error);
    const bool hadStore = QDir(m_strStoreDir).exists();
    if (placed.isEmpty() || (hadStore && !QDir().rename(m_strStoreDir, old))) {
        // With nothing placed, `error` already holds the first reason from MoveArrivals.
        if (!placed.isEmpty())
            *error = "cannot move " + m_strStoreDir + " aside";
        // MoveFile clears the error it is given, so moving the archives back must not use `error`,
        // which holds the real reason.
        QString ignored;
        for (const QString& name : qAsConst(placed))
            CFileMove::MoveFile(fresh + "/" + name, m_strDir + "/" + name, true, &ignored);
        CFileMove::RemoveFolder(fresh);
        return m_Arrived;
    }
    if (!QDir().rename(fresh, m_strStoreDir)) {
        *error = "cannot put " + fresh + " in place";
        if (hadStore)
            QDir().rename(old, m_strStoreDir);
        return m_Arrived;
    }
    // The old store goes only after the new one is in place. If some of it stays, the next
    // ReplaceStore clears the same name first.
    CFileMove::RemoveFolder(old);
    return failed;
}

QStringList CDatasetStaging::ReplaceArchives(QString* error)
{
    QDir().mkpath(m_strStoreDir);
    QStringList placed;
    return MoveArrivals(m_strStoreDir, &placed, error);
}

// Moves every arrived archive into `folder`, replacing a file of its name. Returns the names that
// could not be moved, with the first reason in `error`; `placed` gets the others.
QStringList CDatasetStaging::MoveArrivals(const QString& folder, QStringList* placed, QString* error)
{
    QStringList failed;
    for (const QString& name : qAsConst(m_Arrived)) {
        // Separate for each file, because MoveFile clears it and may leave a note in it even on
        // success.
        QString why;
        if (CFileMove::MoveFile(m_strDir + "/" + name, folder + "/" + name, true, &why)) {
            placed->append(name);
            continue;
        }
        if (failed.isEmpty())
            *error = name + ": " + why;
        failed.append(name);
    }
    return failed;
}

bool CDatasetStaging::WriteFile(const QString& path, const QByteArray& content, QString* error)
{
    // QSaveFile writes to a temporary file and renames it on commit, so a failed or short write
    // leaves an earlier list as it was.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.commit())
        return true;
    *error = "cannot write " + path + ": " + file.errorString();
    return false;
}
