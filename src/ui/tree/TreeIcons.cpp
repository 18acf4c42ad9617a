/*
 * Paints the item pictures of the game-tree outline with QPainter on transparent 19 x 19 pixmaps,
 * a folder open or shut and a black or white stone, and returns them in the order of the icon
 * numbers treeItemIcon gives.
 */
#include "ui/tree/TreeIcons.h"

#include <QPainter>
#include <QPixmap>

namespace {

constexpr int kIconSize = 19;

// A folder: open shows its front flap tilted down.
QPixmap folderPicture(bool open)
{
    QPixmap picture(kIconSize, kIconSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(120, 90, 20));
    painter.setBrush(QColor(230, 190, 80));
    // Coordinates end in .5 so the one-pixel outline falls on pixel centres and stays sharp under
    // antialiasing.
    painter.drawRect(QRectF(2.5, 5.5, 14, 10));
    painter.drawRect(QRectF(2.5, 3.5, 6, 2));
    if (open) {
        painter.setBrush(QColor(250, 220, 120));
        const QPointF flap[] = {{2.5, 15.5}, {5.5, 8.5}, {18.5, 8.5}, {16.5, 15.5}};
        painter.drawPolygon(flap, 4);
    }
    return picture;
}

QPixmap stonePicture(bool black)
{
    QPixmap picture(kIconSize, kIconSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(black ? QColor(20, 20, 20) : QColor(250, 250, 250));
    painter.drawEllipse(QRectF(2.5, 2.5, 14, 14));
    return picture;
}

} // namespace

// The order of this list fixes the icon numbers, so it must match treeItemIcon.
std::array<QIcon, 4> makeTreeIcons()
{
    return {
        QIcon(folderPicture(true)),
        QIcon(folderPicture(false)),
        QIcon(stonePicture(true)),
        QIcon(stonePicture(false)),
    };
}
