/*
 * Keeps the page and print job settings of a report: lengths sit in a page definition in
 * thousandths of a millimetre and are converted to the chosen units on the way in and out. A page
 * change is first tried on a scratch copy that a handler can refuse, then written to the real page
 * and announced. Paper names, numbers and sizes are matched against the lists of the current
 * printer entry. While the owner is being streamed, events stay silent and some values wait in
 * pending fields until the units or the printer are known. The last part gives scripts access to
 * the properties by name.
 */
#include "report/foundation/printersetup.h"

#include "platform/core/component.h"
#include "platform/core/format.h"
#include "platform/core/lists.h"
#include "platform/streaming/filer.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/papers.h"
#include "report/foundation/printer.h"
#include "report/foundation/units.h"
#include "report/foundation/valuerange.h"

#include <algorithm>
#include <cfloat>
#include <mutex>

namespace {

// Stands for a page size without a named paper. PaperName() treats it as an open question and
// tries to match the size again on each read.
const QString kCustomPaperName = QStringLiteral("Custom");
const QString kDefaultName = QStringLiteral("Default");

// Letter where the user's numbers use a decimal point, A4 elsewhere.
bool LetterByFormat() {
    return FormatSettings().DecimalSeparator == QLatin1Char('.');
}

} // namespace

// Builds the page directly, without events. The paper name starts as "Custom", so the first
// PaperName() call finds the printer's own name for the starting size.
TppPrinterSetup::TppPrinterSetup(TComponent* owner)
    : binName_(kDefaultName), scratch_(NewObject<TppPageDef>()), pageDef_(NewObject<TppPageDef>()),
      paperName_(kCustomPaperName), printerName_(kDefaultName), owner_(owner) {
    if (LetterByFormat()) {
        // Thousandths of a millimetre: 215900 is 215.9 mm, or 8.5 inches.
        pageDef_->SetmmWidth(215900);
        pageDef_->SetmmHeight(279401);
    } else {
        pageDef_->SetmmWidth(210000);
        pageDef_->SetmmHeight(297000);
    }
    // 6350 thousandths is 6.35 mm, a quarter of an inch, on all four sides.
    pageDef_->SetmmMarginLeft(6350);
    pageDef_->SetmmMarginRight(6350);
    pageDef_->SetmmMarginTop(6350);
    pageDef_->SetmmMarginBottom(6350);
    printerInfo_ = ppGetPrinterList()->FindPrinterInfo(kDefaultName);
}

// The setup owns both page definitions and whichever name lists were asked for; a list that was
// not requested is still null.
TppPrinterSetup::~TppPrinterSetup() {
    for (TStringList* list : nameLists_)
        if (list) list->Free();
    scratch_->Free();
    pageDef_->Free();
}

TPersistent* TppPrinterSetup::GetOwner() const {
    return owner_;
}

// Covers reading and the loading phase around it, and is what mutes events. IsReading() is
// narrower and decides whether a paper size has to wait for its units. Without an owner nothing is
// being streamed.
bool TppPrinterSetup::OwnerStreaming() const {
    if (!owner_) return false;
    TComponentState s = owner_->ComponentState();
    return s.Contains(csLoading) || s.Contains(csReading);
}

bool TppPrinterSetup::IsReading() const {
    return owner_ && owner_->ComponentState().Contains(csReading);
}

// Setters call this while they already hold lock_, so the critical section has to be one that the
// same thread can enter again.
bool TppPrinterSetup::IsEventsActive() const {
    TCriticalSectionLock guard(lock_);
    return !OwnerStreaming() && events_;
}

// A plain flag, not a counter: a single true turns events back on however many times they were
// turned off.
void TppPrinterSetup::SetEventsEnabled(bool value) {
    TCriticalSectionLock guard(lock_);
    events_ = value;
}

bool TppPrinterSetup::EventsEnabled() const {
    TCriticalSectionLock guard(lock_);
    return events_;
}

// Printer pixels are the one unit that depends on a printer, so other units get null here. The
// handler is asked first, and the shared printer fills in when there is no handler or it leaves
// the printer null.
TObject* TppPrinterSetup::GetPrinterForUnits() const {
    TCriticalSectionLock guard(lock_);
    if (units_ != utPrinterPixels) return nullptr;
    TObject* printer = nullptr;
    if (OnGetPrinter) OnGetPrinter(const_cast<TppPrinterSetup*>(this), printer);
    if (!printer) printer = ppGetSharedPrinter();
    return printer;
}

// Axis 0 is horizontal and 1 vertical. The distinction matters for printer pixels, since a printer
// can have a different resolution each way.
float TppPrinterSetup::ToUnits(int value, int axis) const {
    return ppMMThousandthsToUnits(value, units_, axis, GetPrinterForUnits());
}

