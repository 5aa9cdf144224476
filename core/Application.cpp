/*
 * Holds the program's path, version and language as static values, set up either by the
 * constructor or by InitWithoutWindow. loadTranslations fills a table of translators keyed by
 * names such as "de_DE" and ends in setLanguage, which swaps the installed one. An application
 * object must exist before the catalogues are loaded, since it becomes the translators' parent.
 */
#include "core/Application.h"

#include <QFileInfo>
#include <QFont>
#include <QLocale>
#include <QTranslator>

QString Application::st_strAppPath;
QString Application::st_strVersion;
QWidget* Application::mainWnd = nullptr;
QHash<QString, QTranslator*> Application::translators;
QTranslator* Application::current = nullptr;
QString Application::m_strLanguage;

namespace {
const char* const kStartVersion = "MPLET";
const char* const kDefaultLanguage = "en_US";
} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationVersionEx(kStartVersion);
    // applicationDirPath needs the application object, so the path is set here and not where the
    // static is defined.
    st_strAppPath = QCoreApplication::applicationDirPath();
    QFont font = QApplication::font();
    font.setPointSize(10);
    QApplication::setFont(font);
}

Application::~Application()
{
    // The translators are children of this object and die with it; a restarted program starts empty.
    translators.clear();
    current = nullptr;
}

void Application::InitWithoutWindow()
{
    setApplicationVersionEx(kStartVersion);
    st_strAppPath = QCoreApplication::applicationDirPath();
}

void Application::setApplicationVersionEx(const QString& version)
{
    // Qt's copy and st_strVersion are set together; changing one alone would let them differ.
    QCoreApplication::setApplicationVersion(version);
    st_strVersion = version;
}

void Application::loadTranslations(const QString& dir)
{
    loadTranslations(QDir(dir));
}

void Application::loadTranslations(const QDir& dir)
{
    loadTranslations(dir, QLocale::system().name());
}

void Application::loadTranslations(const QDir& dir, const QString& systemLocaleName)
{
    QString startLanguage = kDefaultLanguage;
    const QStringList localeParts = systemLocaleName.split('_');
    const QString comparisonKey = localeParts.size() >= 2 ? localeParts.last().toLower() : systemLocaleName;

    const QFileInfoList files =
        dir.entryInfoList(QStringList() << "*_*.qm", QDir::Files | QDir::Readable, QDir::Unsorted);
    for (const QFileInfo& file : files) {
        // The last two parts count: "app_de_de.qm" gives language "de" and country "DE", stored as
        // "de_DE".
        const QStringList nameParts = file.baseName().split('_');
        const QString languageCode = nameParts.value(nameParts.size() - 2).toLower();
        const QString countryCode = nameParts.last().toUpper();
        auto* translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(file.absoluteFilePath()))
            translators.insert(languageCode + "_" + countryCode, translator);
        else
            delete translator;
        if (comparisonKey == languageCode)
            startLanguage = systemLocaleName;
    }
    setLanguage(startLanguage);
}

void Application::setLanguage(const QString& name)
{
    // Stored before the translators change, because removing and installing them sends
    // language-change events, and a receiver that calls GetLanguage must get the new name.
    m_strLanguage = name;
    // A translator left installed would still supply texts that the new one lacks.
    if (current)
        QCoreApplication::removeTranslator(current);
    // Without a catalogue for the name this is null, and the source texts are shown.
    current = translators.value(name, nullptr);
    if (current)
        QCoreApplication::installTranslator(current);
}

QStringList Application::availableLanguages()
{
    // Sorted: the hash's own order changes from run to run.
    QStringList names = translators.keys();
    names.sort();
    return names;
}

QString Application::GetLanguage()
{
    return m_strLanguage;
}

QString Application::GetTwoLetterLanguage()
{
    const QStringList parts = m_strLanguage.split('_');
    if (parts.size() < 2)
        return QString();
    // Counted from the end: "de_DE" has two parts, so index 0 gives "de".
    return parts.at(parts.size() - 2).toLower();
}
