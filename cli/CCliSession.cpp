/*
 * Runs the data model and its engine from the command line, turning engine signals into printed
 * lines and a blocking call. The constructor wires the stop signals, result log and progress once;
 * Load must then succeed before products can be chosen or a flow run. A command picks products
 * with Targets, hands them to Select, and starts the engine through RunUntil, which waits in a
 * local event loop. Search takes the same path. A stop does not break the loop at once:
 * QuitWhenIdleSlot ends it when the engine's transfer and workers are idle.
 */
#include "cli/CCliSession.h"

#include <QEventLoop>
#include <QHash>

#include "cli/CCliOutput.h"
#include "core/Application.h"
#include "engine/CDSVersion.h"
#include "model/CInstallGroup.h"
#include "model/CProduct.h"
#include "net/DownloadManager.h"

namespace {
// Progress on standard error in steps of this many percent.
const int kPercentStep = 25;
} // namespace

CCliSession::CCliSession()
{
    connect(&m_StopSignals, &CStopSignals::SignalStopRequested, this, &CCliSession::StopRequestedSlot);
    CDSVersion& engine = Engine();
    connect(&engine, &CDSVersion::SignalWriteResult, this, &CCliSession::WriteResultSlot);
    // A stopped flow is over when its transfer and its worker have ended.
    connect(&engine.m_DownloadManager, &DownloadManager::SignalFinished, this, &CCliSession::QuitWhenIdleSlot,
            Qt::QueuedConnection);
    // QThread emits finished in the worker's own thread; the queued connection brings the idle
    // check back to the session's thread.
    for (QThread* worker :
         {static_cast<QThread*>(&engine.m_FileCopyThread), static_cast<QThread*>(&engine.m_FileResetThread),
          static_cast<QThread*>(&engine.m_FileRemoveBackupThread)})
        connect(worker, &QThread::finished, this, &CCliSession::QuitWhenIdleSlot, Qt::QueuedConnection);
    ConnectProgress();
}

CCliSession::~CCliSession() = default;

bool CCliSession::Load()
{
    m_Model.m_strVersion = Application::st_strVersion;
    if (!m_Model.InitBase())
        return false;
    m_Model.InitProp();
    m_Model.InitProductParentCategory();
    // The product rows resolve the product folders in the window; $ProductPath needs them.
    for (int i = 0; i < m_Model.GetProductListSize(); ++i) {
        CProduct* product = m_Model.GetProductByIndex(i);
        product->InitNewProdPath(product->m_strProductPath);
    }
    m_Model.InitProdUpdateListForUpdateOrReset(true);
    Engine().Init(m_Model.m_strVersion);
    Engine().m_pProductList = &m_Model.m_ProductList;
    // Call Load once per session: a second call would add this connection again and run the slot
    // twice for each signal.
    connect(&Engine(), &CDSVersion::SignalChangeNewVersion, &m_Model, &CDataModel::ChangeNewVersionSlot);
    return true;
}

bool CCliSession::Targets(const QStringList& names, QList<CProduct*>* pTargets) const
{
    // On an unknown name the list keeps the products found before it, so callers must go by the
    // return value. A name given twice yields one entry.
    pTargets->clear();
    if (names.isEmpty()) {
        for (int i = 0; i < m_Model.GetProductListSize(); ++i) {
            CProduct* product = m_Model.GetProductByIndex(i);
            if (product->m_bUpdate)
                pTargets->append(product);
        }
        return true;
    }
    for (const QString& name : names) {
        CProduct* product = m_Model.GetProductByName(name);
        if (!product) {
            CCliOutput::Err(
                translate("There is no product \"%1\". \"trevolan --list\" names every product.").arg(name));
            return false;
        }
        if (!pTargets->contains(product))
            pTargets->append(product);
    }
    return true;
}

void CCliSession::Select(const QList<CProduct*>& products)
{
    for (int i = 0; i < m_Model.GetProductListSize(); ++i) {
        CProduct* product = m_Model.GetProductByIndex(i);
        // This overwrites the loaded ticks, so Targets with no names returns the new selection
        // from here on.
        product->m_bUpdate = products.contains(product);
    }
    m_Model.InitProdUpdateListForUpdateOrReset(false);
    // IsSelected also accepts m_pSelProduct, so a product left there would count as selected
    // beside the list.
    Engine().m_pSelProduct = nullptr;
    Engine().m_pProductList = &m_Model.m_ProductList;
}

