#pragma once

#include <QString>
#include <QWidget>

#include "core/KvAtom.h"

class CDataModel;
class KvActionLabel;
class QLabel;

// A big icon button of the main window's tool row: a picture with a caption under it. The picture
// changes to its hover variant while the pointer moves over the button; a press emits clicked(),
// which runs clickedSlot() of the subclass.
class CkvActionBtn : public QWidget, public KvAtom
{
    Q_OBJECT
    Q_DISABLE_COPY(CkvActionBtn)

public:
    CkvActionBtn(QWidget* parent, CDataModel* model);

    // Builds the button from two resource paths and the caption (already translated).
    void Init(const QString& image, const QString& imageMove, const QString& text);

signals:
    void clicked();

public slots:
    // What a press does; nothing in the base.
    virtual void clickedSlot();

public:
    // Sets the caption again in the current language; nothing in the base.
    virtual void retranslate();

protected:
    void changeEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

    // Shows the hover picture (true) or the normal one (false).
    void ShowHover(bool bHover);

    CDataModel* m_pDataModel;
    QLabel* m_pIconLabel = nullptr;
    QLabel* m_pIconMoveLabel = nullptr;
    KvActionLabel* m_pTextLabel = nullptr;
};
