#include "record/BaseParser.h"

#include "base/DebugConsole.h"
#include "base/Numbers.h"
#include "record/GameTree.h"
#include "record/MarkTags.h"
#include "record/StatusTextSink.h"

#include <algorithm>

namespace {

// The CA value of the first node, read before the code page is known. Only
// the property structure is needed here, and it is plain ASCII.
std::optional<std::string> findCharset(std::string_view text)
{
    SgfTokenizer tokenizer(text, CodePage::Utf8);
    if (tokenizer.next() != SgfToken::Open || tokenizer.next() != SgfToken::Semicolon)
        return std::nullopt;
    std::string id;
    for (;;) {
        SgfToken token = tokenizer.next();
        if (token == SgfToken::Identifier)
            id = tokenizer.tokenText();
        else if (token == SgfToken::Value && id == "CA")
            return tokenizer.valueText();
        else if (token != SgfToken::Value)
            return std::nullopt;
    }
}

// Identifiers with handlers are at most 8 letters; as an integer they
// compare in one step.
std::uint64_t packIdentifier(std::string_view id)
{
    std::uint64_t key = 0;
    for (char c : id.substr(0, sizeof key))
        key = (key << 8) | static_cast<unsigned char>(c);
    return key;
}

} // namespace

CodePage detectRecordCodePage(std::string_view text)
{
    auto charset = findCharset(text);
    return decideCodePage(charset ? std::optional<std::string_view>(*charset) : std::nullopt, text);
}

BaseParser::BaseParser()
{
    addHandler("C", &BaseParser::onComment, false);
    addHandler("GM", &BaseParser::onGameType, false);
    addHandler("FF", &BaseParser::onFileFormat, false);
    addHandler("RE", &BaseParser::onResult, false);
    addHandler("PW", &BaseParser::onPlayerName, false);
    addHandler("PB", &BaseParser::onPlayerName, false);
    addHandler("SYM", &BaseParser::onSymbol, true);
    addHandler("BG", &BaseParser::onBackground, true);
    addHandler("MA", &BaseParser::onMarkup, true);
    addHandler("TR", &BaseParser::onMarkup, true);
    addHandler("CR", &BaseParser::onMarkup, true);
}

void BaseParser::addHandler(const std::string& id, Handler handler, bool makesContent)
{
    const std::uint64_t key = packIdentifier(id);
    for (HandlerEntry& entry : handlers_) {
        if (entry.key == key) {
            entry = HandlerEntry {key, handler, makesContent};
            return;
        }
    }
    handlers_.push_back(HandlerEntry {key, handler, makesContent});
}

const BaseParser::HandlerEntry* BaseParser::findHandler(std::string_view id) const
{
    if (id.size() > sizeof(std::uint64_t))
        return nullptr;
    const std::uint64_t key = packIdentifier(id);
    // Newest first: the game's own properties (the moves) are registered
    // last and are by far the most frequent.
    for (auto entry = handlers_.rbegin(); entry != handlers_.rend(); ++entry)
        if (entry->key == key)
            return &*entry;
    return nullptr;
}

void BaseParser::fail(int code, const std::string& text)
{
    errorCode_ = code;
    errorText_ += text;
}

void BaseParser::rootCheck(BaseNode* node)
{
    if (!node->isRoot() && node != firstBodyNode_)
        warn("GameInfo property should appear in Root Node.");
}

void BaseParser::storeTag(const std::string& id, const std::string& value)
{
    if (dispatchNode_ && dispatchNode_ == firstBodyNode_)
        rootTags_.add(id, value);
    else
        pendingTags_.add(id, value);
}

void BaseParser::showStatus(int pane, const std::string& text)
{
    if (statusSink_)
        statusSink_->setGoStatusPane(pane, text);
    else
        debugConsole() << "error , get null" << "\r\n";
}

