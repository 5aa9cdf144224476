/*
 * Holds the running program's categories, products, data sets and settings, and drives its start,
 * saving, updates, resets and backup removal. Init reads the catalogue, lays the user's properties
 * over it, links products to categories and starts the update checks, the program's before that of
 * the data sets. The two update engines report back through signals, and the slots here open the
 * matching dialogs. Resets, backup removals and updates asked for by the user pass their target
 * through m_DSVersion.m_pSelProduct. Save writes the properties back unless m_bSaveOnExit or
 * m_bPropertiesUnsafe forbids it.
 */
#include "model/CDataModel.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "core/Application.h"
#include "core/CDataFolder.h"
#include "core/CFolderLayout.h"
#include "core/CMessageBox.h"
#include "model/CCategory.h"
#include "model/CInstallGroupList.h"
#include "model/CProduct.h"
#include "model/CSimulatorDiscovery.h"
#include "model/XmlElementReader.h"
#include "selfupdate/dlgUpdateTVLVersion.h"
#include "ui/CDialogRunner.h"
#include "ui/DlgRemoveBackup.h"
#include "ui/DlgResetDataset.h"
#include "ui/dlgUpdateDatasetVersion.h"

namespace {
const QString kBaseFile = QStringLiteral("base_ini.xml");
// Set during static initialisation, before main runs, so PropertiesFileName must not rely on
// objects that other source files set up in that phase.
const QString kPropFile = CFolderLayout::PropertiesFileName();

const QString kRoot = QStringLiteral("data");
const QString kApp = QStringLiteral("App");
const QString kProducts = QStringLiteral("products");
const QString kCategories = QStringLiteral("categories");
const QString kDatasets = QStringLiteral("datasets");
const QString kAccount = QStringLiteral("kvnav_account");
const QString kEmail = QStringLiteral("Email");

// parseAppValues and SaveApp share these element names. A renamed one would no longer match in
// existing properties files, and unknown keys are ignored without a word.
const QString kKeyDSAutoUpdate = QStringLiteral("DSAutoUpdate");
const QString kKeyTrevolanAutoUpdate = QStringLiteral("TrevolanAutoUpdate");
const QString kKeyOverwriteAccept = QStringLiteral("NavDataOverwriteAccept");
const QString kKeyEmailNotification = QStringLiteral("EmailNotification");
const QString kKeyLocalVersion = QStringLiteral("LocalVersion");
const QString kKeyCreateBackupFiles = QStringLiteral("CreateBackupFiles");
const QString kKeyLanguage = QStringLiteral("Language");
const QString kKeyVersion = QStringLiteral("Version");

const char* const kEmptyListLine = "The Product-Select-List ist empty.";
const char* const kSelectForReset = "Please select products for reset.";
const char* const kSelectForRemoveBackup = "Please select products for remove backup.";

QString boolText(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// Only a text that reads as the integer 1 switches a setting on.
bool textToBool(const QString& text)
{
    return text.toInt() == 1;
}
} // namespace

CDataModel::CDataModel()
{
    m_Log.m_strFileName = "log_datamodel.txt";
    m_Log.WriteString("Init", true);
    // What the start did to the data folder (created, settings taken over) is told once, here.
    const QStringList notes = CDataFolder::TakeStartNotes();
    for (const QString& note : notes)
        m_Log.WriteString(note);
}

CDataModel::~CDataModel()
{
    // No worker of the dataset engine may still be moving files of a product that goes now.
    m_DSVersion.WaitForWorkers();
    // The groups point at products: they go first.
    m_InstallGroupList.Clear();
    m_ProductList.Clear();
    m_CategoryList.Clear();
    m_Log.WriteString("Clear");
}

// Run this once per model, since a second run would connect the slots twice. The version is stored
// before the files are read, so a Version element in them replaces it.
void CDataModel::Init(const QString& version)
{
    m_strVersion = version;
    InitBase();
    InitProp();
    // Both files must be read by now: the links need the complete category list, and the simulator
    // search fills just the folders that are still empty.
    InitProductParentCategory();
    FindSimulators();
    // Connected before InitTVLVersion can start a search, so that no result goes unheard.
    connect(&m_DSVersion, &CDSVersion::SignalCheckHighVersionFinished, this,
            &CDataModel::CheckHighVersionFinishedSlot);
    connect(&m_DSVersion, &CDSVersion::SignalChangeNewVersion, this, &CDataModel::ChangeNewVersionSlot);
    connect(&m_TVLVersion, &CTVLVersion::SignalDownloadVersionTXTFinish, this,
            &CDataModel::SlotDownloadVersionTXTFinish);
    InitTVLVersion();
}

// With the automatic program search on, the dataset check waits for SlotDownloadVersionTXTFinish,
// so an update of the program is offered before one of the data. With it off, the check starts
// right here.
void CDataModel::InitTVLVersion()
{
    m_TVLVersion.Init(m_strVersion);
    if (m_bTrevolanAutoUpdate)
        m_TVLVersion.SearchForNewVersion(true); // the dataset check follows from SlotDownloadVersionTXTFinish
    else
        InitDSVersion();
}

void CDataModel::RunUpdateTrevolan()
{
    // True means an automatic search here, so the user's search passes false. In
    // m_DSVersion.SearchForNewVersion it is the other way round: true means the user's.
    m_TVLVersion.SearchForNewVersion(false);
}

QString CDataModel::BinFilePath(const QString& fileName)
{
    return CFolderLayout::BinFile(fileName);
}

bool CDataModel::InitBase()
{
    return ReadFile(kBaseFile, true);
}

bool CDataModel::InitProp()
{
    return ReadFile(kPropFile, false);
}

// True means that the file was opened, not that it was read to its end: after a syntax error, what
// was parsed so far stays in the model and the user is told. Properties that cannot be opened are
// passed over silently, which leaves the defaults and the catalogue's values in force.
bool CDataModel::ReadFile(const QString& fileName, bool bBase)
{
    QFile file(bBase ? BinFilePath(fileName) : CFolderLayout::SettingsFile(fileName));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (bBase)
            CMessageBox::Critical(nullptr, "Error! Init base", "Couldn't open bin/" + fileName);
        return false;
    }
    QXmlStreamReader reader(&file);
    ParseDocument(reader, bBase);
    file.close();
    if (reader.hasError()) {
        QString text = reader.errorString();
        if (!bBase)
            text += "\n\n" + KeepUnreadProperties(reader.errorString());
        CMessageBox::Critical(nullptr, "parseXML", text);
    }
    return true;
}

