#include "ScreenshotContext.h"

#include <QDir>
#include <QFile>

#include "core/Application.h"
#include "model/CDataModel.h"
#include "model/CXPlaneInstallList.h"

const QDate ScreenshotContext::st_dateToday(2026, 12, 18);

ScreenshotContext::ScreenshotContext()
{
    if (!m_Dir.isValid())
        return;
    Application::st_strAppPath = m_Dir.path();
    // X-Plane's install lists are looked for in the context's own home, never in the user's.
    qputenv(CXPlaneInstallList::kHomeVariable, m_Dir.filePath("home").toUtf8());
    QDir(m_Dir.path()).mkpath("bin");
    QDir(m_Dir.path()).mkpath("log");
    QFile::copy(QStringLiteral(TREVOLAN_SOURCE_DIR "/dist/bin/base_ini.xml"),
                m_Dir.filePath("bin/base_ini.xml"));
}

ScreenshotContext::~ScreenshotContext() = default;

bool ScreenshotContext::IsValid() const
{
    return m_Dir.isValid();
}

QString ScreenshotContext::ProgramPath() const
{
    return m_Dir.path();
}

CDataModel* ScreenshotContext::Model()
{
    if (!m_pModel) {
        // Reading the catalogue may select its language; the caller's language stays in force.
        const QString language = Application::GetLanguage();
        m_pModel = std::make_unique<CDataModel>();
        m_pModel->InitBase();
        m_pModel->InitProductParentCategory();
        Application::setLanguage(language);
    }
    return m_pModel.get();
}
