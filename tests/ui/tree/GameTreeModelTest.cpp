/*
 * Tests of the tree view's item model against the game tree. One test runs random edits reported
 * through update hints, one runs the document's own editing commands, one opens a large record
 * whose items are created only as they are fetched, and one reveals a node that was added without
 * a hint. After each step, expectAgreesWithTree walks the model from the root item. It checks each
 * item's node, parent and row order against expectedChildren, and checks that exactly the nodes it
 * reached carry a treeItem. A SignalChecker watches the row insert and remove signals alongside,
 * because QAbstractItemModelTester is used only once everything has been fetched.
 */
#include "document/DocumentEditor.h"
#include "record/GameTree.h"
#include "sgf-gen/SgfGenerator.h"
#include "ui/tree/TreeViewFixture.h"

#include <QAbstractItemModelTester>
#include <random>
#include <set>
#include <vector>

namespace {

// Collects the warnings of the model tester (and of Qt) while it lives.
class WarningCapture {
public:
    // The list is emptied on construction, so each capture starts with no messages.
    WarningCapture()
    {
        messages().clear();
        previous_
            = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
                  if (type != QtDebugMsg && type != QtInfoMsg)
                      messages().push_back(text.toStdString());
              });
    }
    // Puts back whichever handler was installed before.
    ~WarningCapture() { qInstallMessageHandler(previous_); }
    static std::vector<std::string>& messages()
    {
        // Uses a function-local static, because the handler has no object to store into.
        static std::vector<std::string> list;
        return list;
    }

private:
    QtMessageHandler previous_;
};

// Checks that every insertion and removal the model announces happens as
// announced: the parent's row count changes by the number of rows, and the
// rows around them stay. (QAbstractItemModelTester cannot follow a model
// whose new rows it fetches itself while they are being inserted.)
class SignalChecker {
public:
    explicit SignalChecker(QAbstractItemModel& model)
    {
        // Called on the about-to signal, while the model is unchanged. It records the parent, its
        // row count, the range, and the items just above and below the range and at first. An
        // index outside the rows gives a null pointer, so a range at either end compares null with
        // null.
        auto before = [this, &model](const QModelIndex& parent, int first, int last) {
            pending_ = {QPersistentModelIndex(parent), model.rowCount(parent), first, last,
                model.index(first - 1, 0, parent).internalPointer(),
                model.index(last + 1, 0, parent).internalPointer(),
                model.index(first, 0, parent).internalPointer()};
        };
        // Insertions and removals take the same snapshot; only the checks afterwards differ.
        QObject::connect(&model, &QAbstractItemModel::rowsAboutToBeInserted, &context_, before);
        QObject::connect(&model, &QAbstractItemModel::rowsAboutToBeRemoved, &context_, before);
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, &context_,
            [this, &model](const QModelIndex& parent, int first, int last) {
                const int count = last - first + 1;
                check(parent == pending_.parent && first == pending_.first && last == pending_.last,
                    "insert range");
                // For example, 3 rows and an insert of rows 1..2 must leave 5.
                check(model.rowCount(parent) == pending_.rows + count, "rows after insert");
                check(model.index(first - 1, 0, parent).internalPointer() == pending_.above,
                    "row above insert");
                // After the insert, the item that was at first before must be just below the new
                // block.
                check(model.index(last + 1, 0, parent).internalPointer() == pending_.atFirst,
                    "row below insert");
            });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, &context_,
            [this, &model](const QModelIndex& parent, int first, int last) {
                const int count = last - first + 1;
                check(parent == pending_.parent && first == pending_.first && last == pending_.last,
                    "remove range");
                check(model.rowCount(parent) == pending_.rows - count, "rows after remove");
                check(model.index(first - 1, 0, parent).internalPointer() == pending_.above,
                    "row above remove");
                // After the removal, the item that was just below the range must now sit at first.
                check(model.index(first, 0, parent).internalPointer() == pending_.below, "row below remove");
            });
    }
    // Holds the names of the failed checks; it is empty while every signal has matched.
    std::vector<std::string> failures;

