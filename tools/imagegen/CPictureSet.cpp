/*
 * Keeps a catalogue of pictures as records of file name, size, paint function and backdrop. The
 * constructor fills it once through the Add methods, and nothing is painted until Render runs a
 * record's function on a fresh transparent image. The backdrop is merely carried along and never
 * ends up in a rendered picture. The icon file stands outside the list: IconImages draws its
 * entries with the logo painter, and WriteAll writes it after all the PNG files.
 */
#include "CPictureSet.h"

#include <QDir>
#include <QPainter>
#include <QSaveFile>

#include "ButtonArt.h"
#include "CIcoWriter.h"
#include "CategoryArt.h"
#include "LogoArt.h"
#include "PaintKit.h"
#include "StateArt.h"

namespace {

// The surfaces the pictures sit on in the program.
const QColor kCategoryColumn(125, 125, 125);
const QColor kHeaderPanel(175, 175, 185);
const QColor kWindowLight(240, 240, 250);
const QColor kRowHeader(230, 230, 240);
const QColor kButtonFace(239, 239, 239);

// Small pictures of the category column are 48 pixels, the selected ones 64.
const QSize kCategorySmall(48, 48);
const QSize kCategoryLarge(64, 64);

} // namespace

const QString CPictureSet::st_strIconFileName = QStringLiteral("Trevolan.ico");

QList<int> CPictureSet::IconSizes()
{
    // CIcoWriter::Encode rejects sides above 256, so a larger value here would make WriteAll fail
    // at the icon file.
    return {16, 32, 48, 256};
}

CPictureSet::CPictureSet()
{
    // The order of these calls is the order of the list, and the contact sheet starts a new row
    // whenever the backdrop changes. State icons and row buttons share a backdrop and therefore
    // flow on together.
    AddCategoryIcons();
    AddToolButtons();
    AddTitleButtons();
    AddStateIcons();
    AddRowButtons();
    AddArrowsAndLogos();
}

void CPictureSet::Add(const QString& strFileName, const QSize& size,
                      std::function<void(QPainter&, const QSize&)> paint, const QColor& backdrop)
{
    // Names are not compared with those already present. A repeated name would be written to the
    // same path twice, and the later picture would replace the earlier one.
    m_vecPictures.append(SPicture{strFileName, size, std::move(paint), backdrop});
}

void CPictureSet::AddCategoryIcons()
{
    using CategoryArt::SSimulatorBadge;
    const QList<QPair<QString, SSimulatorBadge>> simulators = {
        {"XPlane10", {"XP", "10", QColor(35, 145, 215)}}, {"XPlane11", {"XP", "11", QColor(20, 82, 190)}},
        {"XPlane12", {"XP", "12", QColor(16, 44, 140)}},  {"P3D2", {"P3D", "v2", QColor(155, 95, 205)}},
        {"P3D3", {"P3D", "v3", QColor(128, 70, 190)}},    {"P3D4", {"P3D", "v4", QColor(100, 45, 165)}},
        {"FSX", {"FS", "X", QColor(40, 150, 85)}},        {"FS2004", {"FS", "2004", QColor(195, 80, 50)}},
    };
    const QList<QPair<QString, std::function<void(QPainter&, const QSize&)>>> others = {
        {"All", CategoryArt::PaintAll}, {"UpdateList", CategoryArt::PaintUpdateList}};
    // The file names end in 32 for the unselected and 48 for the selected look.
    const QList<QPair<QString, QSize>> looks = {{"32", kCategorySmall}, {"48", kCategoryLarge}};
    // Ten subjects in two looks give twenty pictures. The number in the name is not the pixel
    // size: XPlane1032.png is 48 pixels wide and XPlane1048.png is 64.
    for (const auto& look : looks) {
        for (const auto& other : others)
            Add(other.first + look.first + ".png", look.second, other.second, kCategoryColumn);
        for (const auto& simulator : simulators) {
            // The lambda captures this copy by value, because the local list is gone by the time
            // Render calls it.
            const SSimulatorBadge badge = simulator.second;
            Add(
                simulator.first + look.first + ".png", look.second,
                [badge](QPainter& painter, const QSize& size) {
                    CategoryArt::PaintSimulator(painter, size, badge);
                },
                kCategoryColumn);
        }
    }
}

