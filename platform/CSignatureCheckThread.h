#pragma once

#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>

// Checks, on its own thread, that every bundle of a list is validly signed by the running program's
// identity (CCodeSignature::VerifySameSigner), in list order, up to the first that is not: a verifier
// may take its time (up to two minutes a tool), and the window stays responsive meanwhile. One
// instance is reused: Init, start(), then read the results after SignalFinished.
class CSignatureCheckThread : public QThread
{
    Q_OBJECT
    Q_DISABLE_COPY(CSignatureCheckThread)

public:
    explicit CSignatureCheckThread(QObject* parent = nullptr);
    // Calls a running check off and waits until it has ended.
    ~CSignatureCheckThread() override;

    // Prepares a check of `bundles` on the GUI thread, before start(), and clears the results.
    void Init(const QStringList& bundles);
    // Calls the check off: the verifier in progress is ended and the check fails. Safe from any thread.
    void Stop();

    // Results, read after SignalFinished: whether every bundle passed; otherwise the first bundle that
    // did not and why. m_bStopped: the check was called off.
    bool m_bValid = false;
    QString m_strFailedBundle;
    QString m_strProblem;
    std::atomic<bool> m_bStopped{false};

signals:
    // The check has ended (delivered queued to the owner).
    void SignalFinished();

protected:
    void run() override;

private:
    QStringList m_Bundles;
};
