/*
 * Sets an enlarged italic application font on a label at construction.
 */
#include "ui/widgets/KvDatasetTitleLabel.h"

#include "ui/widgets/KvStyle.h"

KvDatasetTitleLabel::KvDatasetTitleLabel(QWidget* parent) : QLabel(parent)
{
    QFont font = KvStyle::AppFont(this, 2);
    font.setItalic(true);
    setFont(font);
}
