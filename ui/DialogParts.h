#pragma once

#include <QString>

#include <utility>

class CFoldOutSection;
class KvDefaultLabel;
class KvPushButton;
class QGridLayout;
class QLabel;
class QProgressBar;
class QWidget;

// Pieces that several dialogs build alike: the progress bar in the dialogs' look and its states, the
// action buttons of the bottom row, the warning panel, the progress and result rows, and the error
// count behind a finished text.
namespace DialogParts {

// The least width of an action button of the bottom row (Download, Install, Reset, ...).
constexpr int kActionButtonWidth = 180;

// A progress bar named "progressBar" in the dialogs' look (a grey rounded outline, the text centred),
// at 0, child of `parent`.
QProgressBar* MakeProgressBar(QWidget* parent);
// Such a bar for a row of its own: disabled until a run starts, at least `nMinimumWidth` wide and
// 16 high.
QProgressBar* MakeIdleProgressBar(QWidget* parent, int nMinimumWidth);
// The bar runs without a measure (it moves to and fro).
void ShowBusy(QProgressBar* bar);
// The bar counts percent again, from 0.
void ShowFromZero(QProgressBar* bar);
// The bar is full: the run is over.
void ShowDone(QProgressBar* bar);

// A button named `name`, at least kActionButtonWidth wide, placed in Ok's cell of the dialog's
// `buttonRow` with `alignment`; child of `dialog`.
KvPushButton* AddActionButton(QWidget* dialog, QGridLayout* buttonRow, const char* name,
                              Qt::Alignment alignment);
// The Download and the Install button ("downloadButton", "installButton") of the update dialogs,
// taking turns in Ok's cell: both disabled, Install hidden until the download is done.
std::pair<KvPushButton*, KvPushButton*> AddDownloadAndInstallButtons(QWidget* dialog, QGridLayout* buttonRow);

// The warning panel: a caption above a wrapped text, at least `nMinimumWidth` wide and 80 high.
struct AttentionPanel
{
    QLabel* pPanel;
    // Its layout: the caption in row 0, the text in row 1 (which stretches); room below for more.
    QGridLayout* pGrid;
    KvDefaultLabel* pCaption;
    KvDefaultLabel* pText;
};
AttentionPanel BuildAttentionPanel(QWidget* parent, int nMinimumWidth);

// The row of the progress bar (placed with `barAlignment`) with the buttons of `result` at its
// right end, `nTopMargin` below the row above.
QGridLayout* BuildProgressRow(QProgressBar* bar, Qt::Alignment barAlignment, CFoldOutSection* result,
                              int nTopMargin);
// The row that holds the fold-out area of `result`.
QGridLayout* BuildResultRow(CFoldOutSection* result);

// The text of a failed connection to the vendor's server (and *pError set true) when
// `bNetworkError`, else `strText`.
QString ConnectionFailureOr(const QString& strText, bool bNetworkError, bool* pError);
// " Error (n) " for a finished text when `nErrors` is above 0 (and *pError set true), else empty.
QString ErrorCountSuffix(int nErrors, bool* pError);

} // namespace DialogParts