private:
    struct Change {
        QPersistentModelIndex parent;
        int rows = 0;
        int first = 0;
        int last = 0;
        void* above = nullptr;
        void* below = nullptr;
        void* atFirst = nullptr;
    };
    void check(bool ok, const char* what)
    {
        if (!ok)
            failures.push_back(what);
    }
    // Connections use this object as their context, so they are dropped when the checker is
    // destroyed.
    QObject context_;
    Change pending_;
};

// Walks down and getRight links with a stack, so every node is collected but not in preorder.
std::vector<BaseNode*> allNodes(BaseNode* root)
{
    std::vector<BaseNode*> nodes;
    std::vector<BaseNode*> pending {root};
    while (!pending.empty()) {
        BaseNode* node = pending.back();
        pending.pop_back();
        nodes.push_back(node);
        if (node->down)
            pending.push_back(node->down);
        if (node->getRight())
            pending.push_back(node->getRight());
    }
    return nodes;
}

// What a variation head's item must hold: its line, then its fork's heads.
std::vector<BaseNode*> expectedChildren(BaseNode* head)
{
    std::vector<BaseNode*> children;
    BaseNode* node = head->down;
    // The moves of the head's line become its rows.
    for (; node && node->isMove(); node = node->down)
        children.push_back(node);
    // The first non-move node is a fork; it and its right siblings follow the line's rows.
    for (; node; node = node->getRight())
        children.push_back(node);
    return children;
}

class GameTreeModelTest : public TreeViewFixture {
protected:
    // Every item the model has agrees with the game tree (row counts, nodes
    // by row, parents), and exactly the nodes reached this way carry an item.
    void expectAgreesWithTree()
    {
        std::set<const BaseNode*> reached;
        std::vector<QModelIndex> pending {rootIndex()};
        ASSERT_EQ(model().nodeAt(rootIndex()), document.root());
        while (!pending.empty()) {
            const QModelIndex index = pending.back();
            pending.pop_back();
            BaseNode* node = model().nodeAt(index);
            ASSERT_NE(node, nullptr);
            reached.insert(node);
            ASSERT_EQ(model().indexOf(node), index);
            const int rows = model().rowCount(index);
            // Moves have no child rows, and a fork with zero rows that can still fetch has simply
            // not been loaded yet, so neither is expanded here.
            if (!node->isBranch() || (rows == 0 && model().canFetchMore(index)))
                continue;
            const std::vector<BaseNode*> expected = expectedChildren(node);
            ASSERT_EQ(rows, static_cast<int>(expected.size())) << text(index).toStdString();
            for (int row = 0; row < rows; ++row) {
                const QModelIndex child = model().index(row, 0, index);
                ASSERT_EQ(model().nodeAt(child), expected[static_cast<std::size_t>(row)]);
                ASSERT_EQ(model().parent(child), index);
                pending.push_back(child);
            }
        }
        for (BaseNode* node : allNodes(document.root()))
            ASSERT_EQ(node->treeItem != nullptr, reached.count(node) == 1);
        ASSERT_EQ(model().itemCount(), static_cast<long long>(reached.size()));
        ASSERT_EQ(currentItemNode(), document.current());
    }

    void fetchAll()
    {
        std::vector<QModelIndex> pending {rootIndex()};
        while (!pending.empty()) {
            const QModelIndex index = pending.back();
            pending.pop_back();
            // Fetching comes before rowCount is read, so every level gets items and is then walked
            // in turn.
            if (model().canFetchMore(index))
                model().fetchMore(index);
            for (int row = 0; row < model().rowCount(index); ++row)
                pending.push_back(model().index(row, 0, index));
        }
    }

    BaseNode* pick(const std::vector<BaseNode*>& nodes)
    {
        // This needs a non-empty list; allNodes always includes the root.
        return nodes[std::uniform_int_distribution<std::size_t>(0, nodes.size() - 1)(random)];
    }
    // Returns a value from 0 to n - 1; n must be at least 1.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }

    // The document's editing commands, reported with the hints they send.
    void placeStone(BaseNode* at)
    {
        // A non-root fork node takes no stone itself, so the stone is appended to the node above
        // it.
        BaseNode* parent = at->isBranch() && !at->isRoot() ? at->up : at;
        auto* move = new MoveNode;
        move->x = below(19);
        move->y = below(19);
        move->color = below(2);
        appendChild(parent, move);
        // The hint names the parent whose children changed, as the document's own commands do.
        document.notify({kUpdateNodeAdded, parent});
        document.goToNode(move, true, true);
    }
    void deleteMoves(BaseNode* node)
    {
        BaseNode* target = node;
        BaseNode* above = node->up;
        // A node directly under a non-root fork starts a variation, so that variation's fork node
        // is deleted instead.
        if (above->isBranch() && !above->isRoot()) {
            target = above;
            above = above->up;
        }
        // Deleting one fork node of two changes the fork above. The Changing hint then names the
        // node above, and after the deletion a Replaced hint names what now sits below it.
        const bool collapses = target->isBranch() && countSiblings(target) == 2;
        // The hint goes out before deleteNode, while the nodes to be dropped still exist.
        document.notify({kUpdateSubtreeChanging, collapses ? above : target});
        deleteNode(target, false);
        if (collapses)
            document.notify({kUpdateSubtreeReplaced, above->down});
        document.goToNode(above, true, true);
    }
    void insertBranch(BaseNode* node)
    {
        BaseNode* down = node->down;
        // Puts a fork node between node and its down. The current node then becomes the old down,
        // which now sits under that fork.
        insertBranchBelow(node);
        document.notify({kUpdateNodeAdded, node});
        document.goToNode(down, true, true);
    }
    void removeBranch(BaseNode* head)
    {
        document.notify({kUpdateSubtreeChanging, head});
        BaseNode* up = head->up;
        BaseNode* line = head->down;
        // The head is unlinked and its line is hung directly under up. If the line is empty, the
        // Replaced hint names up.
        unlinkNode(head, false);
        up->setDown(line);
        document.notify({kUpdateSubtreeReplaced, line ? line : up});
        document.goToNode(up, true, true);
    }

    // A fixed seed makes every run pick the same nodes and edits.
    std::mt19937 random {20240611};
};

TEST_F(GameTreeModelTest, AgreesWithTheTreeThroughRandomEditsReportedByHints)
{
    GeneratorOptions options;
    options.nodes = 300;
    options.branching = 0.08;
    options.seed = 7;
    open(generateSgf(options));
    SignalChecker checker(model());
    ASSERT_NO_FATAL_FAILURE(expectAgreesWithTree());

    // Each step picks a node and one of seven actions; an action whose conditions do not hold does
    // nothing.
    for (int step = 0; step < 400; ++step) {
        const std::vector<BaseNode*> nodes = allNodes(document.root());
        BaseNode* node = pick(nodes);
        switch (below(7)) {
        case 0:
            placeStone(node);
            break;
        case 1:
            // Deletions run only while more than 50 nodes remain, so the tree does not shrink
            // away.
            if (!node->isRoot() && nodes.size() > 50)
                deleteMoves(node);
            break;
        case 2:
            // A fork can only go between two consecutive moves.
            if (node->isMove() && node->down && node->down->isMove())
                insertBranch(node);
            break;
        case 3:
            // Only a lone variation head whose line is empty or starts with a move is removed, so
            // its line can hang straight under the node above.
            if (!node->isRoot() && node->isBranch() && countSiblings(node) == 1
                && (!node->down || node->down->isMove()))
                removeBranch(node);
            break;
        case 4:
            document.goToNode(node, true, true);
            break;
        case 5:
            // The user opens or folds a variation.
            if (QModelIndex index = model().indexOf(node); index.isValid() && model().hasChildren(index))
                view->setExpanded(index, !view->isExpanded(index));
            break;
        case 6:
            // The user selects an item.
            if (QModelIndex index = model().indexOf(node); index.isValid()) {
                view->setCurrentIndex(index);
                // Selecting an item in the view makes its node the document's current node.
                ASSERT_EQ(document.current(), node);
            }
            break;
        }
        ASSERT_NO_FATAL_FAILURE(expectAgreesWithTree()) << "step " << step;
        ASSERT_EQ(checker.failures, std::vector<std::string> {}) << "step " << step;
    }
}