int TppPrinterSetup::FromUnits(float value, int axis) const {
    return ppUnitsToMMThousandths(units_, axis, GetPrinterForUnits(), value);
}

// Setters call this after storing the value and with lock_ still held, so the handler sees the new
// state but other threads wait until it returns.
void TppPrinterSetup::DoChange() {
    if (IsEventsActive() && OnChange) OnChange(this);
}

void TppPrinterSetup::DoPageDefChange() {
    if (IsEventsActive() && OnPageDefChange) OnPageDefChange(this);
}

// Shows the handler the proposed page in scratch_, which the caller must have filled first. The
// answer stays true when events are off or no handler is set. Callers then write their own values
// to pageDef_, so what a handler changes in scratch_ does not reach the page.
bool TppPrinterSetup::TryPageDef() {
    bool accept = true;
    if (IsEventsActive() && OnPageDefChanging) OnPageDefChanging(this, scratch_, accept);
    return accept;
}

// Simple settings

QString TppPrinterSetup::BinName() const {
    TCriticalSectionLock guard(lock_);
    return binName_;
}

void TppPrinterSetup::SetBinName(const QString& value) {
    TCriticalSectionLock guard(lock_);
    // "Current" is stored as "Default", so the two names count as the same choice and switching
    // between them raises no change.
    QString name = value == QLatin1String("Current") ? kDefaultName : value;
    if (name == binName_) return;
    binName_ = name;
    DoChange();
}

bool TppPrinterSetup::Collation() const {
    TCriticalSectionLock guard(lock_);
    return collation_;
}

void TppPrinterSetup::SetCollation(bool value) {
    TCriticalSectionLock guard(lock_);
    if (value == collation_) return;
    collation_ = value;
    DoChange();
}

int TppPrinterSetup::Copies() const {
    TCriticalSectionLock guard(lock_);
    return copies_;
}

void TppPrinterSetup::SetCopies(int value) {
    TCriticalSectionLock guard(lock_);
    // Zero and negative counts are ignored without an error, and the old count stays.
    if (value == copies_ || value <= 0) return;
    copies_ = value;
    DoChange();
}

QString TppPrinterSetup::DocumentName() const {
    TCriticalSectionLock guard(lock_);
    return documentName_;
}

void TppPrinterSetup::SetDocumentName(const QString& value) {
    TCriticalSectionLock guard(lock_);
    if (value == documentName_) return;
    documentName_ = value;
    DoChange();
}

TppDuplexType TppPrinterSetup::Duplex() const {
    TCriticalSectionLock guard(lock_);
    return duplex_;
}

void TppPrinterSetup::SetDuplex(TppDuplexType value) {
    TCriticalSectionLock guard(lock_);
    if (value == duplex_) return;
    duplex_ = value;
    DoChange();
}

// Lengths

float TppPrinterSetup::MarginBottom() const {
    TCriticalSectionLock guard(lock_);
    return ToUnits(pageDef_->mmMarginBottom(), 1);
}
float TppPrinterSetup::MarginLeft() const {
    TCriticalSectionLock guard(lock_);
    return ToUnits(pageDef_->mmMarginLeft(), 0);
}
float TppPrinterSetup::MarginRight() const {
    TCriticalSectionLock guard(lock_);
    return ToUnits(pageDef_->mmMarginRight(), 0);
}
float TppPrinterSetup::MarginTop() const {
    TCriticalSectionLock guard(lock_);
    return ToUnits(pageDef_->mmMarginTop(), 1);
}
void TppPrinterSetup::SetMarginBottom(float value) {
    SetMargin(3, value);
}
void TppPrinterSetup::SetMarginLeft(float value) {
    SetMargin(0, value);
}
void TppPrinterSetup::SetMarginRight(float value) {
    SetMargin(2, value);
}
void TppPrinterSetup::SetMarginTop(float value) {
    SetMargin(1, value);
}

// The index runs left 0, top 1, right 2, bottom 3, so its remainder by 2 is the axis: left and
// right give 0, top and bottom give 1. A negative margin is ignored.
void TppPrinterSetup::SetMargin(int which, float value) {
    TCriticalSectionLock guard(lock_);
    if (value < 0) return;
    int mm = FromUnits(value, which % 2);
    scratch_->Assign(pageDef_);
    // One setter is picked and used twice, so the margin tried on the scratch page and the one
    // written to the real page cannot differ.
    void (TppPageDef::*setter)(int) = which == 0   ? &TppPageDef::SetmmMarginLeft
                                      : which == 1 ? &TppPageDef::SetmmMarginTop
                                      : which == 2 ? &TppPageDef::SetmmMarginRight
                                                   : &TppPageDef::SetmmMarginBottom;
    (scratch_->*setter)(mm);
    // A refusal leaves pageDef_ untouched, because up to here the change was made to the scratch
    // page.
    if (!TryPageDef()) return;
    (pageDef_->*setter)(mm);
    DoPageDefChange();
}

