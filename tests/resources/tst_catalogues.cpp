/*
 * Parses the English and German .ts catalogues from the embedded resources and checks them against
 * each other, against the fixed key and text lists below, and against the compiled .qm files.
 * initTestCase fills both Catalogue members once, and the later slots only read them. The parser
 * does not fail a test itself: it collects complaints in the catalogue, and
 * headerAndRowsWellFormed turns them into a failure. The compiled catalogues are loaded into local
 * QTranslator objects that are asked directly and not installed in the application.
 */
#include <QFile>
#include <QMap>
#include <QSet>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

#include "core/TrevolanResources.h"

namespace {
// A compiled catalogue is searched by context and source text together, so this must equal the
// <name> in the .ts files. headerAndRowsWellFormed checks that it does.
const char* const kContext = "TrevolanMainWindow";

// One parsed .ts catalogue: its header and its rows, with whatever looked wrong while reading it.
struct Catalogue
{
    QString version;
    QString language;
    // One entry per <name> element in file order. A second context adds an entry even if its name
    // is the same, and so fails the comparison with a single name.
    QStringList contexts;
    // Source text to translation, sorted by source. File order and repeated sources are lost here,
    // which is why sourcesInOrder exists beside it.
    QMap<QString, QString> rows;
    // Every source as it was read, repeats included, so that order and number can be compared.
    QStringList sourcesInOrder;
    // Reading goes on after a bad message, so one run can report several problems. An empty list
    // is what the tests expect.
    QStringList problems;
};

// Expects the reader on the start tag of <message> and leaves it on the matching end tag. Each
// branch has to consume its child element completely, because readNextStartElement returns false
// at the next end tag and would otherwise end the loop too early.
void readMessage(QXmlStreamReader& xml, Catalogue& catalogue)
{
    QString source;
    QString translation;
    // The flags tell a missing element from an empty one, since both leave the string empty.
    bool hasSource = false;
    bool hasTranslation = false;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("source")) {
            hasSource = true;
            // Called without arguments, readElementText raises a reader error if it meets a child
            // element. That error ends the loops and is picked up at the end of readCatalogue.
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            hasTranslation = true;
            // The attributes belong to the start tag, so they are read before readElementText
            // moves the reader past it. Any type at all is reported, for example the "unfinished"
            // that Qt's translation tools write, but the text is still stored.
            const QString type = xml.attributes().value("type").toString();
            if (!type.isEmpty())
                catalogue.problems << QString("translation of type %1").arg(type);
            translation = xml.readElementText();
        } else {
            // Other children, such as <location> or <comment>, are passed over together with
            // everything nested in them.
            xml.skipCurrentElement();
        }
    }
    if (!hasSource || !hasTranslation)
        catalogue.problems << QString("message without source or translation: %1").arg(source);
    // This has to come before the insert, after which the source would always be found. For a
    // repeated source the later translation replaces the earlier one in rows, while sourcesInOrder
    // keeps both entries.
    if (catalogue.rows.contains(source))
        catalogue.problems << QString("duplicate source: %1").arg(source);
    catalogue.rows.insert(source, translation);
    catalogue.sourcesInOrder << source;
}

// Works like readMessage one level up: it starts on <context>, uses up each child and stops at the
// closing tag. Messages from several contexts would land in the same rows, so equal sources in
// different contexts count as duplicates.
void readContext(QXmlStreamReader& xml, Catalogue& catalogue)
{
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("name"))
            catalogue.contexts << xml.readElementText();
        else if (xml.name() == QLatin1String("message"))
            readMessage(xml, catalogue);
        else
            xml.skipCurrentElement();
    }
}

