// The engine's network flows: the search for the offered version and the download run that fetches
// one archive per data set into the staging folder and, at the run's end, into the local store;
// downloadFinishedSlot dispatches every transfer's end.
#include "engine/CDSVersion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>

#include "core/CDeployConfig.h"
#include "model/CInstallGroup.h"
#include "model/CProduct.h"
#include "model/CProductList.h"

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
    m_baServerList.clear();
    m_bVersionListRefused = false;
    DownloadVersionListTxt();
}

void CDSVersion::DownloadVersionListTxt()
{
    RequestToFile(CDeployConfig::DataServerBaseUrl() + kServerFolder + m_strVersionListFile,
                  m_strDownloadDir);
}

void CDSVersion::RequestToFile(const QString& url, const QString& directory, bool bResume)
{
    m_DownloadManager.m_baCredentials = CDeployConfig::ServerCredentials().toUtf8();
    m_DownloadManager.m_baPostData.clear();
    m_DownloadManager.m_bResumePartial = bResume;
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
        // Stopped by the user: what arrived of the archive stays in the staging folder, under its
        // part name, for a later run to continue; the store never sees it.
        if (!m_strZipFileName.isEmpty())
            m_Log.WriteString("!!WARNING download stopped during " + m_strZipFileName);
        m_strZipFileName.clear();
        return;
    }

    if (name == m_strNotifyScript)
        TvlPhpReturn(output, false);

    if (name == m_strVersionListFile) {
        // Output carries a saved body only up to a bound: a larger file is no list either.
        if (!failed && QFileInfo(dwnFileName).size() > output.size())
            RefuseVersionList("it holds " + QString::number(QFileInfo(dwnFileName).size()) + " bytes");
        else if (!failed)
            TrevolanCheckHighVersion(output);
        if (m_bVersionListRefused)
            QFile::remove(dwnFileName);
        QTimer::singleShot(0, this, &CDSVersion::SignalCheckHighVersionFinished);
    }

    if (name == m_strZipFileName && m_nDownloadIndex >= 0 && m_nDownloadIndex < m_DatasetList.size()) {
        const QString dataset = m_DatasetList.at(m_nDownloadIndex);
        if (!failed) {
            m_Staging.NoteArrived(m_strZipFileName);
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

    m_DownloadLoop.Rewind();

    // Without an offered version nothing is downloaded: the store the user has stays as it is.
    if (NewDSVersionAvailable()) {
        // The archives arrive in the staging folder, which keeps the run's own copy of the list.
        QString error;
        if (!m_Staging.Prepare(m_baServerList, &error))
            m_Log.WriteString("!!ERROR staging folder: " + error);
        QFile::remove(m_strDownloadDir + "/" + m_strVersionListFile);
    } else {
        m_Log.WriteString("!!WARNING no server version known, the store is kept");
    }

    DownloadNextDataset();
}

void CDSVersion::CommitDownloadRun()
{
    if (!m_Staging.HasArrivals())
        return;
    InitLocalVersion();
    const bool bNewVersion = m_strNewVersion + m_strNewRevision != m_strLocalVersion + m_strLocalRevision;
    m_Log.WriteString(bNewVersion
                          ? "#The store takes version " + m_strNewVersion + " Revision " + m_strNewRevision
                          : QString("#The store takes the archives again"));
    QString error;
    const QStringList failed = m_Staging.Commit(bNewVersion, &error);
    for (const QString& name : failed) {
        const QString dataset = name.left(name.size() - kZipSuffix.size());
        m_Log.WriteString("!!ERROR cannot place " + name + " into the store: " + error);
        SetDatasetDownloadError(dataset);
        WriteResult(translate("Download failed") + " " + dataset, true);
    }
}

bool CDSVersion::StoreLacksNeededArchive()
{
    QStringList needed;
    if (m_pSelProduct) {
        needed.append(m_pSelProduct->m_strDataset);
    } else if (m_pProductList) {
        for (int i = 0; i < m_pProductList->GetSize(); ++i) {
            const CProduct* product = m_pProductList->GetByIndex(i);
            if (product && product->m_bUpdate)
                needed.append(product->m_strDataset);
        }
    }
    for (const QString& dataset : qAsConst(needed)) {
        if (dataset.isEmpty() || !IsPlainFileName(dataset))
            continue;
        if (!QFileInfo(m_strDatasetDir + "/" + dataset + kZipSuffix).isFile()) {
            m_Log.WriteString("# The store lacks " + dataset + kZipSuffix);
            return true;
        }
    }
    return false;
}

void CDSVersion::DownloadNextDataset()
{
    // A data set that cannot be requested clears the name again, so each step starts without one.
    m_strZipFileName.clear();
    m_DownloadLoop.Next();
}

bool CDSVersion::DownloadStep(int index)
{
    const QString dataset = m_DatasetList.at(index);
    emit SignalDownloadDataset(dataset);
    m_Log.WriteString("#DownloadDataset: " + dataset);
    return DownloadDataset(dataset);
}

void CDSVersion::FinishDownloadRun()
{
    if (!m_Staging.HasArrivals() && !m_DatasetList.isEmpty())
        m_Log.WriteString("#Nothing arrived whole, the store is kept");
    CommitDownloadRun();
    m_Log.WriteString("SignalDownloadDataSetReady");
    if (CheckDownloadError())
        emit SignalDownloadDataSetError();
    else
        emit SignalDownloadDataSetReady();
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
    RequestToFile(url, m_Staging.Dir(), true);
    return true;
}

void CDSVersion::SetProdDownloadError()
{
    if (m_nDownloadIndex >= 0 && m_nDownloadIndex < m_DatasetList.size())
        SetDatasetDownloadError(m_DatasetList.at(m_nDownloadIndex));
}

void CDSVersion::SetDatasetDownloadError(const QString& dataset)
{
    if (!m_pProductList)
        return;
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
    m_DownloadLoop.StopAtEnd();
    m_Log.WriteString("StopDownload");
    emit SignalStopDownload();
    // What arrived whole before the stop goes into the store.
    CommitDownloadRun();
}
