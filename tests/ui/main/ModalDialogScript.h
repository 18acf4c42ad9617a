#pragma once

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

// Answers the next modal dialog the program opens, as a user would: fill
// sets its controls, then its OK (or Cancel) button is clicked. The dialog
// is the real one; the controls are found by their control numbers.
inline void answerNextDialog(
    std::function<void(QDialog&)> fill, QDialogButtonBox::StandardButton button = QDialogButtonBox::Ok)
{
    QTimer::singleShot(0, [fill = std::move(fill), button] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no dialog was open";
            return;
        }
        try {
            fill(*dialog);
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
        }
        dialog->findChild<QDialogButtonBox*>()->button(button)->click();
    });
}

template <class Control> Control& control(QDialog& dialog, int id)
{
    auto* found = dialog.findChild<Control*>(QString::number(id));
    if (!found)
        throw std::runtime_error("the dialog has no control " + std::to_string(id));
    return *found;
}

inline QLineEdit& edit(QDialog& dialog, int id)
{
    return control<QLineEdit>(dialog, id);
}
inline QCheckBox& checkBox(QDialog& dialog, int id)
{
    return control<QCheckBox>(dialog, id);
}
inline QComboBox& comboBox(QDialog& dialog, int id)
{
    return control<QComboBox>(dialog, id);
}
