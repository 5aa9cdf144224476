/*
 * Tests the frame that DlgBase gives its dialogs: the ways to close it, dragging, painting,
 * placement, size and language. A small subclass notes the calls the frame makes to its two
 * overridden methods and hands out the frame's widgets, so a test can press a control and then
 * compare the calls in order. Drags are built from single mouse events with both local and global
 * positions. Tests of position and painting first wait until the window is exposed. The language
 * is program-wide, so cleanup sets English again after each test.
 */
#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QtTest>

#include "core/Application.h"
#include "core/TrevolanResources.h"
#include "tests/support/WidgetTestSupport.h"
#include "platform/CWindowTranslucency.h"
#include "ui/DlgBase.h"
#include "ui/widgets/KvProductTitleLabel.h"
#include "ui/widgets/KvPushButton.h"
#include "ui/widgets/SystemButton.h"

using namespace widgettest;

namespace {
// A dialog that records what the frame calls, in order.
class RecordingDialog : public DlgBase
{
public:
    explicit RecordingDialog(QWidget* parent = nullptr) : DlgBase(parent) {}

    // Only records and does not close anything, so when exec() returns in these tests, the base
    // class has ended it.
    void CloseDlg(bool bOkClicked) override { calls << (bOkClicked ? "CloseDlg(true)" : "CloseDlg(false)"); }
    void ApplyOk() override { calls << "ApplyOk"; }

    KvPushButton* okButton() const { return m_pOkButton; }
    KvPushButton* cancelButton() const { return m_pCancelButton; }
    SystemButton* closeButton() const { return m_pCloseButton; }
    KvProductTitleLabel* titleLabel() const { return m_pTitleLabel; }
    QLabel* backgroundLabel() const { return m_pBackgroundLabel; }
    QLabel* contentLabel() const { return m_pContentLabel; }

