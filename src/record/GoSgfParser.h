#pragma once

#include "record/BaseParser.h"

// The reader for Go records: game type "1", moves B and W, the players and
// result shown in the status bar, setup stones (AB, AW, AE, PL), and the
// standard marks (MA, TR, CR, SQ, SL, DD, TB, TW, VW, LB, AR, LN), whose
// points are kept in their file form.
class GoSgfParser : public BaseParser {
public:
    GoSgfParser();

protected:
    void onPlayerName(const std::string& id, const std::string& value, BaseNode* node) override;
    void onResult(const std::string& id, const std::string& value, BaseNode* node) override;
    void onMarkup(const std::string& id, const std::string& value, BaseNode* node) override;
    void onMove(const std::string& id, const std::string& value, BaseNode* node) override;
    std::size_t takePlainMove(std::string_view text, BaseNode* node) override;

private:
    // Setup properties stay with the node they are in (the root for the
    // file's first node): they never move to another node.
    void onSetup(const std::string& id, const std::string& value, BaseNode* node);
};
