// The engine's network flows: the search for the offered version and the download run that fetches
// one archive per data set into the local store; downloadFinishedSlot dispatches every transfer's end.
#include "CDSVersion.h"

#include <QDir>
#include <QFile>
#include <QTimer>
#include <QUrl>

#include "CDeployConfig.h"
#include "CProduct.h"
#include "CProductList.h"
#include "CInstallGroup.h"

namespace {
const QString kServerFolder = QStringLiteral("/trevolan/");
const QString kZipSuffix = QStringLiteral(".zip");

// One path segment of a request URL built from outside text: characters that would end the segment
// or start a query or fragment are percent-encoded, and a bare "." or ".." cannot climb.
QString UrlSegment(const QString& text)
{
    QString segment = QString::fromLatin1(QUrl::toPercentEncoding(text));
    if (segment == QLatin1String(".") || segment == QLatin1String(".."))
        segment.replace('.', QLatin1String("%2E"));
    return segment;
}

// A data set name turns into a local file name in the store: it must stay one name inside it.
bool IsPlainFileName(const QString& name)
{
    return !name.contains('/') && !name.contains('\\') && name != QLatin1String(".") &&
           name != QLatin1String("..");
}
} // namespace

void CDSVersion::SearchForNewVersion(bool manual)
{
    m_bManualSearch = manual;
    m_strServerVersion.clear();
    DownloadVersionListTxt();
}

void CDSVersion::DownloadVersionListTxt()
{
    RequestToFile(CDeployConfig::DataServerBaseUrl() + kServerFolder + m_strVersionListFile,
                  m_strDownloadDir);
}

void CDSVersion::RequestToFile(const QString& url, const QString& directory)
{
    m_DownloadManager.m_baCredentials = CDeployConfig::ServerCredentials().toUtf8();
    m_DownloadManager.m_baPostData.clear();
    m_DownloadManager.DownloadFile(QUrl(url), true, directory);
}

void CDSVersion::downloadFinishedSlot(QString urlDwnFileName, QString dwnFileName, QStringList errList,
                                      QByteArray output)
{
    Q_UNUSED(urlDwnFileName)
    const bool failed = !errList.isEmpty();
    const QString name = dwnFileName.mid(dwnFileName.lastIndexOf('/') + 1);

    if (failed) {
        if (!dwnFileName.isEmpty() && QFile::exists(dwnFileName))
            QFile::remove(dwnFileName);
        emit SignalDownloadError();
    }

    if (name.isEmpty()) {
        // Stopped by the user: the manager does not name the file, but an archive cut short must not
        // stay in the store looking complete.
        if (!m_strZipFileName.isEmpty()) {
            const QString partial = m_strDatasetDir + "/" + m_strZipFileName;
            if (QFile::exists(partial))
                QFile::remove(partial);
            m_Log.WriteString("!!WARNING download stopped, removed " + m_strZipFileName);
            m_strZipFileName.clear();
        }
        return;
    }

    if (name == m_strNotifyScript)
        TvlPhpReturn(output, false);

    if (name == m_strVersionListFile) {
        if (!failed)
            TrevolanCheckHighVersion(output);
        QTimer::singleShot(0, this, &CDSVersion::SignalCheckHighVersionFinished);
    }

    if (name == m_strZipFileName && m_nDownloadIndex >= 0 && m_nDownloadIndex < m_DatasetList.size()) {
        const QString dataset = m_DatasetList.at(m_nDownloadIndex);
        if (!failed) {
            WriteResult(translate("Download success") + " " + dataset, false);
            m_Log.WriteString("#" + translate("Download success file:") + " " + m_strZipFileName);
        } else {
            SetProdDownloadError();
            WriteResult(translate("Download failed") + " " + dataset, true);
            m_Log.WriteString("!!ERROR " + translate("Failed download file:") + " " + m_strZipFileName);
        }
        DownloadNextDataset();
    }
}

