/*
 * Builds the modal options form: one line edit for the auto-save interval, prefilled with the
 * current seconds, and OK and Cancel buttons wired to accept and reject. The caller reads text()
 * after the dialog closes and turns it into a value with intervalFromText.
 */
#include "ui/dialogs/SettingsIniDialog.h"

#include "config/IniNumbers.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

SettingsIniDialog::SettingsIniDialog(int seconds, QWidget* parent)
    : QDialog(parent)
    , edit_(new QLineEdit(QString::number(seconds), this))
{
    setWindowTitle(QString::fromUtf8("選項"));
    auto* layout = new QFormLayout(this);
    layout->addRow(QString::fromUtf8("自動存檔間隔(秒)"), edit_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

std::optional<int> SettingsIniDialog::intervalFromText(const QString& text)
{
    const int seconds = iniIntFromText(text.toStdString());
    if (seconds <= 0)
        return std::nullopt;
    return seconds;
}

QString SettingsIniDialog::text() const
{
    return edit_->text();
}
