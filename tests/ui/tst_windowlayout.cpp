// Every window and dialog the screenshot tool renders, in English and in German, started in a
// language and switched to it while shown, on a 1280 x 800 screen: no visible text needs more room
// than its widget has, no two texts overlap, nothing is cut off by the widget around it, and the
// window stays within the screen's available area, also with every fold-out open.
//
// Runs on an X server of that size (Xvfb, see tests/CMakeLists.txt): Qt 5's offscreen screen is
// fixed at 800 x 600.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextDocument>
#include <QtTest>

#include <memory>

#include "ScreenshotContext.h"
#include "ScreenshotRenders.h"
#include "core/Application.h"
#include "model/CAiracCalendar.h"
#include "platform/CWindowTranslucency.h"
#include "tests/support/WidgetTestSupport.h"

namespace {
// Compared with the screen's available area, not its full size, so a panel or dock that reserves
// room makes initTestCase() fail.
const QSize kScreen(1280, 800);
// A fold-out list of up to this many lines shows every line; a longer text may scroll.
const int kLinesShownWhole = 5;

// Names a widget in a problem message by object name, or class name if it has none, plus its text.
// A text of 41 characters is cut to 37 and three dots, 40 in all; a line edit shows empty quotes.
QString describe(const QWidget* widget)
{
    QString name = widget->objectName();
    if (name.isEmpty())
        name = widget->metaObject()->className();
    QString text;
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        text = label->text();
    else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        text = button->text();
    else if (const auto* box = qobject_cast<const QComboBox*>(widget))
        text = box->currentText();
    text = text.simplified();
    if (text.size() > 40)
        text = text.left(37) + "...";
    return QString("%1 \"%2\"").arg(name, text);
}

// True below the viewport of a scroll area: such a widget may lie partly outside what is shown.
bool insideScrollArea(const QWidget* widget, const QWidget* window)
{
    // Any QAbstractScrollArea counts, so item views and text edits do too. The walk stops before
    // `window`, which is not tested itself.
    for (const QWidget* parent = widget->parentWidget(); parent && parent != window;
         parent = parent->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea*>(parent))
            return true;
    }
    return false;
}

// Labels and buttons without text, such as those with only a picture or icon, are left out. Combo
// boxes and line edits count even when empty.
bool isTextWidget(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return !label->text().trimmed().isEmpty();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return !button->text().trimmed().isEmpty();
    return qobject_cast<const QComboBox*>(widget) || qobject_cast<const QLineEdit*>(widget);
}

QString plainText(const QLabel* label)
{
    // The document turns breaks and paragraphs into '\n', which the line count in
    // checkScrollAreaShowsShortText() needs: "a<br>b" becomes two lines.
    if (Qt::mightBeRichText(label->text()) && label->textFormat() != Qt::PlainText) {
        QTextDocument document;
        document.setHtml(label->text());
        return document.toPlainText();
    }
    return label->text();
}

// The room a label's text takes: a rich text as the label lays it out, a plain one by its font.
QSize labelTextSize(const QLabel* label)
{
    const bool rich = Qt::mightBeRichText(label->text()) && label->textFormat() != Qt::PlainText;
    const QMargins margins = label->contentsMargins();
    const int extra = 2 * label->margin();
    if (rich) {
        // Callers pass only labels without word wrap, whose hint is the unbroken text plus
        // margins. The margins come off again: a hint 120 wide with contents margins of 5 on each
        // side and a margin() of 2 leaves 106.
        const QSize hint = label->minimumSizeHint();
        return QSize(hint.width() - margins.left() - margins.right() - extra,
                     hint.height() - margins.top() - margins.bottom() - extra);
    }
    // The huge rectangle keeps its edges from affecting the result. Newlines still break, so a
    // two-line text measures two lines high and as wide as the longer one.
    const QFontMetrics metrics(label->font());
    return metrics.boundingRect(QRect(0, 0, 100000, 100000), Qt::TextExpandTabs, label->text()).size();
}

// Where the text of `label` is painted, in its own coordinates.
QRect labelTextRect(const QLabel* label, const QSize& textSize)
{
    const QRect contents = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                          -label->margin());
    // The text is limited to the contents, since what lies beyond is not painted: 150 x 16 in
    // contents of 100 x 20 becomes 100 x 16. That the text is too wide is reported by
    // checkLabelFits().
    QSize size = textSize.boundedTo(contents.size());
    if (label->wordWrap())
        size.setWidth(contents.width());
    // Alignment decides which part of the label counts as text. A text 40 wide, right-aligned in
    // contents 100 wide, starts 60 in, so a neighbour reaching into the blank left side is no
    // overlap.
    return QStyle::alignedRect(label->layoutDirection(), label->alignment(), size, contents);
}

