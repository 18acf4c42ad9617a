#include "record/NodePool.h"

#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

struct Piece {
    unsigned char* bytes;
    std::size_t size;
    bool text;
    unsigned char mark;
};

constexpr std::size_t kSizes[] = {16, 40, 48, 64, 80, 130, 200, 256};

Piece make(std::size_t index, unsigned char mark)
{
    const std::size_t size = kSizes[index % std::size(kSizes)];
    const bool text = index % 3 == 0;
    auto* bytes = static_cast<unsigned char*>(text ? NodePool::allocateText(size) : NodePool::allocate(size));
    std::memset(bytes, mark, size);
    return {bytes, size, text, mark};
}

void release(const Piece& piece)
{
    if (piece.text)
        NodePool::releaseText(piece.bytes, piece.size);
    else
        NodePool::release(piece.bytes, piece.size);
}

// Makes objects of many sizes in both pools, well past their first block and
// several of the blocks made ahead, frees every third and makes new ones
// (which take the freed slots), and counts the objects whose bytes another
// object overwrote.
int overwrittenObjects(unsigned char firstMark)
{
    std::vector<Piece> pieces;
    for (std::size_t i = 0; i < 120'000; ++i)
        pieces.push_back(make(i, static_cast<unsigned char>(firstMark + i % 7)));
    for (std::size_t i = 0; i < pieces.size(); i += 3) {
        release(pieces[i]);
        pieces[i] = make(i, static_cast<unsigned char>(firstMark + 100));
    }
    int overwritten = 0;
    for (const Piece& piece : pieces) {
        for (std::size_t b = 0; b < piece.size; ++b) {
            if (piece.bytes[b] != piece.mark) {
                ++overwritten;
                break;
            }
        }
        release(piece);
    }
    return overwritten;
}

} // namespace

TEST(NodePoolTest, ObjectsOfThreadsAndBlocksNeverShareBytes)
{
    int otherThreads[2] = {};
    std::thread first([&] { otherThreads[0] = overwrittenObjects(1); });
    std::thread second([&] { otherThreads[1] = overwrittenObjects(20); });
    EXPECT_EQ(overwrittenObjects(40), 0);
    first.join();
    second.join();
    EXPECT_EQ(otherThreads[0], 0);
    EXPECT_EQ(otherThreads[1], 0);
}
