/*
 * An italic label in the application's font family, two points larger.
 */
#include "KvDatasetTitleLabel.h"

#include "KvStyle.h"

KvDatasetTitleLabel::KvDatasetTitleLabel(QWidget* parent) : QLabel(parent)
{
    QFont font = KvStyle::AppFont(this, 2);
    font.setItalic(true);
    setFont(font);
}
