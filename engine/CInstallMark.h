#pragma once

#include <QString>

class CProduct;

// The mark of an install with backup that has not finished: an empty folder "_INSTALL_RUNNING_" +
// a token of the run inside every backup folder "TVL_" + data set + "_back" that the run made or
// kept. The backup folders of the install targets' own folders carry it from before the first move
// until the install is complete, so the next install sees an interruption at any moment; a backup
// folder without the run's mark belongs to an earlier install.
class CInstallMark
{
public:
    // A mark for a new run.
    static QString NewMark();
    // The mark inside the backup folder `backupFolder` (only a real folder counts), or empty.
    static QString Find(const QString& backupFolder);
    // The mark of the product's unfinished install: the first found in the backup folders of its
    // resolved install targets, or empty when every install finished.
    static QString FindForProduct(const CProduct& product);
    // True when the backup folder `backupFolder` (a real folder) carries the mark `mark`.
    static bool IsMarked(const QString& backupFolder, const QString& mark);
    // True when `name` is the name of a mark.
    static bool IsMarkName(const QString& name);
    // The name of the product's backup folders, "TVL_" + data set + "_back".
    static QString BackupFolderName(const CProduct& product);
};
