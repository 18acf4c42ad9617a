#pragma once

#include <QImage>
#include <array>

// The pictures the board view draws with, painted by this program at start:
// a black and a white stone for each of the three view sizes (16, 24 and 32
// pixels square, with an alpha channel, colours premultiplied so they blend
// over the board) and a 300 by 300 opaque wood picture that tiles without
// seams.
class StonePictures {
public:
    static constexpr int kWoodSide = 300;

    StonePictures();

    // sizeIndex 0..2 (Small, Middle, Large).
    const QImage& stone(bool white, int sizeIndex) const;
    const QImage& wood() const { return wood_; }
    // A stone of any side, the size's own pictures for their sides; others
    // are painted on first use and kept for the side last asked for.
    const QImage& stoneOfSide(bool white, int side) const;

    static int stoneSide(int sizeIndex) { return 16 + 8 * sizeIndex; }

private:
    static QImage paintStone(bool white, int side);
    static QImage paintWood();

    std::array<QImage, 3> black_;
    std::array<QImage, 3> white_;
    QImage wood_;
    mutable int otherSide_ = 0;
    mutable std::array<QImage, 2> other_;
};
