/*
 * Counts the files and bytes in a product's backup folders without changing them. Count prepares
 * the inherited walk and runs it directly on the calling thread, and ProcessBackupFolder adds one
 * entry for each folder reached.
 */
#include "cli/CBackupPreview.h"

#include <QDir>
#include <QFileInfo>

#include "model/CProduct.h"

CBackupPreview::CBackupPreview() : CBackupFolderThread("log_preview.txt", nullptr) {}

CBackupPreview::~CBackupPreview()
{
    StopAndWait();
}

void CBackupPreview::Count(CProduct* product)
{
    product->InitNewInstallPaths(false);
    Init(product);
    ProcessProduct();
}

void CBackupPreview::ProcessProduct()
{
    m_bSuccess = WalkInstallTargets();
}

void CBackupPreview::ClearResults()
{
    m_Folders.clear();
}

void CBackupPreview::ProcessBackupFolder(const QString& backup, const QString& folder)
{
    Q_UNUSED(folder)
    Folder counted;
    counted.strBackupFolder = backup;
    const QFileInfoList entries =
        QDir(backup).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo& entry : entries) {
        // isDir follows links, so a link to a folder needs the second test to be counted as a
        // file.
        if (entry.isDir() && !entry.isSymLink())
            continue; // the version marker
        ++counted.nFiles;
        counted.nBytes += entry.size();
    }
    m_Folders.append(counted);
}
