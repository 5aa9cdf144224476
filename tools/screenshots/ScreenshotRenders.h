#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class ScreenshotContext;

// One picture of the set: a name (the file name stem) and a function that builds the window to
// render, ready to be shown. The tool shows it on the offscreen platform and grabs it.
struct ScreenshotRender
{
    QString name;
    std::function<std::unique_ptr<QWidget>(ScreenshotContext&)> build;
    // False for a sheet made for the developer's eye only (the widget gallery): it is no window of the
    // program, and the layout test leaves it out.
    bool bProgramWindow = true;
};

// Every window and dialog of the program that can be rendered, in the order they are written.
QList<ScreenshotRender> ScreenshotRenders();

// Opens every fold-out the window offers (an empty one gets a few lines of sample text), as a user
// who wants to see everything at once would.
void UnfoldEverything(QWidget* window);
