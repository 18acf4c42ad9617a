#include "record/GameTree.h"

#include "record/TagTable.h"
#include "support/TreeDump.h"

#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace {

MoveNode* move(int color, int x, int y, int number = 0)
{
    auto* m = new MoveNode;
    m->color = color;
    m->x = x;
    m->y = y;
    m->moveNumber = number;
    return m;
}

class GameTreeTest : public ::testing::Test {
protected:
    ~GameTreeTest() override { clearExtendRegistry(); }
    TreeRoot tree = createRoot();
    BranchNode* root = tree.get();
};

// Collects the nodes reported deleted since the last take(). Node memory is
// reused (the node pool), so an address is only a node's identity until that
// node is deleted: the set is taken after every edit, not kept for the run.
// Registered for its own lifetime, so that a failed assertion does not leave a
// dead observer for the fixture's tree to call.
struct CountingObserver : NodeDeletionObserver {
    CountingObserver() { addNodeDeletionObserver(this); }
    ~CountingObserver() override { removeNodeDeletionObserver(this); }
    CountingObserver(const CountingObserver&) = delete;
    CountingObserver& operator=(const CountingObserver&) = delete;
    void nodeDeleted(const BaseNode* node) override { EXPECT_TRUE(deleted.insert(node).second); }
    std::set<const BaseNode*> take() { return std::exchange(deleted, {}); }

private:
    std::set<const BaseNode*> deleted;
};

} // namespace

TEST_F(GameTreeTest, AppendingTurnsContinuationsIntoVariations)
{
    MoveNode* b = move(0, 0, 0, 1);
    appendChild(root, b);
    appendChild(b, move(1, 1, 1, 2));
    appendChild(b, move(1, 2, 2, 2));
    EXPECT_EQ(dumpTree(root), ";B0,0#1(;W1,1#2)(;W2,2#2)");
    // Below a variation head with moves, a new variation at the same fork.
    appendChild(b->down, move(1, 3, 3, 2));
    EXPECT_EQ(dumpTree(root), ";B0,0#1(;W1,1#2)(;W2,2#2)(;W3,3#2)");
    EXPECT_EQ(countSiblings(b->down), 3);
    EXPECT_EQ(countSiblings(b), 1);
    EXPECT_EQ(countSiblings(root), 1);
    EXPECT_EQ(countMoves(root), 4);
    EXPECT_EQ(countNodes(root), 8);
    EXPECT_EQ(checkTreeLinks(root), "");
}

TEST_F(GameTreeTest, DeletingOneOfTwoVariationsCollapsesTheFork)
{
    MoveNode* b = move(0, 0, 0, 1);
    appendChild(root, b);
    MoveNode* w = move(1, 1, 1, 2);
    appendChild(b, w);
    appendChild(w, move(0, 5, 5, 3));
    appendChild(b, move(1, 2, 2, 2));
    b->down->comment = "head";
    b->down->tagText = "XX[1]";
    BaseNode* second = b->down->getRight();
    deleteNode(second->down, true);
    EXPECT_EQ(dumpTree(root), ";B0,0#1;W1,1#2{c=head}{t=XX[1]};B5,5#3");
    EXPECT_EQ(checkTreeLinks(root), "");
}

TEST_F(GameTreeTest, CollapsingAForkWhoseVariationStartsWithAForkRelinksTheRow)
{
    MoveNode* b = move(0, 0, 0, 1);
    appendChild(root, b);
    appendChild(b, move(1, 1, 1, 2));
    appendChild(b, move(1, 2, 2, 2));
    BaseNode* first = b->down;
    // The first variation's head gets a fork of its own right below it.
    insertBranchBelow(first);
    appendChild(first->down, move(1, 3, 3, 2));
    deleteNode(first->getRight()->down, true);
    EXPECT_EQ(checkTreeLinks(root), "");
    EXPECT_EQ(countMoves(root), 3);
}

