// The editor program: one main window with the record named on the command
// line, or an empty one.
//
//     editor [--grab PICTURE.png [--grab-size WIDTHxHEIGHT]] [RECORD.sgf]
//
// --grab paints the main window (1000 by 1000 pixels, or the size given)
// into a PNG picture once the record is shown and ends the program; with
// QT_QPA_PLATFORM=offscreen it needs no display.
#include "config/IniSettings.h"
#include "ui/dialogs/QtFrameDialogs.h"
#include "ui/main/CBaseMainFrame.h"
#include "ui/main/CEditorApp.h"
#include "ui/main/GoMainFrame.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QPixmap>
#include <cstdio>
#include <memory>

namespace {

int grabMainWindow(CBaseMainFrame& frame, const QString& picture, QSize size)
{
    frame.resize(size);
    frame.dockBarsInRow();
    QApplication::processEvents();
    if (!frame.grab().save(picture, "PNG")) {
        std::fprintf(stderr, "editor: cannot write %s\n", qPrintable(picture));
        return 1;
    }
    return 0;
}

// The engine beside the program when there is one (an installed copy), else
// the one built with it; the table scripts below the working folder, else
// those installed with the program (../share/editor/ini), else those of the
// source tree.
job_level::JobLevelControl::Environment jobLevelEnvironment()
{
    job_level::JobLevelControl::Environment environment;
    const QString programFolder = QApplication::applicationDirPath();
    const QString beside = programFolder + QStringLiteral("/jl-go-engine");
    environment.engine = QFileInfo::exists(beside)
        ? std::filesystem::path(QFile::encodeName(beside).toStdString())
        : std::filesystem::path(EDITOR_GO_ENGINE);
    const QString installed = programFolder + QStringLiteral("/../share/editor/ini");
    if (std::filesystem::exists(std::filesystem::path("ini") / "JL_SQLite_initialize.sql"))
        return environment;
    if (QFileInfo::exists(installed + QStringLiteral("/JL_SQLite_initialize.sql")))
        environment.scriptFolder = std::filesystem::path(QFile::encodeName(installed).toStdString());
    else
        environment.scriptFolder = EDITOR_INI_DIR;
    return environment;
}

} // namespace

int main(int argc, char** argv)
{
    // Read before the application object exists, written back after it is gone.
    IniSettings settings;
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Editor"));
    QApplication::setOrganizationName(QStringLiteral("Editor"));
    // The menus are Traditional Chinese: prefer a face that has those
    // characters when the default one lacks them.
    QFont font = QApplication::font();
    font.setFamilies({font.family(), QStringLiteral("Noto Sans CJK TC"), QStringLiteral("Noto Sans CJK SC")});
    QApplication::setFont(font);

    QStringList arguments = QApplication::arguments();
    QString picture;
    const qsizetype grab = arguments.indexOf(QStringLiteral("--grab"));
    if (grab > 0 && grab + 1 < arguments.size()) {
        picture = arguments.at(grab + 1);
        arguments.remove(grab, 2);
    }
    QSize grabSize(1000, 1000);
    const qsizetype sized = arguments.indexOf(QStringLiteral("--grab-size"));
    if (sized > 0 && sized + 1 < arguments.size()) {
        const QStringList sides = arguments.at(sized + 1).split(QLatin1Char('x'));
        const int width = sides.value(0).toInt();
        const int height = sides.value(1).toInt();
        if (sides.size() != 2 || width < 100 || height < 100) {
            std::fprintf(stderr, "editor: --grab-size wants WIDTHxHEIGHT, each at least 100\n");
            return 2;
        }
        grabSize = QSize(width, height);
        arguments.remove(sized, 2);
    }

    CEditorApp app(
        std::make_unique<QtFrameDialogs>(), tarn::common::initializeSocketLayer, jobLevelEnvironment());
    if (!app.initInstance(arguments))
        return 1;
    if (!picture.isEmpty())
        return grabMainWindow(app.mainFrame(), picture, grabSize);
    return QApplication::exec();
}
