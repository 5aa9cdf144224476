#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A plain-text table for people: a header row and rows whose columns are padded to their widest
// cell, each row optionally followed by indented detail lines (folders that would not fit a column).
class CTableWriter
{
public:
    explicit CTableWriter(const QStringList& headers);

    // Appends a row (missing cells stay empty) and the detail lines shown under it.
    void AddRow(const QStringList& cells, const QStringList& details = QStringList());
    // The whole table, lines ended by line breaks.
    QString Text() const;

private:
    struct Row
    {
        QStringList cells;
        QStringList details;
    };
    QString Line(const QStringList& cells, const QList<int>& widths) const;

    QStringList m_Headers;
    QList<Row> m_Rows;
};
