#pragma once

#include "base/CodePage.h"
#include "record/Node.h"
#include "record/PendingTags.h"
#include "record/ReadLog.h"
#include "record/SgfTokenizer.h"
#include "record/TagTable.h"

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class StatusTextSink;

// The lenient SGF reader: builds as much of the tree as it can, collects
// warnings in a log, records one error code, and fails only when the text
// holds no game, when the first node does not start with ";", or when a
// property after the last ")" meets an error of its own. Whatever it
// accepts, the writer writes in a form it reads back completely.
// One parser is reused for every read; it is not re-entrant.
class BaseParser {
public:
    enum ErrorCode { NoError = 0, MalformedError = 1, GameTypeError = 2 };

    BaseParser();
    virtual ~BaseParser() = default;

    // Reads text into the tree below root (emptied first). The record's code
    // page is decided from the text unless one is forced; it also becomes
    // the tag code page (TagTable.h). The tree built so far stays in either
    // case; see partial() for reads that stopped early.
    bool parseSgf(std::string_view text, BranchNode* root);

    // Forces the code page of the next reads (for text pasted into an open
    // record); nothing lets every read decide for itself.
    void setForcedCodePage(std::optional<CodePage> codePage) { forcedCodePage_ = codePage; }
    CodePage codePage() const { return codePage_; }

    // True when the last read did not take in the whole text (an unexpected
    // character, a truncated file, text after the game): saving the tree
    // would drop what was not read.
    bool partial() const { return partial_; }
    int errorCode() const { return errorCode_; }
    const std::string& errorText() const { return errorText_; }
    const std::string& log() const { return log_.text(); }
    // The same warnings, each kept once with its number of uses.
    const ReadLog& readLog() const { return log_; }

    // Where PB, PW and RE show their texts; may be absent.
    void setStatusSink(StatusTextSink* sink) { statusSink_ = sink; }

protected:
    using Handler = void (BaseParser::*)(const std::string& id, const std::string& value, BaseNode* node);

    virtual void onPlayerName(const std::string& id, const std::string& value, BaseNode* node);
    virtual void onResult(const std::string& id, const std::string& value, BaseNode* node);
    virtual void onSymbol(const std::string& id, const std::string& value, BaseNode* node);
    virtual void onBackground(const std::string& id, const std::string& value, BaseNode* node);
    virtual void onMarkup(const std::string& id, const std::string& value, BaseNode* node);
    virtual void reset();
    virtual void readListMove(BaseNode* node);
    virtual void onMove(const std::string& id, const std::string& value, BaseNode* node);
    virtual void numberMove(BaseNode* parent, BaseNode* node);
    virtual void setListInput(const std::string& text);
    // Takes a move property from the start of text, the first bytes of a
    // node that a ";" just started, when it is a plain move that the general
    // path would take without a word; returns the bytes taken, or 0 to leave
    // the text to the general path. Most nodes of a large record are such a
    // move alone.
    virtual std::size_t takePlainMove(std::string_view text, BaseNode* node);
    virtual bool hasListMove();

    // Registers a property that the reader handles itself; with makesContent
    // the node carrying it is kept as a node of its own.
    void addHandler(const std::string& id, Handler handler, bool makesContent);
    void addGameType(const std::string& gameType) { gameTypes_.insert(gameType); }

    void warn(std::string_view text) { log_.add(text); }
    void fail(int code, const std::string& text);
    // Logs the warning for a game-info property read outside the root.
    void rootCheck(BaseNode* node);
    void showStatus(int pane, const std::string& text);
    // Stores a property as a tag of the node being read; the properties of
    // the file's first node go to the root, where the rest of the program
    // looks for them, even when that node also holds a move.
    void storeTag(const std::string& id, const std::string& value);
    // Stores a property as a tag of the node being read, wherever it is.
    void storeNodeTag(const std::string& id, const std::string& value) { pendingTags_.add(id, value); }
    // Makes id a point list: storePointList keeps each of its points once per
    // node, also when the node's values come from several places.
    void addPointList(const std::string& id) { pointLists_.insert(id); }
    // Stores a point-list value (AB, MA, ...): each point in its file form
    // (sgfPointLetters), "aa:cc" rectangles expanded, values already listed
    // for the node left out; a value that is no point stays as it is, with
    // a warning. With toRoot the value goes where storeTag puts it.
    void storePointList(const std::string& id, const std::string& value, bool toRoot);
    // Stores a composed value whose parts before (LB) or around (AR, LN) the
    // ":" are points, each point in its file form.
    void storeComposedPoints(const std::string& id, const std::string& value, bool secondIsPoint);
    // A move property read where no move can be: after a ")" (the node it
    // would join is finished, and moves below it are numbered already),
    // after a "(" before its ";", or before any node. The value is not
    // taken, and the read is partial.
    bool moveCannotBeTaken(const BaseNode* node) const { return !node->isMove() || currentFinished_; }
    void refuseMoveOutsideNode(const std::string& id, const std::string& value);
    // The board size named by the first node's SZ (19 without one); it
    // decides what point letters mean.
    int boardSize() const { return boardSize_; }

private:
    struct HandlerEntry {
        std::uint64_t key; // the identifier's bytes packed into one integer
        Handler handler;
        bool makesContent;
    };
    // An open variation: its head, and the "(" read right after the "(" that
    // opened it, which the matching ")" close without leaving it.
    struct OpenVariation {
        BaseNode* head;
        int extraOpens;
    };
    // The handler of an identifier, or null. Identifiers of one or two
    // letters (every move, and most properties of a large file) are looked
    // up in a table; the few longer ones by a scan.
    const HandlerEntry* findHandler(std::string_view id) const;
    // The slot of a one- or two-letter upper-case identifier in
    // shortHandlers_, or -1.
    static int shortSlot(std::string_view id);

