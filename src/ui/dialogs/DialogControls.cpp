/*
 * Helpers that build the rows of the settings dialogs and turn control contents back into setting
 * values. Each add function creates its control under the form's widget, names it with the decimal
 * control number, adds it as a row and returns it, so the dialog can keep the pointer for its
 * accept step. Reading back goes through the config number parsers, so the dialogs and the
 * settings files read numbers the same way.
 */
#include "ui/dialogs/DialogControls.h"

#include "config/IniNumbers.h"
#include "config/MaxCoresChoice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int kVisibleMaxCoresItems = 5;

QString controlName(int id)
{
    return QString::number(id);
}

} // namespace

QComboBox* addMaxCoresBox(QFormLayout& form, int id, const QString& label, int maxCores)
{
    // When the form was made on the dialog, parentWidget() is the dialog, and addRow would
    // reparent the box anyway.
    auto* box = new QComboBox(form.parentWidget());
    box->setObjectName(controlName(id));
    for (const std::string& item : maxCoresItems())
        box->addItem(QString::fromStdString(item));
    box->setMaxVisibleItems(kVisibleMaxCoresItems);
    // A stored value off the list leaves nothing selected, and maxCoresFromBox then keeps the
    // stored value.
    box->setCurrentIndex(maxCoresItemIndex(maxCores));
    form.addRow(label, box);
    return box;
}

int maxCoresFromBox(const QComboBox& box, int unchanged)
{
    // An index of -1 means no item is selected.
    if (box.currentIndex() < 0)
        return unchanged;
    return maxCoresFromItem(box.currentText().toStdString());
}

QLineEdit* addEdit(QFormLayout& form, int id, const QString& label, const QString& text)
{
    auto* edit = new QLineEdit(text, form.parentWidget());
    edit->setObjectName(controlName(id));
    form.addRow(label, edit);
    return edit;
}

QCheckBox* addCheckBox(QFormLayout& form, int id, const QString& label, bool checked)
{
    auto* box = new QCheckBox(label, form.parentWidget());
    box->setObjectName(controlName(id));
    box->setChecked(checked);
    // A row with only the widget spans both columns, so the box's own text serves as its label.
    form.addRow(box);
    return box;
}

int intFromEdit(const QLineEdit& edit)
{
    return iniIntFromText(edit.text().toStdString());
}

double realFromEdit(const QLineEdit& edit)
{
    // For example, "0.75x" gives 0.75, and "x" gives 0.0.
    return leadingDecimal(edit.text().toStdString()).value_or(0.0);
}

QString realText(double value)
{
    // QString::number ignores the locale, so 1.0 shows as "1.00" and 1.234 shows as "1.23".
    return QString::number(value, 'f', 2);
}

void addOkCancel(QFormLayout& form, QDialog& dialog)
{
    // The button box belongs to the dialog, so it is deleted with the dialog.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QString::fromUtf8("確定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8("取消"));
    form.addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
}
