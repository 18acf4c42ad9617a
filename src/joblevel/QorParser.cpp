/*
 * Reads a job's result text and accepts it only when its move is legal on the board set to the
 * node; the retriever copies that result.
 */
#include "joblevel/QorParser.h"

#include "board/GoBoard.h"

namespace job_level {

QorParser::QorParser(GoBoard& board)
    : board_(board)
{
}

// After an illegal move, kError is returned but result_ already holds the new result.
int QorParser::parse(BaseNode* node, const std::string& message)
{
    std::optional<QorResult> result = parseQorResult(message);
    if (!result)
        return kError;
    result_ = std::move(*result);
    if (!result_.point.isPass()) {
        board_.setPosition(node);
        // The colour before the move is the other one.
        if (!board_.isLegalMove(1 - result_.colour, result_.point.x, result_.point.y))
            return kError;
    }
    return kStore;
}

KeyMove QorParser::bestMove() const
{
    KeyMove move;
    move.stones[0] = result_.point;
    return move;
}

QorUctRetriever::QorUctRetriever(const QorParser& parser)
    : result_(parser.result())
{
}

} // namespace job_level