void checkLabelFits(const QLabel* label, QStringList& problems)
{
    const QRect contents = label->contentsRect();
    if (label->wordWrap()) {
        // heightForWidth() already includes the label's margins, so it is compared with the full
        // height and not with the contents.
        const int needed = label->heightForWidth(label->width());
        if (needed > label->height())
            problems << QString("%1 is %2 high, its wrapped text needs %3")
                            .arg(describe(label))
                            .arg(label->height())
                            .arg(needed);
        return;
    }
    const QSize needed = labelTextSize(label);
    // indent() is negative unless set, and the comparison turns that into 0. Contents 100 wide
    // with a margin of 2 leave 96, or 91 with an indent of 5.
    const int room = contents.width() - 2 * label->margin() - label->indent() * (label->indent() > 0);
    if (needed.width() > room || needed.height() > contents.height() - 2 * label->margin())
        problems << QString("%1 has %2 x %3 for a text of %4 x %5")
                        .arg(describe(label))
                        .arg(room)
                        .arg(contents.height())
                        .arg(needed.width())
                        .arg(needed.height());
}

// A push button's text, icon and the style's padding around them.
int pushButtonNeeds(const QPushButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    const QFontMetrics metrics(button->font());
    QString text = button->text();
    // The '&' that marks a shortcut key is not painted, so it must not add to the width.
    text.remove('&');
    int contentWidth = metrics.horizontalAdvance(text);
    if (!button->icon().isNull())
        contentWidth += button->iconSize().width() + 4;
    const QSize contents(contentWidth, metrics.height());
    const int styled = button->style()->sizeFromContents(QStyle::CT_PushButton, &option, contents, button).width();
    // Fusion lifts every text button to 80 pixels; that is a look, not room the text needs.
    const int padding = 2 * (button->style()->pixelMetric(QStyle::PM_ButtonMargin, &option, button) +
                             button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button));
    // The smaller value drops the style's minimum width but keeps its real padding. A text 30 wide
    // with padding 10 and a styled width of 80 needs 40, so a button 50 wide passes.
    return qMin(styled, contentWidth + padding);
}

// Check boxes, radio buttons and tool buttons are held to their size hint, which includes the
// indicator. A push button's hint would carry Fusion's minimum width, so pushButtonNeeds()
// measures it instead. The height need only hold one line of the font, so a button flatter than
// its hint passes.
void checkButtonFits(const QAbstractButton* button, QStringList& problems)
{
    int needed = 0;
    if (const auto* push = qobject_cast<const QPushButton*>(button))
        needed = pushButtonNeeds(push);
    else
        needed = button->sizeHint().width();
    if (needed > button->width())
        problems << QString("%1 is %2 wide, its text needs %3").arg(describe(button)).arg(button->width()).arg(needed);
    const int height = QFontMetrics(button->font()).height();
    if (height > button->height())
        problems << QString("%1 is %2 high, its text needs %3").arg(describe(button)).arg(button->height()).arg(height);
}

// A short fold-out text must show whole; the scroll area is for long ones, and for a window that
// already fills the screen's height.
void checkScrollAreaShowsShortText(const QScrollArea* area, bool bWindowFillsScreen, QStringList& problems)
{
    if (bWindowFillsScreen)
        return;
    // Only an area whose direct content is a text label is checked; one that scrolls a panel of
    // widgets is passed over.
    const auto* label = qobject_cast<const QLabel*>(area->widget());
    if (!label || label->text().trimmed().isEmpty())
        return;
    // Counts the lines written in the text, not those that wrapping adds.
    const int lines = plainText(label).trimmed().count('\n') + 1;
    const int lineHeight = QFontMetrics(label->font()).lineSpacing();
    const int needed = label->heightForWidth(area->viewport()->width());
    // The last condition lets short texts with long, heavily wrapped lines scroll. At a line
    // height of 16 the limit is 5 * 16 * 2 = 160 pixels: three lines needing 96 in a viewport of
    // 60 are reported, but three lines wrapped to 200 are not.
    if (lines <= kLinesShownWhole && needed > area->viewport()->height() && needed <= kLinesShownWhole * lineHeight * 2)
        problems << QString("the area of %1 shows %2 pixels of %3 lines that need %4")
                        .arg(describe(label))
                        .arg(area->viewport()->height())
                        .arg(lines)
                        .arg(needed);
}

