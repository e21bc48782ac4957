#pragma once
// The grip picture at the left of a report list's rows: three columns of raised dots on
// the button face, 12 by 12 pixels.

#include <QImage>

class TppGrippyBitmap {
public:
    static constexpr int kSize = 12;
    static QImage Draw();
};
