#pragma once
// Where the designer window goes with the bounds a settings file gave: a file written on a
// larger screen, or edited by hand, must still give a window the user can see and reach.

#include <QList>
#include <QRect>

// The screen the bounds overlap most (the first screen when they overlap none); the size
// kept within that screen's area and no smaller than a usable minimum (or the whole area),
// then moved wholly onto it. Bounds that fit stay as they are. screens holds the screens'
// available areas, the primary one first; none counts as one of 1024 x 768.
QRect ppPlaceOnScreens(int left, int top, int width, int height, const QList<QRect>& screens);

// The available areas of the program's screens, the primary one first.
QList<QRect> ppScreenAreas();
