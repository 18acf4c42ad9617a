/*
 * Exercises GoTreeView through TreeViewFixture: each test opens an SGF record and checks the
 * outline that GameTreeModel builds from it, with one row per main-line move followed by one
 * "Branch" row per variation. They also check how selecting, expanding and collapsing rows, and
 * the two unexpanded-branch commands, move the document's current node. A variation row reports
 * children before it has any, and its rows appear only once it is expanded. The last two tests
 * check that items are dropped after an edit no view was told about, and that opening a new record
 * replaces the old outline.
 */
#include "ui/common/CommandIds.h"
#include "ui/tree/TreeViewFixture.h"

namespace {

// Four moves, then two variations of two moves each.
constexpr const char* kTwoVariations = "(;GM[1]SZ[19];B[aa];W[bb];B[cc];W[dd](;B[ee];W[ff])(;B[gg];W[hh]))";

using TreeViewTest = TreeViewFixture;

TEST_F(TreeViewTest, NewDocumentShowsOnlyRootSelected)
{
    open(kTwoVariations);
    // The record opened just before must be discarded: the model shrinks to the root item alone
    // instead of keeping the four moves and two branches.
    ASSERT_TRUE(document.newDocument());
    EXPECT_EQ(model().rowCount(), 1);
    EXPECT_EQ(text(rootIndex()), "Root");
    EXPECT_EQ(model().rowCount(rootIndex()), 0);
    EXPECT_EQ(view->currentIndex(), rootIndex());
    EXPECT_EQ(model().itemCount(), 1);
}

TEST_F(TreeViewTest, OutlineOfARecordAndSelectingAnItemMakesItsNodeCurrent)
{
    open(kTwoVariations);
    const QModelIndex root = rootIndex();
    QStringList texts;
    for (int row = 0; row < model().rowCount(root); ++row)
        texts << text(model().index(row, 0, root));
    // Labels come from the point: W[bb] is x 1, y 1, so column B and row 19 - 1 = 18 on this 19
    // board.
    EXPECT_EQ(texts,
        QStringList(
            {"A 19 --- B[AA]", "B 18 --- W[BB]", "C 17 --- B[CC]", "D 16 --- W[DD]", "Branch", "Branch"}));
    // The last move before the fork is current and selected.
    EXPECT_EQ(text(view->currentIndex()), "D 16 --- W[DD]");
    EXPECT_EQ(currentItemNode(), document.current());
    // Variations are made when opened, not before.
    const QModelIndex second = model().index(5, 0, root);
    EXPECT_EQ(model().rowCount(second), 0);
    // No rows yet, yet hasChildren is true, so the outline can still offer the row for expanding.
    EXPECT_TRUE(model().hasChildren(second));

    view->expand(second);
    ASSERT_EQ(model().rowCount(second), 2);
    const QModelIndex move = model().index(0, 0, second);
    EXPECT_EQ(text(move), "G 13 --- B[GG]");
    view->setCurrentIndex(move);
    ASSERT_TRUE(document.current()->isMove());
    const auto* current = static_cast<const MoveNode*>(document.current());
    // "gg" is the seventh letter on both axes, giving 6 and 6, which the label shows as G and 19 -
    // 6 = 13.
    EXPECT_EQ(current->x, 6);
    EXPECT_EQ(current->y, 6);
    // The board shows the position of the chosen move.
    EXPECT_EQ(document.goBoard().state(6, 6) & 3, GoBoard::kBlackStone);
}

TEST_F(TreeViewTest, FoldingAVariationChangesItsIcon)
{
    open(kTwoVariations);
    const QModelIndex root = rootIndex();
    const QModelIndex branch = model().index(4, 0, root);
    // Icons are compared by cache key, with the root's icon serving as the one an open item shows.
    const qint64 openIcon = root.data(Qt::DecorationRole).value<QIcon>().cacheKey();
    auto icon = [&] { return branch.data(Qt::DecorationRole).value<QIcon>().cacheKey(); };
    EXPECT_NE(icon(), openIcon);
    view->expand(branch);
    EXPECT_EQ(icon(), openIcon);
    view->collapse(branch);
    EXPECT_NE(icon(), openIcon);
}

TEST_F(TreeViewTest, NextFoldedVariation)
{
    open(kTwoVariations);
    const QModelIndex root = rootIndex();
    const QModelIndex first = model().index(4, 0, root);
    const QModelIndex second = model().index(5, 0, root);
    view->expand(first);
    view->expand(second);
    view->setCurrentIndex(root);
    ASSERT_EQ(document.current(), document.root());

    // The command returns true even when it finds nothing; the check that follows shows the
    // current node stays at the root.
    EXPECT_TRUE(view->executeCommand(CommandId::kDownToUnexpandedBranch));
    EXPECT_EQ(document.current(), document.root()) << "every variation is open";

    // With the second branch folded again, searching down from the root stops at it.
    view->collapse(second);
    view->executeCommand(CommandId::kDownToUnexpandedBranch);
    EXPECT_EQ(view->currentIndex(), second);
    EXPECT_EQ(document.current(), model().nodeAt(second));
}

TEST_F(TreeViewTest, PreviousFoldedVariationBecomesCurrent)
{
    // A third variation, so that the search passes an open one on its way.
    open("(;GM[1];B[aa](;W[bb](;B[cc])(;B[dd]))(;W[ee])(;W[ff];B[gg]))");
    const QModelIndex root = rootIndex();
    ASSERT_EQ(model().rowCount(root), 4);
    const QModelIndex first = model().index(1, 0, root);
    const QModelIndex third = model().index(3, 0, root);
    view->expand(first);
    view->expand(model().index(2, 0, root));
    view->expand(third);
    // The last folded variation inside the first one comes before the first
    // one's siblings: reverse outline order.
    const QModelIndex nested = model().index(2, 0, first);
    ASSERT_EQ(text(nested), "Branch");
    // Row 1 of the third branch is B[gg], the last node of the record, so the upward search starts
    // from the bottom of the outline.
    view->setCurrentIndex(model().index(1, 0, third));
    ASSERT_EQ(text(view->currentIndex()), "G 13 --- B[GG]");

    // The search passes the open second branch, goes into the first one, and finds its last folded
    // nested branch.
    EXPECT_TRUE(view->executeCommand(CommandId::kUpToUnexpandedBranch));
    EXPECT_EQ(document.current(), model().nodeAt(nested));
    EXPECT_EQ(view->currentIndex(), nested);
}

TEST_F(TreeViewTest, AnEditReportedToNobodyDropsTheItemsInsteadOfKeepingDestroyedNodes)
{
    open(kTwoVariations);
    view->expand(model().index(5, 0, rootIndex()));
    const long long before = model().itemCount();
    // Expanding the second branch adds two move rows, so there are more than six items.
    ASSERT_GT(before, 6);
    // Deleting a shown node without kUpdateSubtreeChanging would leave items
    // for freed nodes.
    deleteNode(document.root()->down->down, false);
    // Only the root item remains, rather than items that still point at deleted nodes.
    EXPECT_EQ(model().itemCount(), 1);
    // Going to a node rebuilds the rows from the document, so the first move's row is back.
    document.goToNode(document.root()->down, true, true);
    EXPECT_EQ(currentItemNode(), document.root()->down);
    EXPECT_EQ(text(model().index(0, 0, rootIndex())), "A 19 --- B[AA]");
}

TEST_F(TreeViewTest, OpeningAnotherRecordReplacesTheOutline)
{
    open(kTwoVariations);
    view->expand(model().index(4, 0, rootIndex()));
    open("(;GM[1];B[pd];W[dp])");
    // The new record has two moves and no variations, so there are two rows. W[dp] is x 3 and y
    // 15, shown as D and 19 - 15 = 4.
    EXPECT_EQ(model().rowCount(rootIndex()), 2);
    EXPECT_EQ(text(view->currentIndex()), "D 4 --- W[DP]");
}

} // namespace
