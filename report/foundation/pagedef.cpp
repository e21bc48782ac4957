/*
 * Holds a page's size and margins as plain integers, converts them to screen pixels on request and
 * gives each published value the range that the others leave it. The rest makes and frees three
 * process-wide printer objects, held in atomic pointers and created under one lock when first
 * asked for. The same thread can enter that lock twice, when a new printer list drops the shared
 * printer and again during shutdown, so it has to stay re-entrant. Startup installs the printer
 * resolution used by unit conversions, and shutdown takes it away before any printer object goes.
 */
#include "report/foundation/pagedef.h"

#include "platform/core/classes.h"
#include "report/foundation/papers.h"
#include "report/foundation/printer.h"
#include "report/foundation/printersetup.h"
#include "report/foundation/rtti.h"
#include "report/foundation/units.h"

#include <QtGlobal>
#include <algorithm>
#include <atomic>

// TppPageDef

void TppPageDef::Assign(TPersistent* source) {
    // The cast also yields null for a null source, so that case and foreign classes both go to the
    // inherited method.
    auto* other = dynamic_cast<TppPageDef*>(source);
    if (!other) {
        inherited::Assign(source);
        return;
    }
    mmHeight_ = other->mmHeight_;
    mmWidth_ = other->mmWidth_;
    mmMarginLeft_ = other->mmMarginLeft_;
    mmMarginRight_ = other->mmMarginRight_;
    mmMarginTop_ = other->mmMarginTop_;
    mmMarginBottom_ = other->mmMarginBottom_;
}

bool TppPageDef::IsEqual(const TppPageDef* other) const {
    // A null page is never equal; the six values compare exactly, without tolerance.
    return other && mmHeight_ == other->mmHeight_ && mmWidth_ == other->mmWidth_ &&
           mmMarginLeft_ == other->mmMarginLeft_ && mmMarginRight_ == other->mmMarginRight_ &&
           mmMarginTop_ == other->mmMarginTop_ && mmMarginBottom_ == other->mmMarginBottom_;
}

TRect TppPageDef::GetPrintableRect() const {
    return Rect(mmMarginLeft_, mmMarginTop_, mmWidth_ - mmMarginRight_,
                mmHeight_ - mmMarginBottom_);
}

namespace {

// Axis 0 is across and 1 is down. Callers must pass the axis their value lies on, as the two
// resolutions may differ.
int Sp(int value, int axis) {
    return static_cast<int>(ppMMThousandthsToUnits(value, utScreenPixels, axis, nullptr));
}

} // namespace

int TppPageDef::GetSpHeight() const {
    return Sp(mmHeight_, 1);
}
int TppPageDef::GetSpWidth() const {
    return Sp(mmWidth_, 0);
}
int TppPageDef::GetSpMarginLeft() const {
    return Sp(mmMarginLeft_, 0);
}
int TppPageDef::GetSpMarginRight() const {
    return Sp(mmMarginRight_, 0);
}
int TppPageDef::GetSpMarginTop() const {
    return Sp(mmMarginTop_, 1);
}
int TppPageDef::GetSpMarginBottom() const {
    return Sp(mmMarginBottom_, 1);
}
int TppPageDef::GetSpPrintableWidth() const {
    // The difference is converted once, so the result can be a pixel off the converted width less
    // the two converted margins.
    return Sp(GetPrintableWidth(), 0);
}

RL_DEFINE_CLASS(TppPageDef) {
    using P = TppPageDef;
    // The ranges are member functions, not constants, because each depends on the page's other
    // values.
    b.Property("mmHeight", &P::mmHeight, &P::SetmmHeight).Range(&P::mmHeightRange);
    b.Property("mmWidth", &P::mmWidth, &P::SetmmWidth).Range(&P::mmWidthRange);
    b.Property("mmMarginLeft", &P::mmMarginLeft, &P::SetmmMarginLeft).Range(&P::mmMarginLeftRange);
    b.Property("mmMarginRight", &P::mmMarginRight, &P::SetmmMarginRight)
        .Range(&P::mmMarginRightRange);
    b.Property("mmMarginTop", &P::mmMarginTop, &P::SetmmMarginTop).Range(&P::mmMarginTopRange);
    b.Property("mmMarginBottom", &P::mmMarginBottom, &P::SetmmMarginBottom)
        .Range(&P::mmMarginBottomRange);
}