QString CDataModel::KeepUnreadProperties(const QString& readError)
{
    // What was read stays, but a save would write only that: the user's whole file is kept first.
    const QString original = CFolderLayout::SettingsFile(kPropFile);
    const QString stamp = QDateTime::currentDateTime().toString("yyyy-MM-dd_HHmmss");
    QString copy = CFolderLayout::SettingsFile("prop_ini_" + stamp + ".xml");
    // QFile::copy does not overwrite, so a free name is needed: if prop_ini_2026-01-05_101500.xml
    // exists, the copy becomes prop_ini_2026-01-05_101500_2.xml.
    for (int n = 2; QFileInfo::exists(copy); ++n)
        copy = CFolderLayout::SettingsFile("prop_ini_" + stamp + "_" + QString::number(n) + ".xml");
    if (!QFile::copy(original, copy)) {
        // Without a copy the file is never replaced: the changes of this run are not saved.
        m_bPropertiesUnsafe = true;
        m_Log.WriteString("!!ERROR " + kPropFile + " read only up to an error (" + readError +
                          ") and no copy could be made: it is not written");
        return translate(
            "Your settings file could not be read completely, and no copy of it could be made. It "
            "is left as it is, and changes are not saved.");
    }
    m_strPropertiesCopy = copy;
    m_Log.WriteString("!!WARNING " + kPropFile + " read only up to an error (" + readError + "), kept as " +
                      copy);
    return translate("Your settings file could not be read completely. It is kept as %1; a new one is "
                     "written when the program closes.")
        .arg(QDir::toNativeSeparators(copy));
}

