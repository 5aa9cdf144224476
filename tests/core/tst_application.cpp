/*
 * Checks how Application chooses its language from a locale, switches it at run time and passes
 * the change on to widgets. The language is static state, so each test first sets it through
 * loadTranslations() or setLanguage() and then looks at the getters and at what
 * KvAtom::translate() returns. The catalogues come from Qt resources, which main() registers
 * before the tests run. The last test adds a live widget and needs the event loop to see its text
 * change.
 */
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QtTest>

#include "core/Application.h"
#include "core/KvAtom.h"
#include "core/TrevolanResources.h"

namespace {
const QString kCatalogueDir = ":/lang";

// A widget that sets its text again on every language change, as the program's widgets do.
class LanguageAwareLabel : public QLabel
{
public:
    // Lets a test tell that the event itself arrived, apart from what the text shows.
    int m_nLanguageChanges = 0;

    // The text is fixed at construction from the language current then, so a test must load its
    // language before it creates the label.
    LanguageAwareLabel() { setText(KvAtom::translate("Settings")); }

protected:
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::LanguageChange) {
            ++m_nLanguageChanges;
            setText(KvAtom::translate("Settings"));
        }
        // Passed on for language changes too, so QLabel still handles each kind of change itself.
        QLabel::changeEvent(event);
    }
};
} // namespace

// Needs the Application subclass itself, so the test has its own main below.
class TestApplication : public QObject
{
    Q_OBJECT

private slots:
    void startLanguageFollowsSystemLocale_data()
    {
        QTest::addColumn<QString>("systemLocale");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("settingsText");
        // This column tells the English catalogue from no catalogue at all: the catalogue turns
        // "Install ready." into "Installation completed.", while "Settings" reads the same either
        // way.
        QTest::addColumn<QString>("installReadyText");
        const QString german = QString::fromUtf8("Einstellungen");
        const QString germanReady = QString::fromUtf8("Installation abgeschlossen.");
        QTest::newRow("de_DE") << "de_DE"
                               << "de_DE" << german << germanReady;
        QTest::newRow("en_US") << "en_US"
                               << "en_US"
                               << "Settings"
                               << "Installation completed.";
        // British English has no catalogue of its own and starts in en_US, with that catalogue's
        // texts.
        QTest::newRow("en_GB") << "en_GB"
                               << "en_US"
                               << "Settings"
                               << "Installation completed.";
        QTest::newRow("de_AT: key at matches no catalogue") << "de_AT"
                                                            << "en_US"
                                                            << "Settings"
                                                            << "Installation completed.";
        // The match on de keeps en_DE as the language instead of falling back to en_US. With no
        // catalogue of that name, the source texts show: "Install ready." stays as it is.
        QTest::newRow("en_DE: key de matches, no catalogue for en_DE") << "en_DE"
                                                                       << "en_DE"
                                                                       << "Settings"
                                                                       << "Install ready.";
        QTest::newRow("C: no country part") << "C"
                                            << "en_US"
                                            << "Settings"
                                            << "Installation completed.";
    }

    void startLanguageFollowsSystemLocale()
    {
        QFETCH(QString, systemLocale);
        QFETCH(QString, language);
        QFETCH(QString, settingsText);
        QFETCH(QString, installReadyText);
        // The locale is passed in, so the rows give the same result on a machine set to another
        // language.
        Application::loadTranslations(QDir(kCatalogueDir), systemLocale);
        QCOMPARE(Application::GetLanguage(), language);
        QCOMPARE(KvAtom::translate("Settings"), settingsText);
        QCOMPARE(KvAtom::translate("Install ready."), installReadyText);
    }

    // Sorted, not in the order of a hash that changes from run to run.
    void availableLanguagesAreTheTwoCatalogues()
    {
        Application::loadTranslations(QDir(kCatalogueDir), "en_US");
        QCOMPARE(Application::availableLanguages(), QStringList({"de_DE", "en_US"}));
    }

    // Starts in German so that the switch has something to undo: "Einstellungen" must go back to
    // "Settings", not linger from the old catalogue.
    void languageWithoutCatalogueShowsSourceTexts()
    {
        Application::loadTranslations(QDir(kCatalogueDir), "de_DE");
        QCOMPARE(KvAtom::translate("Settings"), QString::fromUtf8("Einstellungen"));

        // Unlike the start with an unmatched locale, an explicit choice is kept as given and
        // doesn't fall back to en_US.
        Application::setLanguage("fr_FR");
        QCOMPARE(Application::GetLanguage(), QString("fr_FR"));
        QCOMPARE(Application::GetTwoLetterLanguage(), QString("fr"));
        QCOMPARE(KvAtom::translate("Settings"), QString("Settings"));
        QCOMPARE(KvAtom::translate("Install ready."), QString("Install ready."));
    }

    void twoLetterLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("twoLetter");
        QTest::newRow("de_DE") << "de_DE"
                               << "de";
        QTest::newRow("en_US") << "en_US"
                               << "en";
        QTest::newRow("upper-case language") << "DE_de"
                                             << "de";
        // The middle piece is expected, in lower case, so the result can be longer than two
        // letters.
        QTest::newRow("three pieces") << "sr_Latn_RS"
                                      << "latn";
        // Without an underscore there is nothing to derive, and the result is a null string, as
        // for an empty language.
        QTest::newRow("C") << "C" << QString();
        QTest::newRow("empty") << "" << QString();
    }

    void twoLetterLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, twoLetter);
        Application::setLanguage(language);
        QCOMPARE(Application::GetLanguage(), language);
        QCOMPARE(Application::GetTwoLetterLanguage(), twoLetter);
        // QCOMPARE treats a null and an empty QString as equal, so nullness needs a check of its
        // own.
        QCOMPARE(Application::GetTwoLetterLanguage().isNull(), twoLetter.isNull());
    }

    void switchingLanguageRetranslatesWidgets()
    {
        Application::loadTranslations(QDir(kCatalogueDir), "de_DE");
        LanguageAwareLabel label;
        QCOMPARE(label.text(), QString::fromUtf8("Einstellungen"));
        // Delivers events still pending from the load before the counter is zeroed, so they can't
        // pass for the effect of the switch below.
        QCoreApplication::processEvents();
        label.m_nLanguageChanges = 0;

        Application::setLanguage("en_US");
        // Runs the event loop for up to five seconds, as the change may reach the label only
        // through posted events. At least one is asked for, since a switch may send several.
        QTRY_VERIFY_WITH_TIMEOUT(label.m_nLanguageChanges >= 1, 5000);
        QCOMPARE(label.text(), QString("Settings"));

        Application::setLanguage("de_DE");
        // Waits on the text, because the counter is already above zero from the first switch and
        // would prove nothing.
        QTRY_COMPARE_WITH_TIMEOUT(label.text(), QString::fromUtf8("Einstellungen"), 5000);
    }
};

int main(int argc, char** argv)
{
    // Must exist before the label is created, as Qt widgets need a running application object.
    Application app(argc, argv);
    RegisterTrevolanResources();
    TestApplication test;
    // Returns zero only if the tests pass, which gives the process its exit code.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_application.moc"
