#pragma once
// The page as the rest of the library sees it, in thousandths of a millimetre, and the
// process-wide printer objects: the printer list, the shared printer and the fallback
// entry, each made once under one lock.

#include "platform/core/object.h"
#include "platform/core/persistent.h"
#include "platform/graphics/types.h"

class TppPrinterList;
class TppPrinterInfo;
class TppPrinter;

// The least a page leaves to print on, across and down, in thousandths of a millimetre: a
// tenth of an inch, the narrowest column too.
constexpr int ppMinPrintableLength = 2540;

class TppPageDef : public TPersistent {
    RL_CLASS(TppPageDef, TPersistent)
public:
    TppPageDef() = default;

    void Assign(TPersistent* source) override;
    bool IsEqual(const TppPageDef* other) const;

    // The printable area: right and bottom are the page's less their margins, so Width()
    // and Height() are the printable width and height.
    TRect GetPrintableRect() const;
    int GetPrintableHeight() const { return mmHeight_ - mmMarginTop_ - mmMarginBottom_; }
    int GetPrintableWidth() const { return mmWidth_ - mmMarginLeft_ - mmMarginRight_; }

    // In screen pixels.
    int GetSpHeight() const;
    int GetSpWidth() const;
    int GetSpMarginLeft() const;
    int GetSpMarginRight() const;
    int GetSpMarginTop() const;
    int GetSpMarginBottom() const;
    int GetSpPrintableWidth() const;

    int mmHeight() const { return mmHeight_; }
    void SetmmHeight(int value) { mmHeight_ = value; }
    int mmWidth() const { return mmWidth_; }
    void SetmmWidth(int value) { mmWidth_ = value; }
    int mmMarginLeft() const { return mmMarginLeft_; }
    void SetmmMarginLeft(int value) { mmMarginLeft_ = value; }
    int mmMarginRight() const { return mmMarginRight_; }
    void SetmmMarginRight(int value) { mmMarginRight_ = value; }
    int mmMarginTop() const { return mmMarginTop_; }
    void SetmmMarginTop(int value) { mmMarginTop_ = value; }
    int mmMarginBottom() const { return mmMarginBottom_; }
    void SetmmMarginBottom(int value) { mmMarginBottom_ = value; }

    // What each value may be, the others as they are: a paper no longer than a printer
    // takes, with margins that leave it ppMinPrintableLength to print on.
    TValueRange mmHeightRange() const { return SizeRange(mmMarginTop_ + mmMarginBottom_); }
    TValueRange mmWidthRange() const { return SizeRange(mmMarginLeft_ + mmMarginRight_); }
    TValueRange mmMarginLeftRange() const { return MarginRange(mmWidth_, mmMarginRight_); }
    TValueRange mmMarginRightRange() const { return MarginRange(mmWidth_, mmMarginLeft_); }
    TValueRange mmMarginTopRange() const { return MarginRange(mmHeight_, mmMarginBottom_); }
    TValueRange mmMarginBottomRange() const { return MarginRange(mmHeight_, mmMarginTop_); }

private:
    static TValueRange SizeRange(int margins);
    static TValueRange MarginRange(int size, int otherMargin);

    int mmHeight_ = 0;
    int mmWidth_ = 0;
    int mmMarginLeft_ = 0;
    int mmMarginRight_ = 0;
    int mmMarginTop_ = 0;
    int mmMarginBottom_ = 0;
};

// Made on the first call.
TppPrinterList* ppGetPrinterList();
// None while no real printer is installed; callers then measure with the screen.
TppPrinter* ppGetSharedPrinter();
// "No Printer Installed": the entry of setups that have none.
TppPrinterInfo* ppGetNoPrinterInfo();
// A printer object's pixels per inch along axis; 0 for anything else. Start-up installs it
// for the unit conversions.
int ppPrinterResolution(TObject* printer, int axis);
// Enumerating the printers again drops the shared printer.
void ppFreeSharedPrinter();

// Registers the printer setup's by-name class and installs the printer resolution for
// unit conversions; shutdown frees the list, the shared printer and the fallback entry.
void ppPrintersStartup();
void ppPrintersShutdown();
