/*
 * Tests the program's small styled widgets: fonts, colours, sizes, hover pictures, masks,
 * shortened paths and the data set filter. Many tests take a factory from their data row and build
 * the widget under a parent with a font unlike the application's, so inherited and own settings
 * can be told apart. Mouse events are sent straight to the widget by the small send functions, and
 * painting is checked by comparing pixels with a picture or with a plain Qt widget. initTestCase()
 * sets the font, translations and dialog handler for the whole run, and cleanup() returns the
 * language to English.
 */
#include <QApplication>
#include <QBitmap>
#include <QCursor>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <memory>

#include "core/Application.h"
#include "core/CMessageBox.h"
#include "core/KvAtom.h"
#include "core/TrevolanResources.h"
#include "model/CDataModel.h"
#include "model/CProduct.h"
#include "tests/support/TestProgramFolder.h"
#include "tests/support/WidgetTestSupport.h"
#include "ui/CDialogRunner.h"
#include "ui/widgets/CkvFilterCmb.h"
#include "ui/widgets/CkvHelpButton.h"
#include "ui/widgets/CkvRemoveBackupButton.h"
#include "ui/widgets/CkvResetButton.h"
#include "ui/widgets/CkvSettingsButton.h"
#include "ui/widgets/CkvUpdateButton.h"
#include "ui/widgets/KvActionLabel.h"
#include "ui/widgets/KvAppPushButton.h"
#include "ui/widgets/KvAppTitleLabel.h"
#include "ui/widgets/KvAppVersionLabel.h"
#include "ui/widgets/KvBigComboBox.h"
#include "ui/widgets/KvCategoryTitleLabel.h"
#include "ui/widgets/KvCheckBox.h"
#include "ui/widgets/KvComboBox.h"
#include "ui/widgets/KvDatasetTitleLabel.h"
#include "ui/widgets/KvDefaultEdit.h"
#include "ui/widgets/KvDefaultLabel.h"
#include "ui/widgets/KvElidedLabel.h"
#include "ui/widgets/KvLineCtrl.h"
#include "ui/widgets/KvLinkLabel.h"
#include "ui/widgets/KvMessageLabel.h"
#include "ui/widgets/KvPathEdit.h"
#include "ui/widgets/KvProductTitleLabel.h"
#include "ui/widgets/KvPushButton.h"
#include "ui/widgets/SystemButton.h"

using namespace widgettest;

using WidgetFactory = std::function<QWidget*(QWidget*)>;
// Qt Test keeps column values as metatypes, so a std::function has to be declared as one before it
// can stand in a data row.
Q_DECLARE_METATYPE(WidgetFactory)

using ActionFactory = std::function<CkvActionBtn*(QWidget*)>;
// A type of its own that returns CkvActionBtn, so that the tests can connect to clicked() without
// a cast.
Q_DECLARE_METATYPE(ActionFactory)

