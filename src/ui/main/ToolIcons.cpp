/*
 * Builds tool-bar button icons by command id. toolIcon asks themeIconName for a desktop theme
 * name. Where there is one, QIcon::fromTheme uses the theme's icon, with a drawn one as fallback;
 * every other id gets only the drawn icon. drawnIcon paints a tinted rounded frame into a
 * transparent pixmap and looks the id up in the pictures table. It then hands the entry to
 * drawPicture for names starting with "@", or otherwise to drawGlyphs, which lays out a centred
 * row of letters and shapes. All the painters share the ink colour kInk and the pixmap size kWidth
 * by kHeight.
 */
#include "ui/main/ToolIcons.h"

#include "board/CommandIds.h"
#include "document/CommandIds.h"
#include "joblevel/CommandIds.h"
#include "ui/common/CommandIds.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <unordered_map>

namespace {

using namespace CommandId;

// Every coordinate in the drawing functions below is in pixels of this size: drawGlyphs centres
// its row on kWidth, and arrow heads and dots sit on half of kHeight, row 7.5.
constexpr int kWidth = 16;
constexpr int kHeight = 15;

// How a button looks. A picture name starts with "@"; any other text is a
// row of glyphs: "<" ">" "^" "v" are arrow heads, "|" a bar, "*" a dot, and
// every other character is drawn as a letter.
struct IconPicture {
    // Must be a non-null UTF-8 string, since drawnIcon passes it to QString::fromUtf8 and checks
    // only its first character for "@".
    const char* glyphs;
    // Fill colour of the rounded background frame, in QRgb's 0xAARRGGBB form.
    QRgb tint;
};

// Background colours by tool-bar area; the entries of one area in the table below share one tint.
constexpr QRgb kFileTint = 0xfff3ead2;
constexpr QRgb kMoveTint = 0xffdceefc;
constexpr QRgb kEditTint = 0xfffbe0dc;
constexpr QRgb kGridTint = 0xffe2f3df;
constexpr QRgb kDataTint = 0xffece4f7;
constexpr QRgb kBoardTint = 0xfffaf0c8;
constexpr QRgb kGoTint = 0xffdff1ef;

// Built once, on the first call, as a function-local static, and returned by reference so every
// lookup reuses it. Several commands share one picture, such as "@gear" for several settings
// buttons and "@db" for both database sources. An id not listed here falls back in drawnIcon to
// "?".
const std::unordered_map<int, IconPicture>& pictures()
{
    static const std::unordered_map<int, IconPicture> table {
        {kNew, {"@new", kFileTint}},
        {kOpen, {"@open", kFileTint}},
        {kSave, {"@save", kFileTint}},
        {kAutoSaveOptions, {"@clock", kFileTint}},
        {kReload, {"@reload", kFileTint}},
        {kEditMode, {"@pencil", kFileTint}},
        {kSaveSubtreeAs, {"@savetree", kFileTint}},
        {kDebugButton, {"D", kFileTint}},
        {kSearchForward, {"Fv", kFileTint}},
        {kSearchBackward, {"F^", kFileTint}},
        {kSearchAllKeywords, {"&", kFileTint}},
        {kSearchAnyKeyword, {"|", kFileTint}},
        {kCountMatches, {"#", kFileTint}},
        {kFindButton1, {"F1", kFileTint}},
        {kFindButton2, {"F2", kFileTint}},
        {kFindButton3, {"F3", kFileTint}},
        {kFirstMove, {"|<", kMoveTint}},
        {kMoveUp, {"^", kMoveTint}},
        {kPreviousMoveLastPiece, {"<<", kMoveTint}},
        {kPreviousPiece, {"<", kMoveTint}},
        {kUpToUnexpandedBranch, {"^*", kMoveTint}},
        {kDownToUnexpandedBranch, {"v*", kMoveTint}},
        {kNextPiece, {">", kMoveTint}},
        {kNextMoveLastPiece, {">>", kMoveTint}},
        {kMoveDown, {"v", kMoveTint}},
        {kLastMove, {">|", kMoveTint}},
        {kLeftSibling, {"*<", kMoveTint}},
        {kRightSibling, {">*", kMoveTint}},
        {kLargestChild, {"v+", kMoveTint}},
        {kLargerSibling, {"+>", kMoveTint}},
        {kFewerSibling, {"<-", kMoveTint}},
        {kDeletePiece, {"@cross", kEditTint}},
        {kDeleteMove, {"@crosses", kEditTint}},
        {kDeleteAllComments, {"C", kEditTint}},
        {kDeleteAllTags, {"T", kEditTint}},
        {kInsertBranch, {"+v", kEditTint}},
        {kRemoveBranch, {"-v", kEditTint}},
        {kInsertNullMove, {"N", kEditTint}},
        {kPrune, {"@prune", kEditTint}},
        {kConnectGrid, {"@plug", kGridTint}},
        {kShowWorkers, {"W", kGridTint}},
        {kShowJobs, {"J", kGridTint}},
        {kAbortJobs, {"@cross", kGridTint}},
        {kShowCrashedJob, {"!", kGridTint}},
        {kLoginGrid, {"@key", kGridTint}},
        {kFindChildWithJob, {"Jv", kGridTint}},
        {kFindSiblingWithJob, {"J>", kGridTint}},
        {kGridSettings, {"@gear", kGridTint}},
        {kGridCommandLine, {">_", kGridTint}},
        {kResumeJobLevel, {">", kGridTint}},
        {kPauseJobLevel, {"||", kGridTint}},
        {kStopJobLevel, {"[]", kGridTint}},
        {kStartAiPk, {"PK", kGridTint}},
        {kAiPkSettings, {"@gear", kGridTint}},
        {kRedockBars, {"@bars", kFileTint}},
        {kMySqlSource, {"@db", kDataTint}},
        {kMySqlHasPosition, {"M?", kDataTint}},
        {kMySqlLoadChildren, {"M1", kDataTint}},
        {kMySqlLoadSubtree, {"MA", kDataTint}},
        {kMySqlSavePosition, {"Ms", kDataTint}},
        {kMySqlSaveSubtree, {"MS", kDataTint}},
        {kOpenSQLite, {"@db", kDataTint}},
        {kSQLiteHasPosition, {"S?", kDataTint}},
        {kSQLiteLoadChildren, {"S1", kDataTint}},
        {kSQLiteLoadSubtree, {"SA", kDataTint}},
        {kSQLiteSavePosition, {"Ss", kDataTint}},
        {kSQLiteSaveSubtree, {"SS", kDataTint}},
        {kImportSqlFile, {"Q", kDataTint}},
        {kInitializeJobTables, {"DB", kDataTint}},
        {kExtensionShown, {"Ex", kBoardTint}},
        {kTextInput, {"A", kBoardTint}},
        {kBackgroundInput, {"@box", kBoardTint}},
        {kSymbolMode, {"@mode", kBoardTint}},
        {kPickTextColour, {"@textcolour", kBoardTint}},
        {kPickBackgroundColour, {"@boxcolour", kBoardTint}},
        {kOpenSubtree, {"@subopen", kFileTint}},
        {kSplitFile, {"@split", kFileTint}},
        {kRotate0, {"0", kBoardTint}},
        {kRotate90, {"90", kBoardTint}},
        {kRotate180, {"18", kBoardTint}},
        {kRotate270, {"27", kBoardTint}},
        {kRotateClockwise, {"@turnright", kBoardTint}},
        {kRotateCounterClockwise, {"@turnleft", kBoardTint}},
        {kMirrorX, {"<>", kBoardTint}},
        {kMirrorY, {"^v", kBoardTint}},
        {kShiftUp, {"^", kBoardTint}},
        {kShiftDown, {"v", kBoardTint}},
        {kShiftLeft, {"<", kBoardTint}},
        {kShiftRight, {">", kBoardTint}},
        {kResetTransform, {"@undo", kBoardTint}},
        {kApplyTransform, {"@save", kBoardTint}},
        {kBfsSettings, {"@gear", kDataTint}},
        {kSingleThreadSettings, {"@gear", kDataTint}},
        {kOpenSimulationLog, {"@open", kGoTint}},
        {kInsertOneSimulation, {">", kGoTint}},
        {kDeleteOneSimulation, {"<", kGoTint}},
        {kNextSimulation, {">|", kGoTint}},
        {kPreviousSimulation, {">>", kGoTint}},
        {kInsertTenSimulations, {"10", kGoTint}},
        {kInsertHundredSimulations, {"1h", kGoTint}},
        {kInsertThousandSimulations, {"1k", kGoTint}},
        {kInsertMaximumSimulations, {"M", kGoTint}},
        {kShowSelectionProcess, {"U", kGoTint}},
        {kExpandSimulation, {"E", kGoTint}},
        {kMostVisitedChild, {"V", kGoTint}},
        {kNextVisitSibling, {"V>", kGoTint}},
        {kPreviousVisitSibling, {"<V", kGoTint}},
        {kBestWinRateChild, {"W^", kGoTint}},
        {kNextWinRateSibling, {"W>", kGoTint}},
        {kPreviousWinRateSibling, {"<W", kGoTint}},
        {kWorstWinRateChild, {"Wv", kGoTint}},
        {kFirstIdChild, {"I", kGoTint}},
        {kNextIdSibling, {"I>", kGoTint}},
        {kPreviousIdSibling, {"<I", kGoTint}},
        {kLastIdDescendant, {"Iv", kGoTint}},
        {kReturnToSimulation, {"R", kGoTint}},
        {kMarkSimulationRoot, {"@flag", kGoTint}},
        {kNextIdUnderRoot, {"R>", kGoTint}},
        {kPreviousIdUnderRoot, {"<R", kGoTint}},
        {kRunJobLevel, {"@run", kGoTint}},
        {kMctsSettings, {"@gear", kGoTint}},
        {kPerformanceSettings, {"P", kGoTint}},
        {kReplayRun, {"@reload", kGoTint}},
        {kSimulateJobResults, {"SF", kGoTint}},
        {kSimulateSelection, {"SS", kGoTint}},
        {kSimulateDispatch, {"SD", kGoTint}},
        {kMctsButton8, {"S", kGoTint}},
        {kMctsButton9, {"S", kGoTint}},
        {kShowBorder, {"@border", kBoardTint}},
        {kGridRange, {"@grid", kBoardTint}},
        {kNumberingMode, {"1K", kBoardTint}},
        {kRenumber, {"1", kBoardTint}},
    };
    return table;
}

// One ink for arrow heads, bars, dots, letters and outlines, shared by glyph rows and named
// pictures.
const QColor kInk(40, 44, 52);

// Fills a triangle whose left edge is at x, centred on row cy = 7.5. "<" and ">" are 4 wide and 9
// tall (rows 3 to 12). "^" and every other direction, which draws a "v", are 5 wide and 5 tall
// (rows 5 to 10).
void drawArrowHead(QPainter& p, qreal x, char direction)
{
    QPainterPath path;
    const qreal cy = kHeight / 2.0;
    switch (direction) {
    case '<':
        path.moveTo(x + 4.5, cy - 4.5);
        path.lineTo(x + 0.5, cy);
        path.lineTo(x + 4.5, cy + 4.5);
        break;
    case '>':
        path.moveTo(x + 0.5, cy - 4.5);
        path.lineTo(x + 4.5, cy);
        path.lineTo(x + 0.5, cy + 4.5);
        break;
    case '^':
        path.moveTo(x, cy + 2.5);
        path.lineTo(x + 2.5, cy - 2.5);
        path.lineTo(x + 5, cy + 2.5);
        break;
    default:
        path.moveTo(x, cy - 2.5);
        path.lineTo(x + 2.5, cy + 2.5);
        path.lineTo(x + 5, cy - 2.5);
        break;
    }
    // Closing the subpath turns the three points into a triangle for fillPath, which fills with
    // kInk and uses neither the painter's pen nor its brush.
    path.closeSubpath();
    p.fillPath(path, kInk);
}

// Gives the slot width that drawGlyphs uses for each character: fixed widths for the drawn shapes,
// and the font's own advance for letters. The fixed widths match drawArrowHead's 5, the 1.6-wide
// bar and the dot of radius 1.8 drawn at x + 2. drawGlyphs calls this in both its measuring pass
// and its drawing pass, so the two agree.
qreal glyphWidth(QChar c, const QFontMetricsF& metrics)
{
    switch (c.unicode()) {
    case '<':
    case '>':
    case '^':
    case 'v':
        return 5;
    case '|':
        return 2;
    case '*':
        return 4;
    default:
        return metrics.horizontalAdvance(c);
    }
}

// Draws the row in two passes: first it sums the widths to centre the row on kWidth, then it draws
// each character at a running x. For "|<" the widths are 2 and 5, so x starts at (16 - 7) / 2 =
// 4.5; the bar fills 4.5 to 6.1 and the arrow head starts at 6.5. A single character gets an
// 11-pixel bold font, a longer row 9 pixels.
void drawGlyphs(QPainter& p, const QString& glyphs)
{
    QFont font = p.font();
    font.setFamilies({QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(glyphs.size() > 1 ? 9 : 11);
    font.setBold(true);
    p.setFont(font);
    // The metrics are built from the configured font, so letter widths follow whichever family Qt
    // resolves when neither listed one is installed.
    const QFontMetricsF metrics(font);
    qreal total = 0;
    for (QChar c : glyphs)
        total += glyphWidth(c, metrics);
    qreal x = (kWidth - total) / 2;
    for (QChar c : glyphs) {
        const qreal w = glyphWidth(c, metrics);
        switch (c.unicode()) {
        case '<':
        case '>':
        case '^':
        case 'v':
            drawArrowHead(p, x, static_cast<char>(c.unicode()));
            break;
        case '|':
            // The bar runs from row 3 to row 12, 1.6 pixels wide inside its 2-pixel slot.
            p.fillRect(QRectF(x, 3, 1.6, kHeight - 6), kInk);
            break;
        case '*':
            // The dot leaves the pen cleared, which is why the letter case below sets the pen
            // again before drawing text.
            p.setBrush(kInk);
            p.setPen(Qt::NoPen);
            p.drawEllipse(QPointF(x + 2, kHeight / 2.0), 1.8, 1.8);
            break;
        default:
            p.setPen(kInk);
            // Each letter is centred in a box as wide as its own advance and as tall as the icon.
            p.drawText(QRectF(x, 0, w, kHeight), Qt::AlignCenter, QString(c));
            break;
        }
        x += w;
    }
}

// Draws a Go stone, near white or near black, with a thin ink outline. It leaves this 0.8-pixel
// pen and the fill brush on the painter, so callers that draw more afterwards must set their own.
void drawStone(QPainter& p, QPointF centre, qreal radius, bool white)
{
    p.setPen(QPen(kInk, 0.8));
    p.setBrush(white ? QColor(250, 250, 250) : QColor(20, 20, 20));
    p.drawEllipse(centre, radius, radius);
}

// Draws one named picture over the background frame, starting from a 1.2-pixel ink pen and no
// brush; each picture sets its own fill. Paired names share a branch and differ only in an extra:
// "subopen" adds a black stone to the folder, "savetree" a white stone to the disk, and "crosses"
// a line under the cross. "undo" is drawn the same as "reload". A name that matches no branch
// leaves only the tinted frame.
void drawPicture(QPainter& p, const QString& name)
{
    const QPen ink(kInk, 1.2);
    p.setPen(ink);
    p.setBrush(Qt::NoBrush);
    if (name == QLatin1String("new")) {
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({{3.5, 1.5}, {9.5, 1.5}, {12.5, 4.5}, {12.5, 13.5}, {3.5, 13.5}}));
        p.drawPolyline(QPolygonF({{9.5, 1.5}, {9.5, 4.5}, {12.5, 4.5}}));
    } else if (name == QLatin1String("open") || name == QLatin1String("subopen")) {
        p.setBrush(QColor(240, 200, 90));
        p.drawPolygon(QPolygonF({{1.5, 3.5}, {6, 3.5}, {7.5, 5}, {13.5, 5}, {13.5, 12.5}, {1.5, 12.5}}));
        if (name == QLatin1String("subopen"))
            drawStone(p, {11, 10}, 3, false);
    } else if (name == QLatin1String("save") || name == QLatin1String("savetree")) {
        p.setBrush(QColor(70, 110, 190));
        p.drawRect(QRectF(2.5, 1.5, 11, 12));
        p.fillRect(QRectF(4.5, 2, 7, 4), Qt::white);
        p.fillRect(QRectF(5, 9, 6, 4.5), QColor(200, 200, 200));
        if (name == QLatin1String("savetree"))
            drawStone(p, {12, 11}, 3, true);
    } else if (name == QLatin1String("clock")) {
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(8, 7.5), 5.5, 5.5);
        p.drawPolyline(QPolygonF({{8, 4}, {8, 7.5}, {10.5, 9}}));
    } else if (name == QLatin1String("reload") || name == QLatin1String("undo")) {
        // Qt arc angles are in sixteenths of a degree, counter-clockwise from three o'clock. This
        // arc starts at 30 degrees and sweeps 280, ending at 310 and leaving an 80-degree gap on
        // the right, where the arrow head at x = 9.5 sits.
        p.drawArc(QRectF(3, 2.5, 10, 10), 30 * 16, 280 * 16);
        drawArrowHead(p, 9.5, '>');
    } else if (name == QLatin1String("pencil")) {
        p.setBrush(QColor(240, 180, 60));
        p.drawPolygon(QPolygonF({{3, 12}, {4, 9}, {11, 2}, {13, 4}, {6, 11}}));
    } else if (name == QLatin1String("cross") || name == QLatin1String("crosses")) {
        // A 2-pixel red pen replaces the ink pen for both strokes of the cross and, for "crosses",
        // for the underline at row 13.5.
        p.setPen(QPen(QColor(190, 40, 40), 2));
        p.drawLine(QPointF(4, 3.5), QPointF(12, 11.5));
        p.drawLine(QPointF(12, 3.5), QPointF(4, 11.5));
        if (name == QLatin1String("crosses"))
            p.drawLine(QPointF(2, 13.5), QPointF(14, 13.5));
    } else if (name == QLatin1String("prune")) {
        p.drawLine(QPointF(8, 1.5), QPointF(8, 13.5));
        // The trunk is drawn in ink, then the two branches in red from the common point (8, 6).
        p.setPen(QPen(QColor(190, 40, 40), 1.2));
        p.drawLine(QPointF(8, 6), QPointF(13, 11));
        p.drawLine(QPointF(8, 6), QPointF(3, 11));
    } else if (name == QLatin1String("plug")) {
        p.drawLine(QPointF(2, 7.5), QPointF(14, 7.5));
        p.setBrush(QColor(90, 160, 90));
        p.drawRect(QRectF(5.5, 4.5, 5, 6));
    } else if (name == QLatin1String("key")) {
        p.drawEllipse(QPointF(5, 7.5), 3, 3);
        p.drawPolyline(QPolygonF({{8, 7.5}, {14, 7.5}, {14, 10}}));
    } else if (name == QLatin1String("gear")) {
        p.setBrush(QColor(160, 160, 170));
        p.drawEllipse(QPointF(8, 7.5), 5, 5);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(8, 7.5), 2, 2);
    } else if (name == QLatin1String("bars")) {
        // Three 2-pixel-high bars at rows 2.5, 6.5 and 10.5.
        for (int row = 0; row < 3; ++row)
            p.drawRect(QRectF(2.5, 2.5 + row * 4, 11, 2));
    } else if (name == QLatin1String("db")) {
        p.setBrush(QColor(150, 120, 200));
        p.drawRect(QRectF(3.5, 3.5, 9, 9));
        // The ellipse drawn after the rectangle overlaps its top edge, forming a cylinder's lid.
        p.drawEllipse(QRectF(3.5, 1.5, 9, 4));
    } else if (name == QLatin1String("box") || name == QLatin1String("boxcolour")) {
        p.setBrush(name == QLatin1String("box") ? QColor(Qt::white) : QColor(240, 120, 60));
        p.drawRect(QRectF(3.5, 3, 9, 9));
    } else if (name == QLatin1String("textcolour")) {
        // drawGlyphs sets an 11-pixel bold font on the painter for the single "A" and centres it;
        // the red bar is filled afterwards along the bottom rows.
        drawGlyphs(p, QStringLiteral("A"));
        p.fillRect(QRectF(2, 12.5, 12, 2), QColor(220, 40, 40));
    } else if (name == QLatin1String("mode")) {
        drawStone(p, {5.5, 7.5}, 3.5, false);
        // drawStone left its 0.8-pixel pen on the painter, so the ink pen is set again before the
        // "S" is drawn beside the stone.
        p.setPen(kInk);
        p.drawText(QRectF(9, 0, 7, kHeight), Qt::AlignCenter, QStringLiteral("S"));
    } else if (name == QLatin1String("split")) {
        p.drawLine(QPointF(8, 1.5), QPointF(8, 6));
        p.drawLine(QPointF(3, 6), QPointF(13, 6));
        p.drawLine(QPointF(3, 6), QPointF(3, 12));
        p.drawLine(QPointF(13, 6), QPointF(13, 12));
        drawStone(p, {3, 12}, 2, false);
        drawStone(p, {13, 12}, 2, true);
    } else if (name == QLatin1String("turnright") || name == QLatin1String("turnleft")) {
        const bool right = name == QLatin1String("turnright");
        // "turnright" starts at 200 degrees and sweeps 250 clockwise, because the span is
        // negative. "turnleft" starts at -20 degrees and sweeps 250 counter-clockwise, a mirror
        // image. The arrow head then goes at x = 10 pointing right, or at x = 1 pointing left.
        p.drawArc(QRectF(3, 3, 10, 10), right ? 200 * 16 : -20 * 16, right ? -250 * 16 : 250 * 16);
        drawArrowHead(p, right ? 10 : 1, right ? '>' : '<');
    } else if (name == QLatin1String("flag")) {
        p.drawLine(QPointF(4, 2), QPointF(4, 13.5));
        p.fillRect(QRectF(4.5, 2, 8, 5), QColor(200, 50, 50));
    } else if (name == QLatin1String("run")) {
        QPainterPath path;
        path.moveTo(4, 2);
        path.lineTo(13, 7.5);
        path.lineTo(4, 13);
        path.closeSubpath();
        p.fillPath(path, QColor(40, 150, 60));
    } else if (name == QLatin1String("border")) {
        p.drawRect(QRectF(2.5, 2, 11, 11));
        p.drawRect(QRectF(5.5, 5, 5, 5));
    } else if (name == QLatin1String("grid")) {
        for (int k = 0; k < 4; ++k) {
            // Draws four lines each way, 3.3 pixels apart: columns at 3, 6.3, 9.6 and 12.9, and
            // rows at 2.5, 5.8, 9.1 and 12.4.
            p.drawLine(QPointF(3 + k * 3.3, 2), QPointF(3 + k * 3.3, 13));
            p.drawLine(QPointF(3, 2.5 + k * 3.3), QPointF(13, 2.5 + k * 3.3));
        }
    }
}

