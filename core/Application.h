#pragma once

#include <QApplication>
#include <QDir>
#include <QHash>
#include <QString>
#include <QStringList>

class QTranslator;
class QWidget;

// The exit code with which the event loop asks for a restart (restore defaults): the run loop then
// builds the application object and the main window again in the same process.
constexpr int kRestartExitCode = 20;

// The application object: process-wide values (program folder, version, main window) and the
// user-interface languages, switchable while the program runs.
class Application : public QApplication
{
    Q_OBJECT
    Q_DISABLE_COPY(Application)

public:
    Application(int& argc, char** argv);
    ~Application() override;

    // The folder of the executable; every data folder of the program hangs off it.
    static QString st_strAppPath;
    // The program version: "MPLET" until the catalogue names one.
    static QString st_strVersion;
    // The current main window, parent of every dialog; null while none exists.
    static QWidget* mainWnd;

    // For a run without a window (a plain QCoreApplication exists): sets what the constructor sets,
    // the start version and st_strAppPath, without touching fonts or styles.
    static void InitWithoutWindow();

    // Sets the Qt application version and st_strVersion.
    static void setApplicationVersionEx(const QString& version);

    // Loads every "*_*.qm" catalogue of the folder and selects the start language from the system locale.
    static void loadTranslations(const QString& dir);
    static void loadTranslations(const QDir& dir);
    // As above with the system locale's name given, such as "de_DE".
    static void loadTranslations(const QDir& dir, const QString& systemLocaleName);

    // The language names that have a catalogue ("de_DE", "en_US"), sorted.
    static QStringList availableLanguages();
    // The language last selected, also when no catalogue exists for it.
    static QString GetLanguage();
    // "de" for "de_DE"; a null string for a name without "_".
    static QString GetTwoLetterLanguage();

public slots:
    // Makes `name` the current language; installs its catalogue when there is one, so every widget
    // receives a language-change event and sets its texts again.
    static void setLanguage(const QString& name);

private:
    static QHash<QString, QTranslator*> translators;
    static QTranslator* current;
    static QString m_strLanguage;
};
