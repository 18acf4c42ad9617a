/*
 * Declares the Qt-based implementation of the FrameDialogs interface, where each override puts one
 * kind of question or notice to the user in front of a parent widget. The choosers return
 * std::optional values, so a caller gets either the chosen file name, colour, font or interval, or
 * nothing. ask returns a MessageAnswer and may be given a default one.
 */
#pragma once

#include "ui/dialogs/FrameDialogs.h"

// The program's answers: Qt's message boxes, file, colour and font choosers.
class QtFrameDialogs : public FrameDialogs {
public:
    MessageAnswer ask(QWidget* parent, const QString& caption, const QString& text, MessageButtons buttons,
        MessageIcon icon, std::optional<MessageAnswer> defaultAnswer) override;
    void showText(QWidget* parent, const QString& caption, const QString& text) override;
    std::optional<QString> chooseOpenFile(QWidget* parent) override;
    std::optional<QString> chooseSimulationLog(QWidget* parent) override;
    std::optional<QString> chooseFileIn(
        QWidget* parent, const QString& caption, const QString& folder) override;
    std::optional<QString> chooseSaveFile(QWidget* parent, const QString& suggestedName) override;
    std::optional<QColor> chooseColour(QWidget* parent, const QColor& initial) override;
    std::optional<QFont> chooseFont(QWidget* parent, const QFont& initial) override;
    std::optional<int> chooseAutoSaveInterval(QWidget* parent, int seconds) override;
    void showAbout(QWidget* parent) override;
    void beep() override;
};
