/*
 * Shows a document's game tree in a one-column outline built on GameTreeModel, and keeps the
 * selected row and the document's current node in step. Document updates go to the model:
 * deletions and insertions become row changes, while a full update or a replaced subtree reveals a
 * node. A row chosen by the user sends the document to its node, but changes the view makes itself
 * are held back by the updating_ flag, so they never call back into the document. Two commands
 * move to the next or previous collapsed "Branch" row in outline order.
 */
#include "ui/tree/GoTreeView.h"

#include "ui/common/CommandIds.h"

#include <QScopedValueRollback>
#include <QStyle>
#include <QStyleFactory>
#include <vector>

namespace {

constexpr int kFontPoints = 12;

} // namespace

GoTreeView::GoTreeView(CBaseEditorDoc& document, QWidget* parent)
    : QTreeView(parent)
    , document_(document)
    , model_(new GameTreeModel(document, this))
{
    setModel(model_);
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setUniformRowHeights(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setIconSize(QSize(19, 19));
    // The classic style draws the connecting lines of the outline, the top
    // level included; the style belongs to the view.
    if (QStyle* lines = QStyleFactory::create(QStringLiteral("Windows"))) {
        lines->setParent(this);
        setStyle(lines);
    }
    setFont(QFont(QStringLiteral("Arial"), kFontPoints));
    // The selection stays visible while another pane has the focus.
    QPalette colours = palette();
    colours.setColor(
        QPalette::Inactive, QPalette::Highlight, colours.color(QPalette::Active, QPalette::Highlight));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText,
        colours.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(colours);

    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex& current, const QModelIndex&) { currentItemChanged(current); });
    connect(
        this, &QTreeView::expanded, this, [this](const QModelIndex& index) { model_->setOpen(index, true); });
    connect(this, &QTreeView::collapsed, this,
        [this](const QModelIndex& index) { model_->setOpen(index, false); });
    initialFill();
}

void GoTreeView::initialFill()
{
    // The guard keeps the selection made by showNode from sending the document to the node it
    // already has.
    QScopedValueRollback guard(updating_, true);
    setUpdatesEnabled(false);
    model_->clear();
    setUpdatesEnabled(true);
    showNode(document_.current(), true);
}

void GoTreeView::onUpdate(const UpdateHint& hint)
{
    // Changing the model can move the current index, and any such move must not reach the
    // document.
    QScopedValueRollback guard(updating_, true);
    switch (hint.kind) {
    case kUpdateAll:
        showNode(document_.current(), true);
        break;
    case kUpdateSubtreeChanging:
        model_->nodesRemovedBelow(hint.node);
        break;
    case kUpdateNodeAdded:
        model_->nodesAdded(hint.node);
        break;
    case kUpdateSubtreeReplaced:
        showNode(hint.node, false);
        break;
    case kUpdateTreeChanged:
        // Texts may have changed (a transformation written into the tree).
        viewport()->update();
        break;
    case kUpdateFileOpening:
        // The old tree goes away next; nothing of it is shown again.
        opening_ = true;
        model_->clear();
        break;
    // When the opening hint came first, the model is already cleared and only the flag is reset;
    // otherwise the outline is rebuilt as at construction.
    case kUpdateDocumentOpened:
        if (opening_)
            opening_ = false;
        else
            initialFill();
        break;
    default:
        break;
    }
}

void GoTreeView::showNode(const BaseNode* node, bool select)
{
    // With select false, as for a replaced subtree, this only makes the items again and leaves
    // expansion and selection alone.
    const QModelIndex index = model_->reveal(node);
    if (!index.isValid() || !select)
        return;
    // Ancestors are gathered from node upward and expanded from the root down, so each row is
    // expanded only after its parent.
    std::vector<QModelIndex> ancestors;
    for (QModelIndex p = index.parent(); p.isValid(); p = p.parent())
        ancestors.push_back(p);
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it)
        expand(*it);
    QScopedValueRollback guard(updating_, true);
    // This emits currentChanged; the guard turns the resulting currentItemChanged call into a
    // no-op.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
}

