#pragma once
// What the mouse and the keyboard tell controls: buttons, the shift state, virtual key
// numbers and cursors by the platform's numbers, with their conversions from Qt.

#include "platform/core/events.h"
#include "platform/core/typeinfo.h"

class QMouseEvent;
class QKeyEvent;
class TObject;

// Cursors by the platform's numbers.
using TCursor = int;
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crHSplit = -14;
constexpr TCursor crVSplit = -15;
constexpr TCursor crMultiDrag = -16;
constexpr TCursor crSQLWait = -17;
constexpr TCursor crNo = -18;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHelp = -20;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;
constexpr TCursor crSize = crSizeAll;

// The Qt cursor shape of a cursor number (Qt::CursorShape as int; arrow for unknown ones).
int CursorShapeOf(TCursor cursor);

enum TShiftStateFlag {
    ssShift,
    ssAlt,
    ssCtrl,
    ssLeft,
    ssRight,
    ssMiddle,
    ssDouble
};
using TShiftState = TSet<TShiftStateFlag>;

enum TMouseButton {
    mbLeft,
    mbRight,
    mbMiddle
};

using TMouseEvent =
    TEvent<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = TEvent<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
// A handler may set Key to 0: the key is then used up.
using TKeyEvent = TEvent<void(TObject* Sender, int& Key, TShiftState Shift)>;

// Virtual key numbers.
constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_PRIOR = 0x21;
constexpr int VK_NEXT = 0x22;
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_INSERT = 0x2D;
constexpr int VK_DELETE = 0x2E;
constexpr int VK_F1 = 0x70;

// The shift state of a mouse event: modifiers and the buttons held.
TShiftState ShiftStateOf(const QMouseEvent& event);
// The shift state of a key event: its modifiers.
TShiftState ShiftStateOf(const QKeyEvent& event);
// The button that changed in a press or release.
TMouseButton MouseButtonOf(const QMouseEvent& event);
// The virtual key number of a Qt key; letters and digits are their upper-case codes; 0 for
// keys without a number.
int VirtualKeyOf(int qtKey);
// How far the mouse must move with a button held before a drag begins, in pixels.
int MouseDragThreshold();
