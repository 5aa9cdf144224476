#pragma once

#include <QObject>
#include <QString>

class DlgBase;
class KvDefaultLabel;
class KvPushButton;
class QGridLayout;
class QScrollArea;

// One fold-out section of a dialog: a show button (arrow down) and a hide button (arrow up) that take
// turns in one place, and below them a scroll area holding a wrapped label, as high as its text needs
// (up to a few lines; a longer text scrolls). Folding the area out makes the dialog taller by the
// area's height, as far as the screen leaves room; folding it in gives that height back.
class CFoldOutSection : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(CFoldOutSection)

public:
    // Builds the buttons "show<strName>Button" and "hide<strName>Button", at least `nButtonWidth`
    // wide, and the area, all children of `parent`; the hide button (disabled) and the area start
    // hidden. The section is a child of `dialog`, which it grows and shrinks.
    CFoldOutSection(DlgBase* dialog, QWidget* parent, const QString& strName, int nButtonWidth);

    // Places both buttons in the same cell of `grid`.
    void AddButtons(QGridLayout* grid, int nRow, int nColumn, Qt::Alignment alignment);
    // Sets the two buttons' texts and widens each to what its text needs (never below the minimum).
    void SetButtonTexts(const QString& strShow, const QString& strHide);
    // Shows `strText` in the area and paints it at once (the caller may keep the event loop busy).
    void SetText(const QString& strText);
    // The hide button replaces the show button and the area folds out (no change when it is out).
    void FoldOut();
    // The show button replaces the hide button and the area folds in (no change when it is in).
    void FoldIn();

    KvPushButton* const m_pShowButton;
    KvPushButton* const m_pHideButton;
    KvDefaultLabel* const m_pLabel;
    QScrollArea* const m_pArea;

protected:
    // A folded-out area that changes its width (the dialog laid out, or wider) fits its text again.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Fold(bool bOut);
    // The height that shows the whole text, up to a few lines.
    int WantedAreaHeight() const;
    // Gives the folded-out area the height its text needs now, as far as the screen leaves room.
    void FitArea();

    DlgBase* const m_pDialog;
    const int m_nButtonWidth;
    // The area's width its height was last fitted at.
    int m_nFittedWidth = 0;
};