void CDSVersion::DownloadNewDSVersion()
{
    m_DatasetList.clear();
    m_Log.WriteString("--Download Datasets");
    if (!m_pProductList)
        return;

    for (int i = 0; i < m_pProductList->GetSize(); ++i) {
        CProduct* product = m_pProductList->GetByIndex(i);
        if (!product)
            continue;
        product->m_bResetOrUpdate = false;
        if (!product->m_bUpdate || m_pSelProduct) {
            product->SetInstallState(ProdStateNotInstalled);
            continue;
        }
        product->m_strError.clear();
        product->SetInstallState(ProdStateInstallRun);
        m_Log.WriteString("#Product-Update <" + product->m_strName + ">");
        m_Log.WriteString("#Dataset <" + product->m_strDataset + ">");
        if (!m_DatasetList.contains(product->m_strDataset))
            m_DatasetList.append(product->m_strDataset);
    }

    if (m_pSelProduct) {
        m_pSelProduct->m_strError.clear();
        if (m_pSelProduct->m_pInstallGroup)
            m_pSelProduct->m_pInstallGroup->SetInstallState(ProdStateInstallRun);
        m_Log.WriteString("#Product-Update <" + m_pSelProduct->m_strName + ">");
        m_Log.WriteString("#Dataset <" + m_pSelProduct->m_strDataset + ">");
        if (!m_DatasetList.contains(m_pSelProduct->m_strDataset))
            m_DatasetList.append(m_pSelProduct->m_strDataset);
    }

    m_nDownloadIndex = -1;

    // Without an offered version nothing is downloaded: the store the user has stays as it is.
    if (NewDSVersionAvailable()) {
        ClearDownloadDirectory();
        const QString fetchedList = m_strDownloadDir + "/" + m_strVersionListFile;
        if (QFile::exists(fetchedList))
            QFile::rename(fetchedList, m_strDatasetDir + "/" + m_strVersionListFile);
    } else {
        m_Log.WriteString("!!WARNING no server version known, the store is kept");
    }

    DownloadNextDataset();
}

void CDSVersion::ClearDownloadDirectory()
{
    InitLocalVersion();
    if (m_strNewVersion + m_strNewRevision == m_strLocalVersion + m_strLocalRevision)
        return;
    m_Log.WriteString("#ClearDownloadDirectory");
    if (!CProduct::removeDir(m_strDatasetDir))
        m_Log.WriteString("!!ERROR could not empty " + m_strDatasetDir);
    QDir().mkdir(m_strDatasetDir);
}

void CDSVersion::DownloadNextDataset()
{
    // Data sets that cannot be requested are skipped in a loop, not by recursion.
    while (true) {
        ++m_nDownloadIndex;
        m_strZipFileName.clear();
        if (!m_pProductList)
            return;
        if (m_nDownloadIndex >= m_DatasetList.size()) {
            m_Log.WriteString("SignalDownloadDataSetReady");
            if (CheckDownloadError())
                emit SignalDownloadDataSetError();
            else
                emit SignalDownloadDataSetReady();
            return;
        }
        const QString dataset = m_DatasetList.at(m_nDownloadIndex);
        emit SignalDownloadDataset(dataset);
        m_Log.WriteString("#DownloadDataset: " + dataset);
        if (DownloadDataset(dataset))
            return;
    }
}

bool CDSVersion::DownloadDataset(const QString& name)
{
    m_strZipFileName.clear();
    if (m_strServerVersion.isEmpty() || name.isEmpty())
        return false;
    if (!IsPlainFileName(name)) {
        m_Log.WriteString("!!ERROR data set name is no file name: " + name);
        return false;
    }
    m_strZipFileName = name + kZipSuffix;
    const QString url = CDeployConfig::DataServerBaseUrl() + kServerFolder + UrlSegment(m_strServerVersion) +
                        "/" + UrlSegment(m_strZipFileName);
    RequestToFile(url, m_strDatasetDir);
    return true;
}

void CDSVersion::SetProdDownloadError()
{
    if (!m_pProductList || m_nDownloadIndex < 0 || m_nDownloadIndex >= m_DatasetList.size())
        return;
    const QString dataset = m_DatasetList.at(m_nDownloadIndex);
    for (int i = 0; i < m_pProductList->GetSize(); ++i) {
        CProduct* product = m_pProductList->GetByIndex(i);
        // The single target of a row's update button counts as selected whatever its tick.
        const bool selected = product && (product->m_bUpdate || product == m_pSelProduct);
        if (!selected || product->m_strDataset != dataset)
            continue;
        product->m_strError = translate("Download failed!") + " " + translate("Dataset: ") + dataset;
        product->SetInstallState(ProdStateInstallError);
    }
}

bool CDSVersion::CheckDownloadError()
{
    if (!m_pProductList)
        return true;
    if (m_pSelProduct) {
        if (m_pSelProduct->m_strError.isEmpty())
            return false;
        m_Log.WriteString(m_pSelProduct->m_strName);
        m_Log.WriteString(m_pSelProduct->m_strError);
        return true;
    }
    bool failed = true;
    for (int i = 0; i < m_pProductList->GetSize(); ++i) {
        CProduct* product = m_pProductList->GetByIndex(i);
        if (!product || !product->m_bUpdate)
            continue;
        if (product->m_strError.isEmpty()) {
            failed = false;
        } else {
            m_Log.WriteString(product->m_strName);
            m_Log.WriteString(product->m_strError);
        }
    }
    return failed;
}

void CDSVersion::StopDownload()
{
    if (m_pProductList)
        m_nDownloadIndex = m_DatasetList.size();
    m_Log.WriteString("StopDownload");
    emit SignalStopDownload();
}