TEST_F(GameTreeTest, NavigationHelpers)
{
    MoveNode* b1 = move(0, 0, 0, 1);
    appendChild(root, b1);
    MoveNode* w2 = move(1, 1, 1, 2);
    appendChild(b1, w2);
    MoveNode* w2b = move(1, 2, 2, 2);
    appendChild(b1, w2b);
    EXPECT_EQ(nearestMoveAbove(w2), b1);
    EXPECT_EQ(nearestMoveBelow(b1), w2);
    EXPECT_EQ(nearestBranchAbove(w2), b1->down);
    EXPECT_EQ(nearestBranchAbove(b1), root);
    EXPECT_EQ(rightmostSibling(b1->down), w2b->up);
    EXPECT_EQ(topOfTree(w2b), root);
    EXPECT_TRUE(sameSegment(w2, w2));
    EXPECT_FALSE(sameSegment(b1, w2));
    EXPECT_TRUE(sameMove(w2, w2b));
    EXPECT_FALSE(sameMove(root, w2));
    EXPECT_EQ(firstPieceOfMove(root), root);

    BaseComparator comparator;
    MoveNode* other = move(1, 0, 0, 7);
    EXPECT_TRUE(comparator.compare(b1, other)); // colour and number do not matter
    other->hasStone = false;
    EXPECT_FALSE(comparator.compare(b1, other));
    EXPECT_TRUE(comparator.compare(root, root));
    delete other;
}

TEST_F(GameTreeTest, JobMarksCountUpToTheRoot)
{
    MoveNode* b1 = move(0, 0, 0, 1);
    appendChild(root, b1);
    MoveNode* w2 = move(1, 1, 1, 2);
    appendChild(b1, w2);
    EXPECT_TRUE(setJobMark(w2, true));
    EXPECT_FALSE(setJobMark(w2, true));
    EXPECT_TRUE(setJobMark(b1, true));
    EXPECT_EQ(root->jobMarkCount, 2);
    EXPECT_EQ(b1->jobMarkCount, 2);
    EXPECT_EQ(w2->jobMarkCount, 1);
    EXPECT_TRUE(setJobMark(w2, false));
    EXPECT_EQ(root->jobMarkCount, 1);
    EXPECT_TRUE(setJobMark(root, true)); // the root is not a move: no count
    EXPECT_EQ(root->jobMarkCount, 1);
}

TEST_F(GameTreeTest, ExtensionObjectsBelongToTheirMoveAndKind)
{
    struct Visits : BaseExtendData {
        int count = 3;
    };
    EXPECT_TRUE(registerExtendData("visits"));
    EXPECT_FALSE(registerExtendData("visits"));
    EXPECT_TRUE(registerExtendData("rates"));
    EXPECT_EQ(extendSlot("rates"), 2);
    EXPECT_EQ(extendSlot("none"), 0);
    MoveNode* m = move(0, 0, 0, 1);
    appendChild(root, m);
    MoveNode* other = move(1, 1, 1, 2);
    appendChild(m, other);
    EXPECT_EQ(extendData(m, "visits"), nullptr);
    ASSERT_NE(setExtendData(m, "visits", std::make_unique<Visits>()), nullptr);
    EXPECT_EQ(static_cast<Visits*>(extendData(m, "visits"))->count, 3);
    EXPECT_EQ(extendData(m, "rates"), nullptr);
    EXPECT_EQ(extendData(other, "visits"), nullptr);
    EXPECT_EQ(extendData(root, "visits"), nullptr);
    setRootExtendData("visits", std::make_unique<Visits>());
    EXPECT_NE(extendData(root, "visits"), nullptr);

    // A move made before a kind was registered gets its slot on demand;
    // an unregistered kind stores nothing.
    EXPECT_TRUE(registerExtendData("late"));
    EXPECT_EQ(extendData(m, "late"), nullptr);
    auto late = std::make_unique<Visits>();
    late->count = 9;
    ASSERT_NE(setExtendData(m, "late", std::move(late)), nullptr);
    EXPECT_EQ(static_cast<Visits*>(extendData(m, "late"))->count, 9);
    EXPECT_EQ(static_cast<Visits*>(extendData(m, "visits"))->count, 3);
    EXPECT_EQ(setExtendData(m, "unknown", std::make_unique<Visits>()), nullptr);

    // Another tree shares the registry; only an explicit clear empties it.
    const TreeRoot otherTree = createRoot();
    EXPECT_EQ(extendDataCount(), 3);
    EXPECT_NE(extendData(root, "visits"), nullptr);
    clearExtendRegistry();
    EXPECT_EQ(extendDataCount(), 0);
    EXPECT_TRUE(registerExtendData("rates"));
    EXPECT_EQ(extendData(m, "rates"), nullptr);
}