void BaseParser::reset()
{
    errorCode_ = NoError;
    errorText_.clear();
    log_.clear();
    text_.clear();
    reader_.reset({}, CodePage::Utf8);
    pendingTags_.clear();
    rootTags_.clear();
    rereadRootNode_ = false;
    firstBodyNode_ = nullptr;
    dispatchNode_ = nullptr;
    nodeHasContent_ = false;
    partial_ = false;
    currentFinished_ = false;
    boardSize_ = 19;
    markHeadNext_ = true;
    markText_.clear();
    markColour_.clear();
}

bool BaseParser::parseSgf(std::string_view text, BranchNode* root)
{
    reset();
    treePresent_ = true;
    text_.assign(text);
    if (forcedCodePage_) {
        codePage_ = *forcedCodePage_;
    } else {
        codePage_ = detectRecordCodePage(text_);
    }
    setTagCodePage(codePage_);
    clearTree(root);
    root_ = root;
    reader_.reset(text_, codePage_);

    bool ok = readHeader(root);
    if (ok) {
        readBody(root);
        if (treePresent_)
            ok = readTail(root);
    }
    if (ok && !partial_ && reader_.next() != SgfToken::End) {
        // Anything but white space after the game (a second game of a
        // collection, junk) was not read.
        partial_ = true;
        warn("Text after the end of the game was not read.");
    }
    if (!ok)
        partial_ = true;
    flushAllTags();
    text_.clear();
    reader_.reset({}, codePage_);
    return ok;
}

bool BaseParser::readHeader(BranchNode* root)
{
    SgfToken token = reader_.next();
    if (token != SgfToken::Open) {
        warn("Lost starting '('.");
        treePresent_ = false;
        reader_.rewind(reader_.tokenStart());
        return true;
    }
    const std::size_t firstNodeStart = reader_.position();
    if (reader_.next() != SgfToken::Semicolon) {
        fail(MalformedError, "Semicolon not found.");
        return false;
    }
    // Properties of the first node that the reader does not handle are root
    // tags. As soon as a handled one shows up, the body reads the whole first
    // node again instead.
    const std::size_t logLength = log_.size();
    std::string id;
    for (;;) {
        token = reader_.next();
        if (token == SgfToken::Identifier) {
            id = reader_.tokenText();
            if (findHandler(id)) {
                reader_.rewind(firstNodeStart);
                pendingTags_.clear();
                log_.resize(logLength);
                root->tagText.clear();
                rereadRootNode_ = true;
                return true;
            }
        } else if (token == SgfToken::Value) {
            dispatch(id, reader_.valueText(), root);
        } else {
            finishNode(root);
            reader_.rewind(reader_.tokenStart());
            return true;
        }
    }
}

