#pragma once

#include "base/FileIo.h"
#include "document/GoEditorDoc.h"
#include "record/GoSgfParser.h"
#include "record/GoSgfSerializer.h"
#include "ui/main/FakeFrameDialogs.h"
#include "ui/panes/BaseTabWindow.h"
#include "ui/panes/CommentWindow.h"
#include "ui/panes/QuickIOWindow.h"
#include "ui/panes/TagDisplayWindow.h"
#include "ui/tree/ViewTestHost.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>

// A Go document with the tab pane attached through a host that forwards
// the document's hints, scripted dialogs, and a folder for record files.
class PaneFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path()
            / ("editor-panes-" + std::to_string(::getpid()) + "-"
                + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        document.setHost(&host);
        tabs = std::make_unique<BaseTabWindow>(document, parser, serializer, dialogs);
        tabs->resize(300, 600);
        host.views.push_back([this](const UpdateHint& hint) { tabs->onUpdate(hint); });
    }
    void TearDown() override
    {
        host.views.clear();
        tabs.reset();
        document.setHost(nullptr);
        std::filesystem::remove_all(folder);
    }

    // Opens text as a record file (the document is then in read-only mode).
    void open(const std::string& text)
    {
        const auto path = folder / "record.sgf";
        ASSERT_TRUE(writeFileAtomically(path, text));
        ASSERT_TRUE(document.openDocument(path));
        ASSERT_FALSE(document.isModified());
    }

    CommentWindow& comment() { return tabs->commentPage(); }
    TagDisplayWindow& tags() { return tabs->tagsPage(); }
    QuickIOWindow& quickIo() { return tabs->quickIoPage(); }

    std::filesystem::path folder;
    GoSgfParser parser;
    GoSgfSerializer serializer;
    ViewTestHost host;
    FakeFrameDialogs dialogs;
    GoEditorDoc document {parser, serializer};
    std::unique_ptr<BaseTabWindow> tabs;
};