// The part of `widget` that is not cut off by the widgets around it, in window coordinates.
QRect visiblePart(const QWidget* widget, const QRect& local, const QWidget* window)
{
    // `widget` must be a descendant of `window`, as mapTo() requires. Each ancestor's rectangle
    // trims the result: an area 100 wide starting at 250 in a parent 300 wide keeps 50. An area
    // wholly outside becomes empty.
    QRect visible(widget->mapTo(window, local.topLeft()), local.size());
    for (const QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
        const QPoint origin = parent == window ? QPoint(0, 0) : parent->mapTo(window, QPoint(0, 0));
        visible &= QRect(origin, parent->size());
        if (parent == window)
            break;
    }
    return visible;
}

// The area the widget's text takes, in its own coordinates.
QRect textArea(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        const QSize size = label->wordWrap() ? QSize(label->width(), label->heightForWidth(label->width()))
                                             : labelTextSize(label);
        return labelTextRect(label, size);
    }
    // Buttons, combo boxes and line edits count with their whole frame, so touching only the
    // border of one is already an overlap.
    return widget->rect();
}

bool isAncestor(const QWidget* ancestor, const QWidget* widget)
{
    for (const QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
        if (parent == ancestor)
            return true;
    }
    return false;
}

// Returns every problem found, so one failure lists them all; an empty list means the layout fits.
// It only reads the widgets, so the test can call it repeatedly while layouts settle.
QStringList layoutProblems(QWidget* window)
{
    QStringList problems;
    // Without a screen the rectangle is null and contains nothing, so the window is reported.
    // frameGeometry() includes the title bar and borders where a window manager adds them.
    const QRect available = window->screen() ? window->screen()->availableGeometry() : QRect();
    if (!available.contains(window->frameGeometry()))
        problems << QString("the window (%1,%2 %3 x %4) leaves the screen's available area (%5 x %6)")
                        .arg(window->frameGeometry().x())
                        .arg(window->frameGeometry().y())
                        .arg(window->frameGeometry().width())
                        .arg(window->frameGeometry().height())
                        .arg(available.width())
                        .arg(available.height());

    struct Shown
    {
        const QWidget* widget;
        QRect area;
    };
    QList<Shown> texts;
    const QList<QWidget*> widgets = window->findChildren<QWidget*>();
    for (const QWidget* widget : widgets) {
        // Hidden pages and closed fold-outs take no part. Child windows are skipped as well,
        // because they have a frame of their own and do not share this window's layout.
        if (!widget->isVisibleTo(window) || widget->isWindow())
            continue;
        // Must come before the isTextWidget() test, which drops scroll areas.
        if (const auto* area = qobject_cast<const QScrollArea*>(widget))
            checkScrollAreaShowsShortText(area, window->frameGeometry().height() >= available.height(), problems);
        if (!isTextWidget(widget))
            continue;
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            checkLabelFits(label, problems);
        else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            checkButtonFits(button, problems);
        const bool scrolled = insideScrollArea(widget, window);
        const QRect local = textArea(widget);
        const QRect visible = visiblePart(widget, local, window);
        // Inside a scroll area a partly hidden text is normal. What does show is still kept below
        // and compared for overlaps.
        if (!scrolled && visible.size() != local.size())
            problems << QString("%1 is cut off: %2 x %3 of %4 x %5 show")
                            .arg(describe(widget))
                            .arg(visible.width())
                            .arg(visible.height())
                            .arg(local.width())
                            .arg(local.height());
        if (!visible.isEmpty())
            texts.append({widget, visible});
    }
    for (int i = 0; i < texts.size(); ++i) {
        for (int j = i + 1; j < texts.size(); ++j) {
            const Shown& a = texts.at(i);
            const Shown& b = texts.at(j);
            // A widget lies on its own ancestors by design, as the line edit of an editable combo
            // box does.
            if (isAncestor(a.widget, b.widget) || isAncestor(b.widget, a.widget))
                continue;
            // Areas that merely touch share no pixel: one 50 wide at x 0 and another starting at x
            // 50 pass, while a single shared pixel is reported.
            const QRect both = a.area & b.area;
            if (!both.isEmpty())
                problems << QString("%1 and %2 overlap (%3 x %4)")
                                .arg(describe(a.widget), describe(b.widget))
                                .arg(both.width())
                                .arg(both.height());
        }
    }
    return problems;
}

