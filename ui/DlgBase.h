#pragma once

#include <QDialog>
#include <QPoint>
#include <QSize>
#include <QString>

#include "core/KvAtom.h"

class CDataModel;
class KvProductTitleLabel;
class KvPushButton;
class QAction;
class QGridLayout;
class QLabel;
class SystemButton;

// The frame of every dialog: frameless, painted with a light gradient and a rounded outline, a title
// row (program icon, title, close button), a content area that derived dialogs fill and a button row
// with Cancel and Ok. It moves when dragged by its top 40 pixels.
//
// Closing through the dialog's own buttons emits SignalClose exactly once (true for Ok), which runs
// CloseDlg; Ok runs ApplyOk before the dialog closes.
class DlgBase : public QDialog, public KvAtom
{
    Q_OBJECT
    Q_DISABLE_COPY(DlgBase)

public:
    explicit DlgBase(QWidget* parent = nullptr);
    ~DlgBase() override;

    // Stores the model, shows translate(title) as window title and in the title row, takes the
    // keyboard focus. Derived dialogs call it first from their own Init.
    void Init(CDataModel* model, const QString& title);

    // Called with the outcome whenever the dialog closes through its buttons.
    virtual void CloseDlg(bool bOkClicked);
    // Runs when Ok is pressed, before the dialog closes.
    virtual void ApplyOk();

    // Makes the dialog `nDelta` pixels taller (shorter for a negative value) at its current width and
    // keeps that as its size; fold-out sections grow and shrink it so. It never grows past the screen's
    // available height (it takes in room it has to spare first) nor shrinks below what its content
    // needs; a dialog that would leave the screen moves up. Returns the change made.
    int GrowHeight(int nDelta);
    // How much taller the content can grow and the dialog still fit the screen's available height.
    int SpareScreenHeight();
    // A fold-out of `nHeight` opens: GrowHeight, remembering the height with every fold-out in.
    int GrowForFoldOut(int nHeight);
    // A fold-out of `nHeight` closes: the dialog shrinks by it, and returns to its height from before
    // the first fold-out once the last one is in.
    void ShrinkForFoldIn(int nHeight);

signals:
    // Emitted once on every close through the dialog's buttons; true for Ok.
    void SignalClose(bool bOkClicked);

public slots:
    void cancelClicked();
    void okClicked();
    void CloseWindowSlot();
    virtual void setLanguage(QAction* action);
    virtual void handleSelectionChanged(int index);
    void CloseSlot(bool bOkClicked = false);

public:
    // Sets the frame's texts again in the current language; derived dialogs extend it.
    virtual void retranslate();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    // Paints the frame at the dialog's size into the background label.
    void Paint();
    // The size the content needs at the dialog's current width.
    QSize ContentNeeds();
    // The available area of the screen the dialog is on.
    QRect AvailableArea() const;

    QLabel* m_pBackgroundLabel;
    KvProductTitleLabel* m_pTitleLabel;
    CDataModel* m_pDataModel = nullptr;
    QLabel* m_pContentLabel;
    QGridLayout* m_pButtonLayout;
    KvPushButton* m_pCancelButton;
    KvPushButton* m_pOkButton;
    SystemButton* m_pCloseButton;
    QPoint m_posDrag;
    QSize m_sizeDlg;
    // The title as given to Init; the key for translating it again.
    QString m_strTitle;

private:
    // True while the left button went down inside the top area, where a drag may start.
    bool m_bDragFromTop = false;
    // The fold-outs open now, and the dialog's height before the first of them opened.
    int m_nOpenFoldOuts = 0;
    int m_nFoldedInHeight = 0;

    QGridLayout* BuildTitleRow();
    void BuildButtonRow();
    void CentreOnParent();
    // Makes the dialog at least as large as its content needs, so no text is cut off.
    void GrowToContent();

    // Moves the dialog (up and left first) until it lies within the screen's available area.
    void KeepOnScreen();
};
