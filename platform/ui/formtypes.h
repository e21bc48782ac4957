#pragma once
// The values and events of forms that code without widgets hands to forms or reads back:
// modal results, window states and the close events.

#include "platform/core/events.h"
#include "platform/core/typeinfo.h"

using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;
constexpr TModalResult mrAll = 8;
constexpr TModalResult mrNoToAll = 9;
constexpr TModalResult mrYesToAll = 10;

enum TWindowState {
    wsNormal,
    wsMinimized,
    wsMaximized
};
RL_ENUM_TYPE(TWindowState, "wsNormal", "wsMinimized", "wsMaximized");

enum TCloseAction {
    caNone,
    caHide,
    caFree,
    caMinimize
};

using TCloseEvent = TEvent<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = TEvent<void(TObject* Sender, bool& CanClose)>;