void CPictureSet::AddToolButtons()
{
    const QList<QPair<QString, PaintKit::GlyphFunction>> buttons = {{"Update", PaintKit::DrawDownload},
                                                                    {"Reset", PaintKit::DrawUndo},
                                                                    {"RemoveBackup", PaintKit::DrawTrash},
                                                                    {"Settings", PaintKit::DrawGear},
                                                                    {"Help", PaintKit::DrawQuestion}};
    for (const auto& button : buttons) {
        // Update is the main action and the only big button.
        const QSize size = button.first == "Update" ? QSize(64, 64) : QSize(44, 44);
        // Captured by value for the same reason as the badges: a reference to the loop's button
        // would dangle once this method returns.
        const PaintKit::GlyphFunction glyph = button.second;
        for (bool bHover : {false, true}) {
            // The normal picture has the plain name and the hover one adds "Move", as in
            // Update.png and UpdateMove.png. The brackets are needed because + binds more tightly
            // than the conditional operator.
            Add(
                button.first + (bHover ? "Move" : "") + ".png", size,
                [glyph, bHover](QPainter& painter, const QSize& pictureSize) {
                    ButtonArt::PaintToolButton(painter, pictureSize, glyph, bHover);
                },
                kHeaderPanel);
        }
    }
}

void CPictureSet::AddTitleButtons()
{
    using ButtonArt::ETitleGlyph;
    const QList<QPair<QString, ETitleGlyph>> buttons = {{"mini", ETitleGlyph::Minimise},
                                                        {"maxi", ETitleGlyph::Maximise},
                                                        {"norm", ETitleGlyph::Restore},
                                                        {"close", ETitleGlyph::Close}};
    for (const auto& button : buttons) {
        const ETitleGlyph eGlyph = button.second;
        for (bool bHover : {false, true}) {
            // Here both looks carry a suffix, as in mini_gr.png and mini_blue.png.
            Add(
                button.first + (bHover ? "_blue" : "_gr") + ".png", QSize(32, 18),
                [eGlyph, bHover](QPainter& painter, const QSize& size) {
                    ButtonArt::PaintTitleButton(painter, size, eGlyph, bHover);
                },
                kWindowLight);
        }
    }
}

void CPictureSet::AddStateIcons()
{
    using StateArt::EStateIcon;
    const QList<QPair<QString, EStateIcon>> icons = {{"prod_install_run", EStateIcon::InstallRun},
                                                     {"prod_reset_run", EStateIcon::ResetRun},
                                                     {"prod_remove_backup_run", EStateIcon::RemoveBackupRun},
                                                     {"prod_not_install", EStateIcon::NotInstalled},
                                                     {"prod_install_ok", EStateIcon::InstallOk},
                                                     {"prod_install_error", EStateIcon::InstallError},
                                                     {"prod_install_warning", EStateIcon::Warning},
                                                     {"prod_update", EStateIcon::Update}};
    for (const auto& icon : icons) {
        const EStateIcon eIcon = icon.second;
        // State icons have no hover twin, so each one adds a single picture.
        Add(
            icon.first + ".png", QSize(20, 20),
            [eIcon](QPainter& painter, const QSize& size) { StateArt::PaintState(painter, size, eIcon); },
            kRowHeader);
    }
}