TValueRange TppPageDef::SizeRange(int margins) {
    // 64 bits: margins read from a damaged file may add up past an integer.
    const qint64 least = static_cast<qint64>(margins) + ppMinPrintableLength;
    // Margins adding up to 12700 give a least size of 12700 + 2540 = 15240. The cap keeps the
    // lower bound from passing the upper one.
    return {static_cast<double>(std::min<qint64>(least, ppMaxMMLength)), ppMaxMMLength};
}

TValueRange TppPageDef::MarginRange(int size, int otherMargin) {
    const qint64 most = static_cast<qint64>(size) - otherMargin - ppMinPrintableLength;
    // A page 215900 wide with 6350 as its other margin leaves at most 215900 - 6350 - 2540 =
    // 207010. When nothing is left the range closes to 0 to 0 instead of turning negative.
    return {0, static_cast<double>(std::clamp<qint64>(most, 0, ppMaxMMLength))};
}

// The process-wide printer objects

namespace {

TCriticalSection& PrintersLock() {
    static TCriticalSection lock;
    return lock;
}

std::atomic<TppPrinterList*> printerList{nullptr};
std::atomic<TppPrinter*> sharedPrinter{nullptr};
std::atomic<TppPrinterInfo*> noPrinterInfo{nullptr};

} // namespace

int ppPrinterResolution(TObject* printer, int axis) {
    auto* p = dynamic_cast<TppCustomPrinter*>(printer);
    if (!p) return 0;
    int x = 0;
    int y = 0;
    p->GetPixelsPerInch(x, y);
    return axis == 0 ? x : y;
}

TppPrinterList* ppGetPrinterList() {
    if (TppPrinterList* list = printerList.load()) return list;
    TCriticalSectionLock guard(PrintersLock());
    // Checked again under the lock, as another thread may have made the list since the first look.
    if (!printerList.load()) printerList.store(NewObject<TppPrinterList>());
    return printerList.load();
}

TppPrinter* ppGetSharedPrinter() {
    if (TppPrinter* printer = sharedPrinter.load()) return printer;
    // The list starts with its Default and Screen entries, so only a count above 2 means a real
    // printer. The null answer is not remembered: a later call looks again.
    if (ppGetPrinterList()->GetCount() <= 2) return nullptr;
    TCriticalSectionLock guard(PrintersLock());
    if (!sharedPrinter.load()) sharedPrinter.store(NewObject<TppPrinter>());
    return sharedPrinter.load();
}

void ppFreeSharedPrinter() {
    TCriticalSectionLock guard(PrintersLock());
    // Pointers obtained earlier from ppGetSharedPrinter are invalid after this; the next request
    // makes a new printer.
    if (TppPrinter* printer = sharedPrinter.exchange(nullptr)) printer->Free();
}

TppPrinterInfo* ppGetNoPrinterInfo() {
    TCriticalSectionLock guard(PrintersLock());
    if (!noPrinterInfo.load())
        noPrinterInfo.store(NewObject<TppPrinterInfo>(QStringLiteral("No Printer Installed"),
                                                      QStringLiteral("None"),
                                                      QStringLiteral("None"), QString(), true));
    return noPrinterInfo.load();
}

void ppPrintersStartup() {
    RegisterClasses({TppPageDef::StaticClass(), TppPrinterSetup::StaticClass()});
    ppRegisterRTTI(TraTppPrinterSetupRTTI::Class());
    ppSetPrinterResolutionFunc(&ppPrinterResolution);
}

void ppPrintersShutdown() {
    // Taken out first, so that no conversion calls into a printer while the objects below are
    // being freed.
    ppSetPrinterResolutionFunc(nullptr);
    {
        TCriticalSectionLock guard(PrintersLock());
        if (TppPrinterList* list = printerList.exchange(nullptr)) list->Free();
        ppFreeSharedPrinter();
        if (TppPrinterInfo* info = noPrinterInfo.exchange(nullptr)) info->Free();
    }
    ppUnRegisterRTTI(TraTppPrinterSetupRTTI::Class());
    UnRegisterClass(TppPrinterSetup::StaticClass());
    UnRegisterClass(TppPageDef::StaticClass());
}
