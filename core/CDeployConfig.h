#pragma once

#include <QString>

// The values the vendor deploys beside the catalogue in bin/deploy.ini (INI): server addresses,
// credentials, the archive password, the notification token and the platform tools' settings.
//
// The file is read on every call, so a value changed on disk is seen at once. A missing file or key
// gives an empty value. These values are secrets: callers never log or print them.
class CDeployConfig
{
public:
    static QString DataServerBaseUrl();
    static QString ServerCredentials();
    static QString UpdateServerBaseUrl();
    static QString DatasetArchivePassword();
    static QString NotifyRequestToken();

    // How long a transfer may receive nothing before it fails, in milliseconds: the value
    // StallTimeoutSeconds (fractions allowed), 30 s when it is missing or not a positive number.
    static int StallTimeoutMs();
    // Whether a failed https transfer may be tried again over plain HTTP (AllowPlainHttpRetry=true).
    // Off unless the vendor switches it on: the retry would send the credential in clear text.
    static bool AllowPlainHttpRetry();

    // Any other value of the file, by key (a group may be given as "Group/Key").
    static QString Value(const QString& key, const QString& defaultValue = QString());
    // bin/deploy.ini inside the program folder.
    static QString FilePath();
};
