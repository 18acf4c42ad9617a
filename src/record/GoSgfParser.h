#pragma once

#include "record/BaseParser.h"

// The reader for Go records: game type "1", moves B and W, the players and
// result shown in the status bar, and MA/TR/CR read as symbol marks.
class GoSgfParser : public BaseParser {
public:
    GoSgfParser();

protected:
    void onPlayerName(const std::string& id, const std::string& value, BaseNode* node) override;
    void onResult(const std::string& id, const std::string& value, BaseNode* node) override;
    void onMarkup(const std::string& id, const std::string& value, BaseNode* node) override;
    void onMove(const std::string& id, const std::string& value, BaseNode* node) override;

private:
    // A move value that is not a point: the node gets no stone, and the
    // property is kept as a tag so that saving writes it back unchanged.
    void keepInvalidMove(const std::string& id, const std::string& value, MoveNode* move);
};

// The full-width letter that a markup property (MA, TR, CR) shows as its
// symbol text, in the given code page.
std::string markupLetter(const std::string& id, CodePage codePage);
