#pragma once

#include <QMargins>
#include <Qt>

class CFoldOutSection;
class CMyLog;
class DlgBase;
class KvDefaultLabel;
class KvMessageLabel;
class KvPushButton;
class QGridLayout;
class QProgressBar;
class QScrollArea;
class QWidget;

// The bottom rows of the dataset dialogs (update, reset, remove backup), inherited beside DlgBase:
// the status line across the whole row (a long text wraps instead of being cut), the progress bar
// with the result fold-out's buttons at its right end, and the fold-out result text.
class CStatusRows
{
public:
    KvMessageLabel* m_pMessageLabel = nullptr;
    QProgressBar* m_pProgressBar = nullptr;
    // The widgets of the result fold-out.
    KvPushButton* m_pShowResultButton = nullptr;
    KvPushButton* m_pHideResultButton = nullptr;
    KvDefaultLabel* m_pResultLabel = nullptr;
    QScrollArea* m_pResultArea = nullptr;

protected:
    // Where a dialog places the rows: the status line in `nFirstRow` with `messageMargins`, the
    // progress row below it (the bar placed with `barAlignment`, `nBarTopMargin` below the status
    // line) and the result text below that.
    struct Placement
    {
        int nFirstRow;
        QMargins messageMargins;
        Qt::Alignment barAlignment;
        int nBarTopMargin;
    };

    // Builds the rows into `content`, as children of `parent` in `dialog` (`nDialogWidth` wide); the
    // status line logs what it shows into `log`.
    void BuildStatusRows(DlgBase* dialog, QWidget* parent, QGridLayout* content, int nDialogWidth,
                         CMyLog* log, const Placement& placement);

    CFoldOutSection* m_pResult = nullptr;
};
