#pragma once

#include <QSize>

class QWidget;

// Sizing rules of the dialogs for texts whose length depends on the language: fixed minimum widths
// become "at least this wide", so that no translation is cut off.
namespace DialogFit {

// Makes `widget` at least `minimumWidth` wide and never narrower than its current text needs.
void KeepMinimumWidth(QWidget* widget, int minimumWidth);

// Gives a panel that carries its own layout (a label with a grid of texts) at least `minimum` and at
// least what its layout needs at that width, wrapped texts included. Call again after its texts
// change.
void FitPanelToContent(QWidget* panel, QSize minimum);

} // namespace DialogFit