// Returns whatever could be read, even after an error, so callers must look at problems before
// they rely on the rows.
Catalogue readCatalogue(const QString& path)
{
    Catalogue catalogue;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        catalogue.problems << QString("cannot open %1").arg(path);
        return catalogue;
    }
    QXmlStreamReader xml(&file);
    // The && keeps the name test for the case that a start element was found. An empty document
    // and one with another root element both end in the else branch.
    if (xml.readNextStartElement() && xml.name() == QLatin1String("TS")) {
        catalogue.version = xml.attributes().value("version").toString();
        catalogue.language = xml.attributes().value("language").toString();
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("context"))
                readContext(xml, catalogue);
            else
                xml.skipCurrentElement();
        }
    } else {
        catalogue.problems << QString("no TS root element in %1").arg(path);
    }
    // Broken XML makes readNextStartElement return false, just as a normal end tag does, so the
    // loops end quietly. Only this query tells a truncated file from a complete one.
    if (xml.hasError())
        catalogue.problems << xml.errorString();
    return catalogue;
}

// The rows that the program looks up, each of which both catalogues must hold.
const QStringList kRequiredSources = {"File",
                                      "Help",
                                      "Path",
                                      "Language:",
                                      "Settings",
                                      "All",
                                      "About Trevolan",
                                      "Path:",
                                      "Category-Properties",
                                      "Change",
                                      "ready for download.",
                                      "Install",
                                      "Install ready.",
                                      "Reset ready.",
                                      "RemoveBackup ready.",
                                      "Download",
                                      "There are no new updates available.",
                                      "Download failed!",
                                      "downloaded.",
                                      "Download failed.",
                                      "Failed to connect to Kestrova-Server.",
                                      "Run download.",
                                      "Run reset.",
                                      "Run install.",
                                      "Cancel",
                                      "Error",
                                      "Installation-File not found.",
                                      "Dataset-Filter",
                                      "Dataset:",
                                      "The Product-Select-List ist empty.",
                                      "Please select products for update.",
                                      "Please select products for remove backup.",
                                      "Please select products for reset.",
                                      "Info",
                                      "Attention:",
                                      "Overwritten Navdata-Files.",
                                      "OverwriteAccept",
                                      "Reset",
                                      "Product-Dataset Reset",
                                      "Product-Dataset Update",
                                      "auto update",
                                      "run updater manually",
                                      "Result",
                                      "Datasets was found:",
                                      "Install failed",
                                      "Install success",
                                      "Download failed",
                                      "Download success",
                                      "not found",
                                      "select",
                                      "installed",
                                      "backup",
                                      "Selected",
                                      "Restore Trevolan default settings",
                                      "Reset Navdata-Files.",
                                      "Run update now",
                                      "create cycle backup data",
                                      "If you have a problem with Trevolan please read the manual",
                                      "Open manual",
                                      "LGPL-licensed components",
                                      "The program includes the following components:",
                                      "End User License Agreement",
                                      "Or visit our",
                                      "unknown",
                                      "Commands",
                                      "remove backup files",
                                      "Email notification when a new version will be available",
                                      "Show Product-Select-List",
                                      "Hide Product-Select-List",
                                      "Product-Dataset RemoveBackup",
                                      "RemoveBackup",
                                      "Remove backup success",
                                      "Remove backup failed",
                                      "for",
                                      "RemoveBackup Navdata-Files.",
                                      "apply",
                                      "Login / Logout",
                                      "failed",
                                      "successful",
                                      "Create backup info.",
                                      "Create backup",
                                      "Load backup",
                                      "Run create backup.",
                                      "Run load backup.",
                                      "Backup",
                                      "backup empty",
                                      "Legal warning."};