float TppPrinterSetup::PaperHeight() const {
    TCriticalSectionLock guard(lock_);
    return ToUnits(pageDef_->mmHeight(), 1);
}
float TppPrinterSetup::PaperWidth() const {
    TCriticalSectionLock guard(lock_);
    return ToUnits(pageDef_->mmWidth(), 0);
}
void TppPrinterSetup::SetPaperHeight(float value) {
    SetPaperDim(true, value);
}
void TppPrinterSetup::SetPaperWidth(float value) {
    SetPaperDim(false, value);
}

// Changes one side of the paper and renames the paper to fit. A width of 210 mm beside a height of
// 297 mm, for example, takes the name of the printer's 2100 by 2970 entry, or "Custom" when no
// entry is close enough.
void TppPrinterSetup::SetPaperDim(bool height, float value) {
    TCriticalSectionLock guard(lock_);
    // The units of a streamed size are not settled yet, so the raw number is kept for
    // ConvertStreamedPaperSize() and neither the page nor the handlers see it.
    if (IsReading()) {
        (height ? pendingHeight_ : pendingWidth_) = value;
        return;
    }
    if (value < 0) return;
    int mm = FromUnits(value, height ? 1 : 0);
    scratch_->Assign(pageDef_);
    if (height)
        scratch_->SetmmHeight(mm);
    else
        scratch_->SetmmWidth(mm);
    if (!TryPageDef()) return;
    if (height)
        pageDef_->SetmmHeight(mm);
    else
        pageDef_->SetmmWidth(mm);
    QString match = MatchPaperName(PaperWidth(), PaperHeight());
    // The match is empty only when there is no printer entry; the old name is then kept.
    if (!match.isEmpty()) paperName_ = match;
    DoPageDefChange();
}

TPrinterOrientation TppPrinterSetup::Orientation() const {
    TCriticalSectionLock guard(lock_);
    return orientation_;
}

// Turning the page swaps its sides: 210000 by 297000 becomes 297000 by 210000. The paper name
// stays, because the name lookups work with portrait sizes and allow for the orientation
// themselves. The margins are not swapped here.
void TppPrinterSetup::SetOrientation(TPrinterOrientation value) {
    TCriticalSectionLock guard(lock_);
    if (value == orientation_) return;
    scratch_->Assign(pageDef_);
    scratch_->SetmmWidth(pageDef_->mmHeight());
    scratch_->SetmmHeight(pageDef_->mmWidth());
    if (!TryPageDef()) return;
    orientation_ = value;
    // The width is saved first, since the next line overwrites it with the height.
    int w = pageDef_->mmWidth();
    pageDef_->SetmmWidth(pageDef_->mmHeight());
    pageDef_->SetmmHeight(w);
    DoPageDefChange();
}

// Papers

TppPrinterInfo* TppPrinterSetup::PrinterInfo() const {
    TCriticalSectionLock guard(lock_);
    return printerInfo_;
}

// Gives the name lists an entry to read from even when no printer was found, so their callers need
// no null check of their own.
TppPrinterInfo* TppPrinterSetup::EntryForLists() const {
    return printerInfo_ ? printerInfo_ : ppGetNoPrinterInfo();
}

// Finds the first paper of the printer whose two sides both lie within 10 tenths, that is 1 mm, of
// the given size. The result is empty without a printer entry and "Custom" when nothing fits, and
// callers rely on telling these apart.
QString TppPrinterSetup::MatchPaperName(float width, float height) const {
    TCriticalSectionLock guard(lock_);
    if (!printerInfo_) return {};
    // The printer lists its papers upright, so a landscape page is turned back first: 297 by 210
    // mm is compared as 2100 by 2970 tenths.
    if (orientation_ == poLandscape) std::swap(width, height);
    TObject* printer = GetPrinterForUnits();
    int w = ppUnitsToTenthsMM(units_, 0, printer, width);
    int h = ppUnitsToTenthsMM(units_, 1, printer, height);
    TppPrinterCapabilities* caps = printerInfo_->GetCapabilities();
    // The three lists are read in parallel by index; stopping at the shortest keeps every index
    // valid when a driver reports lists of unequal length.
    int n = std::min(
        {caps->PaperNames()->Count(), caps->PaperWidths()->Count(), caps->PaperHeights()->Count()});
    for (int i = 0; i < n; ++i) {
        if (std::abs(caps->PaperHeights()->Get(i).toInt() - h) <= 10 &&
            std::abs(caps->PaperWidths()->Get(i).toInt() - w) <= 10)
            return caps->PaperNames()->Get(i);
    }
    return kCustomPaperName;
}

