/*
 * Builds the label and the icon number of a tree-view item from a node: the root and variation
 * heads by their kind, moves from colour, board point and SGF-style point, with the node's first
 * GO value appended when it has one.
 */
#include "ui/tree/TreeItemText.h"

#include "record/TagTable.h"
#include "ui/common/CoordinateLabels.h"

#include <QStringDecoder>

namespace {

QChar coordinateLetter(int v)
{
    // For v = 3 this gives 65 + 3, 'D'; for v = 27 it gives 23 + 27 = 50, '2'.
    return QChar(v < 26 ? 65 + v : 23 + v);
}

// " " + the node's first GO value, or nothing.
QString goSuffix(const BaseNode* node, CodePage codePage)
{
    // A node with no tag text can hold no GO value, so the tag lookup is skipped.
    if (node->tagText.empty())
        return {};
    std::vector<std::string> values = readTagValues(node, "GO");
    if (values.empty())
        return {};
    QStringDecoder decoder(charsetName(codePage));
    return QStringLiteral(" ") + QString(decoder(QByteArrayView(values.front())));
}

} // namespace

QString treeItemText(const BaseNode* node, CodePage codePage, int boardSize)
{
    if (node->isRoot())
        return QStringLiteral("Root");
    if (node->isBranch())
        return QStringLiteral("Branch") + goSuffix(node, codePage);
    // The cast is unchecked: every node that is neither root nor branch is read as a MoveNode.
    const auto* move = static_cast<const MoveNode*>(node);
    if (!move->hasStone)
        return QStringLiteral("SetupNode");
    const QChar colour = move->color == 0 ? QChar('B') : QChar('W');
    QString text;
    // On 19 x 19, x = 19 or y = -1 fails this test and the node is labelled "Off board".
    const bool onBoard = move->x >= 0 && move->y >= 0 && move->x < boardSize && move->y < boardSize;
    // Passes are tested before the bounds, so a pass is labelled Pass whatever its x and y.
    if (move->isPass()) {
        text = QStringLiteral("Pass --- %1[]").arg(colour);
    } else if (!onBoard) {
        // Such as the end node of a logged simulation: no label or point fits.
        text = QStringLiteral("Off board --- %1").arg(colour);
    } else {
        // The row counts from the bottom: y = 0 on 19 x 19 shows as 19.
        text = QStringLiteral("%1 %2 --- %3[%4%5]")
                   .arg(QString::fromStdString(columnLabel(move->x)))
                   .arg(boardSize - move->y)
                   .arg(colour)
                   .arg(coordinateLetter(move->x))
                   .arg(coordinateLetter(move->y));
    }
    return text + goSuffix(node, codePage);
}

int treeItemIcon(const BaseNode* node, bool open)
{
    if (node->isRoot())
        return 0;
    if (node->isBranch())
        return open ? 0 : 1;
    // Same unchecked cast as in treeItemText; the root, checked first, gets 0 whether open or not.
    const auto* move = static_cast<const MoveNode*>(node);
    if (!move->hasStone)
        return 1;
    return move->color == 0 ? 2 : 3;
}