    QStringList calls;
};

// Delivers the event at once, without the event queue. A move has no button of its own and names
// the held ones only in `buttons`; the global position is passed separately because the dialog may
// move between two events.
void sendMouse(QWidget* widget, QEvent::Type type, const QPoint& pos, const QPoint& global,
               Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, global, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Presses the left button at `from` (inside the dialog) and drags the pointer by `delta`.
void drag(QWidget* dialog, const QPoint& from, const QPoint& delta)
{
    // Worked out once before the press: the dialog moves during the drag, and a later
    // mapToGlobal() would add that movement again.
    const QPoint global = dialog->mapToGlobal(from);
    sendMouse(dialog, QEvent::MouseButtonPress, from, global, Qt::LeftButton);
    sendMouse(dialog, QEvent::MouseMove, from + delta, global + delta, Qt::LeftButton);
    sendMouse(dialog, QEvent::MouseButtonRelease, from + delta, global + delta, Qt::NoButton);
}
} // namespace

class TestDlgBase : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        RegisterTrevolanResources();
        Application::loadTranslations(QDir(":/lang"), "en_US");
        QVERIFY2(Application::availableLanguages().contains("de_DE"), "the German catalogue did not load");
    }

    void cleanup() { switchLanguage("en_US"); }

    void frameIsFramelessWithTitleAndButtons()
    {
        RecordingDialog dialog;
        // The text is a key of the catalogue, not the title shown; English turns it into "Reset
        // datasets".
        dialog.Init(nullptr, "Product-Dataset Reset");
        QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(dialog.testAttribute(Qt::WA_TranslucentBackground));
        QCOMPARE(dialog.size(), QSize(400, 280));
        QCOMPARE(dialog.windowTitle(), QString("Reset datasets"));
        QCOMPARE(dialog.titleLabel()->text(), QString("Reset datasets"));
        QCOMPARE(dialog.cancelButton()->text(), QString("Cancel"));
        QCOMPARE(dialog.okButton()->text(), KvAtom::translate("Ok"));
        // Asks by class name at run time. RecordingDialog has no Q_OBJECT, so the answer comes
        // from its base.
        QVERIFY(dialog.qt_metacast("KvAtom") != nullptr);
    }

    void closing_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<bool>("expectedOk");
        QTest::addColumn<QStringList>("expectedCalls");
        QTest::newRow("ok") << "ok" << true << QStringList{"CloseDlg(true)", "ApplyOk"};
        QTest::newRow("cancel") << "cancel" << false << QStringList{"CloseDlg(false)"};
        QTest::newRow("close button") << "close" << false << QStringList{"CloseDlg(false)"};
        QTest::newRow("escape key") << "escape" << false << QStringList{"CloseDlg(false)"};
    }

    // Every way out through the dialog's own controls emits SignalClose once, runs CloseDlg with the
    // outcome and ends the modal exec(); only Ok runs ApplyOk, after CloseDlg.
    void closing()
    {
        QFETCH(QString, trigger);
        QFETCH(bool, expectedOk);
        QFETCH(QStringList, expectedCalls);

        RecordingDialog dialog;
        dialog.Init(nullptr, "Settings");
        QSignalSpy closed(&dialog, &DlgBase::SignalClose);
        // exec() blocks, so the press is queued and runs once its event loop turns. With the
        // dialog as context, the timer cannot fire after it is gone.
        QTimer::singleShot(0, &dialog, [&dialog, trigger] {
            if (trigger == "ok") {
                QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
            } else if (trigger == "cancel") {
                QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
            } else if (trigger == "close") {
                // A press without a release: the close button has to act on the press alone.
                QTest::mousePress(dialog.closeButton(), Qt::LeftButton, {}, QPoint(16, 9));
            } else {
                QTest::keyClick(&dialog, Qt::Key_Escape);
            }
        });
        // A dialog that did not close fails the test instead of blocking it.
        QTimer::singleShot(5000, &dialog, &QDialog::reject);
        dialog.exec();

        QCOMPARE(closed.count(), 1);
        QCOMPARE(closed.at(0).at(0).toBool(), expectedOk);
        QCOMPARE(dialog.calls, expectedCalls);
        QVERIFY(!dialog.isVisible());
    }

    void closeSlotRunsCloseDlg()
    {
        RecordingDialog dialog;
        // The call without an argument works because the meta-object lists a slot once more for
        // its default argument, which is false here.
        QVERIFY(QMetaObject::invokeMethod(&dialog, "CloseSlot"));
        QVERIFY(QMetaObject::invokeMethod(&dialog, "CloseSlot", Q_ARG(bool, true)));
        QCOMPARE(dialog.calls, QStringList({"CloseDlg(false)", "CloseDlg(true)"}));
    }

    void draggingInTheTopAreaMovesTheDialog()
    {
        RecordingDialog dialog;
        dialog.move(100, 100);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Read after the window is exposed, because the window system may still place it until
        // then.
        const QPoint start = dialog.pos();

        drag(&dialog, QPoint(150, 20), QPoint(30, 15));
        // Retries for a while, since the window system may carry out the move late.
        QTRY_COMPARE(dialog.pos(), start + QPoint(30, 15));
    }

    void draggingBelowTheTopAreaDoesNothing_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("delta");
        QTest::newRow("middle") << QPoint(150, 120) << QPoint(30, 15);
        // Height 20 moves the dialog in the test above and 40 must not, so the edge of the top
        // area lies between them.
        QTest::newRow("just below the top area") << QPoint(150, 40) << QPoint(30, 0);
        // Ends at height 20, inside the top area; the place of the press decides, not where the
        // pointer goes.
        QTest::newRow("from below up into the top area") << QPoint(150, 120) << QPoint(0, -100);
    }

    void draggingBelowTheTopAreaDoesNothing()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, delta);
        RecordingDialog dialog;
        dialog.move(100, 100);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QPoint start = dialog.pos();

        drag(&dialog, from, delta);
        // A retrying comparison would pass at once here, so pending events are handled first to
        // let a wrong move show.
        QCoreApplication::processEvents();
        QCOMPARE(dialog.pos(), start);
    }

    void draggingWithoutButtonDoesNothing()
    {
        RecordingDialog dialog;
        dialog.move(100, 100);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QPoint start = dialog.pos();
        const QPoint from(150, 20);
        // No press came before and no button is held, so this is plain hovering over the top area.
        sendMouse(&dialog, QEvent::MouseMove, from + QPoint(20, 5), dialog.mapToGlobal(from) + QPoint(20, 5),
                  Qt::NoButton);
        QCOMPARE(dialog.pos(), start);
    }

    // The painted frame fills the dialog and leaves a transparent strip on the right and at the bottom,
    // also after a resize.
    void frameIsRepaintedAtEverySize()
    {
        RecordingDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        for (const QSize& size : {QSize(400, 280), QSize(640, 480)}) {
            dialog.resize(size);
            QTRY_COMPARE(dialog.backgroundLabel()->size(), size);
            const QImage frame = labelPixmap(dialog.backgroundLabel()).toImage();
            QCOMPARE(frame.size(), size);
            const int midX = size.width() / 2;
            const int midY = size.height() / 2;
            QCOMPARE(qAlpha(frame.pixel(midX, midY)), 255);
            // At a width of 400 this is x = 398, in the strip, while the middle at x = 200 must be
            // opaque.
            QCOMPARE(qAlpha(frame.pixel(size.width() - 2, midY)), 0);
            QCOMPARE(qAlpha(frame.pixel(midX, size.height() - 2)), 0);
            // The outline is dark, the inside light.
            QVERIFY(qGray(frame.pixel(0, midY)) < 60);
            QVERIFY(qGray(frame.pixel(midX, midY)) > 180);
        }
    }

    // Where nothing composes windows, transparent pixels would show black: the frame is painted
    // opaque to every edge and corner instead, and the dialog asks for no translucent window.
    void frameIsOpaqueWithoutTranslucency()
    {
        // Set before the dialog is created, so that its constructor already sees it.
        CWindowTranslucency::SetOverride(false);
        RecordingDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QSize size = dialog.size();
        QTRY_COMPARE(dialog.backgroundLabel()->size(), size);
        const QImage frame = labelPixmap(dialog.backgroundLabel()).toImage();
        // Dropped before the checks below, as a failed one leaves the function at once and the
        // setting would stay on for later tests.
        CWindowTranslucency::ForgetOverride();
        QVERIFY(!dialog.testAttribute(Qt::WA_TranslucentBackground));
        const int w = size.width() - 1;
        const int h = size.height() - 1;
        // At 400 by 280 these are the four corners and (398, 139) and (199, 278), which lie where
        // the translucent frame has its clear strip.
        for (const QPoint& point : {QPoint(0, 0), QPoint(w, 0), QPoint(0, h), QPoint(w, h), QPoint(w - 1, h / 2),
                                    QPoint(w / 2, h - 1)})
            QCOMPARE(qAlpha(frame.pixel(point)), 255);
    }

    void showingCentresOnTheParent()
    {
        QWidget parent;
        parent.setGeometry(60, 40, 700, 500);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        RecordingDialog dialog(&parent);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QRect outer = parent.geometry();
        const QRect own = dialog.geometry();
        QCOMPARE(own.size(), QSize(400, 280));
        // QRect's right is left + width - 1. A parent at 60 with width 700 has its middle at (60 +
        // 759) / 2 = 409, and half the dialog is 399 / 2 = 199, so left is 210.
        QCOMPARE(own.left(), (outer.left() + outer.right()) / 2 - (own.right() - own.left()) / 2);
        QCOMPARE(own.top(), (outer.top() + outer.bottom()) / 2 - (own.bottom() - own.top()) / 2);
    }

    // Centred on a parent near the screen's edge, the dialog would stick out: it moves onto the
    // screen, and stays there when it grows.
    void dialogKeepsWithinTheScreen()
    {
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget parent;
        // Centred on this parent, a dialog of 400 by 280 would end 99 pixels past the right edge
        // and 89 below the bottom one.
        parent.setGeometry(available.right() - 300, available.bottom() - 200, 400, 300);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        RecordingDialog dialog(&parent);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(available.contains(dialog.frameGeometry()));
        // Asks for more than fits; the result is the height really gained. On 1080 available
        // pixels the dialog ends at 1080 and 800 is returned.
        const int grown = dialog.GrowHeight(available.height());
        QCOMPARE(dialog.height(), available.height());
        QCOMPARE(grown, available.height() - 280);
        QVERIFY(available.contains(dialog.frameGeometry()));
    }

    void dialogWithoutParentStaysWhereItIs()
    {
        RecordingDialog dialog;
        dialog.move(37, 41);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.pos(), QPoint(37, 41));
    }

    // Content that needs more room than the default size widens the dialog instead of being cut off.
    void dialogGrowsToItsContent()
    {
        RecordingDialog dialog;
        auto* grid = new QGridLayout(dialog.contentLabel());
        auto* wide = new QLabel("wide content");
        wide->setMinimumSize(600, 300);
        grid->addWidget(wide, 0, 0);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Strictly more, because the frame around the content needs room as well.
        QVERIFY(dialog.width() > 600);
        QVERIFY(dialog.height() > 300);
        const QRect inDialog(wide->mapTo(&dialog, QPoint(0, 0)), wide->size());
        QVERIFY(dialog.rect().contains(inDialog));
        QCOMPARE(dialog.backgroundLabel()->size(), dialog.size());
    }

    void languageSwitchSetsTextsAgain()
    {
        RecordingDialog dialog;
        dialog.Init(nullptr, "Product-Dataset Reset");
        switchLanguage("de_DE");
        const QString germanTitle = KvAtom::translate("Product-Dataset Reset");
        // Without this check the title comparisons below would also pass if the title had not been
        // translated.
        QVERIFY(germanTitle != QString("Reset datasets"));
        QCOMPARE(dialog.titleLabel()->text(), germanTitle);
        QCOMPARE(dialog.windowTitle(), germanTitle);
        QCOMPARE(dialog.cancelButton()->text(), QString("Abbrechen"));

        switchLanguage("en_US");
        QCOMPARE(dialog.titleLabel()->text(), QString("Reset datasets"));
        QCOMPARE(dialog.cancelButton()->text(), QString("Cancel"));
    }
};

QTEST_MAIN(TestDlgBase)
#include "tst_dlgbase.moc"