// Numbers are held as text in the list, hence the search by string. An unknown number, or one
// without a name at the same index, gives an empty string.
QString TppPrinterSetup::GetPaperNameForNumber(int number) const {
    TCriticalSectionLock guard(lock_);
    if (!printerInfo_) return {};
    TppPrinterCapabilities* caps = printerInfo_->GetCapabilities();
    int i = caps->PaperNumbers()->IndexOf(QString::number(number));
    return i >= 0 && i < caps->PaperNames()->Count() ? caps->PaperNames()->Get(i) : QString();
}

// Turns a paper number read from a stream into a name once somebody needs it, by which time the
// printer can have been set. The number is cleared even when the printer does not know it, so it
// is tried once and the streamed name then stands. Zero means nothing is waiting.
void TppPrinterSetup::ResolvePendingPaper() const {
    if (pendingPaperNumber_ == 0) return;
    QString name = GetPaperNameForNumber(pendingPaperNumber_);
    if (!name.isEmpty()) paperName_ = name;
    pendingPaperNumber_ = 0;
}

QString TppPrinterSetup::PaperName() const {
    TCriticalSectionLock guard(lock_);
    ResolvePendingPaper();
    // A custom size can have a name on the printer chosen since, so it is matched again and a name
    // that is found is remembered.
    if (paperName_ == kCustomPaperName) {
        QString match = MatchPaperName(PaperWidth(), PaperHeight());
        if (!match.isEmpty()) paperName_ = match;
    }
    return paperName_;
}

// Gives the size as the printer lists it, upright; callers swap the sides for landscape. On false,
// width and height are left as they were.
bool TppPrinterSetup::LookupPaperSize(const QString& name, float& width, float& height) const {
    if (!printerInfo_) return false;
    TppPrinterCapabilities* caps = printerInfo_->GetCapabilities();
    int i = caps->PaperNames()->IndexOf(name);
    if (i < 0 || i >= caps->PaperWidths()->Count() || i >= caps->PaperHeights()->Count())
        return false;
    TObject* printer = GetPrinterForUnits();
    width = ppTenthsMMToUnits(caps->PaperWidths()->Get(i).toInt(), units_, 0, printer);
    height = ppTenthsMMToUnits(caps->PaperHeights()->Get(i).toInt(), units_, 1, printer);
    return true;
}

// While events are inactive, or for "Custom", only the name is stored and the page keeps its size.
// Otherwise the name decides the size, and the page goes through the usual trial before it is
// written.
void TppPrinterSetup::SetPaperName(const QString& value) {
    TCriticalSectionLock guard(lock_);
    if (!IsEventsActive() || value == kCustomPaperName) {
        paperName_ = value;
        return;
    }
    // Settles a waiting number first; otherwise it would replace the name set here at the next
    // read.
    ResolvePendingPaper();
    // Set before the lookup so that the size found is swapped: an envelope listed as 110 by 220 mm
    // gives a page 220 wide and 110 high.
    if (value.contains(QLatin1String("Envelope"))) orientation_ = poLandscape;
    // The present size is the fallback: a name the printer does not list is still accepted, and
    // the page stays as large as it was.
    float width = PaperWidth();
    float height = PaperHeight();
    float w = 0;
    float h = 0;
    if (LookupPaperSize(value, w, h)) {
        width = w;
        height = h;
        if (orientation_ == poLandscape) std::swap(width, height);
    }
    int mmW = FromUnits(width, 0);
    int mmH = FromUnits(height, 1);
    scratch_->Assign(pageDef_);
    scratch_->SetmmWidth(mmW);
    scratch_->SetmmHeight(mmH);
    if (!TryPageDef()) return;
    paperName_ = value;
    pageDef_->SetmmWidth(mmW);
    pageDef_->SetmmHeight(mmH);
    DoPageDefChange();
}

// Gives the printer's number for the paper, searched by name and then by size. Zero means there is
// no printer entry.
int TppPrinterSetup::GetPaperSize() const {
    TCriticalSectionLock guard(lock_);
    if (!printerInfo_) return 0;
    TppPrinterCapabilities* caps = printerInfo_->GetCapabilities();
    int i = caps->PaperNames()->IndexOf(paperName_);
    if (i <= 0) i = caps->PaperNames()->IndexOf(MatchPaperName(PaperWidth(), PaperHeight()));
    if (i >= 0 && i < caps->PaperNumbers()->Count()) return caps->PaperNumbers()->Get(i).toInt();
    // Returned when neither the name nor the size leads to a number. SetPrinterName() does not
    // look this value up on the new printer.
    return 256;
}

