#pragma once

#include <QString>

class QCheckBox;
class QComboBox;
class QDialog;
class QFormLayout;
class QLineEdit;

// Building blocks of the settings dialogs. Every control is named after its
// control number ("1241"), so that tests and scripts find it by that name.

// A drop-down list of the "Max Cores" items ("001" to "300", "Unlimited"),
// showing five items when dropped down, selected at the stored value.
QComboBox* addMaxCoresBox(QFormLayout& form, int id, const QString& label, int maxCores);
// The value the selected item stands for: -1 for "Unlimited", else its
// number; unchanged when nothing is selected (a stored value off the list).
int maxCoresFromBox(const QComboBox& box, int unchanged);

QLineEdit* addEdit(QFormLayout& form, int id, const QString& label, const QString& text);
QCheckBox* addCheckBox(QFormLayout& form, int id, const QString& label, bool checked);

// The edit's text under the settings files' int rule (no digits: 0).
int intFromEdit(const QLineEdit& edit);
// The edit's text as a real: its leading decimal number, 0 when there is none.
double realFromEdit(const QLineEdit& edit);
// A real as these dialogs show it: two digits after the point, whatever the locale.
QString realText(double value);

// OK "確定" and Cancel "取消" below the form, wired to accept and reject.
void addOkCancel(QFormLayout& form, QDialog& dialog);
