#pragma once
// Stored window places brought back onto a screen that exists now.

#include "platform/graphics/types.h"

#include <vector>

// The rectangle moved (size kept) into the area it overlaps most, or into the nearest area
// when it overlaps none; unchanged without areas.
TRect ppPullOntoAreas(const TRect& rect, const std::vector<TRect>& areas);
// Over the screens' usable areas.
TRect ppPullOntoScreen(const TRect& rect);
