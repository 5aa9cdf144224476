#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include "core/CMyLog.h"
#include "model/CInstallPath.h"
#include "model/ETVLProductInstallState.h"

class CCategory;
class CInstallGroup;
struct CCycleInfo;

// One add-on product: its data set, its folders (stored with placeholders and resolved), the cycle
// installed and backed up there, its install state and its update selection. Owned by CProductList.
class CProduct : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(CProduct)

public:
    // A product named `name`, category "All", state ProdStateNotInstalled, nothing else set.
    explicit CProduct(const QString& name = QString());
    ~CProduct() override;

    // Selection and state -----------------------------------------------------------------------

    // Sets the update selection, announces it and lets the install group's other members follow.
    void SetUpdate(bool bUpdate);
    // Sets the install state and announces it, also when it did not change.
    void SetInstallState(ETVLProductInstallState eState);

    // Paths -------------------------------------------------------------------------------------

    // Normalises separators in place: "//" -> "/", then "\\" -> "/", then "\" -> "/" (so "///" keeps "//").
    static void ReplacePathCL(QString& path);
    // Stores a product path read from a file: route-planner products get "RTVX Data/NavData" appended
    // when their path does not end in NavData (the text as read is logged); then trimmed and normalised.
    void SetProductPath(const QString& text);
    // Appends one install target from "path[:subpath]"; the resolved folder starts empty.
    void AddInstallPath(const QString& text);
    // Appends one file or folder (trimmed) that is deleted after the first successful install.
    void AddRemoveFilePath(const QString& text);
    // Resolves every install target's folder; true when at least one resolved. With bLog the targets
    // that cannot be resolved are logged. A target that fails keeps its earlier resolved folder.
    bool InitNewInstallPaths(bool bLog);
    // Stores a new product path text and resolves the product folder from it where it can.
    void InitNewProdPath(const QString& path);
    // The product folder as the row shows it; a simulator folder not set shows "<category - Path>".
    QString TranslateNewProdPath() const;
    // Resolves the cycle info folder, stores it in m_strRealCycleInfoPath and returns it.
    QString InitRealCycleInfoPath();
    // Resolves any path text like a cycle info path; nothing is stored.
    QString InitRealPath(const QString& path) const;
    // Deletes a file or a folder with everything in it, through the guarded delete (refuses the empty
    // path, the filesystem root and the home folder). True when a folder was removed or nothing was there.
    static bool removeDir(const QString& path);
    // Deletes the remove-file entries and empties the list. An entry resolving to an empty path, the
    // root, the home folder, or a simulator, product or install folder itself is skipped and logged.
    void RemoveFileList();

    // Cycle info --------------------------------------------------------------------------------

    // The installed cycle file: cycle info folder + "/cycle_info.txt".
    QString GetCycleInfoFile() const;
    // The backup cycle file: cycle info folder + "/TVL_" + data set + "_back/cycle_info.txt".
    QString GetBackCycleInfoFile() const;
    // The cycle.json some add-on data packages carry: cycle info folder + "/cycle.json".
    QString GetCycleJsonFile() const;
    // Reads the installed cycle file into m_strCycle and m_strRevision (empty when unreadable); a
    // folder without cycle_info.txt gives them from its cycle.json (m_bCycleFromJson).
    QString ReadCycleInfoVersion();
    // Reads the backup cycle file into m_strBackCycle and m_strBackRevision (empty when unreadable).
    QString ReadBackCycleInfoVersion();
    // Resolves the cycle info folder and reads the installed cycle; the revision is in m_strRevision.
    QString GetCycleVersion();
    // Resolves the cycle info folder and reads the backup cycle; the revision is in m_strBackRevision.
    QString GetBackCycleVersion();
    // Writes a backup cycle file marked "unknown" when the backup folder exists and has none yet.
    // Safe to call from the install worker: it only reads the resolved folder and the data set.
    bool WriteUnknownBackupCycleInfoFile() const;
    // The same with a cycle and revision of its own (those of a cycle.json the install replaces).
    bool WriteBackupCycleInfoFile(const QString& cycle, const QString& revision) const;
    // Stores the newest cycle and revision and sets the install state from them.
    bool CheckCycleVersion(const QString& newCycle, const QString& newRevision);
    // Compares installed with newest cycle + revision: InstallOk when equal, Warning when not,
    // NotInstalled when no newest cycle is known. True when equal.
    bool UpdateCheckCycleVersion();

    // Record ------------------------------------------------------------------------------------

    CMyLog m_Log;
    bool m_bUpdate = false;
    QString m_strName;
    QString m_strNewProductPath;
    QString m_strProductPath;
    QString m_strCategory;
    QString m_strDataset;
    QString m_strCycleInfoPath;
    QString m_strRegistryKey;
    QString m_strRealCycleInfoPath;
    QString m_strError;
    QString m_strCycle;
    QString m_strBackCycle;
    QString m_strRevision;
    QString m_strBackRevision;
    QString m_strNewCycle;
    QString m_strNewRevision;
    // True when the last read of the installed cycle found no cycle_info.txt and took its cycle.json.
    bool m_bCycleFromJson = false;
    bool m_bResetOrUpdate = false;
    ETVLProductInstallState m_eInstallState = ProdStateNotInstalled;
    QVector<CInstallPath> m_InstallPaths;
    QStringList m_RemoveFiles;
    CCategory* m_pCategory = nullptr;
    CInstallGroup* m_pInstallGroup = nullptr;

signals:
    void SignalChangeInstallState(ETVLProductInstallState eState);
    void SignalUpdateChange();
    // After SignalUpdateChange, while the product belongs to an install group: the group passes the
    // tick on to its other members.
    void SignalUpdateToGroup(CProduct* product);

private:
    // Whether the cycle info folder is known and exists: without it nothing is installed, and no
    // file at the filesystem's root is ever read in its place.
    bool HasCycleInfoFolder() const;
    // The "$RegistryKey" product path: the folder named by a registry value.
    void ResolveRegistryProductPath(const QStringList& segments);
    // The registry value, through the data model (always empty on this platform).
    static QString RegistryValue(const QString& hive, const QString& key, const QString& valueName);
    // The folders a remove-file entry must never name or lie above.
    QStringList ProtectedFolders() const;
    // Logs, once per file and text, a Valid line that disagrees with the calendar.
    void LogValidMismatch(const QString& file, const CCycleInfo& info);

    QSet<QString> m_LoggedValidMismatches;
};
