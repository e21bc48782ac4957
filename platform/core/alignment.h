#pragma once
// Horizontal alignment of text in a control or component.

#include "platform/core/typeinfo.h"

enum TAlignment {
    taLeftJustify,
    taRightJustify,
    taCenter
};
RL_ENUM_TYPE(TAlignment, "taLeftJustify", "taRightJustify", "taCenter");