// A move's objects go when the move goes, whatever destroys it; a new move
// (which the node pool may place at the same address) starts without any.
TEST_F(GameTreeTest, ExtensionObjectsAreDestroyedWithTheirMove)
{
    struct Counted : BaseExtendData {
        explicit Counted(int& alive)
            : alive(alive)
        {
            ++alive;
        }
        ~Counted() override { --alive; }
        int& alive;
    };
    ASSERT_TRUE(registerExtendData("counted"));
    int alive = 0;
    auto give = [&](MoveNode* m) { setExtendData(m, "counted", std::make_unique<Counted>(alive)); };
    const struct {
        const char* name;
        std::function<void(MoveNode* first)> destroy;
        int left;
    } cases[] = {
        {"deleteNode", [](MoveNode* first) { deleteNode(first->down, false); }, 1},
        {"deleteSubtree", [](MoveNode* first) { deleteSubtree(first); }, 0},
        {"clearTree", [this](MoveNode*) { clearTree(root); }, 0},
        {"unlinkNode", [](MoveNode* first) { unlinkNode(first->down->down, false); }, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearTree(root);
        MoveNode* first = move(0, 0, 0, 1);
        appendChild(root, first);
        MoveNode* second = move(1, 1, 1, 2);
        appendChild(first, second);
        appendChild(second, move(0, 2, 2, 3));
        for (BaseNode* n = first; n; n = n->down)
            give(static_cast<MoveNode*>(n));
        ASSERT_EQ(alive, 3);
        c.destroy(first);
        EXPECT_EQ(alive, c.left);
        for (int i = 0; i < 4; ++i) {
            MoveNode* fresh = move(1, 3, i, 9);
            appendChild(root, fresh);
            EXPECT_EQ(extendData(fresh, "counted"), nullptr);
        }
    }
    // A move of no tree, deleted by hand, takes its objects along as well.
    const int inTree = alive;
    auto* loose = new MoveNode;
    give(loose);
    delete loose;
    EXPECT_EQ(alive, inTree);
    tree.reset();
    EXPECT_EQ(alive, 0);
}

TEST_F(GameTreeTest, RandomEditsKeepTheLinksAndCounts)
{
    std::mt19937 random(7);
    CountingObserver observer;
    std::vector<BaseNode*> nodes {root};
    long long created = 0;
    for (int step = 0; step < 3000; ++step) {
        const std::set<const BaseNode*> before(nodes.begin(), nodes.end());
        BaseNode* target = nodes[random() % nodes.size()];
        if (random() % 4 != 0 || target == root) {
            MoveNode* m = move(static_cast<int>(random() % 2), static_cast<int>(random() % 19), 0);
            appendChild(target, m);
            ++created;
        } else {
            deleteNode(target, random() % 2 == 0);
        }
        ASSERT_EQ(checkTreeLinks(root), "") << "step " << step;
        // Rebuild the list of live nodes from the tree itself.
        nodes.clear();
        long long moves = 0;
        std::vector<BaseNode*> pending {root};
        while (!pending.empty()) {
            BaseNode* n = pending.back();
            pending.pop_back();
            nodes.push_back(n);
            moves += n->isMove();
            for (BaseNode* c = n->down; c; c = c->getRight())
                pending.push_back(c);
        }
        ASSERT_EQ(countMoves(root), moves);
        ASSERT_EQ(countNodes(root), static_cast<long long>(nodes.size()));
        // Every node that left the tree was reported, and no other: an edit
        // deletes nodes only, so none of them can be a new node in a freed slot.
        std::set<const BaseNode*> gone = before;
        for (const BaseNode* n : nodes)
            gone.erase(n);
        ASSERT_EQ(observer.take(), gone) << "step " << step;
    }
    EXPECT_GT(created, 1000);
    clearTree(root);
}

TEST_F(GameTreeTest, DeepLinesAreHandledWithoutRecursion)
{
    BaseNode* last = root;
    for (int i = 0; i < 1000000; ++i) {
        MoveNode* m = move(i % 2, i % 19, 0, i + 1);
        appendChild(last, m);
        last = m;
    }
    EXPECT_EQ(countMoves(root), 1000000);
    EXPECT_EQ(countNodes(root->down), 1000000);
    deleteNode(root->down, false);
    EXPECT_EQ(root->down, nullptr);
}
