#pragma once

#include <QDialog>
#include <QStringList>
#include <vector>

class QLineEdit;

// The game information of a record, one line per root property: players and
// ranks, komi, result, date, event, rules, name and place of the game.
class GameInfoDialog : public QDialog {
    Q_OBJECT
public:
    struct Field {
        const char* tag;
        const char* label;
    };
    // The properties shown, in the order of the values.
    static const std::vector<Field>& fields();

    // values: one per field. readOnly shows them without letting them change.
    GameInfoDialog(const QStringList& values, bool readOnly, QWidget* parent);

    QStringList values() const;

private:
    std::vector<QLineEdit*> edits_;
};
