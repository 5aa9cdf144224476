/*
 * Builds the widgets and grid rows that several dialogs share, moves a progress bar between its
 * states and words error results. Widgets get their parent here, but the progress and result rows
 * come back as loose layouts that the caller must add to its own grid. The two text helpers raise
 * the caller's error flag and never clear it, so it can gather errors over several calls.
 */
#include "ui/DialogParts.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>

#include "core/KvAtom.h"
#include "ui/CFoldOutSection.h"
#include "ui/widgets/KvDefaultLabel.h"
#include "ui/widgets/KvPushButton.h"

namespace DialogParts {

namespace {
const char* const kProgressStyle = "border: 2px solid grey; border-radius: 5px; text-align: center;";
} // namespace

QProgressBar* MakeProgressBar(QWidget* parent)
{
    auto* bar = new QProgressBar(parent);
    bar->setObjectName("progressBar");
    bar->setValue(0);
    bar->setStyleSheet(kProgressStyle);
    return bar;
}

QProgressBar* MakeIdleProgressBar(QWidget* parent, int nMinimumWidth)
{
    QProgressBar* bar = MakeProgressBar(parent);
    bar->setEnabled(false);
    bar->setMinimumHeight(16);
    bar->setMinimumWidth(nMinimumWidth);
    bar->setContentsMargins(0, 0, 0, 0);
    return bar;
}

// A range from 0 to 0 is Qt's sign for a busy bar, which moves without showing a percentage.
void ShowBusy(QProgressBar* bar)
{
    bar->setValue(0);
    bar->setRange(0, 0);
}

// Also ends a busy display: the range goes back to 0 to 100, so that later values count as
// percent.
void ShowFromZero(QProgressBar* bar)
{
    bar->setRange(0, 100);
    bar->setValue(0);
}

// Restores the range as well, because the bar may come straight from ShowBusy.
void ShowDone(QProgressBar* bar)
{
    bar->setRange(0, 100);
    bar->setValue(100);
}

// The button always goes into cell 0, 1 of the row, so buttons added to the same row lie on top of
// each other and only one should be visible at a time.
KvPushButton* AddActionButton(QWidget* dialog, QGridLayout* buttonRow, const char* name,
                              Qt::Alignment alignment)
{
    auto* button = new KvPushButton(dialog);
    button->setObjectName(name);
    button->setMinimumWidth(kActionButtonWidth);
    buttonRow->addWidget(button, 0, 1, alignment);
    return button;
}

// Both buttons share one cell. Download starts visible but disabled, install hidden and disabled,
// so a caller that switches to install must hide the first, then show and enable the second.
std::pair<KvPushButton*, KvPushButton*> AddDownloadAndInstallButtons(QWidget* dialog, QGridLayout* buttonRow)
{
    const Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter;
    KvPushButton* download = AddActionButton(dialog, buttonRow, "downloadButton", alignment);
    download->setEnabled(false);
    KvPushButton* install = AddActionButton(dialog, buttonRow, "installButton", alignment);
    install->setEnabled(false);
    install->hide();
    return {download, install};
}

// The fixed minimums stop the grid from setting the panel's minimum size itself; after filling in
// texts, a caller can use DialogFit::FitPanelToContent to make room for them.
AttentionPanel BuildAttentionPanel(QWidget* parent, int nMinimumWidth)
{
    AttentionPanel parts;
    parts.pPanel = new QLabel(parent);
    parts.pPanel->setMinimumWidth(nMinimumWidth);
    parts.pPanel->setMinimumHeight(80);
    parts.pGrid = new QGridLayout(parts.pPanel);
    parts.pGrid->setSpacing(8);
    parts.pGrid->setContentsMargins(5, 0, 15, 0);
    // The text row takes all spare height, which keeps the caption at its own height above it.
    parts.pGrid->setRowStretch(1, 1);
    parts.pCaption = new KvDefaultLabel(parts.pPanel);
    parts.pText = new KvDefaultLabel(parts.pPanel);
    parts.pText->setWordWrap(true);
    parts.pGrid->addWidget(parts.pCaption, 0, 0);
    parts.pGrid->addWidget(parts.pText, 1, 0);
    return parts;
}

QGridLayout* BuildProgressRow(QProgressBar* bar, Qt::Alignment barAlignment, CFoldOutSection* result,
                              int nTopMargin)
{
    auto* row = new QGridLayout;
    row->setSpacing(0);
    row->setContentsMargins(0, nTopMargin, 4, 0);
    // The bar's column takes the spare width; column 1 is an empty gap of 15 pixels before the
    // buttons.
    row->setColumnStretch(0, 1);
    row->setColumnMinimumWidth(1, 15);
    row->setRowMinimumHeight(0, 20);
    row->addWidget(bar, 0, 0, barAlignment);
    result->AddButtons(row, 0, 2, Qt::AlignRight | Qt::AlignTop);
    return row;
}

QGridLayout* BuildResultRow(CFoldOutSection* result)
{
    auto* row = new QGridLayout;
    row->setSpacing(0);
    row->setContentsMargins(5, 0, 5, 0);
    row->addWidget(result->m_pArea, 0, 0);
    return row;
}

// A network error replaces the given text altogether. pError is written only in that case and must
// then not be null.
QString ConnectionFailureOr(const QString& strText, bool bNetworkError, bool* pError)
{
    if (!bNetworkError)
        return strText;
    *pError = true;
    return KvAtom::translate("Failed to connect to Kestrova-Server.");
}

// The leading blank lets the result be appended directly to a sentence: 3 errors give " Error (3)
// " in English, while 0 gives nothing and leaves the flag alone.
QString ErrorCountSuffix(int nErrors, bool* pError)
{
    if (nErrors <= 0)
        return QString();
    *pError = true;
    return " " + KvAtom::translate("Error") + QString::asprintf(" (%d) ", nErrors);
}

} // namespace DialogParts
