#pragma once

#include <QString>

// Checks that an application bundle is validly signed by the same signing identity as the running
// program, before any downloaded code is started.
//
// On macOS the check goes through `codesign`: the bundle must verify (deep, strict) and its signing
// team must equal the running program's. Elsewhere the deployment values name a verifier command
// (`SignatureVerifier`) and the running program's identity (`SigningIdentity`); the verifier is run
// with the bundle's path as its one argument and must exit with 0 and print the bundle's identity
// as the first line of its standard output. Without a way to verify, every check fails.
class CCodeSignature
{
public:
    // The deployment keys read elsewhere than on macOS.
    static const char* const kVerifierKey;
    static const char* const kIdentityKey;

    // True when `bundlePath` is validly signed by the running program's identity. Otherwise false, with
    // the reason in `pError` (when given).
    static bool VerifySameSigner(const QString& bundlePath, QString* pError = nullptr);

    // The signing identity of the running program; empty (with the reason) when it has none.
    static QString RunningIdentity(QString* pError = nullptr);
    // The signing identity of a validly signed bundle; empty (with the reason) when the bundle does not
    // verify.
    static QString BundleIdentity(const QString& bundlePath, QString* pError = nullptr);

private:
    struct ToolResult
    {
        bool bOk = false;    // started, exited normally with 0
        QByteArray baOutput; // standard output
        QByteArray baErrors; // standard error
        QString strProblem;  // why it was not ok
    };
    static ToolResult RunTool(const QString& program, const QStringList& arguments);
#ifdef Q_OS_MACOS
    static QString TeamOf(const QString& bundlePath, QString* pError);
    static QString RunningBundlePath();
#else
    static QString VerifierPath();
#endif
};
