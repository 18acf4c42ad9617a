#include "record/BaseParser.h"

#include "base/DebugConsole.h"
#include "base/Numbers.h"
#include "record/GameTree.h"
#include "record/MarkTags.h"
#include "record/RecordCodePage.h"
#include "record/SgfPoint.h"
#include "record/StatusTextSink.h"

#include <algorithm>

namespace {

// The bytes of text per message that the log makes room for before a read
// (the generated record of a million moves logs one per 27 bytes).
constexpr std::size_t kBytesPerLoggedMessage = 16;

// Identifiers with handlers are at most 8 letters; as an integer they
// compare in one step.
std::uint64_t packIdentifier(std::string_view id)
{
    std::uint64_t key = 0;
    for (char c : id.substr(0, sizeof key))
        key = (key << 8) | static_cast<unsigned char>(c);
    return key;
}

// The node starts a variation of its own: it is the first node below a
// variation head.
bool startsVariation(const BaseNode* node)
{
    return node->up && node->up->isBranch() && !node->up->isRoot();
}

bool hasStone(const BaseNode* node)
{
    return node->isMove() && static_cast<const MoveNode*>(node)->hasStone;
}

// The file letters of every point of the value (parseSgfPointList).
// Nothing when the value names no point.
std::optional<std::vector<std::string>> pointsOfValue(std::string_view value, int boardSize)
{
    const std::vector<SgfPoint> points = parseSgfPointList(value, boardSize);
    if (points.empty())
        return std::nullopt;
    std::vector<std::string> letters;
    letters.reserve(points.size());
    for (const SgfPoint& point : points)
        letters.push_back(sgfPointLetters(point.x, point.y));
    return letters;
}

} // namespace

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
    std::size_t index = 0;
    while (index < handlers_.size() && handlers_[index].key != key)
        ++index;
    if (index == handlers_.size())
        handlers_.push_back(HandlerEntry {key, handler, makesContent});
    else
        handlers_[index] = HandlerEntry {key, handler, makesContent};
    if (const int slot = shortSlot(id); slot >= 0)
        shortHandlers_[static_cast<std::size_t>(slot)] = static_cast<std::uint16_t>(index + 1);
}

