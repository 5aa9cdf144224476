#pragma once

#include <QString>
#include <QStringList>

class CCategory;
class CDataModel;

// One text for the vendor's support instead of seven log files: the program and Qt versions, the
// operating system, the program folder, every category's folder and whether it is valid, every
// product's resolved folders, cycles, backup and state, the local store, the free space of each
// target's disk and the last entries of every log (this start's and the previous one's).
//
// No secret ever appears in it: the deployed credential, archive password and notification token
// are cut out wherever they would stand, and every e-mail address is masked ("d***@example.com").
// It is in English, the language of the support.
class CDiagnosticsReport
{
public:
    // The entries taken from the end of each log.
    static const int st_nLogEntries = 200;

    // A report on `model` (loaded); without a model only the program, the folders and the logs.
    explicit CDiagnosticsReport(CDataModel* model);

    // The whole report, secrets removed.
    QString Text() const;
    // A size for people: "512 bytes", "1.5 KB", "3.2 MB", "12.0 GB".
    static QString SizeText(qint64 nBytes);
    // The file name a saved report is offered under: "trevolan-diagnostics-<date>.txt".
    static QString SuggestedFileName();

private:
    void AddProgram(QStringList& lines) const;
    void AddCategories(QStringList& lines) const;
    // The installs X-Plane's installer lists for an X-Plane category, each with its check.
    void AddListedInstalls(QStringList& lines, const CCategory& category) const;
    void AddProducts(QStringList& lines) const;
    void AddStore(QStringList& lines) const;
    void AddFreeSpace(QStringList& lines) const;
    void AddLogs(QStringList& lines) const;
    // Every folder the program writes to: the program folder and the products' install folders.
    QStringList TargetFolders() const;

    CDataModel* m_pModel;
};
