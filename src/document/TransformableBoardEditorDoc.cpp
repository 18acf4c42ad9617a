/*
 * Adds rotation and mirroring of the board view to the board document. Each view command changes
 * the board's transform and redraws the current position. Applying the transform rewrites the
 * whole tree through the board and then resets the view. All commands are registered once, in the
 * constructor, on the document's command table.
 */
#include "document/TransformableBoardEditorDoc.h"

#include "document/CommandIds.h"

TransformableBoardEditorDoc::TransformableBoardEditorDoc(
    BaseParser& parser, BaseSerializer& serializer, std::unique_ptr<TransformableBoard> board)
    : BoardEditorDoc(parser, serializer, std::move(board))
{
    registerTransformCommands();
}

void TransformableBoardEditorDoc::transformChanged()
{
    // The board is set up again from the current node so that the new transform shows at once.
    board_->setPosition(current());
    notify(UpdateHint {kUpdateAll});
}

void TransformableBoardEditorDoc::applyTransformToTree(BaseNode* node)
{
    if (!editMode())
        return;
    BranchNode* top = topOfTree(node);
    // The job mark count on the tree's top decides: any running job refuses the change.
    if (top->jobMarkCount > 0) {
        ask("Illegal", "You cannot change the tree while job-level jobs are running on it.",
            MessageButtons::Ok, MessageIcon::Error);
        return;
    }
    // Views hear of the coming change before the tree is rewritten, and of the new subtree after
    // it.
    notify(UpdateHint {kUpdateSubtreeChanging, top});
    board_->applyTransformToTree(top);
    // Once the tree holds the transformed points, the view transform is cleared so that it is not
    // applied on top of them.
    board_->resetTransform();
    notify(UpdateHint {kUpdateNodeAdded, top});
    setModified(true);
    // The current node may be gone; the deletion already moved it to the root.
    goToNode(current(), true, true);
}

void TransformableBoardEditorDoc::registerTransformCommands()
{
    using namespace CommandId;
    auto& commands = mutableCommands();
    // Whether the view may be transformed is asked of the current node each time a state is
    // queried.
    auto viewable = [this] { return TransformableBoard::canTransformView(current()); };
    const int rotations[] = {kRotate0, kRotate90, kRotate180, kRotate270};
    // quarter is the number of quarter turns, 0 to 3. Each command is checked while the board's
    // rotation equals it.
    for (int quarter = 0; quarter < 4; ++quarter) {
        commands.add(
            rotations[quarter],
            [this, quarter] {
                board_->setRotation(quarter);
                transformChanged();
            },
            [this, quarter, viewable] {
                return CommandState {viewable(), board_->rotation() == quarter};
            });
    }
    commands.add(
        kRotateClockwise,
        [this] {
            board_->rotateForward();
            transformChanged();
        },
        viewable);
    commands.add(
        kRotateCounterClockwise,
        [this] {
            board_->rotateBackward();
            transformChanged();
        },
        viewable);
    commands.add(
        kMirrorX,
        [this] {
            board_->toggleMirrorX();
            transformChanged();
        },
        [this, viewable] {
            return CommandState {viewable(), board_->mirrorX()};
        });
    commands.add(
        kMirrorY,
        [this] {
            board_->toggleMirrorY();
            transformChanged();
        },
        [this, viewable] {
            return CommandState {viewable(), board_->mirrorY()};
        });
    // Reset is enabled only while some transform is in effect.
    commands.add(
        kResetTransform,
        [this] {
            board_->resetTransform();
            transformChanged();
        },
        [this] { return board_->isTransformed(); });
    // Apply is enabled as canApplyTransform judges it for the current edit mode.
    commands.add(
        kApplyTransform, [this] { applyTransformToTree(current()); },
        [this] { return board_->canApplyTransform(editMode()); });
}
