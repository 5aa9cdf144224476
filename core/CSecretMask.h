#pragma once

#include <QString>
#include <QStringList>

// Keeps what must stay private out of texts that leave the program's hands (logs, reports): the
// user's e-mail address is shown masked ("d***@example.com"), the deployed secrets not at all.
class CSecretMask
{
public:
    // "d***@example.com" for "dora@example.com": the first letter, "***" and the domain; "***" for
    // a text without "@".
    static QString MaskEmail(const QString& address);
    // `text` with every e-mail address in it masked.
    static QString MaskEmailsIn(const QString& text);
    // The secrets of bin/deploy.ini (the server credential and each of its parts, also as sent in the
    // Basic header, the archive password, the notification token), in every form they could take in
    // a text; empty values left out.
    static QStringList DeploySecrets();
    // `text` with every occurrence of each secret replaced by "***". Secrets shorter than three
    // characters would blot out ordinary text and are left alone.
    static QString Redact(const QString& text, const QStringList& secrets);
};
