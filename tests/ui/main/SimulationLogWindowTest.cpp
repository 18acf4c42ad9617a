#include "document/CommandIds.h"
#include "document/simulation/GoSimulationLogViewer.h"
#include "ui/board/BoardGeometry.h"
#include "ui/board/GoBoardView.h"
#include "ui/common/CommandIds.h"
#include "ui/main/AppFixture.h"
#include "ui/tree/GoTreeView.h"

#include <QAction>
#include <QComboBox>
#include <QImage>

using namespace CommandId;

namespace {

bool isBlack(QRgb pixel)
{
    return qGray(pixel) < 70;
}
bool isWhite(QRgb pixel)
{
    return qGray(pixel) > 200;
}
bool isWood(QRgb pixel)
{
    return qRed(pixel) > 150 && qRed(pixel) > qGreen(pixel) && qGreen(pixel) > qBlue(pixel);
}

} // namespace

class SimulationLogWindowTest : public AppFixture { };

// The log's moves in letter-number points: C2 is near the lower-left corner
// of the 7 x 7 board and E6 near the upper-right one, where the window must
// draw them (and not mirrored top to bottom).
TEST_F(SimulationLogWindowTest, TheToolBarOpensALogAndTheWindowShowsItTheRightWayUp)
{
    ASSERT_TRUE(start());
    app->mainFrame().inputBox(kNumberingBox)->setEditText(QString());
    const QString log = record("search.log",
        "==AGENT:engine\n==BoardSize:7\n==Played: C2 E6\n"
        "(1)BF3:@0:(1)\n(2)BF3:@0:(0)\n(3)BB5:@0:(1)\n");
    EXPECT_FALSE(commands().state(kInsertTenSimulations).enabled);
    QAction* open = commands().findAction(kOpenSimulationLog);
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(open->isEnabled());
    dialogs->simulationLogs = {log};
    open->trigger();
    settle();
    ASSERT_TRUE(document().simulationLog().isOpen());
    ASSERT_TRUE(commands().action(kInsertTenSimulations)->isEnabled());
    commands().action(kInsertTenSimulations)->trigger();
    document().goToNode(document().simulationLog().playedNode(), true, true);
    ASSERT_TRUE(run(kMostVisitedChild)); // F3, visited twice
    settle();

    GoBoardView& view = app->mainFrame().boardView();
    ASSERT_EQ(view.boardSize(), 7);
    const QImage image = view.grab().toImage();
    const BoardGeometry geometry = view.shownGeometry();
    // Stone centres (no move numbers drawn on them); beside an empty
    // point's centre, clear of the grid lines.
    auto stone = [&](int x, int y) {
        const BoardGeometry::Pixel p = geometry.centre({x, y});
        return image.pixel(p.x, p.y);
    };
    auto space = [&](int x, int y) {
        const BoardGeometry::Pixel p = geometry.centre({x, y});
        return image.pixel(p.x + geometry.cell() / 4, p.y + geometry.cell() / 4);
    };
    EXPECT_TRUE(isBlack(stone(2, 5))); // C2
    EXPECT_TRUE(isWhite(stone(4, 1))); // E6
    EXPECT_TRUE(isBlack(stone(5, 4))); // F3
    // Where the moves would stand upside down, the board is empty.
    EXPECT_TRUE(isWood(space(2, 1)));
    EXPECT_TRUE(isWood(space(4, 5)));
    EXPECT_TRUE(isWood(space(5, 2)));

    // The tree labels the moves as the board does, and the comment pane
    // shows the statistics of the current move.
    GameTreeModel& model = app->mainFrame().treeView().treeModel();
    const BaseNode* c2 = document().root()->down;
    EXPECT_EQ(model.reveal(c2).data().toString(), QStringLiteral("C 2 --- B[CF]"));
    EXPECT_EQ(model.reveal(document().current()).data().toString(), QStringLiteral("F 3 --- B[FE]"));
    EXPECT_EQ(document().current()->comment, "First visit ID: 1\r\nWin/Visit: 1/2 = 50.00%\r\n");
}
