#pragma once
// Compression level of the PDF settings; kept apart because its value names share the
// "cl" prefix with colour constants.

#include "platform/core/typeinfo.h"

enum TppCompressionLevel {
    clNone,
    clFastest,
    clDefault,
    clMax
};
RL_ENUM_TYPE(TppCompressionLevel, "clNone", "clFastest", "clDefault", "clMax");
