// trevolan_manual: makes the user manual PDF from its HTML source, at build time.
//
//   trevolan_manual <source.html> <output.pdf> [--language en|de] [--images <folder>]
//                   [--screenshots <tool> <name> ...]
//
// The source is rendered with QTextDocument onto A4 pages through QPrinter (PDF), with a footer line
// on every page. In the source, <img src="img:NAME.png"> takes a picture from the --images folder and
// <img src="shot:NAME"> the screenshot NAME in the manual's language (--language, English unless
// given) made by the screenshot tool. A figure whose
// screenshot could not be made is left out (its whole <p class="figure"> paragraph), so the manual is
// still made when the tool fails. A table whose heading row would stand alone at the foot of a page
// begins on the next page.

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QTextStream>
#include <QUrl>

namespace {
// The document is laid out in these units per inch and scaled onto the printer.
constexpr qreal kLayoutDpi = 96.0;
constexpr qreal kPageMarginMm = 18.0;
constexpr qreal kFooterHeight = 28.0;
const char* const kFooterText = "Trevolan User Manual";
const char* const kFooterTextDe = "Trevolan Benutzerhandbuch";

struct Options
{
    QString strSource;
    QString strOutput;
    QString strImages;
    QString strLanguage = QStringLiteral("en");
    QString strScreenshotTool;
    QStringList screenshots;
};

bool ParseArguments(const QStringList& args, Options& options)
{
    if (args.size() < 2)
        return false;
    options.strSource = args.at(0);
    options.strOutput = args.at(1);
    for (int i = 2; i < args.size(); ++i) {
        if (args.at(i) == "--language" && i + 1 < args.size()) {
            options.strLanguage = args.at(++i);
        } else if (args.at(i) == "--images" && i + 1 < args.size()) {
            options.strImages = args.at(++i);
        } else if (args.at(i) == "--screenshots" && i + 1 < args.size()) {
            options.strScreenshotTool = args.at(++i);
            options.screenshots = args.mid(i + 1);
            break;
        } else {
            return false;
        }
    }
    return true;
}

// Runs the screenshot tool for `names` into `folder`; the pictures that it made are returned by name.
QHash<QString, QImage> MakeScreenshots(const Options& options, const QString& folder, QTextStream& err)
{
    QHash<QString, QImage> shots;
    if (options.strScreenshotTool.isEmpty() || options.screenshots.isEmpty())
        return shots;
    QProcess tool;
    tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    tool.setStandardOutputFile(QProcess::nullDevice());
    tool.start(options.strScreenshotTool, QStringList{folder} + options.screenshots);
    if (!tool.waitForFinished(300000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        err << "trevolan_manual: the screenshot tool failed; figures without a picture are left out\n";
    for (const QString& name : options.screenshots) {
        const QImage image(QDir(folder).filePath(name + "_" + options.strLanguage + ".png"));
        if (!image.isNull())
            shots.insert(name, image);
    }
    return shots;
}

// Drops every figure paragraph whose screenshot is missing.
QString DropMissingFigures(QString html, const QHash<QString, QImage>& shots, QTextStream& err)
{
    static const QRegularExpression figure(
        R"re(<p class="figure">(?:(?!</p>).)*?src="shot:([A-Za-z0-9_]+)"(?:(?!</p>).)*?</p>)re",
        QRegularExpression::DotMatchesEverythingOption);
    QRegularExpressionMatchIterator it = figure.globalMatch(html);
    QStringList drop;
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        if (!shots.contains(match.captured(1))) {
            err << "trevolan_manual: no screenshot " << match.captured(1) << "\n";
            drop << match.captured(0);
        }
    }
    for (const QString& paragraph : drop)
        html.remove(paragraph);
    return html;
}

void AddImages(QTextDocument& document, const QString& html, const Options& options,
               const QHash<QString, QImage>& shots)
{
    for (auto shot = shots.cbegin(); shot != shots.cend(); ++shot)
        document.addResource(QTextDocument::ImageResource, QUrl("shot:" + shot.key()), shot.value());
    static const QRegularExpression picture(R"re(src="img:([A-Za-z0-9_.]+)")re");
    QRegularExpressionMatchIterator it = picture.globalMatch(html);
    while (it.hasNext()) {
        const QString name = it.next().captured(1);
        const QImage image(QDir(options.strImages).filePath(name));
        if (!image.isNull())
            document.addResource(QTextDocument::ImageResource, QUrl("img:" + name), image);
    }
}

// Whether the heading row of `table` ends a page without a row below it.
bool HeadingStandsAlone(QTextDocument& document, QTextTable* table)
{
    const qreal pageHeight = document.pageSize().height();
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    const QRectF heading = layout->blockBoundingRect(table->cellAt(0, 0).firstCursorPosition().block());
    const QRectF firstRow = layout->blockBoundingRect(table->cellAt(1, 0).firstCursorPosition().block());
    return int(heading.top() / pageHeight) != int(firstRow.bottom() / pageHeight);
}

// A table whose heading row would stand alone at the foot of a page starts on the next page, together
// with the paragraph that introduces it. (The break goes on that paragraph: a page break on the table
// itself, or a repeated heading row, makes the text layout lose the text around it.)
void KeepTableHeadingsWithRows(QTextDocument& document)
{
    QTextBlock introduction;
    for (QTextFrame::iterator it = document.rootFrame()->begin(); !it.atEnd(); ++it) {
        auto* table = qobject_cast<QTextTable*>(it.currentFrame());
        if (!table) {
            if (it.currentBlock().isValid() && !it.currentBlock().text().trimmed().isEmpty())
                introduction = it.currentBlock();
            continue;
        }
        if (table->rows() < 2 || !introduction.isValid() || !HeadingStandsAlone(document, table))
            continue;
        QTextCursor cursor(introduction);
        QTextBlockFormat format = cursor.blockFormat();
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        // The layout follows at once, so a table further down is measured where it now stands.
        cursor.setBlockFormat(format);
    }
}

void PaintFooter(QPainter& painter, const QRectF& area, int page, int pages, const QString& footer)
{
    painter.save();
    // In layout units: the painter is scaled from them onto the printer.
    QFont font("DejaVu Sans");
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(QColor(190, 190, 205));
    painter.drawLine(QPointF(area.left(), area.top() + 6), QPointF(area.right(), area.top() + 6));
    painter.setPen(QColor(90, 90, 110));
    const QRectF text = area.adjusted(0, 10, 0, 0);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignTop, footer);
    const QString pageText = footer == kFooterTextDe ? QString("Seite %1 von %2") : QString("Page %1 of %2");
    painter.drawText(text, Qt::AlignRight | Qt::AlignTop, pageText.arg(page).arg(pages));
    painter.restore();
}

// Lays the document out on A4 pages and paints them, one after the other, with a footer each.
bool Render(QTextDocument& document, const QString& output, const QString& footer)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(output);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(kPageMarginMm, kPageMarginMm, kPageMarginMm, kPageMarginMm),
                           QPageLayout::Millimeter);
    printer.setDocName(footer);
    printer.setCreator("Trevolan");

    const qreal scale = printer.resolution() / kLayoutDpi;
    const QSizeF area = printer.pageRect(QPrinter::DevicePixel).size() / scale;
    const QSizeF body(area.width(), area.height() - kFooterHeight);
    document.setPageSize(body);
    KeepTableHeadingsWithRows(document);
    const int pages = document.pageCount();

    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    painter.scale(scale, scale);
    for (int page = 0; page < pages; ++page) {
        if (page > 0 && !printer.newPage())
            return false;
        painter.save();
        const QRectF view(0, page * body.height(), body.width(), body.height());
        painter.translate(0, -view.top());
        QAbstractTextDocumentLayout::PaintContext context;
        // The top edge of a picture that begins the next page must not show at this page's foot.
        const QRectF clip = view.adjusted(0, 0, 0, -1);
        context.clip = clip;
        painter.setClipRect(clip);
        document.documentLayout()->draw(&painter, context);
        painter.restore();
        PaintFooter(painter, QRectF(0, body.height(), body.width(), kFooterHeight), page + 1, pages, footer);
    }
    return painter.end();
}
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream err(stderr);

    Options options;
    if (!ParseArguments(QCoreApplication::arguments().mid(1), options)) {
        err << "usage: trevolan_manual <source.html> <output.pdf> [--language en|de] [--images <folder>] "
               "[--screenshots <tool> <name> ...]\n";
        return 2;
    }
    QFile source(options.strSource);
    if (!source.open(QIODevice::ReadOnly)) {
        err << "trevolan_manual: cannot read " << options.strSource << "\n";
        return 1;
    }
    const QString text = QString::fromUtf8(source.readAll());
    // Every language's manual takes its look from the one style sheet beside the sources.
    QFile styleSheet(QFileInfo(options.strSource).absoluteDir().filePath("manual.css"));
    if (!styleSheet.open(QIODevice::ReadOnly)) {
        err << "trevolan_manual: cannot read " << styleSheet.fileName() << "\n";
        return 1;
    }

    QTemporaryDir shotFolder;
    const QHash<QString, QImage> shots = MakeScreenshots(options, shotFolder.path(), err);
    const QString html = DropMissingFigures(text, shots, err);

    QTextDocument document;
    QFont font("DejaVu Sans");
    font.setPointSizeF(10);
    document.setDefaultFont(font);
    document.setDocumentMargin(0);
    document.setDefaultStyleSheet(QString::fromUtf8(styleSheet.readAll()));
    AddImages(document, html, options, shots);
    document.setHtml(html);

    QDir().mkpath(QFileInfo(options.strOutput).absolutePath());
    const QString footer = options.strLanguage == "de" ? kFooterTextDe : kFooterText;
    if (!Render(document, options.strOutput, footer)) {
        err << "trevolan_manual: cannot write " << options.strOutput << "\n";
        return 1;
    }
    return 0;
}