// The first entry is the locale given to Application::setLanguage(), the second the short form
// used in row names.
const char* const kLanguages[][2] = {{"en_US", "en"}, {"de_DE", "de"}};
} // namespace

// Qt Test calls initTestCase() once, then everyWindowFits() for each row from
// everyWindowFits_data(), then cleanupTestCase(). A failed QVERIFY in initTestCase() keeps the
// rows from running.
class TestWindowLayout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        widgettest::StartInEnglishRecordingBoxes();
        // Fixes the style so that paddings and size hints do not depend on the desktop's theme;
        // pushButtonNeeds() also reckons with Fusion's minimum width.
        QApplication::setStyle("Fusion");
        QScreen* screen = QGuiApplication::primaryScreen();
        QVERIFY2(screen && screen->availableGeometry().size() == kScreen,
                 "runs on a 1280 x 800 screen: xvfb-run -s \"-screen 0 1280x800x24\" with QT_QPA_PLATFORM=xcb");
        // A bare X server runs no compositing manager: the frames are painted opaque here.
        QVERIFY(!CWindowTranslucency::IsAvailable());
        m_pContext = std::make_unique<ScreenshotContext>();
        QVERIFY(m_pContext->IsValid());
        m_pContext->Model();
    }

    void cleanupTestCase()
    {
        m_pContext.reset();
    }

    void everyWindowFits_data()
    {
        QTest::addColumn<QString>("render");
        QTest::addColumn<QString>("startLanguage");
        QTest::addColumn<QString>("language");
        for (const ScreenshotRender& render : ScreenshotRenders()) {
            if (!render.bProgramWindow)
                continue;
            for (const auto& language : kLanguages) {
                // The QString makes this compare characters; two plain `const char*` would compare
                // addresses.
                const QString other = language[0] == QString("en_US") ? "de_DE" : "en_US";
                QTest::addRow("%s_%s", qPrintable(render.name), language[1])
                    << render.name << QString(language[0]) << QString(language[0]);
                // Each program window gets four rows, two per language. The "_de_switched" row
                // starts in en_US and ends in de_DE.
                QTest::addRow("%s_%s_switched", qPrintable(render.name), language[1])
                    << render.name << other << QString(language[0]);
            }
        }
    }

    void everyWindowFits()
    {
        QFETCH(QString, render);
        QFETCH(QString, startLanguage);
        QFETCH(QString, language);
        const QList<ScreenshotRender> renders = ScreenshotRenders();
        // Rows carry only the name, so names must be unique: with a duplicate, the first render
        // would be tested twice and the second never.
        const auto found = std::find_if(renders.begin(), renders.end(),
                                        [&](const ScreenshotRender& r) { return r.name == render; });
        QVERIFY(found != renders.end());

        // Language and date are set before build(), so the window is created with both already in
        // place.
        Application::setLanguage(startLanguage);
        CAiracCalendar::SetToday(ScreenshotContext::st_dateToday);
        std::unique_ptr<QWidget> window = found->build(*m_pContext);
        QVERIFY(window);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        if (startLanguage != language)
            widgettest::switchLanguage(language);

        // Waits for the layouts to settle (a language switch relays the main window later).
        QStringList problems;
        // The condition is evaluated again until the list is empty or a second has passed.
        // `problems` is assigned inside it so that the message shows the last attempt's findings.
        QTRY_VERIFY2_WITH_TIMEOUT((problems = layoutProblems(window.get())).isEmpty(),
                                  qPrintable("\n" + problems.join("\n")), 1000);
        // Reached only if the folded layout passed, since a failed check returns from the
        // function.
        UnfoldEverything(window.get());
        QTRY_VERIFY2_WITH_TIMEOUT((problems = layoutProblems(window.get())).isEmpty(),
                                  qPrintable("with every fold-out open:\n" + problems.join("\n")), 1000);
        window->hide();
        // The window is destroyed before the language goes back to English, so it is not
        // retranslated once more. After a failed check these lines are skipped; the unique_ptr
        // still frees the window and the next row sets its own language.
        window.reset();
        Application::setLanguage("en_US");
        CMessageBox::TakeRecords();
    }

private:
    // Shared by all rows and handed to build() by reference; it outlives each row's window, which
    // is gone when the row ends.
    std::unique_ptr<ScreenshotContext> m_pContext;
};

QTEST_MAIN(TestWindowLayout)
#include "tst_windowlayout.moc"
