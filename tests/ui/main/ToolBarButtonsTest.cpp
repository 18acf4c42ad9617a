// The buttons of the tool bars as the user sees them: a picture and a tip on
// each, and the desktop theme's pictures for the standard actions.
#include "document/CommandIds.h"
#include "ui/common/CommandIds.h"
#include "ui/main/AppFixture.h"

#include <QAction>
#include <QComboBox>
#include <QIcon>
#include <QImage>
#include <QToolBar>
#include <QToolButton>
#include <filesystem>
#include <string>

using namespace CommandId;

// Uses the app fixture unchanged. Each test calls start itself, so the second test can set up an
// icon theme before the window is built.
class ToolBarButtonsTest : public AppFixture { };

TEST_F(ToolBarButtonsTest, EveryButtonOnEveryBarHasATipAndAPicture)
{
    ASSERT_TRUE(start());
    const QList<QToolBar*> bars = app->mainFrame().findChildren<QToolBar*>();
    // The main frame must hold at least 17 tool bars.
    ASSERT_GE(bars.size(), 17);
    for (QToolBar* bar : bars) {
        for (QAction* action : bar->actions()) {
            if (action->isSeparator())
                continue;
            // Every action that is not a separator must have a widget on its bar.
            QWidget* button = bar->widgetForAction(action);
            ASSERT_TRUE(button);
            SCOPED_TRACE(bar->windowTitle().toStdString() + " " + action->text().toStdString());
            EXPECT_FALSE(button->toolTip().trimmed().isEmpty());
            // Combo boxes need a tip but show no picture, so they skip the picture check.
            if (qobject_cast<QComboBox*>(button))
                continue;
            ASSERT_TRUE(qobject_cast<QToolButton*>(button));
            // Not an empty or fully transparent picture.
            const QImage picture = action->icon().pixmap(bar->iconSize()).toImage();
            ASSERT_FALSE(picture.isNull());
            bool inked = false;
            for (int y = 0; y < picture.height() && !inked; ++y)
                for (int x = 0; x < picture.width() && !inked; ++x)
                    inked = qAlpha(picture.pixel(x, y)) > 0;
            EXPECT_TRUE(inked);
        }
    }
}

TEST_F(ToolBarButtonsTest, StandardButtonsTakeTheDesktopThemesPictures)
{
    // A theme with red pictures for New and Next only.
    const std::filesystem::path actions = folder.path() / "icons/plain/16x16/actions";
    // A minimal icon theme inside the test folder: an index.theme with one fixed 16-pixel
    // directory holding two red pictures.
    std::filesystem::create_directories(actions);
    folder.write("icons/plain/index.theme",
        "[Icon Theme]\nName=plain\nDirectories=16x16/actions\n\n[16x16/actions]\nSize=16\nType=Fixed\n");
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(qRgb(255, 0, 0));
    for (const char* name : {"document-new", "go-next"})
        ASSERT_TRUE(red.save(QString::fromStdString((actions / (std::string(name) + ".png")).string())));
    // Qt's theme settings are global, so the old ones are saved here and restored at the end.
    const QStringList searchPaths = QIcon::themeSearchPaths();
    const QString themeName = QIcon::themeName();
    QIcon::setThemeSearchPaths({QString::fromStdString((folder.path() / "icons").string())});
    QIcon::setThemeName(QStringLiteral("plain"));

    ASSERT_TRUE(start());
    auto centre = [this](int id) {
        // Samples pixel (8, 7), near the centre of a 16 x 15 pixmap of the action's icon.
        return commands().action(id)->icon().pixmap(QSize(16, 15)).toImage().pixel(8, 7);
    };
    EXPECT_EQ(centre(kNew), qRgb(255, 0, 0));
    EXPECT_EQ(centre(kNextPiece), qRgb(255, 0, 0));
    // Missing from the theme: the program's own picture.
    EXPECT_NE(centre(kOpen), qRgb(255, 0, 0));
    EXPECT_NE(qAlpha(centre(kOpen)), 0);
    EXPECT_NE(centre(kRenumber), qRgb(255, 0, 0));

    QIcon::setThemeName(themeName);
    QIcon::setThemeSearchPaths(searchPaths);
}