// Printer

QString TppPrinterSetup::PrinterName() const {
    TCriticalSectionLock guard(lock_);
    return printerName_;
}

// Switches the printer and carries the paper over: first by number, since two printers can name
// the same paper differently, then by size. The page's dimensions do not change. If no entry is
// found at all, everything stays as it was.
void TppPrinterSetup::SetPrinterName(const QString& value) {
    TCriticalSectionLock guard(lock_);
    QString name = value == QLatin1String("Current") ? kDefaultName : value;
    bool active = IsEventsActive();
    // Has to be read before printerInfo_ is replaced, because the number comes from the old
    // printer's lists.
    int number = active ? GetPaperSize() : 0;
    bool exact = true;
    TppPrinterInfo* info = ppGetPrinterList()->FindPrinterInfo(name, &exact);
    if (!info) return;
    // A printer that is not here keeps its name, so a template read and saved on another
    // machine still names it; printing falls back to the default printer.
    printerName_ = name == kDefaultName || !exact ? name : info->Name();
    printerInfo_ = info;
    // During streaming the switch ends here: the paper name and number come from the stream, and
    // no handler is called.
    if (!active) return;
    QString paper;
    if (number != 0 && number != 256) paper = GetPaperNameForNumber(number);
    if (paper.isEmpty()) paper = MatchPaperName(PaperWidth(), PaperHeight());
    if (!paper.isEmpty()) paperName_ = paper;
    DoChange();
}

// Resolves "Default" to the actual printer, so the comparisons below treat "Default" and that
// printer's own name as equal.
QString TppPrinterSetup::GetPrinterDescription() const {
    TCriticalSectionLock guard(lock_);
    if (printerName_ == kDefaultName) return ppGetPrinterList()->DefaultPrinterName();
    return printerName_;
}

void TppPrinterSetup::GetBinNames(TStrings* list) const {
    TCriticalSectionLock guard(lock_);
    list->Assign(*EntryForLists()->GetCapabilities()->BinNames());
}

void TppPrinterSetup::GetPaperNames(TStrings* list) const {
    TCriticalSectionLock guard(lock_);
    list->Assign(*EntryForLists()->GetCapabilities()->PaperNames());
}

void TppPrinterSetup::GetPrinterNames(TStrings* list) const {
    ppGetPrinterList()->GetPrinterNames(list);
}

// The list belongs to this setup and is filled anew on each call, so callers must not free it, and
// entries they read earlier can be gone after the next call. The other two lists work the same
// way.
TStrings* TppPrinterSetup::BinNames() const {
    TCriticalSectionLock guard(lock_);
    if (!nameLists_[0]) nameLists_[0] = NewObject<TStringList>();
    GetBinNames(nameLists_[0]);
    return nameLists_[0];
}

TStrings* TppPrinterSetup::PaperNames() const {
    TCriticalSectionLock guard(lock_);
    if (!nameLists_[1]) nameLists_[1] = NewObject<TStringList>();
    GetPaperNames(nameLists_[1]);
    return nameLists_[1];
}

TStrings* TppPrinterSetup::PrinterNames() const {
    TCriticalSectionLock guard(lock_);
    if (!nameLists_[2]) nameLists_[2] = NewObject<TStringList>();
    GetPrinterNames(nameLists_[2]);
    return nameLists_[2];
}

// Units

TppUnitType TppPrinterSetup::Units() const {
    TCriticalSectionLock guard(lock_);
    return units_;
}

// The page is stored in thousandths whatever the units are, so during streaming just the unit
// changes. With events active, a named paper is also set back to the printer's exact size, which
// removes rounding left by earlier units. OnPageDefChanging is not asked, but the change is
// announced.
void TppPrinterSetup::SetUnits(TppUnitType value) {
    TCriticalSectionLock guard(lock_);
    if (value == units_) return;
    units_ = value;
    if (!IsEventsActive()) return;
    // Read after units_ has changed, so these are already in the new units, as FromUnits() below
    // expects.
    float width = PaperWidth();
    float height = PaperHeight();
    QString name = PaperName();
    float w = 0;
    float h = 0;
    if (name != kCustomPaperName && LookupPaperSize(name, w, h)) {
        width = w;
        height = h;
        if (orientation_ == poLandscape) std::swap(width, height);
    }
    pageDef_->SetmmWidth(FromUnits(width, 0));
    pageDef_->SetmmHeight(FromUnits(height, 1));
    DoPageDefChange();
}

float TppPrinterSetup::GetPrintableHeight() const {
    TCriticalSectionLock guard(lock_);
    return ToUnits(pageDef_->GetPrintableHeight(), 1);
}

