#include "ui/DialogFit.h"

#include <QLayout>
#include <QWidget>

namespace DialogFit {

void KeepMinimumWidth(QWidget* widget, int minimumWidth)
{
    widget->setMinimumWidth(qMax(minimumWidth, widget->sizeHint().width()));
}

void FitPanelToContent(QWidget* panel, QSize minimum)
{
    QLayout* layout = panel->layout();
    if (!layout) {
        panel->setMinimumSize(minimum);
        return;
    }
    // An explicit minimum on the panel keeps its layout from setting one; so it is computed here.
    layout->invalidate();
    const int width = qMax(minimum.width(), layout->totalMinimumSize().width());
    int height = qMax(minimum.height(), layout->totalMinimumSize().height());
    if (layout->hasHeightForWidth())
        height = qMax(height, layout->totalHeightForWidth(width));
    panel->setMinimumSize(width, height);
}

} // namespace DialogFit
