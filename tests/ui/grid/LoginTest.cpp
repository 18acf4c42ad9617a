// Login with "Remember me": the user name in the per-user store, the
// password only in the keyring, never in clear.
#include "config/BrokerIni.h"
#include "support/ListeningPort.h"
#include "ui/common/CommandIds.h"
#include "ui/grid/FakeKeyring.h"
#include "ui/grid/LoginDialog.h"
#include "ui/main/AppFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTimer>
#include <map>

namespace {

// A value distinctive enough that finding its bytes in the settings file shows it was written in
// clear.
const QString kPassword = QStringLiteral("s3cret-Pa55");

class LoginTest : public AppFixture {
protected:
    // Points the broker settings at a local listening port, starts the app, installs the fake
    // keyring and connects. It waits up to 5 seconds for the connection, then requires the login
    // command to be enabled.
    void startConnected(bool keyringReachable = true)
    {
        brokerIni().ip = "127.0.0.1";
        brokerIni().port = broker.port();
        ASSERT_TRUE(start());
        // Installed after start() and before any login, so every login in the test reads and
        // writes the fake.
        app->setPasswordKeyring(std::make_unique<FakeKeyring>(keyring, keyringReachable));
        ASSERT_TRUE(run(CommandId::kConnectGrid));
        QElapsedTimer timer;
        timer.start();
        while (!app->brokerAgent().connected() && timer.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_TRUE(commands().state(CommandId::kLoginGrid).enabled);
    }

    struct Seen {
        QString user;
        QString password;
        bool remember = false;
    };
    // Runs "Login TARN"; while the dialog is open, records what it shows,
    // then fills it (a null field is left as shown) and presses OK.
    Seen login(std::optional<QString> user, std::optional<QString> password, std::optional<bool> remember)
    {
        Seen seen;
        // The zero-delay timer fires inside the event loop of the modal dialog that run() opens,
        // so the dialog is found as the active modal widget.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<LoginDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            seen = {dialog->userName().text(), dialog->password().text(), dialog->rememberMe().isChecked()};
            if (user)
                dialog->userName().setText(*user);
            if (password)
                dialog->password().setText(*password);
            if (remember)
                dialog->rememberMe().setChecked(*remember);
            dialog->accept();
            // If accept() refused and left the dialog open, reject() closes it so run() can
            // return.
            if (dialog->isVisible())
                dialog->reject();
        });
        EXPECT_TRUE(run(CommandId::kLoginGrid));
        return seen;
    }

    // Every byte the per-user store keeps, as written to disk.
    QByteArray storeBytes()
    {
        QSettings store(QStringLiteral("Editor"), QStringLiteral("Editor"));
        // sync() writes pending changes first so the file matches the store.
        store.sync();
        QFile file(store.fileName());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << store.fileName().toStdString();
        return file.readAll();
    }
    QVariant stored(const char* key)
    {
        return QSettings(QStringLiteral("Editor"), QStringLiteral("Editor")).value(QLatin1String(key));
    }

    ListeningPort broker;
    std::map<QString, QString> keyring;
};

TEST_F(LoginTest, RememberMeKeepsThePasswordInTheKeyringOnly)
{
    startConnected();
    // A password planted in clear must be gone from the store after a remembered login.
    QSettings(QStringLiteral("Editor"), QStringLiteral("Editor"))
        .setValue("GridSystem/Password", "left in clear");
    Seen first = login(QStringLiteral("alice"), kPassword, true);
    // The first dialog opens with an empty name and Remember me off.
    EXPECT_TRUE(first.user.isEmpty());
    EXPECT_FALSE(first.remember);
    EXPECT_EQ(keyring, (std::map<QString, QString> {{QStringLiteral("alice"), kPassword}}));
    EXPECT_EQ(stored("GridSystem/Username"), QStringLiteral("alice"));
    EXPECT_FALSE(stored("GridSystem/Password").isValid());
    const QByteArray bytes = storeBytes();
    // The raw file bytes are searched, so the password cannot hide under another key.
    EXPECT_FALSE(bytes.contains(kPassword.toUtf8()));
    EXPECT_FALSE(bytes.contains("left in clear"));

    // The broker never answers, so the program is still not logged in and
    // the next login opens with both, from the store and the keyring.
    Seen second = login(std::nullopt, std::nullopt, false);
    EXPECT_EQ(second.user, QStringLiteral("alice"));
    EXPECT_EQ(second.password, kPassword);
    EXPECT_TRUE(second.remember);
    // Clearing "Remember me" forgets both.
    EXPECT_TRUE(keyring.empty());
    EXPECT_FALSE(stored("GridSystem/Username").isValid());
}

TEST_F(LoginTest, WithoutAKeyringThePasswordIsNotRemembered)
{
    // Keyring writes fail here: the user name is still stored, and the password is not put in the
    // store instead.
    startConnected(false);
    login(QStringLiteral("bob"), kPassword, true);
    EXPECT_EQ(stored("GridSystem/Username"), QStringLiteral("bob"));
    EXPECT_FALSE(storeBytes().contains(kPassword.toUtf8()));
    Seen next = login(std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(next.user, QStringLiteral("bob"));
    // The next dialog has the name but an empty password.
    EXPECT_TRUE(next.password.isEmpty());
}

TEST_F(LoginTest, AnEmptyUserNameIsRefusedAndTheDialogStays)
{
    startConnected();
    bool stayed = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<LoginDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->userName().clear();
        dialog->accept();
        // Read right after accept(): an empty name keeps the dialog open.
        stayed = dialog->isVisible();
        dialog->reject();
    });
    EXPECT_TRUE(run(CommandId::kLoginGrid));
    EXPECT_TRUE(stayed);
    // The refusal goes through the fake dialogs with exactly this text.
    EXPECT_EQ(dialogs->questions, (std::vector<std::string> {"Editor: Username should not be empty!"}));
    EXPECT_FALSE(app->brokerAgent().loggedIn());
}

} // namespace
