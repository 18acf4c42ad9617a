#pragma once

#include "board/SymbolHandler.h"
#include "document/BoardEditorDoc.h"
#include "record/GameTree.h"
#include "ui/board/BoardGeometry.h"
#include "ui/board/DrawCommand.h"
#include "ui/common/CommandTarget.h"
#include "ui/common/DocumentView.h"

#include <QColor>
#include <QWidget>
#include <memory>
#include <utility>
#include <vector>

class BoardViewHost;
class QFont;

// A view of the document's board, painted as a list of draw steps in
// ascending priority. This class adds the symbol marks (their boxes at 10,
// their texts at 60) and the symbol input; derived views add the board and
// the stones.
class BaseBoardView : public QWidget,
                      public DocumentView,
                      public CommandTarget,
                      protected SymbolInputHost,
                      private NodeDeletionObserver {
    Q_OBJECT
public:
    // document and host must outlive the view.
    BaseBoardView(BoardEditorDoc& document, BoardViewHost& host, QWidget* parent);
    ~BaseBoardView() override;

    // The view as painted on the screen at this size.
    QImage render(QSize size);
    // Where the board lies in a view of this size.
    virtual BoardGeometry geometryFor(QSize size) const = 0;
    BoardGeometry shownGeometry() const { return geometryFor(size()); }

    SymbolHandler& symbols() { return symbols_; }
    QColor symbolTextBackground() const { return symbolTextBackground_; }

    // kUpdateAll sets up the board for the current node and repaints;
    // kUpdateFileOpening shows the marks and resets the symbol colours.
    void onUpdate(const UpdateHint& hint) override;

    // The symbol commands (board/CommandIds.h).
    bool handlesCommand(int id) const override;
    CommandState commandState(int id) const override;
    void runCommand(int id) override;

protected:
    static constexpr QColor kDefaultSymbolTextBackground {243, 192, 131};

    // The geometry of the paint in progress.
    const BoardGeometry& geometry() const { return geometry_; }

    void addDrawStep(int priority, std::unique_ptr<DrawCommand> step);
    // Where a point of the tree is shown.
    BoardGeometry::Pixel shownCentre(BoardPoint point) const;
    // A line of text centred on a point, clipped to a box 10 pixels smaller
    // than side; the box is filled with boxColour when one is given.
    static void drawTextInBox(QPainter& painter, BoardGeometry::Pixel centre, int side, const QString& text,
        const QFont& font, const QColor& colour, const QColor* boxColour);
    // A line of text centred on a point, in font made smaller where the
    // text would be wider than a stone of the given side.
    static void drawFittedText(QPainter& painter, BoardGeometry::Pixel centre, int side, const QString& text,
        QFont font, const QColor& colour);
    // font at the size of the paint in progress.
    QFont scaledFont(const QFont& font) const;
    QString recordText(std::string_view bytes) const;
    // Rebuilds the board when nodes it refers to were deleted since it was
    // last set up.
    void ensureBoardCurrent();
    void setUpBoard();

    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

    void setSymbolTextBackground(const QColor& colour) { symbolTextBackground_ = colour; }
    // Draws a symbol mark some other way than as its text, when the view
    // knows one; false leaves the text to be drawn.
    virtual bool drawSymbolAsShape(QPainter&, BoardPoint, const SymbolMark&) { return false; }

    BoardEditorDoc& document_;
    BoardViewHost& host_;

private:
    void drawSymbolBackgrounds(QPainter& painter);
    void drawSymbolTexts(QPainter& painter);

    std::string symbolText() override;
    std::optional<MarkColour> chooseColour(MarkColour initial) override;
    void nodeDeleted(const BaseNode* node) override;

    std::vector<std::pair<int, std::unique_ptr<DrawCommand>>> drawSteps_;
    BoardGeometry geometry_ {BoardGeometry::kLarge, 19};
    SymbolHandler symbols_;
    QColor symbolTextBackground_ = kDefaultSymbolTextBackground;
    bool boardStale_ = false;
};

QColor toQColor(MarkColour colour);
MarkColour toMarkColour(const QColor& colour);
