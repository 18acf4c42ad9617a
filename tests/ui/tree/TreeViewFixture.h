/*
 * Sets up a GoEditorDoc with a GoTreeView attached. SetUp connects the document to a ViewTestHost
 * and registers a forwarder that passes each update hint to view->onUpdate. TearDown undoes those
 * steps in reverse: it stops the forwarding, destroys the view, then detaches the host. The
 * members are declared in the order they must be built, because the folder reference and the
 * document depend on members declared earlier.
 */
#pragma once

#include "base/FileIo.h"
#include "document/GoEditorDoc.h"
#include "record/GoSgfParser.h"
#include "record/GoSgfSerializer.h"
#include "support/TempFolder.h"
#include "ui/tree/GoTreeView.h"
#include "ui/tree/ViewTestHost.h"

#include <QApplication>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

// A Go document with a tree view attached through a host that forwards the
// document's hints, and a folder for record files.
class TreeViewFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        document.setHost(&host);
        view = std::make_unique<GoTreeView>(document);
        view->resize(300, 600);
        // The lambda holds this and calls through view, so TearDown must clear it before resetting
        // view.
        host.views.push_back([this](const UpdateHint& hint) { view->onUpdate(hint); });
    }
    void TearDown() override
    {
        host.views.clear();
        view.reset();
        document.setHost(nullptr);
    }

    // Opens text as a record file.
    void open(const std::string& text)
    {
        // Every call overwrites the same file, so each test opens only the record written last.
        const auto path = folder / "record.sgf";
        ASSERT_TRUE(writeFileAtomically(path, text));
        ASSERT_TRUE(document.openDocument(path));
    }

    GameTreeModel& model() { return view->treeModel(); }
    QModelIndex rootIndex() { return model().index(0, 0); }
    QString text(const QModelIndex& index) { return index.data().toString(); }
    BaseNode* currentItemNode() { return model().nodeAt(view->currentIndex()); }

    TempFolder temp;
    // Bound to temp's path, which works only because temp is declared, and so constructed, first.
    const std::filesystem::path& folder = temp.path();
    GoSgfParser parser;
    GoSgfSerializer serializer;
    ViewTestHost host;
    // The parser and serializer are declared above it, so they are built before the document that
    // takes them and destroyed after it.
    GoEditorDoc document {parser, serializer};
    std::unique_ptr<GoTreeView> view;
};
