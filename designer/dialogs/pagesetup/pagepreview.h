#pragma once
// The page setup dialog's preview, widget-free: where the page, its shadow and the dashes
// that stand for text lines go in a control of a given size. No dash is placed when the
// margins leave no printable area or the columns leave no room for a dash.

#include <QImage>
#include <QRect>
#include <QSize>
#include <vector>

struct TppPreviewPage {
    int mmWidth = 0; // thousandths of a millimetre
    int mmHeight = 0;
    int spWidth = 0; // screen pixels
    int spHeight = 0;
    int spMarginLeft = 0;
    int spMarginRight = 0;
    int spMarginTop = 0;
    int spMarginBottom = 0;
};

struct TppPreviewLayout {
    bool Empty = true;
    QRect Page; // the window-coloured sheet
    QRect Area; // where text lines go
    std::vector<QRect> Dashes;
};

TppPreviewLayout ppLayoutPagePreview(QSize control, const TppPreviewPage& page, int columns,
                                     float rowSpacing);

// The picture beside the orientation buttons: a sheet upright or on its side, its corner
// folded, lines of text across it; the face is the button face colour.
QImage ppOrientationPicture(bool landscape);
