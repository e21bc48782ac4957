#pragma once
// Aligning, spacing and sizing a selection: new outlines from old ones, in workspace pixels.
// The first outline is the reference where a command has one.

#include "designer/core/workspace/workspacegeometry.h"

#include <vector>

enum TppAlignCommand {
    acLefts = 0,
    acCentresAcross = 1,
    acRights = 2,
    acTops = 3,
    acMiddles = 4,
    acBottoms = 5,
    acSpaceAcross = 6,
    acSpaceDown = 7,
    acCentreAcrossInBand = 8,
    acCentreDownInBand = 9
};

// Commands 0 to 5 and 8, 9; band is the reference band's rectangle on the workspace. The
// others (and an empty list) give the outlines back unchanged.
std::vector<TppScreenBounds> ppAlignOutlines(int command,
                                             const std::vector<TppScreenBounds>& outlines,
                                             const TppScreenBounds& band);

// Equal spacing across (lefts) or down (tops): the outlines ordered by that edge (numerically,
// equal edges keep their order), the first and last keep their place, those between are
// placed at equal steps. Fewer than three: unchanged.
std::vector<TppScreenBounds> ppSpaceOutlines(bool across,
                                             const std::vector<TppScreenBounds>& outlines);

// 0 smallest width, 1 largest width, 2 smallest height, 3 largest height, for every outline;
// fewer than two: unchanged.
std::vector<TppScreenBounds> ppSizeOutlines(int command,
                                            const std::vector<TppScreenBounds>& outlines);

// The union of the outlines; empty for none.
TppScreenBounds ppUnionOfOutlines(const std::vector<TppScreenBounds>& outlines);