void CDataModel::ParseDocument(QXmlStreamReader& reader, bool bBase)
{
    // Elements not named here are passed over token by token.
    while (!reader.atEnd() && !reader.hasError()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        // The name is a view into the reader's data, valid until the reader moves on. The chain
        // ends at its first match, so the name is not looked at again after a section parser has
        // advanced the reader.
        const auto name = reader.name();
        if (name == kApp) {
            parseApp(reader);
        } else if (name == kProducts) {
            bBase ? m_ProductList.InitBase(reader) : m_ProductList.InitProp(reader);
        } else if (name == kCategories) {
            bBase ? m_CategoryList.InitBase(reader) : m_CategoryList.InitProp(reader);
        } else if (name == kDatasets) {
            bBase ? m_DatasetList.InitBase(reader) : m_DatasetList.InitProp(reader);
        } else if (name == kAccount && !bBase) {
            parseAccount(reader);
        }
    }
}

void CDataModel::parseApp(QXmlStreamReader& reader)
{
    while (!XmlElementReader::AtSectionEnd(reader, kApp)) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        const QString key = reader.name().toString();
        reader.readNext();
        QString value;
        if (XmlElementReader::TakeElementText(reader, value))
            parseAppValues(key, value);
    }
}

// Runs for the catalogue and then for the properties, so the user's value wins, and a key in
// neither file leaves the default. Switches need the number 1: "true" reads as 0 and turns one
// off.
void CDataModel::parseAppValues(const QString& key, const QString& value)
{
    if (key == kKeyDSAutoUpdate)
        m_bDSAutoUpdate = textToBool(value);
    else if (key == kKeyTrevolanAutoUpdate)
        m_bTrevolanAutoUpdate = textToBool(value);
    else if (key == kKeyOverwriteAccept)
        m_DSVersion.m_bOverwriteAccept = textToBool(value);
    else if (key == kKeyEmailNotification)
        m_DSVersion.m_bEmailNotification = textToBool(value);
    else if (key == kKeyLocalVersion)
        m_DSVersion.m_bLocalVersion = textToBool(value);
    else if (key == kKeyCreateBackupFiles)
        m_DSVersion.m_bCreateBackupFiles = textToBool(value);
    else if (key == kKeyLanguage)
        Application::setLanguage(value);
    else if (key == kKeyVersion) {
        // SaveApp does not write this key, so a version entered in the properties file is gone
        // after the next save.
        Application::setApplicationVersionEx(value);
        m_strVersion = value;
    }
}

void CDataModel::parseAccount(QXmlStreamReader& reader)
{
    while (!XmlElementReader::AtSectionEnd(reader, kAccount)) {
        reader.readNext();
        if (!reader.isStartElement() || reader.name() != kEmail)
            continue;
        reader.readNext();
        QString email;
        if (XmlElementReader::TakeElementText(reader, email))
            m_strEmail = email;
    }
}

// The links point at entries of m_CategoryList, so this has to run again whenever that list or a
// product's category name changes.
void CDataModel::InitProductParentCategory()
{
    for (int i = 0; i < m_ProductList.GetSize(); ++i) {
        CProduct* product = m_ProductList.GetByIndex(i);
        product->m_pCategory = m_CategoryList.GetByName(product->m_strCategory);
    }
}

QList<CCategory*> CDataModel::FindSimulators()
{
    return CSimulatorDiscovery::FillEmptyFolders(m_CategoryList, m_Log);
}

CProduct* CDataModel::GetProductByIndex(int index) const
{
    return m_ProductList.GetByIndex(index);
}

CProduct* CDataModel::GetProductByName(const QString& name) const
{
    return m_ProductList.GetByName(name);
}

int CDataModel::GetProductListSize() const
{
    return m_ProductList.GetSize();
}

CCategory* CDataModel::GetCategoryByIndex(int index) const
{
    return m_CategoryList.GetByIndex(index);
}

CCategory* CDataModel::GetCategoryByName(const QString& name) const
{
    return m_CategoryList.GetByName(name);
}

int CDataModel::GetCategoryListSize() const
{
    return m_CategoryList.GetSize();
}

QWidget* CDataModel::GetMainWnd()
{
    return Application::mainWnd;
}

// Run this before counting the update list, as CallResetDataSetDlg does: one selected product
// brings in the others of its install group. SpreadSelection works on the groups Rebuild has just
// made, so it comes after it.
void CDataModel::InitProdUpdateListForUpdateOrReset(bool bLog)
{
    m_Log.WriteString("InitProdUpdateListForUpdateOrReset");
    // The groups are built from scratch each time, so changed folders or data sets regroup here.
    m_InstallGroupList.Rebuild(m_ProductList, bLog);
    if (bLog) {
        const QStringList report = m_InstallGroupList.GroupReport();
        for (const QString& line : report)
            m_Log.WriteString(line);
    }
    m_InstallGroupList.SpreadSelection();
}

