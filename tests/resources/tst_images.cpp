/*
 * Loads the embedded pictures and the program icon through Qt's resource system and checks their
 * presence, size, transparency and, for hover pairs, that the two states differ. initTestCase
 * registers the resources before any path under ":/" is used. The _data slots build file names
 * from a stem and a suffix, so a renamed picture has to be changed in these lists as well.
 */
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QtTest>

#include "core/TrevolanResources.h"

// Every picture the widgets load from ":/images/" must be embedded, readable and of the size the widget
// is laid out for; masked pictures need a transparent surround or the whole rectangle becomes clickable.
class TestImages : public QObject
{
    Q_OBJECT

private:
    // The values must follow the column order name, width, height, masked. The file name doubles
    // as the row name, so a failure names the picture.
    static void AddPicture(const QString& strName, int nWidth, int nHeight, bool bMasked)
    {
        QTest::newRow(qPrintable(strName)) << strName << nWidth << nHeight << bMasked;
    }

    // Gives a null image when the file is missing or cannot be decoded, so callers test isNull()
    // first.
    static QImage Load(const QString& strName) { return QImage(":/images/" + strName); }

    // Share of pixels that are not fully transparent.
    static double CoveredShare(const QImage& image)
    {
        // The image must not be null: with a width and height of 0 the division at the end would
        // have no meaningful result.
        const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
        int nCovered = 0;
        for (int y = 0; y < argb.height(); ++y)
            for (int x = 0; x < argb.width(); ++x)
                nCovered += qAlpha(argb.pixel(x, y)) > 0 ? 1 : 0;
        // The cast makes this a floating-point division; with integers any partly covered picture
        // would give 0. For 20 x 20 pixels with 100 covered the result is 0.25.
        return double(nCovered) / (argb.width() * argb.height());
    }

private slots:
    void initTestCase() { RegisterTrevolanResources(); }

    void pictureHasWidgetSize_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("masked");

        const QStringList categories = {"XPlane10", "XPlane11", "XPlane12", "P3D2", "P3D3",
                                        "P3D4",     "FSX",      "FS2004",   "All",  "UpdateList"};
        // The number in the file name is not the pixel size: the "32" pictures are 48 x 48 and the
        // "48" pictures 64 x 64.
        for (const QString& strCategory : categories) {
            AddPicture(strCategory + "32.png", 48, 48, true);
            AddPicture(strCategory + "48.png", 64, 64, true);
        }
        for (const QString& strTool : QStringList{"Settings", "Reset", "RemoveBackup", "Help"}) {
            AddPicture(strTool + ".png", 44, 44, true);
            AddPicture(strTool + "Move.png", 44, 44, true);
        }
        // Kept out of the tool loop above because these two are 64 x 64 instead of 44 x 44.
        AddPicture("Update.png", 64, 64, true);
        AddPicture("UpdateMove.png", 64, 64, true);
        for (const QString& strTitle : QStringList{"close", "maxi", "mini", "norm"}) {
            AddPicture(strTitle + "_gr.png", 32, 18, true);
            AddPicture(strTitle + "_blue.png", 32, 18, true);
        }
        for (const QString& strState :
             QStringList{"install_run", "reset_run", "remove_backup_run", "not_install", "install_ok",
                         "install_error", "install_warning", "update"})
            AddPicture("prod_" + strState + ".png", 20, 20, true);
        for (const QString& strRow : QStringList{"update", "reset"}) {
            AddPicture(strRow + "_gr.png", 34, 24, true);
            AddPicture(strRow + "_bl.png", 34, 24, true);
        }
        // Wider than the update and reset pictures, 40 instead of 34 pixels, hence separate rows.
        AddPicture("remove_backup_gr.png", 40, 24, true);
        AddPicture("remove_backup_bl.png", 40, 24, true);
        AddPicture("links.png", 16, 16, false);
        AddPicture("rechts.png", 16, 16, false);
        AddPicture("oben.png", 19, 16, false);
        AddPicture("unten.png", 19, 16, false);
        AddPicture("Trevolan32.png", 32, 32, true);
        AddPicture("Trevolan.png", 120, 120, false);
    }

    void pictureHasWidgetSize()
    {
        QFETCH(QString, name);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, masked);

        // Asked separately from loading, so the message tells a picture that is not embedded from
        // one that cannot be decoded.
        QVERIFY2(QFile::exists(":/images/" + name), qPrintable(name + " is not embedded"));
        const QImage image = Load(name);
        QVERIFY2(!image.isNull(), qPrintable(name + " does not load"));
        QCOMPARE(image.size(), QSize(width, height));
        QVERIFY2(image.hasAlphaChannel(), qPrintable(name + " has no alpha channel"));
        // Something is drawn, and the picture does not simply fill its rectangle.
        const double rCovered = CoveredShare(image);
        // More than a tenth of the pixels must be at least partly visible: of the 400 in a 20 x 20
        // picture, 41 are enough and 40 are not.
        QVERIFY2(rCovered > 0.1, qPrintable(QString("%1 is nearly empty (%2)").arg(name).arg(rCovered)));
        // Only the top left pixel stands for the surround, and it must be fully transparent.
        if (masked)
            QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    }

    void hoverPictureDiffersFromNormal_data()
    {
        QTest::addColumn<QString>("normal");
        QTest::addColumn<QString>("hover");
        for (const QString& strTool : QStringList{"Settings", "Update", "Reset", "RemoveBackup", "Help"})
            QTest::newRow(qPrintable(strTool)) << strTool + ".png" << strTool + "Move.png";
        for (const QString& strTitle : QStringList{"close", "maxi", "mini", "norm"})
            QTest::newRow(qPrintable(strTitle)) << strTitle + "_gr.png" << strTitle + "_blue.png";
        for (const QString& strRow : QStringList{"update", "reset", "remove_backup"})
            QTest::newRow(qPrintable(strRow)) << strRow + "_gr.png" << strRow + "_bl.png";
    }

    void hoverPictureDiffersFromNormal()
    {
        QFETCH(QString, normal);
        QFETCH(QString, hover);
        const QImage normalImage = Load(normal);
        const QImage hoverImage = Load(hover);
        QVERIFY(!normalImage.isNull() && !hoverImage.isNull());
        // Images of different sizes already count as unequal, so without this line a wrongly sized
        // hover picture would pass the next check.
        QCOMPARE(hoverImage.size(), normalImage.size());
        QVERIFY2(hoverImage != normalImage, qPrintable(hover + " looks the same as " + normal));
    }

    void programIconHoldsEverySize_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("root") << ":/Trevolan.ico";
        QTest::newRow("images") << ":/images/Trevolan.ico";
    }

    void programIconHoldsEverySize()
    {
        QFETCH(QString, path);
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path + " is not embedded"));
        QByteArray bytes = file.readAll();
        // The buffer works on bytes without copying it, so the array has to outlive both the
        // buffer and the reader.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "ico");
        QList<int> sides;
        // An .ico file holds several images, and each is selected by index and decoded on its own.
        for (int i = 0; i < reader.imageCount(); ++i) {
            QVERIFY(reader.jumpToImage(i));
            const QImage image = reader.read();
            QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
            QCOMPARE(image.width(), image.height());
            sides << image.width();
        }
        // Sorting makes the order inside the file irrelevant. The comparison is exact, so a
        // missing, additional or repeated size fails.
        std::sort(sides.begin(), sides.end());
        QCOMPARE(sides, QList<int>({16, 32, 48, 256}));
    }
};

QTEST_MAIN(TestImages)
#include "tst_images.moc"