CCliSession::ESearch CCliSession::Search()
{
    QStringList transferErrors;
    const QMetaObject::Connection errors = connect(
        &Engine().m_DownloadManager, &DownloadManager::SignalFinished, this,
        [&transferErrors](QString, QString, QStringList errList, QByteArray) { transferErrors << errList; });
    CCliOutput::Err(translate("Asking the data server for its version list..."));
    // With no item name PrintPercent stays silent, so the version list's own transfer prints no
    // percentages.
    m_strProgressItem.clear();
    const bool done = RunUntil(
        {&CDSVersion::SignalCheckHighVersionFinished}, [this] { Engine().SearchForNewVersion(false); },
        [this] { Engine().StopDownload(); });
    // The handler holds a reference to the local transferErrors, so it has to go before any
    // return.
    disconnect(errors);
    if (!done)
        return SearchStopped;
    if (!transferErrors.isEmpty() || DownloadManager::stLastError != 0) {
        CCliOutput::Err(translate("Failed to connect to Kestrova-Server.") + " " +
                        transferErrors.join(' ').simplified());
        return SearchUnreachable;
    }
    // A transfer without errors is not enough: the engine must also hold a version text, from
    // which OfferedText is built.
    if (!Engine().NewDSVersionAvailable() || Engine().m_strDigVersion.isEmpty()) {
        CCliOutput::Err(translate("The data server's version list names no version."));
        return SearchNoVersion;
    }
    return SearchOk;
}

QString CCliSession::OfferedText() const
{
    const CDSVersion& engine = m_Model.m_DSVersion;
    return engine.m_strDigVersion + " R. " + engine.m_strNewRevision;
}

bool CCliSession::RunUntil(std::initializer_list<EngineSignal> endSignals, const std::function<void()>& start,
                           const std::function<void()>& stop)
{
    // After a stop the next flow is not even started, so a command made of several runs ends
    // quickly. Runs must not nest, because m_pLoop and m_Stop hold one run at a time.
    if (Stopped())
        return false;
    QEventLoop loop;
    // The start function may emit an end signal before exec is reached. Quitting a loop that is
    // not yet running has no effect, so without this flag exec would wait for a signal already
    // gone.
    bool ended = false;
    QList<QMetaObject::Connection> connections;
    for (EngineSignal endSignal : endSignals)
        connections << connect(&Engine(), endSignal, &loop, [&ended, &loop] {
            ended = true;
            loop.quit();
        });
    m_pLoop = &loop;
    m_Stop = stop;
    start();
    if (!ended && !Stopped())
        loop.exec();
    for (const QMetaObject::Connection& connection : qAsConst(connections))
        disconnect(connection);
    m_pLoop = nullptr;
    m_Stop = nullptr;
    // A stop outweighs an end signal: if both arrived, the run still counts as stopped.
    return !Stopped();
}

void CCliSession::StopRequestedSlot(int nSignal)
{
    Q_UNUSED(nSignal)
    CCliOutput::Err(translate("Stopping: the folder in progress is finished first..."));
    if (m_Stop)
        m_Stop();
    // If nothing is running any more, no finished signal will follow, so the idle check has to be
    // made here too.
    QuitWhenIdleSlot();
}

void CCliSession::QuitWhenIdleSlot()
{
    // Without a stop request a finished transfer or worker must not end the loop, as the flow may
    // go on to its next step.
    if (!Stopped() || !m_pLoop || Busy())
        return;
    // The engine's own handling of what just ended runs first.
    QMetaObject::invokeMethod(m_pLoop, &QEventLoop::quit, Qt::QueuedConnection);
}

bool CCliSession::Busy()
{
    CDSVersion& engine = Engine();
    return engine.m_DownloadManager.isBusy() || engine.m_FileCopyThread.isRunning() ||
           engine.m_FileResetThread.isRunning() || engine.m_FileRemoveBackupThread.isRunning();
}

