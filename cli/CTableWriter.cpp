/*
 * Collects rows and lays them out only in Text, since a column's width is known once all rows are
 * there. Detail lines do not count towards the widths.
 */
#include "cli/CTableWriter.h"

namespace {
const int kColumnGap = 2;
const QString kDetailIndent = QStringLiteral("    ");
} // namespace

CTableWriter::CTableWriter(const QStringList& headers) : m_Headers(headers) {}

void CTableWriter::AddRow(const QStringList& cells, const QStringList& details)
{
    m_Rows.append(Row{cells, details});
}

QString CTableWriter::Text() const
{
    QList<int> widths;
    for (const QString& header : m_Headers)
        widths << header.size();
    for (const Row& row : m_Rows) {
        // Cells beyond the header count are neither measured nor printed.
        for (int i = 0; i < widths.size() && i < row.cells.size(); ++i)
            widths[i] = qMax(widths.at(i), row.cells.at(i).size());
    }
    QString text = Line(m_Headers, widths);
    for (const Row& row : m_Rows) {
        text += Line(row.cells, widths);
        for (const QString& detail : row.details)
            text += kDetailIndent + detail + "\n";
    }
    return text;
}

QString CTableWriter::Line(const QStringList& cells, const QList<int>& widths) const
{
    QString line;
    for (int i = 0; i < widths.size(); ++i) {
        const QString cell = cells.value(i);
        const bool last = i + 1 == widths.size();
        // A widest cell of 7 characters gives a column of 9 with the gap; the last column needs no
        // padding.
        line += last ? cell : cell.leftJustified(widths.at(i) + kColumnGap);
    }
    // Empty cells at the end of a row would otherwise leave their padding behind.
    while (line.endsWith(' '))
        line.chop(1);
    return line + "\n";
}
