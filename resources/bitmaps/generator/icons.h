#pragma once
// The named bitmaps: each a name, a size in cells and its drawing; a mask is made from
// the picture it names (black where the picture is drawn, white elsewhere).

#include "resources/bitmaps/generator/art.h"

#include <QString>
#include <functional>
#include <vector>

struct Icon {
    QString name;
    int width = 16;
    int height = 16;
    std::function<void(Art&)> draw;
    QString maskOf;
};

using Icons = std::vector<Icon>;

void AddToolbarIcons(Icons& icons);
void AddPaletteIcons(Icons& icons);
void AddComponentIcons(Icons& icons);
void AddTreeIcons(Icons& icons);

// A 16 by 16 picture.
inline void Add(Icons& icons, const char* name, std::function<void(Art&)> draw, int width = 16,
                int height = 16) {
    icons.push_back({QString::fromLatin1(name), width, height, std::move(draw), {}});
}

// The mask of a picture added before.
inline void AddMask(Icons& icons, const char* name, const char* of) {
    for (const Icon& icon : icons)
        if (icon.name == QLatin1String(of)) {
            icons.push_back(
                {QString::fromLatin1(name), icon.width, icon.height, icon.draw, icon.name});
            return;
        }
}
