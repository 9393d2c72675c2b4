// TRV_ShareBar: the 120 x 14 bar the result views draw in a size column -
// a framed box filled in proportion to a part of a whole, with a text (a
// size or a percentage) centred on it. Views ask for it as a cell's
// decoration when the cell is shown, so a list of any length paints only
// the rows on the screen. GUI thread only.
#pragma once

#include <cstdint>

#include <QPixmap>
#include <QString>

class TRV_ShareBar {
public:
    static constexpr int kWidth = 120;
    static constexpr int kHeight = 14;
    // The bar of part against whole (an empty bar for a whole of 0).
    static QPixmap Paint(uint64_t part, uint64_t whole, const QString& text);
    // The filled width in pixels: part / whole * 118, truncated; 0 for a
    // whole of 0, at most 118.
    static int FillWidth(uint64_t part, uint64_t whole);
};