float TppPrinterSetup::GetPrintableWidth() const {
    TCriticalSectionLock guard(lock_);
    return ToUnits(pageDef_->GetPrintableWidth(), 0);
}

// Copies and comparisons

void TppPrinterSetup::Assign(TPersistent* source) {
    auto* other = dynamic_cast<TppPrinterSetup*>(source);
    if (!other) {
        inherited::Assign(source);
        return;
    }
    // Needed before the locks are taken: below, the same lock would otherwise be passed twice.
    if (other == this) return;
    // Takes both locks together without risk of deadlock when two threads copy in opposite
    // directions.
    std::scoped_lock guard(lock_, other->lock_);
    collation_ = other->collation_;
    copies_ = other->copies_;
    documentName_ = other->documentName_;
    printerName_ = other->printerName_;
    // The entry is looked up again from the copied name rather than taken over from the source.
    printerInfo_ = ppGetPrinterList()->FindPrinterInfo(printerName_);
    duplex_ = other->duplex_;
    orientation_ = other->orientation_;
    pageDef_->Assign(other->pageDef_);
    paperName_ = other->paperName_;
    binName_ = other->binName_;
    units_ = other->units_;
    // A number still waiting in the target belongs to its old paper and would replace the name
    // just copied.
    pendingPaperNumber_ = 0;
}

// Does what Assign() does but also carries over a paper number that is not resolved yet. Both
// locks are held around the two steps, so the number and the name come from the same state of the
// source; Assign() enters them again on the same thread.
void TppPrinterSetup::AssignDevModeValues(TppPrinterSetup* source) {
    if (!source || source == this) {
        Assign(source);
        return;
    }
    std::scoped_lock guard(lock_, source->lock_);
    Assign(source);
    pendingPaperNumber_ = source->pendingPaperNumber_;
}

// Compares what affects the printed result. Paper name and units are left out: the page definition
// already holds the size, and units merely change how it is shown.
bool TppPrinterSetup::IsEqual(const TppPrinterSetup* other) const {
    if (!other) return false;
    if (other == this) return true;
    std::scoped_lock guard(lock_, other->lock_);
    return GetPrinterDescription() == other->GetPrinterDescription() &&
           binName_ == other->binName_ && collation_ == other->collation_ &&
           copies_ == other->copies_ && documentName_ == other->documentName_ &&
           duplex_ == other->duplex_ && orientation_ == other->orientation_ &&
           pageDef_->IsEqual(other->pageDef_);
}

// A narrower test that ignores margins, copies and the exact size. It compares the stored names,
// so a paper number still waiting on either side is not taken into account.
bool TppPrinterSetup::IsPageEqual(const TppPrinterSetup* other) const {
    if (!other) return false;
    if (other == this) return true;
    std::scoped_lock guard(lock_, other->lock_);
    return GetPrinterDescription() == other->GetPrinterDescription() &&
           orientation_ == other->orientation_ && paperName_ == other->paperName_;
}

// Second half of reading an old size: SetPaperDim() kept the raw numbers, and this must run once
// the units are known. A stored width of 8.5 in inches, for example, becomes 215900.
void TppPrinterSetup::ConvertStreamedPaperSize() {
    TCriticalSectionLock guard(lock_);
    // A size the old stream did not carry keeps the page's own.
    if (pendingHeight_ > 0)
        pageDef_->SetmmHeight(ppUnitsToMMThousandths(units_, 1, nullptr, pendingHeight_));
    if (pendingWidth_ > 0)
        pageDef_->SetmmWidth(ppUnitsToMMThousandths(units_, 0, nullptr, pendingWidth_));
}

// Stream extras

