#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The folder a download run fetches its archives into before they go to the local data set store.
// The store's archives are replaced only once their successors have arrived whole, so a failed or
// stopped run never empties the store. What a cut-off transfer left of an archive stays here, and a
// later run for the same version list continues it; a run for another list starts with the folder
// emptied, so nothing of another version is ever continued.
class CDatasetStaging
{
public:
    // The staging folder and the store it fills.
    void SetFolders(const QString& stagingDir, const QString& storeDir);
    QString Dir() const { return m_strDir; }

    // Makes the folder ready for a run of `versionList` (the server's list as read): a folder kept
    // for another list is emptied first. Forgets the arrivals of an earlier run. False (with `error`)
    // when the folder or its copy of the list cannot be written.
    bool Prepare(const QByteArray& versionList, QString* error);
    // Notes an archive that has arrived whole in the folder, by its file name.
    void NoteArrived(const QString& fileName);
    bool HasArrivals() const { return !m_Arrived.isEmpty(); }

    // Puts the arrived archives into the store and forgets them. With `bNewVersion` they replace the
    // store as a whole, together with the run's version list (the old version's archives go, in one
    // swap of folders once the new store is complete); else each replaces its namesake and the store
    // keeps its list. Returns the names that could not be placed (the store then holds what it held
    // before for them), with the reason in `error`.
    QStringList Commit(bool bNewVersion, QString* error);

private:
    QStringList ReplaceStore(QString* error);
    QStringList ReplaceArchives(QString* error);
    QStringList MoveArrivals(const QString& folder, QStringList* placed, QString* error);
    static bool WriteFile(const QString& path, const QByteArray& content, QString* error);

    QString m_strDir;
    QString m_strStoreDir;
    QByteArray m_baList;
    QStringList m_Arrived;
};