// The dialog is handed just the model, so the target must be set before it is initialised. The
// target outlives the dialog, so null, meaning the whole update list, has to be set explicitly as
// well.
void CDataModel::RunReset(CProduct* product)
{
    m_DSVersion.m_pSelProduct = product;
    DlgResetDataset dialog(GetMainWnd());
    dialog.Init(this, "Product-Dataset Reset");
    CDialogRunner::Exec(&dialog);
}

void CDataModel::RunRemoveBackup(CProduct* product)
{
    m_DSVersion.m_pSelProduct = product;
    DlgRemoveBackup dialog(GetMainWnd());
    dialog.Init(this, "Product-Dataset RemoveBackup");
    CDialogRunner::Exec(&dialog);
}

void CDataModel::CallResetDataSetDlg()
{
    InitProdUpdateListForUpdateOrReset(false);
    if (m_ProductList.GetUpdateListCount() > 0)
        RunReset(nullptr);
    else
        ShowEmptyUpdateListError(kSelectForReset);
}

void CDataModel::CallRemoveBackupDlg()
{
    InitProdUpdateListForUpdateOrReset(false);
    if (m_ProductList.GetUpdateListCount() > 0)
        RunRemoveBackup(nullptr);
    else
        ShowEmptyUpdateListError(kSelectForRemoveBackup);
}

void CDataModel::ShowEmptyUpdateListError(const char* secondLine)
{
    CMessageBox::Critical(nullptr, translate("Error"),
                          translate(kEmptyListLine) + "\n" + translate(secondLine));
}

void CDataModel::RestoreTVLDefaultSettings()
{
    const QString path = CFolderLayout::SettingsFile(kPropFile);
    if (QFile::exists(path))
        QFile::remove(path);
    // Without this, a later Save would write the old settings from memory back into the file just
    // removed.
    m_bSaveOnExit = false;
    QCoreApplication::exit(kRestartExitCode);
}

bool CDataModel::Save()
{
    if (!m_bSaveOnExit)
        return false;
    if (m_bPropertiesUnsafe) {
        m_Log.WriteString("!!ERROR " + kPropFile +
                          " is not written: it was not read completely and has no copy");
        return false;
    }

    // The new file replaces the previous one only once it is completely on disk.
    QSaveFile file(CFolderLayout::SettingsFile(kPropFile));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        CMessageBox::Critical(nullptr, "CDataModel::Save()", "Couldn't open " + kPropFile);
        return false;
    }
    const QByteArray document = PropertiesDocument();
    // The order matters: commit puts the new file in place of the old one and runs only after a
    // full write and a successful flush, so a full disk leaves the previous settings standing.
    const bool written = file.write(document) == document.size() && file.flush() && file.commit();
    if (!written) {
        file.cancelWriting();
        m_Log.WriteString("!!ERROR writing " + kPropFile + ": " + file.errorString());
        CMessageBox::Critical(nullptr, "CDataModel::Save()", "Couldn't write " + kPropFile);
        return false;
    }
    return true;
}

// The section names must stay those ParseDocument looks for; the root is not among them and is
// passed over on reading. The lists are written as they stand, so a Save after Clear would lose
// the user's products and categories.
QByteArray CDataModel::PropertiesDocument() const
{
    QByteArray document;
    QXmlStreamWriter writer(&document);
    writer.setAutoFormatting(true);
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    writer.setCodec("UTF-8"); // Qt 6 writes UTF-8 always
#endif
    writer.writeStartDocument();
    writer.writeStartElement(kRoot);
    SaveApp(writer);
    m_ProductList.Save(writer);
    m_CategoryList.Save(writer);
    m_DatasetList.Save(writer);
    SaveAccount(writer);
    writer.writeEndElement();
    writer.writeEndDocument();
    return document;
}