void TppPrinterSetup::DefineProperties(TFiler* filer) {
    inherited::DefineProperties(filer);
    auto* ancestor = dynamic_cast<TppPrinterSetup*>(filer->Ancestor());
    struct Extra {
        QString Name;
        int (TppPageDef::*Get)() const;
        void (TppPageDef::*Set)(int);
    };
    // Every page of an archive streams its printer setup: the names are made once.
    static const Extra extras[] = {
        {QStringLiteral("mmMarginBottom"), &TppPageDef::mmMarginBottom,
         &TppPageDef::SetmmMarginBottom},
        {QStringLiteral("mmMarginLeft"), &TppPageDef::mmMarginLeft, &TppPageDef::SetmmMarginLeft},
        {QStringLiteral("mmMarginRight"), &TppPageDef::mmMarginRight,
         &TppPageDef::SetmmMarginRight},
        {QStringLiteral("mmMarginTop"), &TppPageDef::mmMarginTop, &TppPageDef::SetmmMarginTop},
        {QStringLiteral("mmPaperHeight"), &TppPageDef::mmHeight, &TppPageDef::SetmmHeight},
        {QStringLiteral("mmPaperWidth"), &TppPageDef::mmWidth, &TppPageDef::SetmmWidth},
    };
    for (const Extra& e : extras) {
        // Taken now for both the comparison and the writer, so what is written is the value that
        // was compared.
        int value = (pageDef_->*e.Get)();
        // With an ancestor, a value is written only where it differs; without one it is written
        // regardless.
        bool has = !ancestor || (ancestor->pageDef_->*e.Get)() != value;
        // Margins come before the paper they must fit: each is read within what any page
        // takes, and the page keeps what fits.
        filer->DefineProperty(
            e.Name,
            [page = pageDef_, set = e.Set](TReader& reader) {
                (page->*set)(std::max(ppReadMMValue(reader), 0));
            },
            [value](TWriter& writer) { writer.WriteInteger(static_cast<std::int32_t>(value)); },
            has);
    }
    // Both sides are cut to 16 bits before they are compared, the same form the reader stores.
    int paper = static_cast<unsigned short>(GetPaperSize());
    bool has = !ancestor || static_cast<unsigned short>(ancestor->GetPaperSize()) != paper;
    filer->DefineProperty(
        QStringLiteral("PaperSize"),
        [this](TReader& reader) {
            // Only noted here, because the printer whose list gives the number its name may not be
            // read yet. PaperName() and SetPaperName() resolve it later.
            pendingPaperNumber_ = static_cast<unsigned short>(ppReadMMValue(reader));
        },
        [paper](TWriter& writer) { writer.WriteInteger(static_cast<std::int32_t>(paper)); }, has);
}

RL_DEFINE_CLASS(TppPrinterSetup) {
    using S = TppPrinterSetup;
    b.Property("BinName", &S::BinName, &S::SetBinName);
    b.Property("Collation", &S::Collation, &S::SetCollation).Default(true);
    b.Property("Copies", &S::Copies, &S::SetCopies).Default(1);
    b.Property("DocumentName", &S::DocumentName, &S::SetDocumentName);
    b.Property("Duplex", &S::Duplex, &S::SetDuplex).Default(dpNone);
    // Lengths in user units are not written, since DefineProperties() stores them exactly, but
    // they remain properties, so streams that carry them can be read.
    b.Property("MarginBottom", &S::MarginBottom, &S::SetMarginBottom)
        .Stored(false)
        .Range(&S::MarginBottomRange);
    b.Property("MarginLeft", &S::MarginLeft, &S::SetMarginLeft)
        .Stored(false)
        .Range(&S::MarginLeftRange);
    b.Property("MarginRight", &S::MarginRight, &S::SetMarginRight)
        .Stored(false)
        .Range(&S::MarginRightRange);
    b.Property("MarginTop", &S::MarginTop, &S::SetMarginTop)
        .Stored(false)
        .Range(&S::MarginTopRange);
    b.Property("Orientation", &S::Orientation, &S::SetOrientation).Default(poPortrait);
    b.Property("PaperHeight", &S::PaperHeight, &S::SetPaperHeight)
        .Stored(false)
        .Range(&S::PaperHeightRange);
    b.Property("PaperName", &S::PaperName, &S::SetPaperName);
    b.Property("PaperWidth", &S::PaperWidth, &S::SetPaperWidth)
        .Stored(false)
        .Range(&S::PaperWidthRange);
    b.Property("PrinterName", &S::PrinterName, &S::SetPrinterName);
}

// Converts a range with the same units and printer as the values themselves, so a limit and the
// length it bounds are comparable.
TValueRange TppPrinterSetup::InUnits(const TValueRange& mmRange, int axis) const {
    TCriticalSectionLock guard(lock_);
    return ppRangeInUnits(mmRange, units_, axis, GetPrinterForUnits());
}

TValueRange TppPrinterSetup::MarginBottomRange() const {
    return InUnits(pageDef_->mmMarginBottomRange(), ppAxisVertical);
}

TValueRange TppPrinterSetup::MarginLeftRange() const {
    return InUnits(pageDef_->mmMarginLeftRange(), ppAxisHorizontal);
}

TValueRange TppPrinterSetup::MarginRightRange() const {
    return InUnits(pageDef_->mmMarginRightRange(), ppAxisHorizontal);
}

TValueRange TppPrinterSetup::MarginTopRange() const {
    return InUnits(pageDef_->mmMarginTopRange(), ppAxisVertical);
}

TValueRange TppPrinterSetup::PaperHeightRange() const {
    return PaperRange(pageDef_->mmHeightRange(), ppAxisVertical);
}

TValueRange TppPrinterSetup::PaperWidthRange() const {
    return PaperRange(pageDef_->mmWidthRange(), ppAxisHorizontal);
}