// English rows whose text differs from their key; every other English row shows its key.
const QMap<QString, QString> kEnglishTexts = {
    {"Install ready.", "Installation completed."},
    {"Reset ready.", "Reset completed."},
    {"RemoveBackup ready.", "Remove backup files completed."},
    {"Run download.", "Run download..."},
    {"Run reset.", "Run reset..."},
    {"Run install.", "Run install..."},
    {"Overwritten Navdata-Files.",
     "The installation of the update will overwrite the existing navigation data. A safety copy will be made "
     "before the update is installed. By clicking on \"Reset\" you can restore the backup data."},
    {"OverwriteAccept", "I have taken notice of the warning."},
    {"Product-Dataset Reset", "Reset datasets"},
    {"Product-Dataset Update", "Update datasets"},
    {"run updater manually", "Run updater manually"},
    {"Reset Navdata-Files.", "By resetting the data, the cycle backup data of the selected products will be "
                             "restored. The last installed "
                             "cycle version will be overwritten during this process. If no cycle backup data "
                             "for a selected product is "
                             "found, the installed data will not be overwritten and will remain valid."},
    {"create cycle backup data", "Create cycle backup data"},
    {"If you have a problem with Trevolan please read the manual",
     "If you have a problem with Trevolan please read the manual."},
    {"Or visit our", "Or visit our Support Forum"},
    {"remove backup files", "Remove backup files"},
    {"Email notification when a new version will be available",
     "Email notification when new version is available"},
    {"Product-Dataset RemoveBackup", "Remove backup cycle files"},
    {"RemoveBackup", "Remove backup"},
    {"RemoveBackup Navdata-Files.",
     "When you delete the backup files your cycle backup is removed completely."},
    {"apply", "Apply"},
    {"Create backup info.", "When uninstalling Trevolan, the entire content of the Trevolan folder is "
                            "deleted. You can save your local "
                            "copy of the data sets in order to load them at a later time."},
    {"Run create backup.", "Run create backup..."},
    {"Run load backup.", "Run load backup..."},
    {"backup empty", "No datasets available."},
    {"Run unzip.", "Unpacking the update..."},
    {"The Product-Select-List ist empty.", "The product selection list is empty."},
    {"Datasets was found:", "Data sets found:"},
    {"Show Product-Select-List", "Show product list"},
    {"Hide Product-Select-List", "Hide product list"},
    {"Ok", "OK"},
    {"not found backup for %1", "no backup found for %1"},
    {"Create backup successful", "Backup created."},
    {"Create backup failed", "The backup could not be created."},
    {"Load backup successful", "Backup loaded."},
    {"Load backup failed", "The backup could not be loaded."},
    {"Legal warning.", "This program is protected by copyright world-wide. Copying or distributing it, in "
                       "whole or in part, without "
                       "a licence is forbidden and will be prosecuted."},
};
} // namespace

// The tests combine into a chain: the English order is pinned to the required list, the German
// order to the English one, and the compiled texts to the parsed rows.
class TestCatalogues : public QObject
{
    Q_OBJECT

private:
    Catalogue m_english;
    Catalogue m_german;

private slots:
    // Qt Test runs this once before the other slots. The resources must be registered first, or
    // the ":/lang/" paths cannot be opened. A failed read does not stop the run here; it shows up
    // in headerAndRowsWellFormed.
    void initTestCase()
    {
        RegisterTrevolanResources();
        m_english = readCatalogue(":/lang/en_us.ts");
        m_german = readCatalogue(":/lang/de_de.ts");
    }

