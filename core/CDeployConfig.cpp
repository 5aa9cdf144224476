#include "core/CDeployConfig.h"

#include <QSettings>

#include "core/CFolderLayout.h"

namespace {
constexpr double kDefaultStallTimeoutSeconds = 30.0;
// A day: beyond it the value is a typing error, not a wish.
constexpr double kMaxStallTimeoutSeconds = 24 * 3600.0;
} // namespace

QString CDeployConfig::FilePath()
{
    return CFolderLayout::BinFile(QStringLiteral("deploy.ini"));
}

QString CDeployConfig::Value(const QString& key, const QString& defaultValue)
{
    QSettings settings(FilePath(), QSettings::IniFormat);
    const QVariant value = settings.value(key, defaultValue);
    // INI values with an unquoted comma come back as a list; the value meant is the whole text.
    if (value.userType() == QMetaType::QStringList)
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

int CDeployConfig::StallTimeoutMs()
{
    bool ok = false;
    const double seconds = Value("StallTimeoutSeconds").trimmed().toDouble(&ok);
    if (!ok || !(seconds > 0) || seconds > kMaxStallTimeoutSeconds)
        return int(kDefaultStallTimeoutSeconds * 1000);
    return qMax(1, int(seconds * 1000));
}

bool CDeployConfig::AllowPlainHttpRetry()
{
    return Value("AllowPlainHttpRetry").trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}
