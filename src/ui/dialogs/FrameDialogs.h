#pragma once

#include "document/DocumentHost.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <optional>

class QWidget;

// Every modal question and chooser the main window and its views show. The
// program answers with Qt's dialogs; tests answer from a script.
class FrameDialogs {
public:
    virtual ~FrameDialogs() = default;
    // defaultAnswer: the button Enter chooses, when not the toolkit's own choice.
    virtual MessageAnswer ask(QWidget* parent, const QString& caption, const QString& text,
        MessageButtons buttons, MessageIcon icon, std::optional<MessageAnswer> defaultAnswer = std::nullopt)
        = 0;
    // A page of help text.
    virtual void showText(QWidget* parent, const QString& caption, const QString& text) = 0;
    // A record file to open, or nothing when cancelled.
    virtual std::optional<QString> chooseOpenFile(QWidget* parent) = 0;
    // A Go engine simulation log to open, or nothing when cancelled.
    virtual std::optional<QString> chooseSimulationLog(QWidget* parent) = 0;
    // Any existing file, starting in folder (the toolkit's choice when
    // empty), or nothing when cancelled.
    virtual std::optional<QString> chooseFileIn(
        QWidget* parent, const QString& caption, const QString& folder)
        = 0;
    // A file name to save under, or nothing when cancelled.
    virtual std::optional<QString> chooseSaveFile(QWidget* parent, const QString& suggestedName) = 0;
    virtual std::optional<QColor> chooseColour(QWidget* parent, const QColor& initial) = 0;
    virtual std::optional<QFont> chooseFont(QWidget* parent, const QFont& initial) = 0;
    // The auto-save options: the new interval in seconds when the user
    // confirmed a value above 0, nothing otherwise.
    virtual std::optional<int> chooseAutoSaveInterval(QWidget* parent, int seconds) = 0;
    virtual void showAbout(QWidget* parent) = 0;
    virtual void beep() = 0;
};
