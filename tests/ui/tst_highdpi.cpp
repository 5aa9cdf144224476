#include <QLabel>
#include <QPixmap>
#include <QtTest>

#include "core/TrevolanResources.h"
#include "tests/support/WidgetTestSupport.h"
#include "ui/DlgBase.h"

using namespace widgettest;

namespace {
// A frame whose painted background can be looked at.
class FrameDialog : public DlgBase
{
public:
    FrameDialog() : DlgBase(nullptr) {}
    void CloseDlg(bool) override {}
    QLabel* backgroundLabel() const { return m_pBackgroundLabel; }
};
} // namespace

// On a screen that shows two pixels for each of the window's, as high-DPI screens do (Qt 6 always
// scales for them, the program asks Qt 5 to do the same), the painted frame has the screen's pixels.
class TestHighDpi : public QObject
{
    Q_OBJECT

public:
    static void initMain() { qputenv("QT_SCALE_FACTOR", "2"); }

private slots:
    void initTestCase() { RegisterTrevolanResources(); }

    void paintedFrameHasTheScreensPixels()
    {
        FrameDialog dialog;
        dialog.Init(nullptr, "Settings");
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.devicePixelRatioF(), 2.0);

        const QPixmap background = labelPixmap(dialog.backgroundLabel());
        QCOMPARE(background.devicePixelRatio(), 2.0);
        QCOMPARE(background.size(), dialog.size() * 2);
        // The frame is painted to the edge of the device pixels, not into the top-left quarter.
        const QImage image = background.toImage();
        QVERIFY(qAlpha(image.pixel(image.width() / 2, image.height() - 10)) > 0);
        QCOMPARE(qAlpha(image.pixel(image.width() - 2, image.height() / 2)), 0);

        dialog.resize(500, 300);
        QCOMPARE(labelPixmap(dialog.backgroundLabel()).size(), QSize(1000, 600));
    }
};

QTEST_MAIN(TestHighDpi)
#include "tst_highdpi.moc"
