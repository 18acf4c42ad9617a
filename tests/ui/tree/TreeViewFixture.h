#pragma once

#include "base/FileIo.h"
#include "document/GoEditorDoc.h"
#include "record/GoSgfParser.h"
#include "record/GoSgfSerializer.h"
#include "ui/tree/GoTreeView.h"
#include "ui/tree/ViewTestHost.h"

#include <QApplication>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>

// A Go document with a tree view attached through a host that forwards the
// document's hints, and a folder for record files.
class TreeViewFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path()
            / ("editor-tree-" + std::to_string(::getpid()) + "-"
                + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        document.setHost(&host);
        view = std::make_unique<GoTreeView>(document);
        view->resize(300, 600);
        host.views.push_back([this](const UpdateHint& hint) { view->onUpdate(hint); });
    }
    void TearDown() override
    {
        host.views.clear();
        view.reset();
        document.setHost(nullptr);
        std::filesystem::remove_all(folder);
    }

    // Opens text as a record file.
    void open(const std::string& text)
    {
        const auto path = folder / "record.sgf";
        ASSERT_TRUE(writeFileAtomically(path, text));
        ASSERT_TRUE(document.openDocument(path));
    }

    GameTreeModel& model() { return view->treeModel(); }
    QModelIndex rootIndex() { return model().index(0, 0); }
    QString text(const QModelIndex& index) { return index.data().toString(); }
    BaseNode* currentItemNode() { return model().nodeAt(view->currentIndex()); }

    std::filesystem::path folder;
    GoSgfParser parser;
    GoSgfSerializer serializer;
    ViewTestHost host;
    GoEditorDoc document {parser, serializer};
    std::unique_ptr<GoTreeView> view;
};
