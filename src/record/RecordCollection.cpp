/*
 * Holds a file's text and the offsets where its games start. game and withGame slice the text
 * between one start and the next, or the end of the text for the last game. The starts come from a
 * scan of structure tokens under the record's detected code page.
 */
#include "record/RecordCollection.h"

#include "record/RecordCodePage.h"
#include "record/SgfTokenizer.h"

RecordCollection::RecordCollection(std::string text)
    : text_(std::move(text))
    , starts_(findGameStarts(text_))
{
}

RecordCollection::RecordCollection(std::string text, std::vector<std::size_t> starts)
    : text_(std::move(text))
    , starts_(std::move(starts))
{
}

std::vector<std::size_t> RecordCollection::findGameStarts(std::string_view text)
{
    // Games start at every "(" outside all parentheses, found over the token
    // stream so that a "(" in a comment is text.
    std::vector<std::size_t> starts;
    // Under the detected code page, a double-byte pair that ends in "(" or ")" is read as part of
    // a value, not as structure.
    SgfTokenizer tokenizer(text, detectRecordCodePage(text).codePage);
    int depth = 0;
    for (SgfToken token = tokenizer.nextStructure(); token != SgfToken::End;
         token = tokenizer.nextStructure()) {
        // Only an open at depth 0 starts a game: "(;B[aa](;W[bb]))(;B[cc])" gives starts 0 and 16.
        // A stray ")" at depth 0 is ignored.
        if (token == SgfToken::Open && depth++ == 0)
            starts.push_back(tokenizer.tokenStart());
        else if (token == SgfToken::Close && depth > 0)
            --depth;
    }
    if (starts.empty())
        starts.push_back(0);
    return starts;
}

std::string_view RecordCollection::game(std::size_t index) const
{
    // Game 0 always begins at offset 0, so its view includes any bytes before its "(".
    const std::size_t begin = index == 0 ? 0 : starts_[index];
    return std::string_view(text_).substr(begin, end(index) - begin);
}

std::string RecordCollection::withGame(std::size_t index, std::string_view written) const
{
    // Here game 0 begins at its "(", so bytes before it are kept, not replaced.
    const std::size_t begin = starts_[index];
    std::size_t keptEnd = end(index);
    // Backs up over trailing white space so that it is copied again after written. With
    // "(;B[aa])\n(;..." the "\n" survives.
    while (keptEnd > begin
        && (text_[keptEnd - 1] == ' ' || (text_[keptEnd - 1] >= '\t' && text_[keptEnd - 1] <= '\r')))
        --keptEnd;
    std::string result = text_.substr(0, begin);
    result += written;
    result.append(text_, keptEnd, std::string::npos);
    return result;
}
