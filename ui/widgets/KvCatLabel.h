#pragma once

#include <QString>
#include <QWidget>

#include "core/KvAtom.h"

class CCategory;
class CDataModel;
class KvCategoryTitleLabel;
class QGridLayout;
class QLabel;

// One button of the main window's category column: the category's icon (large while selected, small
// and indented otherwise) and its name between two thin painted lines. A press selects the button and
// emits clicked(); a disabled button ignores the pointer.
class KvCatLabel : public QWidget, public KvAtom
{
    Q_OBJECT
    Q_DISABLE_COPY(KvCatLabel)

public:
    // Stores the model; no name, no category, not selected until Init.
    KvCatLabel(QWidget* parent, CDataModel* model);

    // Builds the button: `image` is the small (unselected) picture, `imageSelected` the large one, both
    // resource paths. The category is looked up by `name` in the model; it stays null when the
    // catalogue has no category of that name.
    void Init(const QString& image, const QString& imageSelected, const QString& name);

    // Shows the selected (large icon) or unselected (small, indented icon) look; selecting emits clicked().
    void SetSelect(bool bSelect);

    // Sizes the title for the current state and repaints both lines.
    void repaint();

    // The category this button stands for; may be null.
    CCategory* GetCategory() const { return m_pCategory; }
    // Points the button at `category` (used for a pseudo-category the catalogue does not list).
    void SetCategory(CCategory* category) { m_pCategory = category; }
    // The category name given to Init (the catalogue's spelling when it has the category).
    QString GetName() const { return m_strName; }
    bool IsSelected() const { return m_bSelected; }
    // Disables the button for a simulator that runs on Windows only (`simulator` names it, as in
    // "Prepar3D"); its tool tip says so in the current language.
    void SetWindowsOnly(const QString& simulator);

signals:
    void clicked();

public slots:
    // What a press does beyond selecting; nothing here.
    virtual void clickedSlot();

public:
    // Sets the title again in the current language.
    virtual void retranslate();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QLabel* MakeLineLabel();

    QLabel* m_pSmallIcon = nullptr;
    QLabel* m_pLargeIcon = nullptr;
    KvCategoryTitleLabel* m_pTitle = nullptr;
    QGridLayout* m_pGrid = nullptr;
    QLabel* m_pTopLine = nullptr;
    QLabel* m_pBottomLine = nullptr;
    CDataModel* m_pDataModel;
    QString m_strName;
    // The simulator the tool tip names; empty while the button is offered on this platform.
    QString m_strWindowsOnlySimulator;
    CCategory* m_pCategory = nullptr;
    bool m_bSelected = false;
};
