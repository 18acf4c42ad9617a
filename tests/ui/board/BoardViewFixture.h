/*
 * Test fixture that owns a Go document, a fake document host and a GoBoardView, and serves as the
 * view's BoardViewHost itself. Input-box text and dialogs come from its own fields. The document's
 * notifications pass through Host::notifyViews to the view, as they would in the main window.
 * Helpers open records from a temporary file, render at 700x700 and click at point centres
 * computed with the same geometry the view draws with.
 */
#pragma once

#include "record/GoSgfParser.h"
#include "record/GoSgfSerializer.h"
#include "support/FakeDocumentHost.h"
#include "support/TempFolder.h"
#include "ui/board/BoardViewHost.h"
#include "ui/board/GoBoardView.h"
#include "ui/common/CommandIds.h"
#include "ui/main/FakeFrameDialogs.h"

#include <QImage>
#include <gtest/gtest.h>
#include <memory>

// A Go document shown by a board view, with the frame's part scripted: the
// numbering and symbol boxes, the dialogs, and notifications passed to the
// view as the main window passes them.
class BoardViewFixture : public ::testing::Test, public BoardViewHost {
protected:
    // Records each hint through FakeDocumentHost, then forwards it to the view once one is
    // attached.
    struct Host : FakeDocumentHost {
        DocumentView* view = nullptr;
        void notifyViews(const UpdateHint& hint) override
        {
            FakeDocumentHost::notifyViews(hint);
            if (view)
                view->onUpdate(hint);
        }
    };

    // The host is set before the view is built. host.view is set last, so hints sent during
    // construction reach no half-made view.
    BoardViewFixture()
    {
        document.setHost(&host);
        view = std::make_unique<GoBoardView>(document, *this, nullptr);
        view->resize(kViewSize);
        host.view = view.get();
    }
    // The members are destroyed in reverse order: the view first, then the host before the
    // document. Detaching both here keeps the document from reaching either of them after they are
    // gone.
    ~BoardViewFixture() override
    {
        host.view = nullptr;
        document.setHost(nullptr);
    }

    // The numbering box gets numbering. Every other command gets symbolText.
    QString inputBoxText(int command) const override
    {
        return command == CommandId::kNumberingBox ? numbering : symbolText;
    }
    void clearStatusBar(StatusBar) override { ++statusBarClears; }
    FrameDialogs& dialogs() override { return frameDialogs; }

    // The ASSERT only returns from this helper, so a failed open does not stop the calling test.
    void open(const std::string& sgf)
    {
        folder.write("record.sgf", sgf);
        ASSERT_TRUE(document.openDocument(folder.path() / "record.sgf"));
    }
    QImage paint() { return view->render(kViewSize); }
    BoardGeometry shown() const { return view->geometryFor(kViewSize); }
    // The centre of a board point as the view draws it (no transformation).
    QPoint centre(BoardPoint point) const
    {
        const BoardGeometry::Pixel p = shown().centre(point);
        return {p.x, p.y};
    }
    // Takes a point as shown. Any view transformation is undone by the view itself.
    void click(BoardPoint shown, Qt::MouseButton button = Qt::LeftButton, bool shift = false)
    {
        view->clickAt(centre(shown), button, shift);
    }
    // Null when the current node is not a move, such as the root of a new tree.
    const MoveNode* currentMove() const
    {
        return document.current()->isMove() ? static_cast<const MoveNode*>(document.current()) : nullptr;
    }

    static constexpr QSize kViewSize {700, 700};
    TempFolder folder;
    GoSgfParser parser;
    GoSgfSerializer serializer;
    // Declared after the parser and serializer it is built from, so both exist first.
    GoEditorDoc document {parser, serializer};
    Host host;
    FakeFrameDialogs frameDialogs;
    // Starts at "1", so moves are numbered from the first one unless a test changes it.
    QString numbering = QStringLiteral("1");
    QString symbolText;
    int statusBarClears = 0;
    std::unique_ptr<GoBoardView> view;
};
