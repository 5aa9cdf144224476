/*
 * Checks a list of bundles off the calling thread, with Init, start() and run() as the order of
 * use. run() writes the result fields first and emits SignalFinished last, so the receiving slot
 * finds them complete.
 */
#include "platform/CSignatureCheckThread.h"

#include "platform/CCodeSignature.h"

CSignatureCheckThread::CSignatureCheckThread(QObject* parent) : QThread(parent) {}

CSignatureCheckThread::~CSignatureCheckThread()
{
    Stop();
    wait();
}

void CSignatureCheckThread::Init(const QStringList& bundles)
{
    m_Bundles = bundles;
    m_bValid = false;
    m_strFailedBundle.clear();
    m_strProblem.clear();
    m_bStopped = false;
}

void CSignatureCheckThread::Stop()
{
    m_bStopped = true;
    requestInterruption();
}

void CSignatureCheckThread::run()
{
    bool valid = true;
    for (const QString& bundle : qAsConst(m_Bundles)) {
        QString problem;
        // The flag is tested before each bundle, so a stopped check starts no further verifier.
        if (m_bStopped || !CCodeSignature::VerifySameSigner(bundle, &problem)) {
            valid = false;
            m_strFailedBundle = bundle;
            m_strProblem = m_bStopped ? QStringLiteral("the check was called off") : problem;
            break;
        }
    }
    m_bValid = valid;
    emit SignalFinished();
}
