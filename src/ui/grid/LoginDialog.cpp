/*
 * Builds the login form and fills it from what the login object remembers. On OK it either refuses
 * an empty user name through the frame's message box, or hands the three fields to the login and
 * closes.
 */
#include "ui/grid/LoginDialog.h"

#include "ui/dialogs/FrameDialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

LoginDialog::LoginDialog(GridLogin& login, FrameDialogs& dialogs, QWidget* parent)
    : QDialog(parent)
    , login_(login)
    , dialogs_(dialogs)
    , user_(new QLineEdit(this))
    , password_(new QLineEdit(this))
    , remember_(new QCheckBox(QStringLiteral("Remember me"), this))
{
    setWindowTitle(QStringLiteral("Login"));
    password_->setEchoMode(QLineEdit::Password);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Username"), user_);
    form->addRow(QStringLiteral("Password"), password_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &LoginDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &LoginDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(remember_);
    layout->addWidget(buttons);

    const GridLogin::Fields fields = login_.remembered();
    // Only a remembered user name counts; without one, the fields stay empty and the box stays
    // unchecked.
    if (!fields.user.isEmpty()) {
        user_->setText(fields.user);
        password_->setText(fields.password);
        remember_->setChecked(true);
    }
}

void LoginDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Focus and selection come after the base show, so typing replaces the user name at once.
    user_->setFocus();
    user_->selectAll();
}

void LoginDialog::accept()
{
    if (user_->text().isEmpty()) {
        dialogs_.ask(this, QStringLiteral("Editor"), QStringLiteral("Username should not be empty!"),
            MessageButtons::Ok, MessageIcon::None);
        // Returning without QDialog::accept keeps the dialog open for another try.
        return;
    }
    login_.login({user_->text(), password_->text(), remember_->isChecked()});
    QDialog::accept();
}