void GoTreeView::currentItemChanged(const QModelIndex& current)
{
    // Only changes the user makes reach the document.
    if (updating_)
        return;
    BaseNode* node = model_->nodeAt(current);
    if (node && node != document_.current())
        document_.goToNode(node, true, true);
}

// --- folded variations ---

bool GoTreeView::handlesCommand(int id) const
{
    return id == CommandId::kDownToUnexpandedBranch || id == CommandId::kUpToUnexpandedBranch;
}

bool GoTreeView::executeCommand(int id)
{
    if (id == CommandId::kDownToUnexpandedBranch)
        selectNextFoldedBranch();
    else if (id == CommandId::kUpToUnexpandedBranch)
        goToPreviousFoldedBranch();
    else
        return false;
    return true;
}

bool GoTreeView::isFoldedBranch(const QModelIndex& index) const
{
    // A folded branch is a row whose text is exactly "Branch" and that is not expanded.
    return index.data(Qt::DisplayRole).toString() == QLatin1String("Branch") && !isExpanded(index);
}

QModelIndex GoTreeView::nextInOutline(const QModelIndex& index) const
{
    // Steps in outline order: first child, else the next sibling of the row or of its nearest
    // ancestor that has one. A variation whose children were never made has no rows and is stepped
    // over.
    if (model_->rowCount(index) > 0)
        return model_->index(0, 0, index);
    for (QModelIndex p = index; p.isValid(); p = p.parent()) {
        const QModelIndex sibling = p.sibling(p.row() + 1, 0);
        if (sibling.isValid())
            return sibling;
    }
    return {};
}

void GoTreeView::selectNextFoldedBranch()
{
    QModelIndex start = currentIndex();
    if (!start.isValid())
        start = model_->index(0, 0);
    // Start is skipped; with no folded branch after it, the selection stays unchanged. The new
    // current index is set without the guard, so the document follows it.
    for (QModelIndex index = nextInOutline(start); index.isValid(); index = nextInOutline(index)) {
        if (index != start && isFoldedBranch(index)) {
            selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
            return;
        }
    }
}

QModelIndex GoTreeView::lastFoldedBelow(const QModelIndex& index, const QModelIndex& start) const
{
    // Children last to first, each one's descendants before the child itself.
    struct Frame {
        QModelIndex parent;
        int next;
    };
    // For children 0, 1 and 2 the order is child 2's rows last to first, then child 2, then child
    // 1's rows, and so on; the first folded branch met is the last one in outline order. Index
    // itself is popped last and is never tested.
    std::vector<Frame> stack {{index, model_->rowCount(index) - 1}};
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next < 0) {
            const QModelIndex done = top.parent;
            stack.pop_back();
            if (!stack.empty() && done != start && isFoldedBranch(done))
                return done;
            continue;
        }
        const QModelIndex child = model_->index(top.next--, 0, top.parent);
        stack.push_back({child, model_->rowCount(child) - 1});
    }
    return {};
}

void GoTreeView::goToPreviousFoldedBranch()
{
    const QModelIndex start = currentIndex();
    // Earlier siblings are tried nearest first, each after everything below it, before the search
    // moves up a level.
    for (QModelIndex level = start; level.isValid(); level = level.parent()) {
        for (int row = level.row() - 1; row >= 0; --row) {
            const QModelIndex sibling = level.sibling(row, 0);
            QModelIndex found = lastFoldedBelow(sibling, start);
            if (!found.isValid() && sibling != start && isFoldedBranch(sibling))
                found = sibling;
            if (found.isValid()) {
                // The document is moved directly here; the view follows when the document reports
                // the change.
                document_.goToNode(model_->nodeAt(found), true, true);
                return;
            }
        }
    }
}
