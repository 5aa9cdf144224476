// Which platforms can show the painted frames translucent: X11 only with a compositing manager,
// the frame-buffer platforms never, the others (Cocoa, Windows, Wayland, offscreen) always.
#include <QGuiApplication>
#include <QtTest>

#include "platform/CWindowTranslucency.h"

class TestWindowTranslucency : public QObject
{
    Q_OBJECT

private slots:
    void platforms_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("compositor");
        QTest::addColumn<bool>("available");
        QTest::newRow("X11 with a compositor") << "xcb" << true << true;
        QTest::newRow("X11 without one") << "xcb" << false << false;
        QTest::newRow("Wayland") << "wayland" << false << true;
        QTest::newRow("macOS") << "cocoa" << false << true;
        QTest::newRow("Windows") << "windows" << false << true;
        QTest::newRow("offscreen") << "offscreen" << false << true;
        QTest::newRow("Linux frame buffer") << "linuxfb" << false << false;
        QTest::newRow("EGL full screen") << "eglfs" << false << false;
    }

    void platforms()
    {
        QFETCH(QString, platform);
        QFETCH(bool, compositor);
        QFETCH(bool, available);
        QCOMPARE(CWindowTranslucency::IsAvailableOn(platform, compositor), available);
    }

    // The running (offscreen) platform can; an override wins until it is forgotten.
    void runningPlatformAndOverride()
    {
        QCOMPARE(QGuiApplication::platformName(), QString("offscreen"));
        QVERIFY(CWindowTranslucency::IsAvailable());
        CWindowTranslucency::SetOverride(false);
        QVERIFY(!CWindowTranslucency::IsAvailable());
        CWindowTranslucency::ForgetOverride();
        QVERIFY(CWindowTranslucency::IsAvailable());
    }
};

QTEST_MAIN(TestWindowTranslucency)
#include "tst_windowtranslucency.moc"