// The desktop icon theme's name (freedesktop naming) for the buttons of
// standard actions.
const char* themeIconName(int id)
{
    // Returns null for every id without a theme name, which makes toolIcon use the drawn icon
    // alone. kOpen and kOpenSimulationLog share one name.
    switch (id) {
    case kNew:
        return "document-new";
    case kOpen:
    case kOpenSimulationLog:
        return "document-open";
    case kSave:
        return "document-save";
    case kReload:
        return "view-refresh";
    case kFirstMove:
        return "go-first";
    case kPreviousPiece:
        return "go-previous";
    case kNextPiece:
        return "go-next";
    case kLastMove:
        return "go-last";
    case kMoveUp:
        return "go-up";
    case kMoveDown:
        return "go-down";
    case kDeletePiece:
        return "edit-delete";
    case kResumeJobLevel:
        return "media-playback-start";
    case kPauseJobLevel:
        return "media-playback-pause";
    default:
        return nullptr;
    }
}

QIcon drawnIcon(int id)
{
    // The pixmap starts transparent, so the corners outside the rounded frame stay see-through.
    QPixmap pixmap(kWidth, kHeight);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    auto it = pictures().find(id);
    // An id missing from the table gets a "?" on the file tint instead of failing.
    const IconPicture picture = it == pictures().end() ? IconPicture {"?", kFileTint} : it->second;
    p.setPen(QColor(150, 150, 150));
    p.setBrush(QColor::fromRgb(picture.tint));
    // The frame is inset half a pixel and shrunk by one, so its grey outline stays inside the 16
    // by 15 pixmap.
    p.drawRoundedRect(QRectF(0.5, 0.5, kWidth - 1, kHeight - 1), 2.5, 2.5);
    const QString glyphs = QString::fromUtf8(picture.glyphs);
    // Only the first character decides between a named picture and a glyph row; the "@" is
    // stripped before the name is matched.
    if (glyphs.startsWith(QLatin1Char('@')))
        drawPicture(p, glyphs.mid(1));
    else
        drawGlyphs(p, glyphs);
    // The painter must end before the pixmap is handed to QIcon, so that every stroke is in it.
    p.end();
    return QIcon(pixmap);
}

} // namespace

// drawnIcon(id) is evaluated as the fallback argument even when the theme has the icon.
// QIcon::fromTheme returns that fallback where the current theme has no icon of that name.
QIcon toolIcon(int id)
{
    const char* name = themeIconName(id);
    return name ? QIcon::fromTheme(QString::fromLatin1(name), drawnIcon(id)) : drawnIcon(id);
}
