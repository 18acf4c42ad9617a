/*
 * Answers FrameDialogs with Qt's standard dialogs, each shown modally over the given parent. Every
 * chooser turns the toolkit's sign of cancelling into an empty optional: an empty path, an invalid
 * colour, a false ok flag or a rejected dialog. ask translates the button set, the icon and the
 * default answer into QMessageBox terms and maps the pressed button back.
 */
#include "ui/dialogs/QtFrameDialogs.h"

#include "ui/common/AppIcon.h"
#include "ui/dialogs/SettingsIniDialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QMessageBox>

namespace {

// Both the open and the save choosers share this filter, so both list only .sgf files.
const QString kSgfFilter = QStringLiteral("Smart Game Format (*.sgf)");

// None, and any value outside the enum, falls through to NoIcon.
QMessageBox::Icon boxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// Cancel, and any value outside the enum, maps to the Cancel button.
QMessageBox::StandardButton standardButton(MessageAnswer answer)
{
    switch (answer) {
    case MessageAnswer::Ok:
        return QMessageBox::Ok;
    case MessageAnswer::Yes:
        return QMessageBox::Yes;
    case MessageAnswer::No:
        return QMessageBox::No;
    case MessageAnswer::Cancel:
        break;
    }
    return QMessageBox::Cancel;
}

} // namespace

MessageAnswer QtFrameDialogs::ask(QWidget* parent, const QString& caption, const QString& text,
    MessageButtons buttons, MessageIcon icon, std::optional<MessageAnswer> defaultAnswer)
{
    // The box starts with no buttons, and the chain below picks them.
    QMessageBox box(boxIcon(icon), caption, text, QMessageBox::NoButton, parent);
    // Any button set other than Ok, YesNo and YesNoCancel gets Ok and Cancel.
    if (buttons == MessageButtons::Ok)
        box.setStandardButtons(QMessageBox::Ok);
    else if (buttons == MessageButtons::YesNo)
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    else if (buttons == MessageButtons::YesNoCancel)
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    else
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    // Without a default answer, Qt picks the default button itself.
    if (defaultAnswer)
        box.setDefaultButton(standardButton(*defaultAnswer));
    switch (box.exec()) {
    case QMessageBox::Ok:
        return MessageAnswer::Ok;
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    // Cancel also lands here. A YesNo box closed by its title bar answers No.
    default:
        // Closing the box is the safe choice among its buttons.
        return buttons == MessageButtons::Ok   ? MessageAnswer::Ok
            : buttons == MessageButtons::YesNo ? MessageAnswer::No
                                               : MessageAnswer::Cancel;
    }
}

std::optional<QString> QtFrameDialogs::chooseOpenFile(QWidget* parent)
{
    // An empty path means the chooser was cancelled.
    QString path = QFileDialog::getOpenFileName(parent, QString(), QString(), kSgfFilter);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::optional<QString> QtFrameDialogs::chooseSimulationLog(QWidget* parent)
{
    QString path = QFileDialog::getOpenFileName(parent, QString::fromUtf8("開啟 Simulation Log"), QString(),
        QStringLiteral("Simulation logs (*.log *.txt);;All files (*)"));
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::optional<QString> QtFrameDialogs::chooseFileIn(
    QWidget* parent, const QString& caption, const QString& folder)
{
    // An empty folder lets the toolkit pick where to start.
    QString path = QFileDialog::getOpenFileName(parent, caption, folder, QStringLiteral("All files (*)"));
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::optional<QString> QtFrameDialogs::chooseSaveFile(QWidget* parent, const QString& suggestedName)
{
    QString path = QFileDialog::getSaveFileName(parent, QString(), suggestedName, kSgfFilter);
    if (path.isEmpty())
        return std::nullopt;
    // The suffix is taken from the file name only, so "C:/x/game" becomes "C:/x/game.sgf" and
    // "game.txt" is kept as it is.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".sgf");
    return path;
}

std::optional<QColor> QtFrameDialogs::chooseColour(QWidget* parent, const QColor& initial)
{
    QColor colour = QColorDialog::getColor(initial, parent);
    // The dialog returns an invalid colour when cancelled.
    if (!colour.isValid())
        return std::nullopt;
    return colour;
}

std::optional<QFont> QtFrameDialogs::chooseFont(QWidget* parent, const QFont& initial)
{
    bool ok = false;
    // ok is false when the dialog was cancelled, and the returned font is then ignored.
    QFont font = QFontDialog::getFont(&ok, initial, parent);
    if (!ok)
        return std::nullopt;
    return font;
}

std::optional<int> QtFrameDialogs::chooseAutoSaveInterval(QWidget* parent, int seconds)
{
    SettingsIniDialog dialog(seconds, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // intervalFromText decides the result, so confirmed text that does not give an interval above
    // 0 also comes back empty.
    return SettingsIniDialog::intervalFromText(dialog.text());
}

void QtFrameDialogs::showAbout(QWidget* parent)
{
    QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8("關於 Editor"),
        QStringLiteral("Editor, Version 1.0"), QMessageBox::Ok, parent);
    // The pixmap of the program icon, at 32 by 32 pixels, takes the place of the NoIcon.
    box.setIconPixmap(appIcon().pixmap(32, 32));
    box.exec();
}

void QtFrameDialogs::showText(QWidget* parent, const QString& caption, const QString& text)
{
    QMessageBox box(QMessageBox::Information, caption, text, QMessageBox::Ok, parent);
    // Plain text shows "<" and "&" as they are, and the monospace font keeps the columns of the
    // help text aligned.
    box.setTextFormat(Qt::PlainText);
    box.setStyleSheet(QStringLiteral("QLabel { font-family: monospace; }"));
    box.exec();
}

void QtFrameDialogs::beep()
{
    QApplication::beep();
}
