#pragma once

#include <QDate>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class CDataModel;

// What the render functions share: a throw-away program folder laid out like an installed one (with
// the shipped catalogue in bin/) and a data model that has read that catalogue.
class ScreenshotContext
{
public:
    // The day every render shows (a week before cycle 2613 takes effect), whatever day it is made
    // on; the tool fixes it before each render.
    static const QDate st_dateToday;

    // Points Application::st_strAppPath at a fresh temporary program folder.
    ScreenshotContext();
    ~ScreenshotContext();
    ScreenshotContext(const ScreenshotContext&) = delete;
    ScreenshotContext& operator=(const ScreenshotContext&) = delete;

    // False when the temporary folder could not be made.
    bool IsValid() const;
    // The program folder (Application::st_strAppPath).
    QString ProgramPath() const;
    // The model with the shipped catalogue's categories, products and data sets; built on first use.
    CDataModel* Model();

private:
    QTemporaryDir m_Dir;
    std::unique_ptr<CDataModel> m_pModel;
};
