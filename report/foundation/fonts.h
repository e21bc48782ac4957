#pragma once
// The font report components stream (by point size, so it reads the same on any device),
// and the installed font families.

#include "platform/core/lists.h"
#include "platform/graphics/graphics.h"

#include <cstdint>

class TReader;

class TppFont : public TFont {
    RL_CLASS(TppFont, TFont)
public:
    TppFont() = default;
};

class TppFontInfo : public TObject {
    RL_CLASS(TppFontInfo, TObject)
public:
    TppFontInfo() = default;

    QString FontName;
    std::uint8_t PitchAndFamily = 0; // FIXED_PITCH 1 or VARIABLE_PITCH 2
    std::uint8_t CharSet = 0;
    bool HasSeveralCharSets = false;
};

// Font family names, sorted, each with its TppFontInfo (owned): one entry per family, by
// its own name (a family several foundries make is listed once, with no foundry mark).
// Fonts are the same for every device here, so there is no device to enumerate on; needs
// the application object.
class TppFontList : public TStringList {
    RL_CLASS(TppFontList, TStringList)
public:
    TppFontList();
    ~TppFontList() override;

    TppFontInfo* GetFontInfo(int index) const;
};

// A family name without the foundry the font system may append ("Nimbus Sans [urw]").
QString ppFamilyWithoutFoundry(const QString& family);
// Library text 1290, for a font name no family of the list has.
QString ppNoSuchFontText(const QString& name);

// Reads property names of the current property list, skipping the values of the others
// (names compare exactly); true with the reader at the value when name is found.
bool ppFindPropertyInStream(TReader& reader, const QString& name);
// The identifier a property holds, cut after its last "." ("Form1.Pipeline1" gives
// "Pipeline1"); empty when absent or not an identifier. The reader's position is kept.
QString ppReadPropertyIdent(TReader& reader, const QString& name);
