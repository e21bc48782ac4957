#pragma once
// The program's own library texts (English), made from resources/texts/library-texts.txt.

#include <span>

struct TppLibraryText {
    int Number;
    const char16_t* Text;
};

// Sorted by number.
std::span<const TppLibraryText> ppLibraryTexts();
