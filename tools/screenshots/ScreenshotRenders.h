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
};

// Every window and dialog of the program that can be rendered, in the order they are written.
QList<ScreenshotRender> ScreenshotRenders();
