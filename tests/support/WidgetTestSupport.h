#pragma once

// What the widget and dialog tests share: the English start, the switch of the language while they
// run, and the looks they check on widgets (a text in the error colour, a control the user can
// press, a label's picture).

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QScrollArea>
#include <QWidget>

#include "core/Application.h"
#include "core/CMessageBox.h"
#include "core/TrevolanResources.h"

namespace widgettest {

// The colour of a message label showing an error.
inline QColor ErrorColor()
{
    return QColor(255, 10, 10);
}

// True when `label` shows its text in the error colour.
inline bool IsRed(const QWidget* label)
{
    return label->palette().color(QPalette::WindowText) == ErrorColor();
}

// True when the user can see and press `widget`.
inline bool Usable(const QWidget* widget)
{
    return widget->isVisible() && widget->isEnabled();
}

// For initTestCase: the resources registered, the program in English, message boxes recorded
// instead of shown.
inline void StartInEnglishRecordingBoxes()
{
    RegisterTrevolanResources();
    Application::loadTranslations(QDir(":/lang"), "en_US");
    Application::setLanguage("en_US");
    CMessageBox::SetRecording(true);
}

// Switches the language and delivers the language-change events Qt posts to every window.
inline void switchLanguage(const QString& name)
{
    Application::setLanguage(name);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

// The label's picture, in the form each Qt gives it (Qt 5 by value only when asked, Qt 6 always).
inline QPixmap labelPixmap(const QLabel* label)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return label->pixmap();
#else
    return label->pixmap(Qt::ReturnByValue);
#endif
}

// True when the label that `area` holds shows all of its text, with nothing to scroll to.
inline bool ShowsWholeText(const QScrollArea* area)
{
    const auto* label = qobject_cast<const QLabel*>(area->widget());
    return label && label->heightForWidth(area->viewport()->width()) <= area->viewport()->height();
}

} // namespace widgettest
