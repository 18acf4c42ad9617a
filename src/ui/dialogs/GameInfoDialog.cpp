/*
 * Shows a record's root properties as a column of line edits, one for each entry of a fixed tag
 * and label table, and gives back their texts in the same order. The table order is what ties
 * together the values passed in, the edits created and the list values() returns. In read-only
 * mode the edits cannot be changed, and only a Close button is offered.
 */
#include "ui/dialogs/GameInfoDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

const std::vector<GameInfoDialog::Field>& GameInfoDialog::fields()
{
    // The function-local static is built once on first use, and every caller shares it by
    // reference.
    static const std::vector<Field> table {
        {"PB", "Black"},
        {"BR", "Black rank"},
        {"PW", "White"},
        {"WR", "White rank"},
        {"KM", "Komi"},
        {"RE", "Result"},
        {"DT", "Date"},
        {"EV", "Event"},
        {"RU", "Rules"},
        {"GN", "Game name"},
        {"PC", "Place"},
    };
    return table;
}

GameInfoDialog::GameInfoDialog(const QStringList& values, bool readOnly, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("GameInfoDialog"));
    setWindowTitle(QStringLiteral("Game Info"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    for (std::size_t i = 0; i < fields().size(); ++i) {
        // value(i) gives an empty string past the end of the list, so fewer values than fields
        // leave the last edits blank, and extra values are ignored.
        auto* edit = new QLineEdit(values.value(static_cast<qsizetype>(i)), this);
        // Each edit is named after its property tag, for example "PB".
        edit->setObjectName(QString::fromLatin1(fields()[i].tag));
        edit->setReadOnly(readOnly);
        edit->setMinimumWidth(280);
        form->addRow(QString::fromLatin1(fields()[i].label), edit);
        edits_.push_back(edit);
    }
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(
        readOnly ? QDialogButtonBox::Close : QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QStringList GameInfoDialog::values() const
{
    QStringList values;
    // edits_ follows the fields() order, so entry i of the result belongs to the tag fields()[i].
    for (const QLineEdit* edit : edits_)
        values.push_back(edit->text());
    return values;
}
