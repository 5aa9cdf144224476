/*
 * Builds the update dialog at five points of an update. Each entry holds a closure that writes a
 * found version into the model's engine, initialises a fresh dialog with it and steps that dialog
 * through a list of states. The closure runs when the caller invokes `build`, so listing the
 * renders touches no model.
 */
#include "ProgramUpdateRenders.h"

#include "model/CDataModel.h"
#include "ScreenshotContext.h"
#include "selfupdate/CTVLVersion.h"
#include "selfupdate/dlgUpdateTVLVersion.h"

namespace {
// The dialog as the model opens it, after a search that found version 1.4.1.0, taken through
// `states` in order, as the flow takes it.
ScreenshotRender Render(const QString& name, const QList<int>& states)
{
    // Captured by value, since the closure runs after Render has returned and its references would
    // dangle.
    return {name, [=](ScreenshotContext& ctx) {
                CDataModel* model = ctx.Model();
                CTVLVersion& engine = model->m_TVLVersion;
                // The engine belongs to the shared model, so this value outlives the dialog built
                // here.
                engine.m_strNewVersion = "1.4.1.0";
                auto dialog = std::make_unique<dlgUpdateTVLVersion>();
                dialog->Init(model, "Trevolan Update", &engine);
                for (int state : states)
                    dialog->SetState(state);
                return std::unique_ptr<QWidget>(std::move(dialog));
            }};
}
} // namespace

QList<ScreenshotRender> ProgramUpdateRenders()
{
    return {
        Render("tvlupdate_1_new_version", {dlgUpdateTVLVersion::StateNewVersion}),
        Render("tvlupdate_4_downloading", {dlgUpdateTVLVersion::StateDownloading}),
        Render("tvlupdate_5_downloaded", {dlgUpdateTVLVersion::StateDownloaded}),
        Render("tvlupdate_7_unpacking",
               {dlgUpdateTVLVersion::StateDownloaded, dlgUpdateTVLVersion::StateUnpacking}),
        Render("tvlupdate_9_checking_signature",
               {dlgUpdateTVLVersion::StateDownloaded, dlgUpdateTVLVersion::StateUnpacking,
                dlgUpdateTVLVersion::StateUnpacked, dlgUpdateTVLVersion::StateCheckingSignature}),
    };
}
