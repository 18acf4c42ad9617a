#pragma once

#include "config/IniSettings.h"
#include "support/TempFolder.h"
#include "ui/main/CEditorApp.h"
#include "ui/main/CommandRegistry.h"
#include "ui/main/FakeFrameDialogs.h"
#include "ui/main/GoMainFrame.h"
#include "ui/main/QtPrinters.h"

#include <QCoreApplication>
#include <QSettings>
#include <gtest/gtest.h>
#include <memory>
#include <string>

// A fresh settings folder, an empty per-user store and helpers to start the
// application with a scripted set of dialogs.
class AppFixture : public ::testing::Test {
protected:
    AppFixture() { QSettings(QStringLiteral("Editor"), QStringLiteral("Editor")).clear(); }
    ~AppFixture() override
    {
        app.reset();
        settings.reset();
    }

    // Starts the program with these arguments after the program name.
    bool start(const QStringList& arguments = {})
    {
        auto fake = std::make_unique<FakeFrameDialogs>();
        dialogs = fake.get();
        app = std::make_unique<CEditorApp>(std::move(fake));
        return app->initInstance(QStringList {QStringLiteral("editor")} + arguments);
    }
    // Ends the program as closing its window does.
    void stop()
    {
        app->mainFrame().close();
        app.reset();
        dialogs = nullptr;
    }

    // A record file in the temporary folder.
    QString record(const std::string& name, const std::string& text) const
    {
        folder.write(name, text);
        return QString::fromStdString((folder.path() / name).string());
    }

    CommandRegistry& commands() { return app->mainFrame().commands(); }
    bool run(int id) { return commands().execute(id); }
    GoEditorDoc& document() { return app->document(); }
    QString documentFile() const { return QString::fromStdString(app->document().filePath().string()); }
    // Lets scheduled refreshes and posted events run.
    static void settle() { QCoreApplication::processEvents(); }

    TempFolder folder;
    std::unique_ptr<IniSettings> settings = std::make_unique<IniSettings>(folder.path());
    std::unique_ptr<CEditorApp> app;
    FakeFrameDialogs* dialogs = nullptr;
};

inline constexpr const char* kShortGame = "(;SZ[9]PB[Kuro]PW[Shiro]RE[B+2];B[cc];W[gg];B[cg];W[gc])";
