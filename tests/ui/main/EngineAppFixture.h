#pragma once

#include "ui/main/AppFixture.h"

#include <QAbstractItemModel>
#include <QElapsedTimer>
#include <chrono>
#include <functional>

// The program with job-level runs on two local stand-in engines, its tables
// and logs in the temporary folder.
class EngineAppFixture : public AppFixture {
protected:
    // engine: the program the local workers run.
    bool startWithEngine(
        const QStringList& arguments = {}, const std::filesystem::path& engine = EDITOR_GO_ENGINE)
    {
        job_level::JobLevelControl::Environment environment;
        environment.engine = engine;
        environment.workers = 2;
        environment.scriptFolder = std::filesystem::path(EDITOR_SOURCE_DIR) / "ini";
        environment.sqliteFile = folder.path() / "JobLevel.s3db";
        environment.workFolder = folder.path();
        environment.progressInterval = std::chrono::milliseconds(100);
        auto fake = std::make_unique<FakeFrameDialogs>();
        dialogs = fake.get();
        app = std::make_unique<CEditorApp>(std::move(fake), tarn::common::initializeSocketLayer, environment);
        return app->initInstance(QStringList {QStringLiteral("editor")} + arguments);
    }

    // Lets the event loop run until done() holds; false when it did not
    // within five minutes.
    static bool waitFor(const std::function<bool()>& done)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > 300000)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        return true;
    }

    // Lets the events of a run through until it ended (or the same safety
    // limit passed); false when it is still running.
    bool waitForTheRunToEnd()
    {
        waitFor([this] { return !app->jobLevel().isRunning(); });
        settle();
        return !app->jobLevel().isRunning();
    }

    // Black to move on 7 x 7 where White's lower group lives: the search
    // proves the last move a White win after a few dozen jobs.
    static std::string forcedRecord()
    {
        std::string text = "(;GM[1]FF[4]SZ[7]";
        const int whiteLower[] = {0, 2, 3, 4, 6};
        auto move = [](char colour, int x, int y) {
            return std::string(";") + colour + "[" + static_cast<char>('a' + x) + static_cast<char>('a' + y)
                + "]";
        };
        for (int i = 0; i < 12; ++i) {
            text += i < 7 ? move('B', i, 0) : move('B', i - 7, 1);
            text += i < 7 ? move('W', i, 5) : move('W', whiteLower[i - 7], 6);
        }
        return text + ")";
    }
};

// Every item the outline can show, opening what is still closed.
inline int countItems(QAbstractItemModel& model, const QModelIndex& parent = {})
{
    while (model.canFetchMore(parent))
        model.fetchMore(parent);
    int count = model.rowCount(parent);
    for (int row = 0; row < model.rowCount(parent); ++row)
        count += countItems(model, model.index(row, 0, parent));
    return count;
}
