#pragma once
// A form's place and size kept in the settings storage. A file written on a larger screen,
// edited by hand or damaged must still give a window the user can see and reach, no smaller
// than it can be used: one reader serves every form, dialog, tool window and toolbar, and one
// writer puts their bounds back.

#include "platform/ui/forms.h"

#include <QList>
#include <QMargins>
#include <QRect>
#include <QString>
#include <QtGlobal>

class TppIniStorage;

// The keys of a form's place and size in its section. A size key left empty is not kept:
// the size is the default's. With Edges the size keys hold the right and bottom edges.
struct TppPlaceKeys {
    QString Left = QStringLiteral("FormLeft");
    QString Top = QStringLiteral("FormTop");
    QString Width = QStringLiteral("FormWidth");
    QString Height = QStringLiteral("FormHeight");
    bool Edges = false;
};

// The available areas of the program's screens, the primary one first; none without a
// display.
QList<QRect> ppScreenAreas();
// The rectangle that spans them all (1024 x 768 without a display): no window, dock or pane
// is wider or higher.
QRect ppScreensBounds();

// The frame the window system puts around a window, as it does around those shown now (the
// largest on each side); none before any is shown.
QMargins ppWindowFrame();

// The bounds held to a screen: the one they overlap most (the nearest when they overlap
// none; one of 1024 x 768 without screens), the size within the limits (0 leaves a limit
// open; never below 1 pixel) and within what that screen's area leaves inside the frame, then
// moved so that the window in its frame lies wholly on it. Left and top are the frame's
// corner, width and height the client's, as a form has them. Bounds that fit stay as they
// are. Any values in, no overflow.
QRect ppHoldOnScreens(qint64 left, qint64 top, qint64 width, qint64 height,
                      const TSizeConstraints& limits, const QList<QRect>& screens,
                      const QMargins& frame = {});

struct TppStoredPlace {
    QRect Bounds;
    // Both place keys held numbers.
    bool PlaceStored = false;
};

// Reads a form's place and size: a key missing or holding no number gives the default's
// value; kept sizes are multiplied by scale (the screen's pixels per inch over the form's);
// the result is held by ppHoldOnScreens on the present screens, in the present frame.
TppStoredPlace ppReadPlace(TppIniStorage* storage, const QString& section, const TppPlaceKeys& keys,
                           const QRect& def, const TSizeConstraints& limits = {},
                           double scale = 1.0);

// Writes the bounds under the keys; sizes divided by scale, edges reckoned without overflow.
void ppWritePlace(TppIniStorage* storage, const QString& section, const TppPlaceKeys& keys,
                  const QRect& bounds, double scale = 1.0);
