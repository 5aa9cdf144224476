// The macOS bundle as far as it can be looked at on any system: the Info.plist the build makes, the
// files the bundle holds (build/macos/bundle-files.txt, the list the bundle is laid from) and the icon
// file Trevolan.icns drawn at build time.
#include <QDataStream>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QSet>
#include <QXmlStreamReader>
#include <QtTest>

namespace {
// A file that cannot be opened reads like an empty one, so a missing build product shows up in the
// caller's first check of the content.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The top-level dictionary of a property list: each key with its value as text ("true" and "false" for
// the booleans, the strings joined by "," for an array of strings).
QMap<QString, QString> plistValues(const QByteArray& document, QString* pError)
{
    QMap<QString, QString> values;
    QXmlStreamReader reader(document);
    QString key;
    // Counts the open elements: plist is 1, the top dictionary 2, its keys and values 3, the
    // strings of an array 4. Values of other types are passed over but still counted.
    int depth = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            ++depth;
            const QString name = reader.name().toString();
            if (depth == 3 && name == "key") {
                // readElementText consumes the element's end tag too, so the branch for end
                // elements never sees it and the depth is taken back here.
                key = reader.readElementText();
                --depth;
            } else if (depth == 3 && (name == "true" || name == "false")) {
                // No text is read from these empty elements, so their end comes through the loop
                // and lowers the depth there; lowering it here as well would count it twice.
                values.insert(key, name);
            } else if (depth == 3 && name == "string") {
                values.insert(key, reader.readElementText());
                --depth;
            } else if (depth == 4 && name == "string") {
                // The key of an array stays current while its strings are read: "en" starts the
                // entry and "de" makes it "en,de".
                QString& list = values[key];
                list += (list.isEmpty() ? "" : ",") + reader.readElementText();
                --depth;
            }
        } else if (reader.isEndElement()) {
            --depth;
        }
    }
    // An XML error also ends the loop. The map then holds just what was read before it, so callers
    // look at the error first.
    if (reader.hasError())
        *pError = reader.errorString();
    return values;
}
} // namespace

class TestBundleLayout : public QObject
{
    Q_OBJECT

private slots:
    void infoPlist_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("identifier") << "CFBundleIdentifier" << "com.kestrova.trevolan";
        QTest::newRow("executable") << "CFBundleExecutable" << "Trevolan";
        QTest::newRow("name") << "CFBundleName" << "Trevolan";
        QTest::newRow("package type") << "CFBundlePackageType" << "APPL";
        QTest::newRow("version") << "CFBundleVersion" << TREVOLAN_VERSION;
        QTest::newRow("short version") << "CFBundleShortVersionString"
                                       << QString(TREVOLAN_VERSION).section('.', 0, 2);
        QTest::newRow("minimum macOS") << "LSMinimumSystemVersion" << TREVOLAN_MACOS_MINIMUM;
        QTest::newRow("high resolution") << "NSHighResolutionCapable" << "true";
        QTest::newRow("icon") << "CFBundleIconFile" << "Trevolan.icns";
        QTest::newRow("languages") << "CFBundleLocalizations" << "en,de";
    }

    void infoPlist()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        const QByteArray document = readAll(TREVOLAN_BINARY_DIR "/macos/Info.plist");
        QVERIFY(document.startsWith("<?xml"));
        // Placeholders that CMake left unfilled have the form ${NAME} or @NAME@. The whole
        // document is searched, so no value may hold an @ of its own.
        QVERIFY2(!document.contains("${") && !document.contains('@'), "every value is filled in");
        QString error;
        const QMap<QString, QString> values = plistValues(document, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // An absent key gives an empty string and so fails like a wrong value.
        QCOMPARE(values.value(key), value);
    }

    void bundleHoldsTheShippedFilesInResources()
    {
        const QStringList files =
            QString::fromUtf8(readAll(TREVOLAN_BINARY_DIR "/macos/bundle-files.txt")).split('\n', Qt::SkipEmptyParts);
        for (const char* expected :
             {"Contents/Info.plist", "Contents/MacOS/Trevolan", "Contents/Resources/Trevolan.icns",
              "Contents/Resources/bin/base_ini.xml", "Contents/Resources/bin/help.ini",
              "Contents/Resources/dok/Manual.pdf", "Contents/Resources/dok/Manual_de.pdf",
              "Contents/Resources/dok/LicenseKestrova_en.txt"})
            QVERIFY2(files.contains(expected), qPrintable(expected + ("\n" + files.join('\n'))));
        // The list above names what must be there; this loop bounds the rest, so a new file
        // outside Contents/Resources fails.
        for (const QString& file : files) {
            QVERIFY2(file == "Contents/Info.plist" || file == "Contents/MacOS/Trevolan" ||
                         file.startsWith("Contents/Resources/"),
                     qPrintable(file + ": what ships lies in Contents/Resources"));
            // Nothing the program writes, nothing that would make the bundle portable.
            for (const char* written : {"prop_ini", "/log/", "downloads/", "portable", "trevolan.lock"})
                QVERIFY2(!file.contains(written), qPrintable(file));
        }
    }

    void iconFileHoldsEveryType()
    {
        const QByteArray icns = readAll(TREVOLAN_BINARY_DIR "/icons/Trevolan.icns");
        QDataStream stream(icns);
        // Lengths in an icns file are stored with the most significant byte first, whatever the
        // machine.
        stream.setByteOrder(QDataStream::BigEndian);
        char magic[4];
        quint32 total = 0;
        QCOMPARE(stream.readRawData(magic, 4), 4);
        stream >> total;
        QCOMPARE(QByteArray(magic, 4), QByteArray("icns"));
        // The length in the file header counts the header's own 8 bytes, so it equals the size of
        // the whole file; a cut or padded file fails here.
        QCOMPARE(int(total), icns.size());

        // The side in pixels for each type code. Several codes share a side, such as icp5 and ic11
        // with 32.
        const QMap<QByteArray, int> sides{{"icp4", 16},  {"icp5", 32},  {"ic11", 32},  {"ic12", 64},
                                          {"ic07", 128}, {"ic13", 256}, {"ic08", 256}, {"ic14", 512},
                                          {"ic09", 512}, {"ic10", 1024}};
        QSet<QByteArray> seen;
        while (!stream.atEnd()) {
            char type[4];
            quint32 length = 0;
            QCOMPARE(stream.readRawData(type, 4), 4);
            stream >> length;
            // An entry's length includes its own 8 bytes of type and length: 108 leaves 100 for
            // the picture. A number below 8 would wrap around in the unsigned subtraction that
            // follows.
            QVERIFY(length > 8);
            QByteArray png(int(length - 8), '\0');
            QCOMPARE(stream.readRawData(png.data(), png.size()), png.size());
            const QByteArray name(type, 4);
            QVERIFY2(sides.contains(name), name.constData());
            // Data that is no PNG gives a null image of size 0x0, which fails the comparison.
            const QImage image = QImage::fromData(png, "PNG");
            QCOMPARE(image.size(), QSize(sides.value(name), sides.value(name)));
            seen << name;
        }
        // Each name was found in the map before it went into the set, so equal sizes mean that
        // every type occurred; a repeated type counts once.
        QCOMPARE(seen.size(), sides.size());
    }
};

QTEST_GUILESS_MAIN(TestBundleLayout)
#include "tst_bundlelayout.moc"
