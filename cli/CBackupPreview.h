#pragma once

#include <QList>
#include <QString>

#include "engine/CBackupFolderThread.h"

class CProduct;

// What a reset or a backup removal would touch in a product's folders, found by the same walk over
// the backup folders that their workers make, run on the calling thread and only counting.
class CBackupPreview : public CBackupFolderThread
{
    Q_OBJECT
    Q_DISABLE_COPY(CBackupPreview)

public:
    // One backup folder the walk reaches.
    struct Folder
    {
        QString strBackupFolder;
        int nFiles = 0; // the files (and links) it keeps, which a reset would move back
        qint64 nBytes = 0;
    };

    CBackupPreview();
    ~CBackupPreview() override;

    // Walks the backup folders of `product` (its install folders resolved) and keeps them in m_Folders.
    void Count(CProduct* product);

    QList<Folder> m_Folders;

protected:
    void ProcessProduct() override;
    void ClearResults() override;
    void ProcessBackupFolder(const QString& backup, const QString& folder) override;
};
