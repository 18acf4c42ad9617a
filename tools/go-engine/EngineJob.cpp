/*
 * Answers one engine job: it replays PATH, lists the legal moves, and then either answers a
 * finished game with a scored pass or runs an MCTS search over the legal moves that are not
 * ignored. The chosen move is played on a copy to list the replies and to find the loop it closes
 * and the relevance zones of both boards. When cycle keys are given, it also checks whether the
 * proven winning line meets one. runEngine ties together parsing, answering and printing the line.
 */
#include "EngineJob.h"

#include "CycleCheck.h"
#include "GamePosition.h"
#include "LoopReport.h"
#include "MctsSearch.h"
#include "Playout.h"
#include "StaticEvaluator.h"

#include <ostream>
#include <random>

namespace go_engine {

namespace {

// Maps a proof to the CWIN number: 1 when the mover wins, 2 when the mover loses, 0 when unknown.
int childWinOf(Proof proof)
{
    switch (proof) {
    case Proof::MoverWins:
        return 1;
    case Proof::MoverLoses:
        return 2;
    case Proof::Unknown:
        break;
    }
    return 0;
}

// After two passes nothing changes the result: the answer is one more pass
// with the final score as its value.
void answerFinishedGame(const JobArguments& job, const GamePosition& position, JobAnswer& answer)
{
    // The area score with komi decides the game, so the win rate is exactly 1 or 0.
    bool moverWins = areaWinner(position.board, job.komi) == position.toMove;
    answer.point = kPassPoint;
    answer.winRate = moverWins ? 1 : 0;
    // A result counts as proven only when the solver is switched on.
    answer.childWin = job.useSolver ? childWinOf(moverWins ? Proof::MoverWins : Proof::MoverLoses) : 0;
    answer.last = true;
}

GamePosition positionAfter(const GamePosition& position, int point)
{
    GamePosition after = position;
    after.board.play(position.toMove, point);
    after.history.add(after.board.position());
    // A pass adds to the pass count and any other move resets it; the second pass in a row gives
    // 2, which makes gameOver true.
    after.passesInARow = point == kPassPoint ? position.passesInARow + 1 : 0;
    after.toMove = opponent(position.toMove);
    return after;
}

// What the answer can add about positions beyond its value: the loop its
// move closes and the relevance zones the boards prove.
void addFindings(
    const JobArguments& job, const GamePosition& position, const GamePosition& after, JobAnswer& answer)
{
    answer.loop = loopClosedBy(job.path, {position.toMove, answer.point});
    answer.jobZone = whiteWinZone(position.board, job.komi);
    answer.childZone = whiteWinZone(after.board, job.komi);
}

} // namespace

bool answerJob(const JobArguments& job, std::uint64_t seed, JobAnswer& answer, std::string& error)
{
    GamePosition position;
    if (!replayPath(job.path, position, error))
        return false;
    // The reset comes after the replay, so a failed replay leaves answer as it was.
    answer = JobAnswer {};
    answer.colour = position.toMove;
    answer.legalHere = legalMoves(position.board, position.toMove, position.passesInARow, position.history);
    if (position.gameOver()) {
        answerFinishedGame(job, position, answer);
        addFindings(job, position, positionAfter(position, answer.point), answer);
        // A finished game has no search and so no winning line, which makes the answer false.
        if (job.cycleKeys)
            answer.hasCycle = false;
        return true;
    }

    // When every legal move is ignored the pass is searched anyway, so that
    // the answer still carries a move and its value.
    Bitboard open = answer.legalHere & ~job.ignored;
    MctsSearch search({job.nodeLimit, job.komi, job.useSolver}, seed);
    SearchResult result = search.run(position, open ? open : kPassBit);

    answer.point = result.point;
    answer.winRate = result.winRate;
    answer.childWin = childWinOf(result.proof);
    // LAST is 1 when the chosen move was the only open one. With no open move the pass is
    // searched, open is 0, and LAST is 1 as well.
    answer.last = (open & ~pointBit(result.point)) == 0;
    GamePosition after = positionAfter(position, result.point);
    answer.legalAfter = legalMoves(after.board, after.toMove, after.passesInARow, after.history);
    addFindings(job, position, after, answer);
    if (job.cycleKeys)
        answer.hasCycle = winningLineHasKey(job, search, result);
    return true;
}

int runEngine(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err)
{
    JobArguments job;
    std::string error;
    JobAnswer answer;
    bool answered = parseJobArguments(arguments, job, error)
        && answerJob(job, job.seed ? *job.seed : std::random_device {}(), answer, error);
    if (!answered) {
        err << "jl-go-engine: " << error << "\n"
            << "usage: jl-go-engine -mode jlmcts -conf_str PATH=;B[DD];W[CE]...[:IGNORE=B[..]...]"
               "[:SIM_MAXNODE_COUNT_LIMIT=N][:KOMI=K][:DO_MCTS_SOLVER=true|false][:DO_CHECK_CYCLE=k1,k2,...]"
               " [-seed N]\n";
        // A parse failure and an illegal PATH move both print the usage text and give status 2.
        return 2;
    }
    out << formatAnswer(answer) << "\n";
    return 0;
}

} // namespace go_engine
