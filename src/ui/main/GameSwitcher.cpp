/*
 * Keeps a combo box in step with the document's games: refresh rebuilds the entries when the game
 * count changes, selects the current game and hides the box for a single game, while choosing an
 * entry asks the document to switch.
 */
#include "ui/main/GameSwitcher.h"

#include "document/CBaseEditorDoc.h"

GameSwitcher::GameSwitcher(CBaseEditorDoc& document, QWidget* parent)
    : QComboBox(parent)
    , document_(document)
{
    setObjectName(QStringLiteral("GameSwitcher"));
    setToolTip(QStringLiteral("The game of the file that is shown"));
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    connect(this, &QComboBox::activated, this, [this](int index) {
        // Index -1 means no entry and is ignored.
        if (index >= 0 && !document_.selectGame(static_cast<std::size_t>(index)))
            refresh(); // cancelled: the box shows the game still shown
    });
    refresh();
}

void GameSwitcher::onUpdate(const UpdateHint& hint)
{
    if (hint.kind == kUpdateAll || hint.kind == kUpdateDocumentOpened || hint.kind == kUpdateTreeChanged)
        refresh();
}

void GameSwitcher::refresh()
{
    const int count = static_cast<int>(document_.gameCount());
    if (this->count() != count) {
        clear();
        // Labels count from 1 while indexes count from 0: index 1 of three games reads "game 2 of
        // 3".
        for (int game = 1; game <= count; ++game)
            addItem(QStringLiteral("game %1 of %2").arg(game).arg(count));
    }
    setCurrentIndex(static_cast<int>(document_.currentGame()));
    setVisible(count > 1);
}
