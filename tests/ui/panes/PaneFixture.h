#pragma once

#include "base/FileIo.h"
#include "document/GoEditorDoc.h"
#include "record/GoSgfParser.h"
#include "record/GoSgfSerializer.h"
#include "support/TempFolder.h"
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

// A Go document with the tab pane attached through a host that forwards
// the document's hints, scripted dialogs, and a folder for record files.
class PaneFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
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

    TempFolder temp;
    const std::filesystem::path& folder = temp.path();
    GoSgfParser parser;
    GoSgfSerializer serializer;
    ViewTestHost host;
    FakeFrameDialogs dialogs;
    GoEditorDoc document {parser, serializer};
    std::unique_ptr<BaseTabWindow> tabs;
};
