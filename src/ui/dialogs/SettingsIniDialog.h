#pragma once

#include <QDialog>
#include <optional>

class QLineEdit;

// The options dialog: the auto-save interval in seconds.
class SettingsIniDialog : public QDialog {
    Q_OBJECT
public:
    SettingsIniDialog(int seconds, QWidget* parent = nullptr);

    // The interval the text stands for under the settings files' int rule,
    // or nothing when it is 0 or below (such a value changes nothing).
    static std::optional<int> intervalFromText(const QString& text);

    QString text() const;

private:
    QLineEdit* edit_;
};
