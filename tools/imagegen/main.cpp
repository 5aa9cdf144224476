// Draws every picture of the program and writes them as PNG files (and the program icon file) into the
// folder given on the command line. Optionally renders a contact sheet for review.

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

#include "CContactSheet.h"
#include "CPictureSet.h"

int main(int argc, char* argv[])
{
    // Drawing needs no display; the offscreen platform works everywhere.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName("trevolan_imagegen");

    QCommandLineParser parser;
    parser.setApplicationDescription("Draws the pictures of Trevolan into a folder.");
    parser.addHelpOption();
    parser.addPositionalArgument("folder", "Folder that receives the PNG files and Trevolan.ico.");
    const QCommandLineOption sheetOption("sheet", "Also write a contact sheet of all pictures to <file>.",
                                         "file");
    parser.addOption(sheetOption);
    parser.process(app);

    QTextStream err(stderr);
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 1) {
        err << "usage: trevolan_imagegen <folder> [--sheet <file.png>]\n";
        return 2;
    }
    const QString strFolder = positional.first();
    if (!QDir().mkpath(strFolder)) {
        err << "cannot create the folder " << strFolder << "\n";
        return 1;
    }

    const CPictureSet set;
    QString strError;
    if (!set.WriteAll(strFolder, &strError)) {
        err << "cannot write " << strError << "\n";
        return 1;
    }
    if (parser.isSet(sheetOption) && !CContactSheet::Render(set, 2).save(parser.value(sheetOption), "PNG")) {
        err << "cannot write the contact sheet " << parser.value(sheetOption) << "\n";
        return 1;
    }
    QTextStream(stdout) << set.Pictures().size() << " pictures and " << CPictureSet::st_strIconFileName
                        << " written to " << QDir(strFolder).absolutePath() << "\n";
    return 0;
}