    // False when the first node does not start with ";".
    bool readHeader(BranchNode* root);
    void readBody(BranchNode* root);
    // Reads the properties of one plain value that follow (the tokenizer's
    // peekPlainProperty) into node, as the Identifier and Value tokens of
    // readBody would. A tag or a comment goes to the node straight from the
    // text; id becomes the identifier of any other property read. No value
    // can follow a plain property, so id is not asked for after those.
    void readPlainProperties(BaseNode* node, const std::string*& id);
    bool readTail(BranchNode* root);
    bool dispatch(const std::string& id, const std::string& value, BaseNode* node);
    // Returns true when the node had nothing of its own and was folded into
    // the node above.
    bool finishNode(BaseNode* node);
    // Moves a node's comment and pending tags to another node.
    void foldInto(BaseNode* node, BaseNode* target);
    // Adds tags to a node's tags; existing tags stay first for each
    // identifier, and the result is in the order the tag table keeps.
    void appendTags(BaseNode* node, PendingTags& tags);
    // Deletes a folded node; returns the node above it, which becomes current.
    BaseNode* removeFolded(BaseNode* node);
    // Ends the property being read: a SYM or BG head left without its point
    // list gets an empty one. The Unless form keeps it open while the next
    // identifier is the same one.
    void endProperty();
    void endPropertyUnless(std::string_view id);
    // Logs that the property id has no handler.
    void logUnsupported(std::string_view id);

    void onComment(const std::string& id, const std::string& value, BaseNode* node);
    void onGameType(const std::string& id, const std::string& value, BaseNode* node);
    void onFileFormat(const std::string& id, const std::string& value, BaseNode* node);

    std::vector<HandlerEntry> handlers_;
    // Index into handlers_ + 1 for each short identifier; 0 when it has none.
    std::array<std::uint16_t, 26 * 27> shortHandlers_ {};
    std::set<std::string> gameTypes_;
    std::set<std::string, std::less<>> pointLists_;
    StatusTextSink* statusSink_ = nullptr;
    std::optional<CodePage> forcedCodePage_;

    int errorCode_ = NoError;
    std::string errorText_;
    ReadLog log_;
    // The log's number of the message about each short identifier without a
    // handler, + 1; 0 until it is first logged in this read. Tags such as
    // N[..] on a large share of a record's nodes each log it once.
    std::array<std::uint32_t, 26 * 27> unsupportedMessages_ {};
    SgfTokenizer reader_;
    PendingTags pendingTags_;
    // Reused for the tag text of each node, so that rendering it allocates
    // only the node's own copy.
    std::string renderedTags_;
    // The root node's text is read again as the body's first node when it
    // holds properties the reader handles; its game properties collect here.
    bool rereadRootNode_ = false;
    BaseNode* firstBodyNode_ = nullptr;
    BaseNode* dispatchNode_ = nullptr;
    BranchNode* root_ = nullptr;
    PendingTags rootTags_;
    bool nodeHasContent_ = false;
    bool treePresent_ = true;
    bool partial_ = false;
    bool sawNode_ = false;
    // The current node was already finished once as a kept node (it became
    // current again after the variation below it closed).
    bool currentFinished_ = false;
    CodePage codePage_ = CodePage::Utf8;
    int boardSize_ = 19;

    // A SYM or BG value waiting for its point list (values alternate between
    // a head and a point list within one property).
    std::optional<std::string> markHead_;
    std::string markId_;
};