void BaseParser::readBody(BranchNode* root)
{
    BaseNode* current = root;
    // The heads of the open variations. A head removed with an empty
    // variation becomes null here (it may stand on the stack more than once).
    std::vector<BaseNode*> heads;
    struct RemovedHeads : NodeDeletionObserver {
        explicit RemovedHeads(std::vector<BaseNode*>& heads)
            : heads(heads)
        {
            addNodeDeletionObserver(this);
        }
        ~RemovedHeads() override { removeNodeDeletionObserver(this); }
        void nodeDeleted(const BaseNode* node) override
        {
            std::replace(
                heads.begin(), heads.end(), const_cast<BaseNode*>(node), static_cast<BaseNode*>(nullptr));
        }
        std::vector<BaseNode*>& heads;
    } removedHeads(heads);
    bool newVariation = false;
    std::string id;
    currentFinished_ = false;
    for (;;) {
        SgfToken token = reader_.next();
        switch (token) {
        case SgfToken::Semicolon: {
            if (newVariation || !finishNode(current)) {
                auto* move = new MoveNode;
                move->hasStone = false;
                appendChild(current, move);
                if (rereadRootNode_) {
                    firstBodyNode_ = move;
                    rereadRootNode_ = false;
                }
                if (newVariation) {
                    BaseNode* head = move->up;
                    if (head->isMove() || head->isRoot())
                        head = insertBranchBelow(head);
                    heads.push_back(head);
                    newVariation = false;
                }
                current = move;
            }
            currentFinished_ = false;
            id.clear();
            break;
        }
        case SgfToken::Open:
            if (finishNode(current))
                current = removeFolded(current, false);
            newVariation = true;
            break;
        case SgfToken::Close: {
            if (finishNode(current))
                current = removeFolded(current, true);
            if (heads.empty()) {
                reader_.rewind(reader_.tokenStart());
                return;
            }
            BaseNode* head = heads.back();
            heads.pop_back();
            if (!head) {
                // The head was removed: current is already the node above
                // it, finished as a kept node before the variation opened.
                currentFinished_ = true;
            } else {
                current = head;
                currentFinished_ = false;
            }
            id.clear();
            break;
        }
        case SgfToken::Identifier:
            id = reader_.tokenText();
            break;
        case SgfToken::Value:
            dispatch(id, reader_.valueText(), current);
            break;
        case SgfToken::Unexpected:
        case SgfToken::End:
            warn("Unexpected char '" + std::string(reader_.tokenText()) + "'");
            if (finishNode(current))
                removeFolded(current, true);
            if (token == SgfToken::Unexpected || treePresent_)
                partial_ = true;
            return;
        }
    }
}

BaseNode* BaseParser::removeFolded(BaseNode* node, bool alsoEmptyHead)
{
    BaseNode* above = node->up;
    const bool removeHead
        = alsoEmptyHead && above && above->isBranch() && !above->isRoot() && above->down == node;
    if (!removeHead) {
        deleteNode(node, false);
        return above;
    }
    BaseNode* forkNode = above->up;
    handOverAnnotations(above, forkNode);
    deleteNode(node, true);
    return forkNode;
}

bool BaseParser::finishNode(BaseNode* node)
{
    if (node == firstBodyNode_) {
        appendTags(root_, rootTags_);
        firstBodyNode_ = nullptr;
    }
    if (currentFinished_) {
        appendPendingTags(node);
        nodeHasContent_ = false;
        return false;
    }
    if (!nodeHasContent_ && node->isMove()) {
        BaseNode* above = node->up;
        if (!node->comment.empty()) {
            above->comment.appendLine(node->comment);
            node->comment.clear();
        }
        appendPendingTags(above);
        forgetTags(node);
        node->tagText.clear();
        return true;
    }
    if (node->isMove()) {
        BaseNode* parent = node->up;
        while (parent && parent->isBranch() && !parent->isRoot())
            parent = parent->up;
        numberMove(parent, node);
    }
    appendPendingTags(node);
    nodeHasContent_ = false;
    return false;
}

void BaseParser::appendTags(BaseNode* node, TagTable& tags)
{
    if (tags.empty())
        return;
    if (hasCachedTags(node)) {
        TagTable& cached = bindTags(node);
        for (const auto& entry : tags.entries())
            for (const auto& value : entry.values)
                cached.add(entry.id, value);
    } else {
        std::string text(node->tagText.view());
        tags.appendRendered(text, codePage_);
        node->tagText = text;
    }
    tags.clear();
}

void BaseParser::appendPendingTags(BaseNode* node)
{
    appendTags(node, pendingTags_);
    // Keep the cache small: what this node's marks changed goes back into
    // its text now.
    if (hasCachedTags(node)) {
        bindTags(node);
        commitTags();
        unbindTags(false);
    }
}

bool BaseParser::dispatch(const std::string& id, const std::string& value, BaseNode* node)
{
    if (id.empty()) {
        warn("Lost of Property ID.");
        return false;
    }
    dispatchNode_ = node;
    if (const HandlerEntry* entry = findHandler(id)) {
        (this->*(entry->handler))(id, value, node);
        if (entry->makesContent)
            nodeHasContent_ = true;
    } else {
        log_ += "Property '";
        log_ += id;
        log_ += "' not supported.\n";
        if (id == "SZ")
            noteBoardSize(value);
        storeTag(id, value);
    }
    dispatchNode_ = nullptr;
    return errorCode_ == NoError;
}

