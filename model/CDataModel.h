#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include "core/CMyLog.h"
#include "core/KvAtom.h"
#include "engine/CDSVersion.h"
#include "model/CCategoryList.h"
#include "model/CDatasetList.h"
#include "model/CInstallGroupList.h"
#include "model/CPathRoots.h"
#include "model/CProductList.h"
#include "selfupdate/CTVLVersion.h"

class CCategory;
class CProduct;
class QWidget;
class QXmlStreamReader;
class QXmlStreamWriter;

// The program's central model: the catalogue's categories, products and data sets, the user's
// properties, the program-wide settings and the operations behind the toolbar, the product rows and
// the settings dialog. The main window holds exactly one. The path roots (st_UserAppData …) and
// GetRegistryValue come from CPathRoots.
class CDataModel : public QObject, public KvAtom, public CPathRoots
{
    Q_OBJECT
    Q_DISABLE_COPY(CDataModel)

public:
    // Empty lists and the default settings; starts a new model log with "Init".
    CDataModel();
    ~CDataModel() override;

    // Start sequence: stores the program version, reads the catalogue, then the properties file, links
    // every product to its category, connects the dataset engine and starts the update checks.
    void Init(const QString& version);
    // Reads bin/base_ini.xml; false (after an error box) when it cannot be opened.
    bool InitBase();
    // Reads bin/prop_ini.xml; false, silently, when it cannot be opened.
    bool InitProp();
    // Points every product at the first category with its category name, or at none.
    void InitProductParentCategory();
    // Gives every X-Plane category without a folder the first valid install that X-Plane's installer
    // lists, and logs where it came from; a folder already set stays. Returns the categories filled.
    QList<CCategory*> FindSimulators();
    // Starts the program update engine; with m_bTrevolanAutoUpdate an automatic search for a newer
    // program, after which the dataset check starts; otherwise the dataset check starts at once.
    void InitTVLVersion();
    // A search for a newer program started by the user (settings dialog); its dialog always opens.
    void RunUpdateTrevolan();
    // Starts the dataset check: logs "InitDSVersion", initialises the dataset engine and, with
    // m_bDSAutoUpdate, starts its automatic search.
    void InitDSVersion();

    // Lookups, delegated to the lists.
    CProduct* GetProductByIndex(int index) const;
    CProduct* GetProductByName(const QString& name) const;
    int GetProductListSize() const;
    CCategory* GetCategoryByIndex(int index) const;
    CCategory* GetCategoryByName(const QString& name) const;
    int GetCategoryListSize() const;
    // The main window, parent of every dialog; null while none exists.
    static QWidget* GetMainWnd();

    // Rebuilds the install groups from every product's resolved install folders and spreads each
    // selected product's selection to its group; with bLog the groups are reported in the model log.
    void InitProdUpdateListForUpdateOrReset(bool bLog);

    // Targets `product` (none: the whole update list) and starts a search asked for by the user; the
    // dataset update dialog opens when it ends.
    void RunUpdateAddOnDatasets(CProduct* product);
    // Targets `product` (none: the whole update list) and runs the reset dialog; returns when it has
    // closed.
    void RunReset(CProduct* product);
    // Targets `product` (none: the whole update list) and runs the remove-backup dialog; returns
    // when it has closed.
    void RunRemoveBackup(CProduct* product);
    // The toolbar's Reset: rebuilds the update list and resets it, or shows an error box when empty.
    void CallResetDataSetDlg();
    // The toolbar's RemoveBackup: as CallResetDataSetDlg for the backup removal.
    void CallRemoveBackupDlg();
    // Deletes the properties file, stops any later save and ends the event loop with the restart code.
    void RestoreTVLDefaultSettings();

    // Writes bin/prop_ini.xml atomically: either the complete new file or the previous one stays.
    // False when saving is switched off or the file cannot be written (after an error box).
    bool Save();
    // Empties the category list, then the product list.
    void Clear();

    // The path of bin/<fileName> in the program folder.
    static QString BinFilePath(const QString& fileName);

    QString m_strVersion;
    CProductList m_ProductList;
    CCategoryList m_CategoryList;
    CDatasetList m_DatasetList;
    QString m_strEmail;
    CTVLVersion m_TVLVersion;
    CDSVersion m_DSVersion;
    CInstallGroupList m_InstallGroupList;
    bool m_bTrevolanAutoUpdate = true;
    bool m_bDSAutoUpdate = true;
    CMyLog m_Log;
    bool m_bSaveOnExit = true;
    // The dataset check of the start sequence has begun; a later program search by the user must not
    // initialise (and connect) the dataset engine a second time.
    bool m_bDSCheckStarted = false;
    // The properties file was read only up to an error: the dated copy of it kept beside it (empty
    // when there is none), and whether it could not be kept, so that Save must not replace it.
    QString m_strPropertiesCopy;
    bool m_bPropertiesUnsafe = false;

signals:
    // Asks the main window to close; the model's own operations never emit it.
    void SignalCloseApplication();
    // The program update check has been handled.
    void SignalDownloadVersionFinished();

public slots:
    // Empties both lists and ends the event loop with 0.
    void CloseApplication();
    // The program update engine has fetched its version file: announces it and starts the dataset check.
    void SlotDownloadVersionTXTFinish();
    // The dataset engine's search has ended: rebuilds the update list and runs the dataset update
    // dialog when the search was the user's, or when the server offered a cycle or revision other
    // than the store's.
    void CheckHighVersionFinishedSlot();
    // The dataset engine announces the newest cycle: every product compares its installed one with it.
    void ChangeNewVersionSlot(const QString& newCycle);

private:
    // Shows the dataset update dialog modally (parent: the main window, title key "Product-Dataset
    // Update") and returns when it has closed.
    void ShowDatasetUpdateDialog();
    // Opens, parses and closes one file of bin/; bBase selects the catalogue's reading of the sections.
    bool ReadFile(const QString& fileName, bool bBase);
    // Keeps the properties file, which could be read only up to `readError`, as a dated copy beside
    // it and logs it; returns what the user is told.
    QString KeepUnreadProperties(const QString& readError);
    // Dispatches the sections of one file until its end or an error.
    void ParseDocument(QXmlStreamReader& reader, bool bBase);
    // Reads the "App" settings; the reader stands after its start element.
    void parseApp(QXmlStreamReader& reader);
    // Applies one setting (the value is trimmed and not empty); unknown keys are ignored.
    void parseAppValues(const QString& key, const QString& value);
    // Reads the properties file's "kvnav_account" element.
    void parseAccount(QXmlStreamReader& reader);
    // Writes the "App" element.
    void SaveApp(QXmlStreamWriter& writer) const;
    // Writes the "kvnav_account" element.
    void SaveAccount(QXmlStreamWriter& writer) const;
    // The complete properties document.
    QByteArray PropertiesDocument() const;
    // The error box of the toolbar's Reset and RemoveBackup when nothing is selected.
    void ShowEmptyUpdateListError(const char* secondLine);
};