TEST_F(GameTreeModelTest, FollowsTheDocumentsOwnEditingCommands)
{
    GeneratorOptions options;
    options.nodes = 300;
    options.branching = 0.08;
    options.seed = 11;
    open(generateSgf(options));
    document.setEditMode(true);
    SignalChecker checker(model());
    for (int step = 0; step < 300; ++step) {
        const std::vector<BaseNode*> nodes = allNodes(document.root());
        document.goToNode(pick(nodes), true, true);
        switch (below(5)) {
        case 0:
        case 1:
            // Stones go at random points below the picked node; deletions run only while more than
            // 150 nodes remain.
            document.placeStone(false, 0, below(19), below(19));
            break;
        case 2:
            if (nodes.size() > 150)
                document.editor().deleteMoves(document.current(), below(2) == 0, false);
            break;
        case 3:
            if (document.editor().canInsertBranch())
                document.editor().insertBranch();
            break;
        case 4:
            if (document.editor().canRemoveBranch())
                document.editor().removeBranch();
            break;
        }
        ASSERT_NO_FATAL_FAILURE(expectAgreesWithTree()) << "step " << step;
        ASSERT_EQ(checker.failures, std::vector<std::string> {}) << "step " << step;
    }
    document.goToNode(pick(allNodes(document.root())), true, true);
    // After the random commands, pruning to the current line must still leave the model in
    // agreement with the tree.
    document.editor().pruneToCurrentLine();
    ASSERT_NO_FATAL_FAILURE(expectAgreesWithTree());
}

TEST_F(GameTreeModelTest, ALargeRecordOpensWithItemsOnlyForWhatIsShown)
{
    GeneratorOptions options;
    options.nodes = 5000;
    options.seed = 3;
    open(generateSgf(options));
    const long long nodes = countNodes(document.root());
    ASSERT_GT(nodes, 4000);
    // The start node's line and its fork, not the tree.
    EXPECT_LT(model().itemCount(), nodes / 10);
    EXPECT_EQ(currentItemNode(), document.current());
    ASSERT_NO_FATAL_FAILURE(expectAgreesWithTree());

    // Opened all the way down, every node has exactly one item; the model
    // tester then checks the whole model and follows the view through it.
    fetchAll();
    // Once everything has been fetched, every node has exactly one item.
    EXPECT_EQ(model().itemCount(), nodes);
    ASSERT_NO_FATAL_FAILURE(expectAgreesWithTree());
    // The capture is created before the tester, so the tester's warnings are collected.
    WarningCapture warnings;
    QAbstractItemModelTester tester(&model(), QAbstractItemModelTester::FailureReportingMode::Warning);
    const std::vector<BaseNode*> all = allNodes(document.root());
    for (int step = 0; step < 50; ++step) {
        BaseNode* node = pick(all);
        document.goToNode(node, true, true);
        // Each node is expanded on even steps and collapsed on odd ones, so the view changes the
        // model's shown items back and forth while the tester watches.
        view->setExpanded(model().indexOf(node), step % 2 == 0);
    }
    EXPECT_EQ(WarningCapture::messages(), std::vector<std::string> {});
    ASSERT_NO_FATAL_FAILURE(expectAgreesWithTree());
}

TEST_F(GameTreeModelTest, RevealingANodeAddedWithoutAHintMendsItsPath)
{
    open("(;GM[1];B[aa];W[bb](;B[cc])(;B[dd]))");
    BaseNode* fork = document.root()->down->down;
    auto* added = new MoveNode;
    added->x = 5;
    // No hint is sent, so the model learns of the node only when the document moves to it.
    appendChild(fork, added);
    document.goToNode(added, true, true);
    EXPECT_EQ(currentItemNode(), added);
    // The root item's row count of 5 includes the new variation, so the rows above the added node
    // were updated along with its own item.
    EXPECT_EQ(model().rowCount(rootIndex()), 5);
    ASSERT_NO_FATAL_FAILURE(expectAgreesWithTree());
}

} // namespace
