#pragma once
// The workspace's arithmetic, without widgets: grid rows and snapping per band, where the
// sizing handles and selection marks sit around a rectangle, and the rectangle a sizing
// handle drags out. Bands lie one under another, each followed by its strip.

#include "platform/graphics/types.h"

#include <limits>
#include <vector>

// The height of the strip under each band's area, in pixels.
constexpr int ppBandStripHeight = 16;

// A rectangle in workspace pixels by its left, top, width and height.
struct TppScreenBounds {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    friend bool operator==(const TppScreenBounds&, const TppScreenBounds&) = default;
};

// Horizontal coordinates snap to multiples of gridSize from the left edge, vertical ones
// to multiples from the top of the band they lie in (a coordinate at a band's top counts
// to the band above). Remainders above half the grid (rounded, ties to even) snap up.
int ppSnapCoordinate(int coordinate, int gridSize, bool vertical,
                     const std::vector<int>& bandHeights);

// The y of every row of grid dots: rows every gridY pixels from each band's top down to
// its bottom (inclusive), above bottom (the height painted).
std::vector<int> ppGridRows(const std::vector<int>& bandHeights, int gridY,
                            int bottom = std::numeric_limits<int>::max());

// Top-left corners of the eight sizing handles (0 top-left, 1 top, 2 top-right, 3 left,
// 4 right, 5 bottom-left, 6 bottom, 7 bottom-right) and of the four corner marks (0
// top-left, 1 top-right, 2 bottom-left, 3 bottom-right) around a rectangle.
TPoint ppSizingHandlePosition(int handle, const TppScreenBounds& r);
TPoint ppSelectionMarkPosition(int mark, const TppScreenBounds& r);

// The rectangle after sizing handle `handle` was dragged to (x, y): an edge dragged past
// the opposite one turns the rectangle over; a width lock (4) keeps left and width, a
// height lock (8) top and height; width and height stay at least 1.
TppScreenBounds ppResizeWithHandle(int handle, const TppScreenBounds& r, int x, int y, int locks);
