/*
 * Lays out every picture of the set, followed by the entries of the encoded icon, as cells on one
 * sheet of fixed width. All positions are worked out before painting, because the sheet's height
 * is known only after the last row. The lists of items and cells run in parallel and share an
 * index. CellSize and PaintCell have to agree on padding, scale and label height, or the contents
 * would leave their cell.
 */
#include "CContactSheet.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

#include "CIcoWriter.h"
#include "CPictureSet.h"
#include "PaintKit.h"

namespace {

struct SSheetItem
{
    QString strLabel;
    QImage image;
    QColor backdrop;
};

const int kPadding = 8;
const int kSheetWidth = 1500;
const int kLabelHeight = 16;

// Reads the icon file back, so the sheet shows what an icon reader makes of it.
QList<SSheetItem> IconItems()
{
    QByteArray bytes = CIcoWriter::Encode(CPictureSet::IconImages());
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ico");
    QList<SSheetItem> items;
    for (int i = 0; i < reader.imageCount(); ++i) {
        reader.jumpToImage(i);
        const QImage image = reader.read();
        // The label uses the decoded width, so an entry that fails to read shows up as "ico 0".
        items << SSheetItem{QString("ico %1").arg(image.width()), image, QColor(240, 240, 250)};
    }
    return items;
}

QSize CellSize(const SSheetItem& item, int nScale)
{
    const QSize image = item.image.size();
    // Room for the real image, the enlarged one and three paddings: 48 pixels at scale 4 need 48 *
    // 5 + 24 = 264. The minimum of 110 leaves space for the label under tiny pictures.
    const int nWidth = qMax(image.width() * (nScale + 1) + 3 * kPadding, 110);
    return QSize(nWidth, image.height() * nScale + 2 * kPadding + kLabelHeight);
}

void PaintCell(QPainter& painter, const QRect& cell, const SSheetItem& item, int nScale)
{
    const QSize image = item.image.size();
    const QRect swatch(cell.left(), cell.top(), cell.width(), cell.height() - kLabelHeight);
    painter.fillRect(swatch, item.backdrop);
    const QPoint real(swatch.left() + kPadding, swatch.top() + kPadding);
    painter.drawImage(real, item.image);
    const QRect large(real.x() + image.width() + kPadding, real.y(), image.width() * nScale,
                      image.height() * nScale);
    // Fast transformation does not blend neighbours, so each source pixel becomes a hard-edged
    // block.
    painter.drawImage(large, item.image.scaled(large.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
    QFont font(PaintKit::LabelFamily(false));
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // QRect::bottom() is the last row inside the swatch, so the label starts one below it.
    painter.drawText(QRect(cell.left(), swatch.bottom() + 1, cell.width(), kLabelHeight),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     QString("%1 (%2x%3)").arg(item.strLabel).arg(image.width()).arg(image.height()));
}

} // namespace

QImage CContactSheet::Render(const CPictureSet& set, int nScale)
{
    QList<SSheetItem> items;
    for (const SPicture& picture : set.Pictures())
        items << SSheetItem{picture.strFileName, CPictureSet::Render(picture), picture.backdrop};
    items << IconItems();

    // Flow the cells into rows; a new surface colour starts a new row so the groups stay together.
    QList<QRect> cells;
    int x = kPadding;
    int y = kPadding;
    int nRowHeight = 0;
    for (int i = 0; i < items.size(); ++i) {
        const QSize size = CellSize(items.at(i), nScale);
        const bool bNewGroup = i > 0 && items.at(i).backdrop != items.at(i - 1).backdrop;
        // A row is broken only when it already holds a cell. Without the first test, a cell wider
        // than the sheet would leave an empty row above it.
        if (x > kPadding && (x + size.width() > kSheetWidth || bNewGroup)) {
            x = kPadding;
            y += nRowHeight + kPadding;
            nRowHeight = 0;
        }
        cells << QRect(QPoint(x, y), size);
        x += size.width() + kPadding;
        nRowHeight = qMax(nRowHeight, size.height());
    }

    // y is still the top of the last row, so that row's height and the bottom padding are added
    // here.
    QImage sheet(kSheetWidth, y + nRowHeight + kPadding, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(96, 96, 104));
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (int i = 0; i < items.size(); ++i)
        PaintCell(painter, cells.at(i), items.at(i), nScale);
    painter.end();
    return sheet;
}
