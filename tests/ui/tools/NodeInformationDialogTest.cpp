#include "ui/tools/NodeInformationDialog.h"

#include "joblevel/CommandIds.h"
#include "ui/common/CommandIds.h"
#include "ui/main/EngineAppFixture.h"

#include <QTableWidget>

using namespace CommandId;

namespace {

class NodeInformationDialogTest : public EngineAppFixture {
protected:
    NodeInformationDialog& information() { return app->nodeInformation(); }
    // The statistics shown under a label; empty when there is none.
    QString statistic(const QString& label)
    {
        QTableWidget& table = information().statistics();
        for (int row = 0; row < table.rowCount(); ++row)
            if (table.item(row, 0)->text() == label)
                return table.item(row, 1)->text();
        return {};
    }
    int column(const QString& name)
    {
        QTableWidget& table = information().children();
        for (int c = 0; c < table.columnCount(); ++c)
            if (table.horizontalHeaderItem(c)->text() == name)
                return c;
        return -1;
    }
};

} // namespace

TEST_F(NodeInformationDialogTest, ShowsTheCurrentMovesStatisticsAndItsChildrenAfterARun)
{
    ASSERT_TRUE(startWithEngine({record("forced.sgf", forcedRecord())}));
    BaseNode* root = document().current();
    run(kNodeInfoDialog);
    EXPECT_TRUE(information().isVisible());
    EXPECT_EQ(information().shownNode(), nullptr);
    EXPECT_TRUE(information().note().contains(QStringLiteral("No job-level statistics")));

    ASSERT_TRUE(run(kRunJobLevel));
    ASSERT_TRUE(waitFor([this] { return !app->jobLevel().isRunning(); }));
    settle();
    ASSERT_EQ(information().shownNode(), root);
    // Every job of the run went through the run's root, but one still out
    // when the root was proven need not count; how many jobs there were
    // depends on how fast the engine proves the position.
    const int rootVisits = statistic(QStringLiteral("MoveCount")).toInt();
    EXPECT_GE(rootVisits, 1);
    EXPECT_LE(rootVisits, app->jobLevel().progress().jobsSubmitted);
    EXPECT_EQ(statistic(QStringLiteral("WinValue")), QStringLiteral("2")) << "proven for White";

    // One row per child position, with the move that leads there.
    QTableWidget& children = information().children();
    ASSERT_GT(children.rowCount(), 0);
    const int moveCount = column(QStringLiteral("MoveCount"));
    ASSERT_GE(moveCount, 0);
    int visits = 0;
    int named = 0;
    for (int row = 0; row < children.rowCount(); ++row) {
        visits += children.item(row, moveCount)->text().toInt();
        named += children.item(row, 0)->text() != QStringLiteral("-") ? 1 : 0;
    }
    EXPECT_GT(visits, 0);
    EXPECT_GT(named, 0) << "the record shows the moves the search made";

    // Another move: its own statistics; the record's first node: none.
    BaseNode* child = root->down->isBranch() ? root->down->down : root->down;
    ASSERT_NE(child, nullptr);
    document().goToNode(child, true, false);
    EXPECT_EQ(information().shownNode(), child);
    EXPECT_FALSE(statistic(QStringLiteral("MoveCount")).isEmpty());
    document().goToNode(document().root(), true, false);
    EXPECT_EQ(information().shownNode(), nullptr);
}