void CPictureSet::AddRowButtons()
{
    struct SRowButton
    {
        QString strName;
        PaintKit::GlyphFunction glyph;
        // The size is kept per button because remove_backup is wider than the other two; the
        // height is the same for all, which keeps their glyphs equally large.
        QSize size;
    };
    const QList<SRowButton> buttons = {{"update", PaintKit::DrawDownload, QSize(34, 24)},
                                       {"reset", PaintKit::DrawUndo, QSize(34, 24)},
                                       {"remove_backup", PaintKit::DrawTrash, QSize(40, 24)}};
    for (const SRowButton& button : buttons) {
        const PaintKit::GlyphFunction glyph = button.glyph;
        for (bool bHover : {false, true}) {
            // The hover suffix is "_bl" in this group, unlike the "_blue" of the title buttons:
            // update_gr.png and update_bl.png.
            Add(
                button.strName + (bHover ? "_bl" : "_gr") + ".png", button.size,
                [glyph, bHover](QPainter& painter, const QSize& size) {
                    ButtonArt::PaintRowButton(painter, size, glyph, bHover);
                },
                kRowHeader);
        }
    }
}

void CPictureSet::AddArrowsAndLogos()
{
    // The numbers are directions in degrees, so 180 points left and 0 points right.
    const QList<QPair<QString, qreal>> rowArrows = {{"links", 180}, {"rechts", 0}};
    for (const auto& arrow : rowArrows) {
        const qreal rDirection = arrow.second;
        Add(
            arrow.first + ".png", QSize(16, 16),
            [rDirection](QPainter& painter, const QSize& size) {
                ButtonArt::PaintArrow(painter, size, rDirection);
            },
            kButtonFace);
    }
    // These point up at 90 and down at 270. Their pictures are wider, 19x16, but PaintArrow goes
    // by the shorter side, so the triangles get the same box as those in the 16x16 pictures.
    const QList<QPair<QString, qreal>> foldArrows = {{"oben", 90}, {"unten", 270}};
    for (const auto& arrow : foldArrows) {
        const qreal rDirection = arrow.second;
        Add(
            arrow.first + ".png", QSize(19, 16),
            [rDirection](QPainter& painter, const QSize& size) {
                ButtonArt::PaintArrow(painter, size, rDirection);
            },
            kWindowLight);
    }
    // The same painter draws both logos and every icon entry, from 16 up to 256 pixels, and learns
    // the side only from the size it is given.
    Add("Trevolan32.png", QSize(32, 32), LogoArt::PaintLogo, kWindowLight);
    Add("Trevolan.png", QSize(120, 120), LogoArt::PaintLogo, kWindowLight);
}

QImage CPictureSet::Render(const SPicture& picture)
{
    QImage image(picture.size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, so without this fill stray pixels would show wherever
    // the painter draws nothing.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Each picture gets its own painter, so pens, brushes or clips left behind by one paint
    // function cannot reach the next picture.
    picture.paint(painter, picture.size);
    painter.end();
    return image;
}

QList<QImage> CPictureSet::IconImages()
{
    QList<QImage> images;
    // Render reads just the size and the paint function, so the name and backdrop can stay empty.
    for (int nSide : IconSizes())
        images << Render(SPicture{QString(), QSize(nSide, nSide), LogoArt::PaintLogo, QColor()});
    return images;
}

bool CPictureSet::WriteAll(const QString& strFolder, QString* pError) const
{
    const QDir folder(strFolder);
    for (const SPicture& picture : m_vecPictures) {
        const QString strPath = folder.filePath(picture.strFileName);
        QSaveFile file(strPath);
        // The image is converted from premultiplied to plain ARGB before saving. If any step
        // fails, commit is not reached and an existing file of that name stays unchanged, while
        // pictures written earlier in the loop remain.
        const bool bOk = file.open(QIODevice::WriteOnly) &&
                         Render(picture).convertToFormat(QImage::Format_ARGB32).save(&file, "PNG") &&
                         file.commit();
        if (!bOk) {
            if (pError)
                *pError = strPath + ": " + file.errorString();
            return false;
        }
    }
    QString strIconError;
    // The writer reports into a local string, so the path can be put in front of its message;
    // pError itself may be null.
    if (!CIcoWriter::Write(folder.filePath(st_strIconFileName), IconImages(), &strIconError)) {
        if (pError)
            *pError = folder.filePath(st_strIconFileName) + ": " + strIconError;
        return false;
    }
    return true;
}