int BaseParser::shortSlot(std::string_view id)
{
    auto letter = [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' : -1; };
    if (id.size() == 1 && letter(id[0]) >= 0)
        return letter(id[0]) * 27;
    if (id.size() == 2 && letter(id[0]) >= 0 && letter(id[1]) >= 0)
        return letter(id[0]) * 27 + letter(id[1]) + 1;
    return -1;
}

const BaseParser::HandlerEntry* BaseParser::findHandler(std::string_view id) const
{
    if (const int slot = shortSlot(id); slot >= 0) {
        const std::uint16_t index = shortHandlers_[static_cast<std::size_t>(slot)];
        return index ? &handlers_[index - 1u] : nullptr;
    }
    if (id.size() > sizeof(std::uint64_t))
        return nullptr;
    const std::uint64_t key = packIdentifier(id);
    for (const HandlerEntry& entry : handlers_)
        if (entry.key == key)
            return &entry;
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

void BaseParser::storePointList(const std::string& id, const std::string& value, bool toRoot)
{
    PendingTags& tags = toRoot && dispatchNode_ && dispatchNode_ == firstBodyNode_ ? rootTags_ : pendingTags_;
    auto points = pointsOfValue(value, boardSize_);
    if (!points) {
        // VW[] (the whole board) and other values that name no point.
        if (!value.empty())
            warn("Property '" + id + "' value '" + value + "' is not a point; it is kept as it stands.");
        points = std::vector<std::string> {value};
    }
    for (const std::string& point : *points)
        if (!tags.contains(id, point))
            tags.add(id, point);
}

void BaseParser::storeComposedPoints(const std::string& id, const std::string& value, bool secondIsPoint)
{
    const std::size_t colon = value.find(':');
    std::optional<SgfPoint> first = colon == std::string::npos
        ? std::nullopt
        : parseSgfPoint(std::string_view(value).substr(0, colon), boardSize_);
    std::string rest = colon == std::string::npos ? std::string() : value.substr(colon + 1);
    if (first && secondIsPoint) {
        auto second = parseSgfPoint(rest, boardSize_);
        rest = second ? sgfPointLetters(second->x, second->y) : std::string();
        if (!second)
            first.reset();
    }
    const std::string firstLetters = first ? sgfPointLetters(first->x, first->y) : std::string();
    if (firstLetters.empty() || (secondIsPoint && rest.empty())) {
        warn("Property '" + id + "' value '" + value + "' is not a point; it is kept as it stands.");
        storeNodeTag(id, value);
        return;
    }
    storeNodeTag(id, firstLetters + ":" + rest);
}

void BaseParser::refuseMoveOutsideNode(const std::string& id, const std::string& value)
{
    warn("Move '" + id + "[" + value + "]' outside a node was not read.");
    partial_ = true;
}

void BaseParser::showStatus(int pane, const std::string& text)
{
    if (statusSink_)
        statusSink_->setGoStatusPane(pane, text);
    else
        debugConsole() << "error , get null"
                       << "\r\n";
}

void BaseParser::reset()
{
    errorCode_ = NoError;
    errorText_.clear();
    log_.clear();
    unsupportedMessages_.fill(0);
    reader_.reset({}, CodePage::Utf8);
    pendingTags_.clear();
    rootTags_.clear();
    rereadRootNode_ = false;
    firstBodyNode_ = nullptr;
    dispatchNode_ = nullptr;
    nodeHasContent_ = false;
    partial_ = false;
    sawNode_ = false;
    currentFinished_ = false;
    boardSize_ = 19;
    markHead_.reset();
    markId_.clear();
}

bool BaseParser::parseSgf(std::string_view text, BranchNode* root)
{
    reset();
    treePresent_ = true;
    if (forcedCodePage_) {
        codePage_ = *forcedCodePage_;
    } else {
        const CodePageChoice choice = detectRecordCodePage(text);
        codePage_ = choice.codePage;
        if (choice.guessedSingleByte)
            warn("The record names no charset (CA) and is neither UTF-8 nor Big5; it is read as "
                 "single-byte text.");
    }
    if (const std::vector<std::string> size = firstNodeValues(text, "SZ", codePage_); !size.empty()) {
        const std::int64_t value = leadingInt(size.front());
        if (value >= 1 && value <= 52)
            boardSize_ = static_cast<int>(value);
    }
    // A large record may log a message on most nodes: with room for them
    // from the start, the log is not copied as it grows, and no copy takes
    // fresh memory pages. Room that stays unused gets no pages.
    log_.reserve(text.size() / kBytesPerLoggedMessage);
    setTagCodePage(codePage_);
    clearTree(root);
    root_ = root;
    reader_.reset(text, codePage_);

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
    if (ok && !partial_ && reader_.endedInValue()) {
        partial_ = true;
        warn("Unexpected char 'EOF'");
    }
    if (ok && !sawNode_) {
        fail(MalformedError, "no game found");
        ok = false;
    }
    if (!ok)
        partial_ = true;
    flushAllTags();
    // Tags left pending may view the text, which the caller may free now.
    pendingTags_.clear();
    rootTags_.clear();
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
    sawNode_ = true;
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
                log_.truncate(logLength);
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
    // current is the node that structure attaches to; annotated receives the
    // properties read. They differ after a ")": the properties that follow
    // it (the old place of a variation's comment) go to the first node of
    // the variation it closed, where the writer puts them.
    BaseNode* current = root;
    BaseNode* annotated = root;
    std::vector<OpenVariation> open;
    bool newVariation = false;
    int extraOpens = 0;
    // The identifier that the values read belong to: the tokenizer's, held
    // without a copy until a node or variation starts.
    static const std::string noIdentifier;
    const std::string* id = &noIdentifier;
    currentFinished_ = false;
    for (;;) {
        SgfToken token = reader_.next();
        switch (token) {
        case SgfToken::Semicolon: {
            sawNode_ = true;
            // Properties read between "(" and ";" stay with the node before.
            const bool folded = finishNode(annotated) && !newVariation;
            if (!folded) {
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
                    open.push_back({head, extraOpens});
                    newVariation = false;
                    extraOpens = 0;
                }
                current = move;
            }
            annotated = current;
            currentFinished_ = false;
            id = &noIdentifier;
            // Finishing the node before ended every property, so nothing
            // waits for the identifier the plain move would end.
            if (const std::size_t taken = takePlainMove(reader_.rest(), annotated)) {
                reader_.rewind(reader_.position() + taken);
                nodeHasContent_ = true;
            }
            readPlainProperties(annotated, id);
            break;
        }
        case SgfToken::Open:
            if (newVariation) {
                // "((": one more ")" to close before the variation ends.
                ++extraOpens;
                break;
            }
            if (finishNode(annotated)) {
                current = removeFolded(current);
                annotated = current;
            }
            currentFinished_ = true;
            newVariation = true;
            id = &noIdentifier;
            break;
        case SgfToken::Close: {
            if (newVariation) {
                // An empty variation "()": nothing to read or close.
                if (extraOpens > 0)
                    --extraOpens;
                else
                    newVariation = false;
                break;
            }
            if (finishNode(annotated)) {
                current = removeFolded(current);
                annotated = current;
            }
            if (open.empty()) {
                reader_.rewind(reader_.tokenStart());
                return;
            }
            OpenVariation& variation = open.back();
            if (variation.extraOpens > 0) {
                // Closes a "(" of "((": the place stays where it was.
                --variation.extraOpens;
            } else {
                current = variation.head;
                open.pop_back();
                annotated = current->down ? current->down : current;
            }
            currentFinished_ = true;
            id = &noIdentifier;
            break;
        }
        case SgfToken::Identifier:
            id = &reader_.identifierText();
            endPropertyUnless(*id);
            break;
        case SgfToken::Value:
            dispatch(*id, reader_.valueText(), annotated);
            readPlainProperties(annotated, id);
            break;
        case SgfToken::Unexpected:
        case SgfToken::End:
            warn("Unexpected char '" + std::string(reader_.tokenText()) + "'");
            if (finishNode(annotated))
                removeFolded(current);
            if (token == SgfToken::Unexpected || treePresent_)
                partial_ = true;
            return;
        }
    }
}

void BaseParser::readPlainProperties(BaseNode* node, const std::string*& id)
{
    while (const auto property = reader_.peekPlainProperty()) {
        const HandlerEntry* entry = findHandler(property->id);
        if (!markHead_ && node != firstBodyNode_ && !entry) {
            // A tag of the node (dispatch would store it there), kept
            // straight from the text.
            reader_.skipPlainProperty(*property);
            logUnsupported(property->id);
            pendingTags_.addFromText(property->id, property->value);
            continue;
        }
        if (!markHead_ && entry && entry->handler == &BaseParser::onComment) {
            reader_.skipPlainProperty(*property);
            node->comment.appendLine(property->value);
            continue;
        }
        reader_.takePlainProperty(*property);
        id = &reader_.identifierText();
        endPropertyUnless(*id);
        dispatch(*id, reader_.valueText(), node);
    }
}

BaseNode* BaseParser::removeFolded(BaseNode* node)
{
    BaseNode* above = node->up;
    deleteNode(node, false);
    return above;
}

bool BaseParser::finishNode(BaseNode* node)
{
    endProperty();
    if (node == firstBodyNode_) {
        appendTags(root_, rootTags_);
        firstBodyNode_ = nullptr;
        // The file's first node is the root: without a move of its own,
        // everything it holds (comment, marks, a move that is no point)
        // stays with the root.
        if (!hasStone(node)) {
            foldInto(node, root_);
            nodeHasContent_ = false;
            return true;
        }
    }
    if (currentFinished_) {
        appendTags(node, pendingTags_);
        nodeHasContent_ = false;
        return false;
    }
    // A node with nothing of its own (a comment, tags) between moves joins
    // the node above; the first node of a variation stays, or the variation
    // would be lost.
    const bool move = node->isMove();
    if (!nodeHasContent_ && move && !startsVariation(node)) {
        foldInto(node, node->up);
        return true;
    }
    if (move) {
        BaseNode* parent = node->up;
        while (parent && parent->isBranch() && !parent->isRoot())
            parent = parent->up;
        numberMove(parent, node);
    }
    if (!pendingTags_.empty())
        appendTags(node, pendingTags_);
    nodeHasContent_ = false;
    return false;
}

void BaseParser::foldInto(BaseNode* node, BaseNode* target)
{
    if (!node->comment.empty()) {
        target->comment.appendLine(node->comment);
        node->comment.clear();
    }
    appendTags(target, pendingTags_);
    // The node object may be reused for the next node, which starts without
    // tags of its own.
    forgetTags(node);
    node->tagText.clear();
}

void BaseParser::appendTags(BaseNode* node, PendingTags& tags)
{
    if (tags.empty())
        return;
    if (node->tagText.empty() && !hasCachedTags(node)) {
        if (const std::string_view asRead = tags.renderedAsRead(); !asRead.empty()) {
            node->tagText = asRead;
        } else {
            renderedTags_.clear();
            tags.appendRendered(renderedTags_, codePage_);
            node->tagText = renderedTags_;
        }
    } else {
        TagTable& table = bindTags(node);
        tags.forEachSorted([&](std::string_view id, std::string_view value) {
            const std::vector<std::string>* present = pointLists_.count(id) ? table.peek(id) : nullptr;
            if (!present || std::find(present->begin(), present->end(), value) == present->end())
                table.add(id, std::string(value));
        });
        commitTags();
        unbindTags(false);
    }
    tags.clear();
}

void BaseParser::endPropertyUnless(std::string_view id)
{
    if (markHead_ && markId_ != id)
        endProperty();
}

void BaseParser::endProperty()
{
    if (!markHead_)
        return;
    warn("Property '" + markId_ + "' value '" + *markHead_ + "' has no point list; an empty one was added.");
    storeNodeTag(markId_, *markHead_);
    storeNodeTag(markId_, std::string());
    markHead_.reset();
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
        logUnsupported(id);
        storeTag(id, value);
    }
    dispatchNode_ = nullptr;
    return errorCode_ == NoError;
}