// A key added here needs its counterpart in parseAppValues. boolText writes the 1 or 0 that
// textToBool reads back.
void CDataModel::SaveApp(QXmlStreamWriter& writer) const
{
    writer.writeStartElement(kApp);
    writer.writeTextElement(kKeyDSAutoUpdate, boolText(m_bDSAutoUpdate));
    writer.writeTextElement(kKeyTrevolanAutoUpdate, boolText(m_bTrevolanAutoUpdate));
    writer.writeTextElement(kKeyOverwriteAccept, boolText(m_DSVersion.m_bOverwriteAccept));
    writer.writeTextElement(kKeyEmailNotification, boolText(m_DSVersion.m_bEmailNotification));
    writer.writeTextElement(kKeyLocalVersion, boolText(m_DSVersion.m_bLocalVersion));
    writer.writeTextElement(kKeyCreateBackupFiles, boolText(m_DSVersion.m_bCreateBackupFiles));
    writer.writeTextElement(kKeyLanguage, Application::GetLanguage());
    writer.writeEndElement();
}

void CDataModel::SaveAccount(QXmlStreamWriter& writer) const
{
    writer.writeStartElement(kAccount);
    writer.writeTextElement(kEmail, m_strEmail);
    writer.writeEndElement();
}

void CDataModel::Clear()
{
    m_DSVersion.WaitForWorkers();
    // The groups point at products: they go first.
    m_InstallGroupList.Clear();
    m_CategoryList.Clear();
    m_ProductList.Clear();
}

void CDataModel::CloseApplication()
{
    Clear();
    QCoreApplication::exit(0);
}

// Serves automatic searches and the user's alike. Exec returns once the dialog has closed, so at
// the start the dataset check waits for the user's answer. If the check has already begun,
// m_bDSCheckStarted keeps this slot from starting it again.
void CDataModel::SlotDownloadVersionTXTFinish()
{
    if (m_TVLVersion.ShowTVLDownloadDlg()) {
        dlgUpdateTVLVersion dialog(GetMainWnd());
        dialog.Init(this, "Trevolan Update", &m_TVLVersion);
        CDialogRunner::Exec(&dialog);
    }
    // The dialog handed over to the updater: the program is quitting, nothing new starts.
    if (m_TVLVersion.m_bHandedOver)
        return;
    emit SignalDownloadVersionFinished();
    if (!m_bDSCheckStarted)
        InitDSVersion();
}

void CDataModel::InitDSVersion()
{
    m_bDSCheckStarted = true;
    m_Log.WriteString("InitDSVersion");
    m_DSVersion.Init(m_strVersion);
    if (m_bDSAutoUpdate)
        m_DSVersion.SearchForNewVersion(false);
}

// No dialog opens here: the search ends in CheckHighVersionFinishedSlot, which shows it for a
// search by the user even when nothing new was found.
void CDataModel::RunUpdateAddOnDatasets(CProduct* product)
{
    m_DSVersion.m_pSelProduct = product;
    m_DSVersion.SearchForNewVersion(true);
}

void CDataModel::CheckHighVersionFinishedSlot()
{
    InitProdUpdateListForUpdateOrReset(false);
    // An automatic search opens the dialog only when the server did offer a version, and another
    // one than the store holds (or one whose archive a ticked product lacks there): a search that
    // reached no server has nothing to offer.
    m_DSVersion.m_pProductList = &m_ProductList;
    // Called on its own line, so it runs even when the server offered nothing. If it gives false,
    // an automatic search ends silently, while one by the user still opens the dialog.
    const bool bOtherVersion = m_DSVersion.CheckNewVersionRevision();
    const bool bOffered = m_DSVersion.NewDSVersionAvailable() && bOtherVersion;
    if (!bOffered && !m_DSVersion.m_bManualSearch)
        return;
    ShowDatasetUpdateDialog();
    m_Log.WriteString("Show dlgUpdateDatasetVersion");
}

void CDataModel::ShowDatasetUpdateDialog()
{
    dlgUpdateDatasetVersion dialog(GetMainWnd());
    dialog.Init(this, "Product-Dataset Update");
    CDialogRunner::Exec(&dialog);
}

// The signal carries the cycle alone. The revision is read from the engine, so m_strNewRevision
// must be up to date before the signal is emitted.
void CDataModel::ChangeNewVersionSlot(const QString& newCycle)
{
    for (int i = 0; i < m_ProductList.GetSize(); ++i) {
        CProduct* product = m_ProductList.GetByIndex(i);
        if (product)
            product->CheckCycleVersion(newCycle, m_DSVersion.m_strNewRevision);
    }
}