namespace {
// A parent whose font differs from the application font in family and size, so that a widget that
// takes the application family and one that keeps its own can be told apart.
const int kParentPointSize = 9;

// The factories create their widgets as children of this parent, so they are deleted with it. The
// parent must outlive each use of such a widget.
std::unique_ptr<QWidget> makeParent()
{
    auto parent = std::make_unique<QWidget>();
    // initTestCase() makes the application font DejaVu Sans 10, so both family and size show where
    // a widget got its font from.
    QFont font("DejaVu Serif", kParentPointSize);
    parent->setFont(font);
    return parent;
}

// Images of different formats never compare equal, so both sides of a comparison are brought to
// the same one first.
QImage asArgb(const QPixmap& pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

// The picture as a label holds it: through a pixmap, whose premultiplied pixels round a few
// half-transparent values differently from the file's own.
QImage asArgb(const QString& path)
{
    return asArgb(QPixmap(path));
}

// With no button held this is plain hovering. sendEvent() delivers at once, so the effect can be
// checked on the next line without waiting.
void sendMove(QWidget* widget, const QPoint& pos, Qt::MouseButtons buttons = Qt::NoButton)
{
    QMouseEvent event(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Sends a press without a release. The widgets tested with it report on the press, so no second
// event is needed.
void sendPress(QWidget* widget, const QPoint& pos)
{
    QMouseEvent event(QEvent::MouseButtonPress, pos, widget->mapToGlobal(pos), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// For events that carry nothing but their type, here QEvent::Leave.
void sendPlain(QWidget* widget, QEvent::Type type)
{
    QEvent event(type);
    QApplication::sendEvent(widget, &event);
}

// A 32 x 18 picture that is opaque only in its left half (or right half), for checking masks.
QString writeHalfPicture(const QTemporaryDir& dir, const QString& name, bool bLeft, const QColor& color)
{
    // The two pictures differ in which half is opaque, x from 0 to 15 or from 16 to 31, so the
    // mask alone tells which one is in use.
    QImage image(32, 18, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so the transparent half has to be written too.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(bLeft ? QRect(0, 0, 16, 18) : QRect(16, 0, 16, 18), color);
    // The painter must let go of the image before it is saved.
    painter.end();
    const QString path = dir.filePath(name);
    image.save(path);
    return path;
}
} // namespace

class TestStyledWidgets : public QObject
{
    Q_OBJECT

    // The model handed to the buttons that a data row builds.
    static CDataModel* s_pModel;

private slots:
    void initTestCase()
    {
        // Comes before the translations, which are read from the resource path ":/lang".
        RegisterTrevolanResources();
        QFont font = QApplication::font();
        font.setFamily("DejaVu Sans");
        font.setPointSize(10);
        // Set before any widget is built, and different from the parent's font of makeParent() in
        // family and size.
        QApplication::setFont(font);
        Application::loadTranslations(QDir(":/lang"), "en_US");
        QVERIFY2(Application::availableLanguages().contains("de_DE"), "the German catalogue did not load");
        // Pressing the Settings and Help buttons opens their dialogs; here they end at once.
        CDialogRunner::SetHandler(CDialogRunner::RejectAtOnce);
    }

    // Runs after a failed test too, so a test that stopped in German does not disturb the English
    // texts expected by the next one.
    void cleanup() { switchLanguage("en_US"); }

    // delta is the number of points added to the parent's 9, so KvAppTitleLabel with 15 must come
    // out at 24. appFamily tells whether the widget takes the application's family or stays with
    // the one it inherits.
    void fonts_data()
    {
        QTest::addColumn<WidgetFactory>("factory");
        QTest::addColumn<int>("delta");
        QTest::addColumn<bool>("appFamily");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<bool>("underline");

        // Passing the lambda through a WidgetFactory parameter converts it to the exact type of
        // the column, which the data stream needs.
        auto add = [](const char* name, WidgetFactory factory, int delta, bool appFamily, bool italic = false,
                      bool underline = false) {
            QTest::newRow(name) << factory << delta << appFamily << italic << underline;
        };
        add(
            "KvPushButton", [](QWidget* p) { return new KvPushButton(p); }, 2, true);
        add(
            "KvPushButton icon", [](QWidget* p) { return new KvPushButton(QIcon(), "x", p); }, 2, true);
        add(
            "KvAppPushButton", [](QWidget* p) { return new KvAppPushButton(p); }, 2, true);
        add(
            "KvComboBox", [](QWidget* p) { return new KvComboBox(p); }, 0, false);
        add(
            "KvBigComboBox", [](QWidget* p) { return new KvBigComboBox(p); }, 2, false);
        add(
            "KvCheckBox", [](QWidget* p) { return new KvCheckBox(p); }, 2, false);
        add(
            "KvDefaultEdit", [](QWidget* p) { return new KvDefaultEdit(p); }, 2, true);
        add(
            "KvAppTitleLabel", [](QWidget* p) { return new KvAppTitleLabel(p); }, 15, true, true);
        add(
            "KvAppVersionLabel", [](QWidget* p) { return new KvAppVersionLabel(p); }, 0, true, true);
        add(
            "KvCategoryTitleLabel", [](QWidget* p) { return new KvCategoryTitleLabel(p); }, 0, true);
        add(
            "KvDatasetTitleLabel", [](QWidget* p) { return new KvDatasetTitleLabel(p); }, 2, true, true);
        add(
            "KvProductTitleLabel", [](QWidget* p) { return new KvProductTitleLabel(p); }, 3, true);
        add(
            "KvActionLabel", [](QWidget* p) { return new KvActionLabel(p); }, 0, true);
        add(
            "KvDefaultLabel", [](QWidget* p) { return new KvDefaultLabel(p); }, 2, true);
        add(
            "KvMessageLabel", [](QWidget* p) { return new KvMessageLabel(p); }, 2, true);
        // The second argument makes the link clickable; this row expects such a link to be
        // underlined.
        add(
            "KvLinkLabel", [](QWidget* p) { return new KvLinkLabel(p, true); }, 2, true, false, true);
    }

    // Each widget sizes its font from the font it inherits and takes the application family or keeps
    // its own.
    void fonts()
    {
        QFETCH(WidgetFactory, factory);
        QFETCH(int, delta);
        QFETCH(bool, appFamily);
        QFETCH(bool, italic);
        QFETCH(bool, underline);

        auto parent = makeParent();
        QWidget* widget = factory(parent.get());
        // Measured from the parent's 9 points and not the application's 10. A widget that started
        // from the application font would be one point too large.
        QCOMPARE(widget->font().pointSize(), kParentPointSize + delta);
        QCOMPARE(widget->font().family(),
                 appFamily ? QApplication::font().family() : parent->font().family());
        QCOMPARE(widget->font().italic(), italic);
        QCOMPARE(widget->font().underline(), underline);
    }

    void textColours_data()
    {
        QTest::addColumn<WidgetFactory>("factory");
        QTest::addColumn<QColor>("colour");
        // The factory type is written out here, because a bare lambda would not match the type of
        // the column.
        QTest::newRow("KvAppTitleLabel")
            << WidgetFactory([](QWidget* p) { return new KvAppTitleLabel(p); }) << QColor(255, 255, 255);
        QTest::newRow("KvAppVersionLabel")
            << WidgetFactory([](QWidget* p) { return new KvAppVersionLabel(p); }) << QColor(255, 255, 255);
        QTest::newRow("KvCategoryTitleLabel")
            << WidgetFactory([](QWidget* p) { return new KvCategoryTitleLabel(p); }) << QColor(255, 255, 255);
        QTest::newRow("KvActionLabel")
            << WidgetFactory([](QWidget* p) { return new KvActionLabel(p); }) << QColor(255, 255, 255);
        QTest::newRow("KvProductTitleLabel")
            << WidgetFactory([](QWidget* p) { return new KvProductTitleLabel(p); }) << QColor(0, 60, 160);
        QTest::newRow("KvMessageLabel")
            << WidgetFactory([](QWidget* p) { return new KvMessageLabel(p); }) << QColor(0, 60, 255);
        QTest::newRow("KvLinkLabel") << WidgetFactory([](QWidget* p) { return new KvLinkLabel(p, false); })
                                     << QColor(0, 10, 255);
    }

    // The text colour holds in every colour group, so a disabled or inactive window keeps it.
    void textColours()
    {
        QFETCH(WidgetFactory, factory);
        QFETCH(QColor, colour);
        auto parent = makeParent();
        QWidget* widget = factory(parent.get());
        // The three groups are set separately in a palette, so a widget that set only the active
        // one would fail for Inactive or Disabled.
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            QCOMPARE(widget->palette().color(group, QPalette::WindowText), colour);
    }

    void heights()
    {
        auto parent = makeParent();
        KvPushButton button(parent.get());
        // Minimum and maximum are equal, so a layout cannot stretch the button in height; its
        // width has only a lower limit.
        QCOMPARE(button.minimumHeight(), 24);
        QCOMPARE(button.maximumHeight(), 24);
        QCOMPARE(button.minimumWidth(), 98);
        KvPushButton iconButton(QIcon(), "Download", parent.get());
        QCOMPARE(iconButton.minimumHeight(), 24);
        QCOMPARE(iconButton.maximumHeight(), 24);
        QCOMPARE(iconButton.styleSheet(), QString("padding: 2px;"));
        KvAppPushButton small(parent.get());
        QCOMPARE(small.minimumHeight(), 20);
        QCOMPARE(small.maximumHeight(), 20);
        QCOMPARE(small.minimumWidth(), 20);

        // One and a half lines of the enlarged font, truncated: (9 + 2) * 1.5 = 16.5.
        QCOMPARE(KvDefaultEdit(parent.get()).minimumHeight(), 16);
        // The labels ask for as much, and never for less than their text and margins need.
        KvDefaultLabel label(parent.get());
        KvLinkLabel link(parent.get(), true);
        // The casts give both entries the type QLabel*, without which the list has no single type
        // to deduce.
        for (QLabel* text : {static_cast<QLabel*>(&label), static_cast<QLabel*>(&link)}) {
            // Checked while the labels are still empty, so the floor of 16 cannot come from the
            // text.
            QVERIFY(text->minimumSizeHint().height() >= 16);
            text->setText("FF_A320");
            // The margin takes the need above the floor: the height of the text plus 15 is now the
            // larger value, and a hint fixed at 16 would fail.
            text->setContentsMargins(0, 0, 0, 15);
            QVERIFY(text->minimumSizeHint().height() >= text->fontMetrics().height() + 15);
        }
    }

    void versionLabelSitsOnTitleBaseLine()
    {
        auto parent = makeParent();
        KvAppVersionLabel label(parent.get());
        // Derived from the parent's 9 points in whole numbers: left 9 / 2 = 4, top 9 + 9 / 3 = 12.
        QCOMPARE(label.contentsMargins(), QMargins(9 / 2, 9 + 9 / 3, 0, 0));
    }

    void lineCtrlSpansItsParent()
    {
        QWidget parent;
        // Has to come before the line is built, since the line's minimum width is expected to be
        // the parent's width at that time, 333.
        parent.resize(333, 50);
        KvLineCtrl line(&parent);
        QCOMPARE(line.minimumHeight(), 1);
        QCOMPARE(line.maximumHeight(), 1);
        QCOMPARE(line.minimumWidth(), 333);
    }

    void categoryTitleGrowsWhenSelected()
    {
        auto parent = makeParent();
        KvCategoryTitleLabel title(parent.get());
        title.UpdateSelect(true);
        QCOMPARE(title.font().pointSize(), kParentPointSize + 5);
        title.UpdateSelect(false);
        QCOMPARE(title.font().pointSize(), kParentPointSize + 3);
        // Selecting again gives 9 + 5 = 14 points as before. The size is worked out from a fixed
        // base; if each call added to the current font, it would grow with every selection.
        title.UpdateSelect(true);
        QCOMPARE(title.font().pointSize(), kParentPointSize + 5);
    }

    void messageLabelShowsErrorsInRed()
    {
        KvMessageLabel label;
        label.SetError(true);
        QCOMPARE(label.palette().color(QPalette::Active, QPalette::WindowText), QColor(255, 10, 10));
        // The error colour has to reach the disabled group as well, just as the normal colour does
        // in textColours().
        QCOMPARE(label.palette().color(QPalette::Disabled, QPalette::WindowText), QColor(255, 10, 10));
        label.SetError(false);
        QCOMPARE(label.palette().color(QPalette::Active, QPalette::WindowText), QColor(0, 60, 255));
    }

    void linkLabelReportsPressesOnlyWhenClickable()
    {
        KvLinkLabel clickable(nullptr, true);
        KvLinkLabel plain(nullptr, false);
        QSignalSpy clicked(&clickable, &KvLinkLabel::SignalClicked);
        QSignalSpy notClicked(&plain, &KvLinkLabel::SignalClicked);
        sendPress(&clickable, QPoint(2, 2));
        sendPress(&plain, QPoint(2, 2));
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(notClicked.count(), 0);

        // The hand cursor is checked after a move over the label, because the move is what must
        // have set it.
        sendMove(&clickable, QPoint(3, 3));
        QCOMPARE(clickable.cursor().shape(), Qt::PointingHandCursor);
        sendMove(&plain, QPoint(3, 3));
        // Only the hand is ruled out; which other cursor the plain label shows is left open.
        QVERIFY(plain.cursor().shape() != Qt::PointingHandCursor);
    }

    // The button shows the hover picture while the pointer is over it and the normal one otherwise;
    // its mask always follows the picture's opaque pixels.
    void systemButtonSwapsPicturesAndMask()
    {
        QTemporaryDir dir;
        QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
        const QString normal = writeHalfPicture(dir, "normal.png", true, Qt::darkGray);
        const QString hover = writeHalfPicture(dir, "hover.png", false, Qt::blue);

        QWidget window;
        // Owned by the window, which deletes it. The spy on the next line is gone by then, as it
        // was declared after the window.
        auto* button = new SystemButton(normal, hover, &window);
        QSignalSpy clicked(button, &SystemButton::clicked);
        // Away from the pointer: Qt 6 tells a widget that appears under it that the pointer entered.
        QCursor::setPos(10, 10);
        window.move(200, 200);
        window.show();
        // From here on the window is on screen, so what follows is brought about by the events
        // sent below and not by the window appearing.
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QCOMPARE(button->size(), QSize(32, 18));
        QCOMPARE(asArgb(labelPixmap(button)), asArgb(normal));
        // (4, 9) lies in the left half and (28, 9) in the right one, so the normal picture has the
        // first point in its mask and not the second. Hovering turns this round.
        QVERIFY(button->mask().contains(QPoint(4, 9)));
        QVERIFY(!button->mask().contains(QPoint(28, 9)));

        // Sent by hand instead of moving the real pointer, which would depend on the window
        // system.
        QEnterEvent enter(QPoint(5, 5), QPoint(5, 5), button->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(button, &enter);
        QCOMPARE(button->CurrentImage(), hover);
        QCOMPARE(asArgb(labelPixmap(button)), asArgb(hover));
        QVERIFY(!button->mask().contains(QPoint(4, 9)));
        QVERIFY(button->mask().contains(QPoint(28, 9)));

        sendPlain(button, QEvent::Leave);
        QCOMPARE(asArgb(labelPixmap(button)), asArgb(normal));
        QVERIFY(button->mask().contains(QPoint(4, 9)));

        // A move without an enter event must bring the hover picture too.
        sendMove(button, QPoint(5, 5));
        QCOMPARE(asArgb(labelPixmap(button)), asArgb(hover));

        // Two presses with no release between them count as two clicks, so the button reports on
        // the press.
        sendPress(button, QPoint(20, 5));
        sendPress(button, QPoint(20, 5));
        QCOMPARE(clicked.count(), 2);
    }

    void systemButtonsOfTheProgramHaveTheirArtwork_data()
    {
        QTest::addColumn<QString>("normal");
        QTest::addColumn<QString>("hover");
        // The names stand for pairs of pictures: "close" gives close_gr.png for normal and
        // close_blue.png for hover.
        for (const char* name : {"close", "mini", "maxi", "norm"})
            QTest::newRow(name) << QString(":/images/%1_gr.png").arg(name)
                                << QString(":/images/%1_blue.png").arg(name);
    }

    void systemButtonsOfTheProgramHaveTheirArtwork()
    {
        QFETCH(QString, normal);
        QFETCH(QString, hover);
        if (QPixmap(normal).isNull())
            QSKIP("the pictures are not built into this tree yet");
        SystemButton button(normal, hover);
        QCOMPARE(button.size(), QSize(32, 18));
        QVERIFY(!button.mask().isEmpty());
        // Transparent corners are outside the clickable area.
        const QImage image(normal);
        // Pixels with less than half opacity count as transparent. The check is made only if the
        // corner of this picture is one of them.
        if (qAlpha(image.pixel(0, 0)) < 128)
            QVERIFY(!button.mask().contains(QPoint(0, 0)));
    }

    // The buttons get a null model, so building one and pressing it in actionButtons() has to work
    // without a model. Update is the one button with a 64 x 64 picture; the others use 44 x 44.
    void actionButtons_data()
    {
        QTest::addColumn<ActionFactory>("factory");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("textKey");
        QTest::newRow("Settings") << ActionFactory(
                                         [](QWidget* p) { return new CkvSettingsButton(p, nullptr); })
                                  << "Settings" << QSize(44, 44) << "Settings";
        QTest::newRow("Update") << ActionFactory([](QWidget* p) { return new CkvUpdateButton(p, nullptr); })
                                << "Update" << QSize(64, 64) << "Update";
        QTest::newRow("Reset") << ActionFactory([](QWidget* p) { return new CkvResetButton(p, nullptr); })
                               << "Reset" << QSize(44, 44) << "Reset";
        QTest::newRow("RemoveBackup")
            << ActionFactory([](QWidget* p) { return new CkvRemoveBackupButton(p, nullptr); })
            << "RemoveBackup" << QSize(44, 44) << "RemoveBackup";
        QTest::newRow("Help") << ActionFactory([](QWidget* p) { return new CkvHelpButton(p, nullptr); })
                              << "Help" << QSize(44, 44) << "Help";
    }

    // Hovering swaps the picture for its "Move" variant and back; a press emits clicked() and leaves the
    // normal picture showing until the pointer moves again.
    void actionButtons()
    {
        QFETCH(ActionFactory, factory);
        QFETCH(QString, picture);
        QFETCH(QSize, size);
        QFETCH(QString, textKey);

        QWidget window;
        // Created before the window is shown. A child added to a window already on screen stays
        // hidden until it is shown itself, and the visibility checks below would fail.
        CkvActionBtn* button = factory(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* icon = button->findChild<QLabel*>("iconLabel");
        auto* iconMove = button->findChild<QLabel*>("iconMoveLabel");
        auto* text = button->findChild<QLabel*>("textLabel");
        QVERIFY(icon && iconMove && text);
        QVERIFY(qobject_cast<KvActionLabel*>(text));
        // The caption is compared with the translation of its key, not with the key:
        // "RemoveBackup" reads "Remove backup" in English.
        QCOMPARE(text->text(), KvAtom::translate(textKey.toLatin1().constData()));

        const QString normalPath = ":/images/" + picture + ".png";
        const QString hoverPath = ":/images/" + picture + "Move.png";
        // Pictures are compared only if they are built into the resources. The swapping of the two
        // labels is checked in either case.
        if (!QPixmap(normalPath).isNull()) {
            QCOMPARE(asArgb(labelPixmap(icon)), asArgb(normalPath));
            QCOMPARE(asArgb(labelPixmap(iconMove)), asArgb(hoverPath));
            QCOMPARE(icon->size(), size);
        }
        QVERIFY(icon->isVisible());
        QVERIFY(!iconMove->isVisible());

        QSignalSpy clicked(button, &CkvActionBtn::clicked);
        sendMove(button, QPoint(2, 2));
        QVERIFY(!icon->isVisible());
        QVERIFY(iconMove->isVisible());
        QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);

        sendPlain(button, QEvent::Leave);
        QVERIFY(icon->isVisible());
        QVERIFY(!iconMove->isVisible());

        // Hovers again, so that the press starts from the "Move" picture and the return to the
        // normal one can be seen.
        sendMove(button, QPoint(2, 2));
        // The help dialog names its missing licence file in a box while it is built.
        CMessageBox::SetRecording(true);
        sendPress(button, QPoint(2, 2));
        CMessageBox::SetRecording(false);
        QCOMPARE(clicked.count(), 1);
        QVERIFY(icon->isVisible());
        QVERIFY(!iconMove->isVisible());
    }

    void actionButtonCaptionsFollowTheLanguage()
    {
        QWidget window;
        auto* settings = new CkvSettingsButton(&window, nullptr);
        auto* removeBackup = new CkvRemoveBackupButton(&window, nullptr);
        auto* settingsText = settings->findChild<QLabel*>("textLabel");
        auto* removeText = removeBackup->findChild<QLabel*>("textLabel");
        QCOMPARE(settingsText->text(), QString("Settings"));
        QCOMPARE(removeText->text(), QString("Remove backup"));

        switchLanguage("de_DE");
        QCOMPARE(settingsText->text(), QString("Einstellungen"));
        QCOMPARE(removeText->text(), KvAtom::translate("RemoveBackup"));
        // Guards the line above, which would also pass if the German catalogue had no entry and
        // both sides stayed English.
        QVERIFY(removeText->text() != QString("Remove backup"));

        switchLanguage("en_US");
        QCOMPARE(settingsText->text(), QString("Settings"));
    }

    // The expected lines are translated when the rows are built, at which time the language is
    // English again after cleanup(). The lambdas capture nothing and read s_pModel when they are
    // called, since the model does not exist yet at this point.
    void actionButtonsRunTheirModelOperation_data()
    {
        QTest::addColumn<ActionFactory>("factory");
        QTest::addColumn<QString>("expectedLine");
        // With an empty update list the model answers with its error box, which names the operation.
        QTest::newRow("Reset") << ActionFactory([](QWidget* p) { return new CkvResetButton(p, s_pModel); })
                               << KvAtom::translate("Please select products for reset.");
        QTest::newRow("RemoveBackup")
            << ActionFactory([](QWidget* p) { return new CkvRemoveBackupButton(p, s_pModel); })
            << KvAtom::translate("Please select products for remove backup.");
    }

    void actionButtonsRunTheirModelOperation()
    {
        QFETCH(ActionFactory, factory);
        QFETCH(QString, expectedLine);
        TestProgramFolder folder;
        QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
        // Declared after the folder and before the window: the window and its button are destroyed
        // first, then the model, then the folder.
        CDataModel model;
        s_pModel = &model;
        QWidget window;
        CkvActionBtn* button = factory(&window);
        // The button has been given the model by now. Clearing the pointer keeps the address of a
        // local object from outliving this test.
        s_pModel = nullptr;

        CMessageBox::SetRecording(true);
        sendPress(button, QPoint(2, 2));
        const QList<CMessageBox::Record> boxes = CMessageBox::TakeRecords();
        CMessageBox::SetRecording(false);
        // Exactly one box is expected, and the records are taken before recording is switched off.
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.at(0).icon, QMessageBox::Critical);
        // Checked with contains(), so the box may hold more text than the line that names the
        // operation.
        QVERIFY2(boxes.at(0).text.contains(expectedLine), qPrintable(boxes.at(0).text));
    }

    // elidedLabelShortensInTheMiddle_data() uses these rows too, so a new width has to suit both
    // the path here and the text of that test.
    void pathEditShortensInTheMiddle_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("shortened");
        QTest::newRow("wide: the whole path") << 1200 << false;
        QTest::newRow("narrow: beginning and end") << 260 << true;
        QTest::newRow("very narrow") << 90 << true;
    }

    // A folder too long for the edit keeps its beginning and its own name; text() and the tool tip
    // stay the whole path, and the edit paints exactly what a plain edit would paint of the short form.
    void pathEditShortensInTheMiddle()
    {
        QFETCH(int, width);
        QFETCH(bool, shortened);
        const QString path = "/Users/Shared/Simulators/X-Plane 12/Aircraft/Laminar Research/Cessna 172 SP";
        QWidget parent;
        auto* edit = new KvPathEdit(&parent);
        edit->setEnabled(false);
        edit->setText(path);
        // Starts wide with the whole path shown, so the narrow widths test a change of size and
        // not just the first layout.
        edit->resize(1200, 30);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        QCOMPARE(edit->ShownText(), path);

        edit->resize(width, 30);
        const QString shown = edit->ShownText();
        QCOMPARE(shown != path, shortened);
        QCOMPARE(edit->text(), path);
        QCOMPARE(edit->toolTip(), path);
        if (shortened) {
            // 0x2026 is the single ellipsis character, not three dots.
            QVERIFY2(shown.contains(QChar(0x2026)), qPrintable(shown));
            QVERIFY2(shown.startsWith("/U") && shown.endsWith("P"), qPrintable(shown));
            QVERIFY(edit->fontMetrics().horizontalAdvance(shown) < width);
        }

        // The reference for the pixels: same state, size and place, holding the short form as its
        // real text. It is never shown, as grab() also renders a hidden widget.
        auto* plain = new QLineEdit(&parent);
        plain->setEnabled(false);
        plain->setText(shown);
        // setText() leaves the cursor at the end, which can scroll the text of a line edit.
        // Position 0 makes it paint from the beginning.
        plain->setCursorPosition(0);
        plain->setGeometry(edit->geometry());
        QCOMPARE(edit->grab().toImage(), plain->grab().toImage());

        // Wide again, the whole path is back.
        edit->resize(1200, 30);
        // This works only if the short form is made from the full text each time and never
        // replaces it.
        QCOMPARE(edit->ShownText(), path);
    }

    void elidedLabelShortensInTheMiddle_data() { pathEditShortensInTheMiddle_data(); }

    // The same for a label whose text ends in a folder: painted as a plain label paints the short form.
    void elidedLabelShortensInTheMiddle()
    {
        QFETCH(int, width);
        QFETCH(bool, shortened);
        const QString text = "X-Plane 12 found at /Users/Shared/Simulators/X-Plane 12 beta";
        QWidget parent;
        auto* label = new KvElidedLabel(&parent);
        // Takes 20 pixels off the room for text: at a width of 260 the short form has 240, at 90
        // it has 70. The width check below therefore uses contentsRect() and not the label's own
        // width.
        label->setContentsMargins(10, 0, 10, 0);
        label->setText(text);
        label->resize(width, 30);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        const QString shown = label->ShownText();
        QCOMPARE(shown != text, shortened);
        QCOMPARE(label->text(), text);
        if (shortened) {
            QVERIFY2(shown.contains(QChar(0x2026)) && shown.startsWith("X") && shown.endsWith("a"),
                     qPrintable(shown));
            QVERIFY(label->fontMetrics().horizontalAdvance(shown) <= label->contentsRect().width());
        }

        auto* plain = new QLabel(&parent);
        plain->setContentsMargins(label->contentsMargins());
        plain->setText(shown);
        plain->setGeometry(label->geometry());
        QCOMPARE(label->grab().toImage(), plain->grab().toImage());
    }

    void filterWithoutDatasetsHoldsOnlyAll()
    {
        // Without a model there are no data sets to list, but the "All" entry must be there.
        CkvFilterCmb withoutModel(nullptr, nullptr);
        QCOMPARE(withoutModel.count(), 1);
        QCOMPARE(withoutModel.itemText(0), QString("All"));

        TestProgramFolder folder;
        QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
        CDataModel model;
        CkvFilterCmb empty(nullptr, &model);
        QCOMPARE(empty.count(), 1);
        QCOMPARE(empty.currentIndex(), 0);
    }

    // The entries follow the data set list, leaving out the data sets no product takes (filtering by
    // one would show an empty list); the first always reports the untranslated "All", also while it
    // reads "Alle".
    void filterReportsDatasetsAndUntranslatedAll()
    {
        TestProgramFolder folder;
        QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
        CDataModel model;
        // Four data sets, of which the products below take two. With "All" in front this makes
        // three entries.
        for (const char* dataset : {"P3D_Native", "XP11_Native", "FSX_Native", "FF_A320"})
            model.m_DatasetList.Add(dataset);
        // Added first, though its data set must come last in the filter: the order is that of the
        // data set list, not of the products. XP11_Native is used twice and must appear once.
        model.m_ProductList.Add("Airbus")->m_strDataset = "FF_A320";
        model.m_ProductList.Add("Default Data")->m_strDataset = "XP11_Native";
        model.m_ProductList.Add("Default Aircraft")->m_strDataset = "XP11_Native";

        CkvFilterCmb filter(nullptr, &model);
        QCOMPARE(filter.count(), 3);
        QCOMPARE(filter.itemText(1), QString("XP11_Native"));
        QCOMPARE(filter.itemText(2), QString("FF_A320"));
        QCOMPARE(filter.currentIndex(), 0);

        // Made after the filter, so signals sent while it was being filled are not counted.
        QSignalSpy changed(&filter, &CkvFilterCmb::ChangeDataset);
        filter.setCurrentIndex(2);
        filter.setCurrentIndex(0);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.at(0).at(0).toString(), QString("FF_A320"));
        QCOMPARE(changed.at(1).at(0).toString(), QString("All"));

        // Rewriting the entries must not look like a choice by the user. The count below is 4, two
        // from before and two from the index changes that follow, which leaves none for the switch
        // itself.
        switchLanguage("de_DE");
        QCOMPARE(filter.itemText(0), QString("Alle"));
        QCOMPARE(filter.itemText(1), QString("XP11_Native"));
        filter.setCurrentIndex(1);
        filter.setCurrentIndex(0);
        QCOMPARE(changed.count(), 4);
        QCOMPARE(changed.at(3).at(0).toString(), QString("All"));

        switchLanguage("en_US");
        QCOMPARE(filter.itemText(0), QString("All"));
    }
};

// Null except while actionButtonsRunTheirModelOperation() is building its button.
CDataModel* TestStyledWidgets::s_pModel = nullptr;

// Creates the QApplication before initTestCase() runs, which changes its font.
QTEST_MAIN(TestStyledWidgets)
#include "tst_styledwidgets.moc"
