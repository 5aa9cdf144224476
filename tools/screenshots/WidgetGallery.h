#pragma once

#include <QWidget>

class CDataModel;
class CkvActionBtn;
class QGridLayout;
class SystemButton;

// A panel with every styled widget of the program, on the light dialog background and on the dark
// main window background they are made for, each captioned with its class. One tool button and one
// title-bar button are shown in their hover state.
class WidgetGallery : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(WidgetGallery)

public:
    explicit WidgetGallery(CDataModel* model, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* BuildLightPanel();
    QWidget* BuildDarkPanel(CDataModel* model);
    // Puts a grey class caption in column 0 and `widget` in column 1 of the next row.
    static void AddRow(QGridLayout* grid, const QString& caption, QWidget* widget, bool bOnDark = false);
    void ShowHoverStates();

    CkvActionBtn* m_pHoverAction = nullptr;
    SystemButton* m_pHoverClose = nullptr;
};
