/*
 * Looks up deployment settings in one INI file below the program folder. The named getters each
 * pass a key to Value, which builds a QSettings for every call, so this class keeps no copy.
 * Application::st_strAppPath must be set before the first lookup.
 */
#include "CDeployConfig.h"

#include <QSettings>

#include "Application.h"

QString CDeployConfig::FilePath()
{
    return Application::st_strAppPath + "/bin/deploy.ini";
}

QString CDeployConfig::Value(const QString& key, const QString& defaultValue)
{
    QSettings settings(FilePath(), QSettings::IniFormat);
    // A missing key gives defaultValue. An unquoted a,b arrives as the list {"a", "b"} and leaves
    // as "a,b".
    const QVariant value = settings.value(key, defaultValue);
    // INI values with an unquoted comma come back as a list; the value meant is the whole text.
    if (value.type() == QVariant::StringList)
        return value.toStringList().join(',');
    return value.toString();
}

QString CDeployConfig::DataServerBaseUrl()
{
    return Value("DataServerBaseUrl");
}

QString CDeployConfig::ServerCredentials()
{
    return Value("ServerCredentials");
}

QString CDeployConfig::UpdateServerBaseUrl()
{
    return Value("UpdateServerBaseUrl");
}

QString CDeployConfig::DatasetArchivePassword()
{
    return Value("DatasetArchivePassword");
}

QString CDeployConfig::NotifyRequestToken()
{
    return Value("NotifyRequestToken");
}