void BaseParser::noteBoardSize(const std::string& value)
{
    auto size = leadingInt(value);
    if (size >= 1 && size <= 52)
        boardSize_ = static_cast<int>(size);
}

bool BaseParser::readTail(BranchNode* root)
{
    if (reader_.next() != SgfToken::Close) {
        warn("Lost ending ')'.");
        partial_ = true;
        reader_.rewind(reader_.tokenStart());
    }
    // A comment after the last ")" is the root comment and replaces one read
    // from the first node; without one, that comment stays.
    bool rootCommentReplaced = false;
    std::string id;
    for (;;) {
        SgfToken token = reader_.next();
        if (token == SgfToken::Identifier) {
            id = reader_.tokenText();
        } else if (token == SgfToken::Value) {
            if (id == "C" && !rootCommentReplaced) {
                root->comment.clear();
                rootCommentReplaced = true;
            }
            if (!dispatch(id, reader_.valueText(), root))
                return false;
        } else {
            reader_.rewind(reader_.tokenStart());
            break;
        }
    }
    finishNode(root);
    return true;
}

void BaseParser::onComment(const std::string&, const std::string& value, BaseNode* node)
{
    node->comment.appendLine(value);
}

void BaseParser::onGameType(const std::string& id, const std::string& value, BaseNode* node)
{
    rootCheck(node);
    if (!gameTypes_.count(value))
        fail(GameTypeError, "Wrong GameType " + value);
    storeTag(id, value);
}

void BaseParser::onFileFormat(const std::string& id, const std::string& value, BaseNode* node)
{
    rootCheck(node);
    storeTag(id, value);
}

void BaseParser::onPlayerName(const std::string& id, const std::string& value, BaseNode*)
{
    // Not a game-specific property here: kept as a tag.
    storeTag(id, value);
}

void BaseParser::onResult(const std::string& id, const std::string& value, BaseNode*)
{
    storeTag(id, value);
}

void BaseParser::onSymbol(const std::string& id, const std::string& value, BaseNode* node)
{
    if (markHeadNext_) {
        auto comma = value.find(',');
        markText_ = value.substr(0, comma);
        markColour_.clear();
        if (comma != std::string::npos) {
            auto end = value.find(',', comma + 1);
            markColour_
                = value.substr(comma + 1, end == std::string::npos ? std::string::npos : end - comma - 1);
        }
        markHeadNext_ = false;
        return;
    }
    markHeadNext_ = true;
    const std::string head = id == "BG" ? markText_ : markText_ + "," + markColour_;
    std::size_t start = 0;
    while (start < value.size()) {
        auto comma = value.find(',', start);
        auto end = comma == std::string::npos ? value.size() : comma;
        if (end - start >= 2)
            addMark(node, id, head, std::string_view(value).substr(start, 2));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
}

void BaseParser::onBackground(const std::string& id, const std::string& value, BaseNode* node)
{
    onSymbol(id, value, node);
}

void BaseParser::onMarkup(const std::string&, const std::string&, BaseNode*)
{
}

void BaseParser::readListMove(BaseNode*)
{
}

void BaseParser::onMove(const std::string&, const std::string&, BaseNode*)
{
}

void BaseParser::numberMove(BaseNode* parent, BaseNode* node)
{
    if (!node->isMove())
        return;
    auto* move = static_cast<MoveNode*>(node);
    int parentNumber = parent && parent->isMove() ? static_cast<MoveNode*>(parent)->moveNumber : 0;
    move->moveNumber = move->hasStone ? parentNumber + 1 : parentNumber;
}

void BaseParser::setListInput(const std::string&)
{
}

bool BaseParser::hasListMove()
{
    return false;
}