    void headerAndRowsWellFormed_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("language");
        QTest::newRow("en_us.ts") << "en"
                                  << "en_US";
        QTest::newRow("de_de.ts") << "de"
                                  << "de_DE";
    }

    void headerAndRowsWellFormed()
    {
        QFETCH(QString, name);
        QFETCH(QString, language);
        // The name column only selects the member: "en" takes the English catalogue and any other
        // value the German one.
        const Catalogue& catalogue = name == "en" ? m_english : m_german;
        QVERIFY2(catalogue.problems.isEmpty(), qPrintable(catalogue.problems.join("; ")));
        QCOMPARE(catalogue.version, QString("2.1"));
        QCOMPARE(catalogue.language, language);
        QCOMPARE(catalogue.contexts, QStringList{kContext});
        // A lower limit only, since catalogues may hold more rows than the required ones. Which
        // keys are present is checked by requiredRowPresent.
        QVERIFY(catalogue.rows.size() >= kRequiredSources.size());
        // A translation made only of blanks counts as empty. Blanks around real text are allowed,
        // as in "Datensatz: ".
        for (auto row = catalogue.rows.cbegin(); row != catalogue.rows.cend(); ++row)
            QVERIFY2(!row.value().trimmed().isEmpty(), qPrintable("empty translation of " + row.key()));
    }

    // The two set differences come first because they name the rows at fault. They cannot see
    // order or repeats: with A, B, C against A, C, B both are empty, and only the final list
    // comparison fails, at index 1.
    void bothCataloguesHoldTheSameRowsInTheSameOrder()
    {
        const QSet<QString> english(m_english.sourcesInOrder.cbegin(), m_english.sourcesInOrder.cend());
        const QSet<QString> german(m_german.sourcesInOrder.cbegin(), m_german.sourcesInOrder.cend());
        QStringList onlyEnglish = (english - german).values();
        QStringList onlyGerman = (german - english).values();
        QVERIFY2(onlyEnglish.isEmpty(), qPrintable("only in en_us.ts: " + onlyEnglish.join(" | ")));
        QVERIFY2(onlyGerman.isEmpty(), qPrintable("only in de_de.ts: " + onlyGerman.join(" | ")));
        QCOMPARE(m_german.sourcesInOrder, m_english.sourcesInOrder);
    }

    void requiredRowPresent_data()
    {
        QTest::addColumn<QString>("source");
        // Each key becomes its own row, so several missing keys are reported one by one instead of
        // the first one hiding the rest.
        for (const QString& source : kRequiredSources)
            QTest::newRow(qPrintable(source)) << source;
    }

    void requiredRowPresent()
    {
        QFETCH(QString, source);
        QVERIFY2(m_english.rows.contains(source), "missing in en_us.ts");
        QVERIFY2(m_german.rows.contains(source), "missing in de_de.ts");
    }

    void requiredRowsComeFirstInTheirOrder()
    {
        // mid() returns fewer entries when the catalogue is too short, so that fails as well.
        // Further rows may follow after the required ones. The German file needs no such check of
        // its own, as its order must equal the English one.
        QCOMPARE(m_english.sourcesInOrder.mid(0, kRequiredSources.size()), kRequiredSources);
    }

    void englishRowsShowTheirKeyUnlessMapped()
    {
        for (auto row = m_english.rows.cbegin(); row != m_english.rows.cend(); ++row) {
            // The second argument is the fallback for keys that are not in the map. "Cancel" is
            // not mapped and must show "Cancel", while "apply" is mapped and must show "Apply". A
            // map entry without a catalogue row goes unnoticed here, but fails in
            // compiledEnglishCatalogueMapsKeys.
            const QString expected = kEnglishTexts.value(row.key(), row.key());
            QVERIFY2(row.value() == expected, qPrintable(row.key() + " -> " + row.value()));
        }
    }

    void germanRowsAreTranslated()
    {
        // Rows whose German text is the same word as the English one.
        const QSet<QString> sameInGerman = {"Info",       "Download",    "Trevolan",    "Update",
                                            "Version",    "Details",     "Name:",       "X-Plane 10",
                                            "X-Plane 11", "Prepar3D v2", "Prepar3D v3", "Prepar3D v4",
                                            "FSX",        "FS2004",      "X-Plane 12",  "Ok"};
        for (auto row = m_german.rows.cbegin(); row != m_german.rows.cend(); ++row) {
            // A listed key is skipped entirely, so it may equal the English text but does not have
            // to.
            if (sameInGerman.contains(row.key()))
                continue;
            const QString english = m_english.rows.value(row.key());
            // The text is compared with the English wording and with the key, because the two can
            // differ. For the key "apply" both "Apply" and "apply" count as untranslated.
            QVERIFY2(row.value() != english && row.value() != row.key(),
                     qPrintable("untranslated German row " + row.key()));
        }
    }

    void compiledEnglishCatalogueMapsKeys_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("text");
        // Takes every mapped text, including keys outside the required list such as "Run unzip.".
        // The two rows after the loop stand for keys that keep their own text.
        for (auto row = kEnglishTexts.cbegin(); row != kEnglishTexts.cend(); ++row)
            QTest::newRow(qPrintable(row.key())) << row.key() << row.value();
        QTest::newRow("Settings unchanged") << "Settings"
                                            << "Settings";
        QTest::newRow("Cancel unchanged") << "Cancel"
                                          << "Cancel";
    }

    void compiledEnglishCatalogueMapsKeys()
    {
        QFETCH(QString, source);
        QFETCH(QString, text);
        QTranslator translator;
        QVERIFY(translator.load(":/lang/en_us.qm"));
        // QTranslator::translate returns a null string for an unknown key and does not fall back
        // to the source text as tr() does. So "Settings" passes only if the compiled file really
        // holds that row. The source goes in as UTF-8, the encoding translate expects.
        QCOMPARE(translator.translate(kContext, source.toUtf8().constData()), text);
    }

    // A sample of fixed German texts, chosen to cover plain words, umlauts, a trailing blank and a
    // placeholder. The comparison of the full catalogue follows in compiledCataloguesHoldEveryRow.
    void compiledGermanCatalogueTranslates_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("text");
        QTest::newRow("Settings") << "Settings" << QString::fromUtf8("Einstellungen");
        QTest::newRow("All") << "All" << QString::fromUtf8("Alle");
        QTest::newRow("Path") << "Path" << QString::fromUtf8("Pfad");
        QTest::newRow("unknown") << "unknown" << QString::fromUtf8("unbekannt");
        QTest::newRow("Run download.") << "Run download." << QString::fromUtf8("Download läuft...");
        QTest::newRow("no updates") << "There are no new updates available."
                                    << QString::fromUtf8("Es sind keine neuen Updates verfügbar.");
        QTest::newRow("About Trevolan") << "About Trevolan" << QString::fromUtf8("Über Trevolan");
        // "Dataset: " with the blank is a different key from the "Dataset:" in the required list,
        // since sources match character by character.
        QTest::newRow("trailing blank kept") << "Dataset: " << QString::fromUtf8("Datensatz: ");
        // The %1 must survive translation, or a later arg() call would have nothing to replace.
        QTest::newRow("placeholder kept")
            << "not found backup for %1" << QString::fromUtf8("keine Sicherung gefunden für %1");
    }

    void compiledGermanCatalogueTranslates()
    {
        QFETCH(QString, source);
        QFETCH(QString, text);
        QTranslator translator;
        QVERIFY(translator.load(":/lang/de_de.qm"));
        QCOMPARE(translator.translate(kContext, source.toUtf8().constData()), text);
    }

    // lrelease must carry every row into the compiled catalogue, including rows that map to themselves.
    void compiledCataloguesHoldEveryRow_data()
    {
        QTest::addColumn<QString>("qm");
        QTest::addColumn<QString>("name");
        QTest::newRow("en_us.qm") << ":/lang/en_us.qm"
                                  << "en";
        QTest::newRow("de_de.qm") << ":/lang/de_de.qm"
                                  << "de";
    }

    // Compares each parsed row with the compiled text, so a .qm that does not match its .ts file
    // fails too. A row missing from the .qm yields a null string, and the message then ends after
    // "compiled as".
    void compiledCataloguesHoldEveryRow()
    {
        QFETCH(QString, qm);
        QFETCH(QString, name);
        const Catalogue& catalogue = name == "en" ? m_english : m_german;
        QTranslator translator;
        QVERIFY(translator.load(qm));
        for (auto row = catalogue.rows.cbegin(); row != catalogue.rows.cend(); ++row) {
            const QString compiled = translator.translate(kContext, row.key().toUtf8().constData());
            QVERIFY2(compiled == row.value(), qPrintable(row.key() + " compiled as " + compiled));
        }
    }
};

// The guiless main creates a QCoreApplication, which is enough for resources, XML and translators,
// so no display is needed.
QTEST_GUILESS_MAIN(TestCatalogues)
#include "tst_catalogues.moc"
