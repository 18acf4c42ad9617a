#pragma once

#include "ui/grid/GridLogin.h"

#include <QDialog>

class FrameDialogs;
class QCheckBox;
class QLineEdit;

// "Login": user name, hidden password and "Remember me", filled with what
// is remembered. OK with an empty user name says so and stays open;
// otherwise it logs in and closes.
class LoginDialog : public QDialog {
    Q_OBJECT
public:
    LoginDialog(GridLogin& login, FrameDialogs& dialogs, QWidget* parent = nullptr);

    QLineEdit& userName() { return *user_; }
    QLineEdit& password() { return *password_; }
    QCheckBox& rememberMe() { return *remember_; }

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    GridLogin& login_;
    FrameDialogs& dialogs_;
    QLineEdit* user_;
    QLineEdit* password_;
    QCheckBox* remember_;
};