void BaseParser::logUnsupported(std::string_view id)
{
    const int slot = shortSlot(id);
    std::uint32_t* known = slot >= 0 ? &unsupportedMessages_[static_cast<std::size_t>(slot)] : nullptr;
    if (known && *known) {
        log_.addAgain(*known - 1);
        return;
    }
    std::string message = "Property '";
    message += id;
    message += "' not supported.";
    const std::uint32_t number = log_.add(message);
    if (known)
        *known = number + 1;
}

bool BaseParser::readTail(BranchNode* root)
{
    if (reader_.next() != SgfToken::Close) {
        warn("Lost ending ')'.");
        partial_ = true;
        reader_.rewind(reader_.tokenStart());
    }
    // Properties after the last ")" (where older files keep the root
    // comment) belong to the root; a comment there joins the one read from
    // the first node.
    std::string id;
    for (;;) {
        SgfToken token = reader_.next();
        if (token == SgfToken::Identifier) {
            id = reader_.tokenText();
            endPropertyUnless(id);
        } else if (token == SgfToken::Value) {
            // An error met before the tail does not end the read here; only
            // the tail's own does.
            const std::size_t errorLength = errorText_.size();
            if (!dispatch(id, reader_.valueText(), root) && (id.empty() || errorText_.size() != errorLength))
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

void BaseParser::onSymbol(const std::string& id, const std::string& value, BaseNode*)
{
    // Values alternate between a head and a point list within one property
    // (repeated identifiers count as one: "SYM[head]SYM[list]", as earlier
    // splits wrote them); a head without its list touches no other property.
    if (!markHead_ || markId_ != id) {
        endProperty();
        markHead_ = value;
        markId_ = id;
        return;
    }
    std::string head = std::move(*markHead_);
    markHead_.reset();
    // Older files of this editor kept MA, TR and CR as SYM marks with the
    // markup letter; they go back to the standard property.
    if (id == "SYM") {
        if (std::optional<std::string> markup = markupPropertyOfHead(head, codePage_)) {
            bool allPoints = true;
            std::vector<std::string> points;
            std::size_t start = 0;
            while (allPoints) {
                const std::size_t comma = value.find(',', start);
                const std::string_view item = std::string_view(value).substr(
                    start, comma == std::string::npos ? std::string::npos : comma - start);
                std::string letters;
                if (auto point = parseMarkPoint(item))
                    letters = sgfPointLetters(point->x, point->y);
                if (letters.empty())
                    allPoints = false;
                else
                    points.push_back(std::move(letters));
                if (comma == std::string::npos)
                    break;
                start = comma + 1;
            }
            if (allPoints) {
                for (const std::string& point : points)
                    storePointList(*markup, point, false);
                return;
            }
        }
    }
    storeNodeTag(id, head);
    storeNodeTag(id, value);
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

std::size_t BaseParser::takePlainMove(std::string_view, BaseNode*)
{
    return 0;
}

bool BaseParser::hasListMove()
{
    return false;
}
