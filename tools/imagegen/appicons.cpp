// Draws the program's icons for an installed program from its emblem: the macOS icon file Trevolan.icns
// and the PNG icons of the freedesktop icon theme, hicolor/<side>x<side>/apps/trevolan.png, at the sides
// given. The build runs it; nothing of it is committed.
//
// Usage: trevolan_appicons <folder> <side>...

#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

#include "CIcnsWriter.h"
#include "CIcoWriter.h"
#include "CPictureSet.h"
#include "LogoArt.h"

namespace {
QImage renderLogo(int nSide)
{
    return CPictureSet::Render(SPicture{QString(), QSize(nSide, nSide), LogoArt::PaintLogo, QColor()});
}
} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() < 2) {
        err << "usage: trevolan_appicons <folder> <side>...\n";
        return 2;
    }
    const QDir folder(arguments.first());
    QString strError;
    if (!QDir().mkpath(folder.path()) ||
        !CIcnsWriter::Write(folder.filePath("Trevolan.icns"), renderLogo, &strError)) {
        err << "cannot write " << folder.filePath("Trevolan.icns") << ": " << strError << "\n";
        return 1;
    }
    for (const QString& side : arguments.mid(1)) {
        const int nSide = side.toInt();
        const QString path = folder.filePath("hicolor/" + side + "x" + side + "/apps/trevolan.png");
        const QByteArray png = nSide > 0 ? CIcoWriter::PngBytes(renderLogo(nSide)) : QByteArray();
        QFile file(path);
        if (png.isEmpty() || !QDir().mkpath(QFileInfo(path).path()) || !file.open(QIODevice::WriteOnly) ||
            file.write(png) != png.size()) {
            err << "cannot write " << path << "\n";
            return 1;
        }
    }
    return 0;
}
