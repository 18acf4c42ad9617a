#pragma once

#include "db/MySqlLoginFields.h"

#include <QDialog>

class QLineEdit;

// "Database Login": user name, password (masked), server address, port and
// database name. It only edits the fields; storing them and connecting is
// the business of the command that showed it.
class MySqlIniDialog : public QDialog {
    Q_OBJECT
public:
    explicit MySqlIniDialog(const MySqlLoginFields& fields, QWidget* parent = nullptr);

    // What the five fields hold now.
    MySqlLoginFields fields() const;

private:
    QLineEdit* userName_;
    QLineEdit* password_;
    QLineEdit* address_;
    QLineEdit* port_;
    QLineEdit* databaseName_;
};
