#pragma once
// Compression level of the PDF settings. Its value names share the "cl" prefix with
// colour constants (clNone, clDefault), so the enumeration is scoped.

#include "platform/core/typeinfo.h"

enum class TppCompressionLevel {
    clNone,
    clFastest,
    clDefault,
    clMax
};
RL_ENUM_TYPE(TppCompressionLevel, "clNone", "clFastest", "clDefault", "clMax");
