#pragma once

#include "ui/common/DocumentView.h"

#include <QComboBox>

class CBaseEditorDoc;

// The box of a file that holds several games (a collection): it reads
// "game 2 of 5" for the game the document shows, and choosing another entry
// shows that game (after the question to save the one shown). Hidden while
// the file holds one game.
class GameSwitcher : public QComboBox, public DocumentView {
    Q_OBJECT
public:
    explicit GameSwitcher(CBaseEditorDoc& document, QWidget* parent = nullptr);

    void onUpdate(const UpdateHint& hint) override;

private:
    void refresh();

    CBaseEditorDoc& document_;
};
