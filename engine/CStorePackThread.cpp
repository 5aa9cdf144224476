/*
 * Packs one folder tree with a CZipWriter on a worker thread, stopped through an atomic flag and
 * numbered so that a late finish signal can be told from the current run's.
 */
#include "engine/CStorePackThread.h"

#include "archive/CZipWriter.h"

CStorePackThread::CStorePackThread(QObject* parent) : QThread(parent) {}

CStorePackThread::~CStorePackThread()
{
    // The flag comes first, otherwise the wait would last until the whole pack is done.
    terminated();
    wait();
}

int CStorePackThread::Init(const QString& archive, const QString& baseFolder, const QString& storeName)
{
    m_strArchive = archive;
    m_strBaseFolder = baseFolder;
    m_strStoreName = storeName;
    m_bSuccess = false;
    m_bStopped = false;
    m_nEntries = 0;
    m_strError.clear();
    m_bTerminated = false;
    return ++m_nRun;
}

void CStorePackThread::run()
{
    CZipWriter writer(m_strArchive);
    writer.SetStopFlag(&m_bTerminated);
    // Each step runs only if the one before succeeded, so Commit is not reached with an incomplete
    // tree.
    m_bSuccess = writer.Open() && writer.AddTree(m_strBaseFolder, m_strStoreName) && writer.Commit();
    if (!m_bSuccess)
        writer.Discard();
    m_bStopped = writer.WasStopped();
    m_nEntries = writer.EntryCount();
    m_strError = m_bStopped ? QStringLiteral("stopped") : writer.ErrorString();
    emit SignalFinished(m_nRun);
}
