#pragma once

#include "joblevel/QorResult.h"
#include "joblevel/UctRetriever.h"
#include "joblevel/framework/GameParser.h"

class GoBoard;

namespace job_level {

// Reads the result line of one Go job (see QorResult.h). A result is only
// stored when its move is legal at the job's position.
class QorParser : public framework::GameParser {
public:
    // board: a 7 x 7 board the parser may set up for its check; not owned.
    explicit QorParser(GoBoard& board);

    int parse(BaseNode* node, const std::string& message) override;
    KeyMove bestMove() const override;
    int moveColour() const override { return result_.colour; }

    const QorResult& result() const { return result_; }

private:
    GoBoard& board_;
    QorResult result_;
};

// The UCT view of a parsed Go result.
class QorUctRetriever : public UctRetriever {
public:
    using Parser = QorParser;

    explicit QorUctRetriever(const QorParser& parser);

    int value() const override { return result_.childValue; }
    bool stopExpanding() const override { return result_.last; }
    double winRate() const override { return result_.winRate; }

private:
    QorResult result_;
};

} // namespace job_level