// A size an older stream carries is in units known only once it is loaded: it is held to the
// page's range where it is applied.
TValueRange TppPrinterSetup::PaperRange(const TValueRange& mmRange, int axis) const {
    // While reading, the widest possible range lets any number through to SetPaperDim().
    if (IsReading()) return {-FLT_MAX, FLT_MAX};
    return InUnits(mmRange, axis);
}

// TraTppPrinterSetupRTTI

namespace {

bool Is(const QString& name, const char* text) {
    return name.compare(QLatin1String(text), Qt::CaseInsensitive) == 0;
}

} // namespace

TClass TraTppPrinterSetupRTTI::DescribedClass() const {
    return TppPrinterSetup::StaticClass();
}

// Describes the properties that scripts can reach beyond those the inherited class knows. Units
// alone is passed false as the last argument, matching SetPropValue(), which accepts it and
// refuses the others.
bool TraTppPrinterSetupRTTI::GetPropDescription(TClass cls, const QString& name,
                                                TraPropDescription& desc) const {
    if (Is(name, "Active"))
        InitPropRec(desc, QStringLiteral("Active"), daBoolean, true);
    else if (Is(name, "BinNames") || Is(name, "PaperNames") || Is(name, "PrinterNames"))
        InitClassPropRec(desc, name, TStrings::StaticClass(), true);
    else if (Is(name, "PrinterDescription"))
        InitPropRec(desc, QStringLiteral("PrinterDescription"), daString, true);
    else if (Is(name, "PrinterInfo"))
        InitClassPropRec(desc, QStringLiteral("PrinterInfo"), TppPrinterInfo::StaticClass(), true);
    else if (Is(name, "PageDef"))
        InitClassPropRec(desc, QStringLiteral("PageDef"), TppPageDef::StaticClass(), true);
    else if (Is(name, "PrintableHeight") || Is(name, "PrintableWidth"))
        InitPropRec(desc, name, daSingle, true);
    else if (Is(name, "Units"))
        InitEnumPropRec(desc, QStringLiteral("Units"), QStringLiteral("TppUnitType"), false);
    else
        return inherited::GetPropDescription(cls, name, desc);
    return true;
}

// Objects are handed out as plain pointers that the setup or the printer list keeps; the script
// does not become their owner. Unknown names and objects of another class go to the inherited
// method.
bool TraTppPrinterSetupRTTI::GetPropValue(TObject* obj, const QString& name,
                                          TraValue& value) const {
    auto* setup = dynamic_cast<TppPrinterSetup*>(obj);
    if (!setup) return inherited::GetPropValue(obj, name, value);
    if (Is(name, "Active"))
        value = setup->IsEventsActive();
    else if (Is(name, "BinNames"))
        value = static_cast<TObject*>(setup->BinNames());
    else if (Is(name, "PaperNames"))
        value = static_cast<TObject*>(setup->PaperNames());
    else if (Is(name, "PrinterNames"))
        value = static_cast<TObject*>(setup->PrinterNames());
    else if (Is(name, "PrinterDescription"))
        value = setup->GetPrinterDescription();
    else if (Is(name, "PrinterInfo"))
        value = static_cast<TObject*>(setup->PrinterInfo());
    else if (Is(name, "PageDef"))
        value = static_cast<TObject*>(setup->PageDef());
    else if (Is(name, "PrintableHeight"))
        value = setup->GetPrintableHeight();
    else if (Is(name, "PrintableWidth"))
        value = setup->GetPrintableWidth();
    else if (Is(name, "Units"))
        value = static_cast<std::uint8_t>(setup->Units());
    else
        return inherited::GetPropValue(obj, name, value);
    return true;
}

bool TraTppPrinterSetupRTTI::SetPropValue(TObject* obj, const QString& name,
                                          const TraValue& value) const {
    auto* setup = dynamic_cast<TppPrinterSetup*>(obj);
    if (!setup) return inherited::SetPropValue(obj, name, value);
    if (Is(name, "Units")) {
        // The value must arrive as an 8-bit ordinal no higher than utMMThousandths; another type
        // or a larger number is refused before the cast to the enumeration.
        const auto* ord = std::get_if<std::uint8_t>(&value);
        if (!ord || *ord > utMMThousandths) return false;
        setup->SetUnits(static_cast<TppUnitType>(*ord));
        return true;
    }
    // Refused by name here, so the inherited method is not asked about them.
    for (const char* readOnly :
         {"Active", "BinNames", "PaperNames", "PrinterNames", "PrinterDescription", "PrinterInfo",
          "PageDef", "PrintableHeight", "PrintableWidth"})
        if (Is(name, readOnly)) return false;
    return inherited::SetPropValue(obj, name, value);
}

RL_DEFINE_CLASS(TraTppPrinterSetupRTTI) {}