void CCliSession::PreviewByGroup(const QList<CProduct*>& products,
                                 const std::function<QStringList(CProduct*)>& preview)
{
    CCliOutput::Out(translate("Dry run: nothing is downloaded and no file is changed."));
    QHash<const CInstallGroup*, QString> firsts;
    for (CProduct* product : products) {
        const CInstallGroup* group = product->m_pInstallGroup;
        // Groups are compared by pointer. With A and B in one group and C in none, A gets its
        // preview, B the line "together with A", and C its own preview. The null test keeps
        // products without a group from being joined to each other.
        if (group && firsts.contains(group)) {
            CCliOutput::Out(product->m_strName + ": " +
                            translate("together with %1").arg(firsts.value(group)));
            continue;
        }
        firsts.insert(group, product->m_strName);
        for (const QString& line : preview(product))
            CCliOutput::Out(line);
    }
}

void CCliSession::ResetResult()
{
    // The log and the count of printed characters are reset together, or the start of the next log
    // could be skipped.
    Engine().ResetResult();
    m_nPrintedResult = 0;
}

QStringList CCliSession::ResultLines() const
{
    return m_Model.m_DSVersion.m_strResult.split("\r\n", Qt::SkipEmptyParts);
}

void CCliSession::WriteResultSlot(const QString& strResult)
{
    // The signal carries the whole log, not just the new part. With 40 characters printed and 65
    // now present, the last 25 are printed; a shorter log means it was begun anew and is printed
    // from its start.
    if (strResult.size() < m_nPrintedResult)
        m_nPrintedResult = 0;
    const QStringList lines = strResult.mid(m_nPrintedResult).split("\r\n", Qt::SkipEmptyParts);
    for (const QString& line : lines)
        CCliOutput::Out(line);
    m_nPrintedResult = strResult.size();
}

void CCliSession::ConnectProgress()
{
    CDSVersion& engine = Engine();
    const auto announce = [this](const char* key, const QString& name, bool bOnlySelected) {
        if (bOnlySelected && !IsSelected(name))
            return; // the flow passes an unticked product by
        m_strProgressItem = translate(key) + " " + name;
        m_nPrintedPercent = 0;
        CCliOutput::Err(m_strProgressItem);
    };
    // The name here is a data set's, so it is not looked up among the products. The handlers copy
    // announce because the local one ends with this method.
    connect(&engine, &CDSVersion::SignalDownloadDataset, this,
            [announce](QString name) { announce("Download", name, false); });
    connect(&engine, &CDSVersion::SignalUnzippProduct, this,
            [announce](QString name) { announce("Install", name, true); });
    connect(&engine, &CDSVersion::SignalResetProduct, this,
            [announce](QString name) { announce("Reset", name, true); });
    connect(&engine, &CDSVersion::SignalRemoveBackupProduct, this,
            [announce](QString name) { announce("RemoveBackup", name, true); });
    connect(&engine, &CDSVersion::SignalChangePercent, this,
            [this](int nPercent) { PrintPercent(m_strProgressItem, nPercent); });
    connect(&engine, &CDSVersion::SignalBeginCopyThead, this,
            [this](quint64 nBytes) { m_nBytesToWrite = nBytes; });
    connect(&engine, &CDSVersion::SignalFileWritten, this, [this](quint64 nBytes) {
        // The total comes from SignalBeginCopyThead; while it is zero there is nothing to divide
        // by. 300 of 1200 bytes gives 30000 / 1200 = 25.
        if (m_nBytesToWrite > 0)
            PrintPercent(m_strProgressItem, int(nBytes * 100 / m_nBytesToWrite));
    });
}

void CCliSession::PrintPercent(const QString& what, int nPercent)
{
    // Integer division rounds down to a step: 60 / 25 * 25 = 50. A later 70 also gives 50 and
    // prints nothing, and a value above 100 counts as 100.
    const int step = qBound(0, nPercent, 100) / kPercentStep * kPercentStep;
    if (what.isEmpty() || step <= m_nPrintedPercent || step == 0)
        return;
    m_nPrintedPercent = step;
    CCliOutput::Err(what + ": " + QString::number(step) + " %");
}

bool CCliSession::IsSelected(const QString& strName) const
{
    const CProduct* product = m_Model.GetProductByName(strName);
    return product && (product->m_bUpdate || product == m_Model.m_DSVersion.m_pSelProduct);
}
