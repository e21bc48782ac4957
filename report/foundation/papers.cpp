/*
 * Supplies paper names and sizes from a built-in table, and keeps the list of printers with what
 * each can print on. An entry asks the spooler for its papers and bins on first use, then repairs
 * the answers into parallel string lists in which one index describes one paper or one bin; the
 * screen entry fills them from the table instead. Refreshing the list reuses entries that still
 * apply and retires the others without freeing them, so pointers held elsewhere survive. Each
 * entry guards its capabilities with its own lock, and the list guards its entries with another
 * that its methods enter again while holding it.
 */
#include "report/foundation/papers.h"

#include "platform/core/lists.h"
#include "platform/printing/spooler.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/units.h"

#include <QSize>

namespace {

// One row of the paper table. A size of 0 x 0 means that the table knows the number but no
// dimensions, as for 118 and 256.
struct PaperRec {
    int Number;
    const char* Name;
    // Inches when inches is set, else tenths of a millimetre.
    bool Inches;
    float Width;
    float Height;
};

// The names are the platform's own, irregular texts included; "½" is the character the
// platform's names carry (0xBD).
const PaperRec kPapers[] = {
    {1, "Letter 8 1/2 x 11 in", true, 8.5f, 11},
    {2, "Letter 8 1/2 x 11 in", true, 8.5f, 11},
    {3, "Tabloid 11 x 17 in", true, 11, 17},
    {4, "Ledger 17 x 11 in", true, 17, 11},
    {5, "Legal 8 12 x 14 in", true, 8.5f, 14},
    {6, "Statement 5 1/2 x 8 12 in", true, 5.5f, 8.5f},
    {7, "Executive 7 14 x 10 1/2 in", true, 7.25f, 10.5f},
    {8, "A3 297 x 420 mm", false, 2970, 4200},
    {9, "A4 210 x 297 mm", false, 2100, 2970},
    {10, "A4 Small 210 x 297 mm", false, 2100, 2970},
    {11, "A5 148 x 210 mm", false, 1480, 2100},
    {12, "B4 (JIS) 250 x 354", false, 2500, 3540},
    {13, "B5 (JIS) 182 x 257 mm", false, 1820, 2570},
    {14, "Folio 8 1/2 x 13 in", true, 8.5f, 13},
    {15, "Quarto 215 x 275 mm", false, 2150, 2750},
    {16, "10 x 14 in", true, 10, 14},
    {17, "11 x 17 in", true, 11, 17},
    {18, "Note 8 1/2 x 11 in", true, 8.5f, 11},
    {19, "Envelope #9 3 7/8 x 8 7/8", true, 3.875f, 8.875f},
    {20, "Envelope #10 4 18 x 9 1/2", true, 4.125f, 9.5f},
    {21, "Envelope #11 4 12 x 10 3/8", true, 4.5f, 10.375f},
    {22, "Envelope #12 4 276 x 11", true, 4.75f, 11},
    {23, "Envelope #14 5 x 11 1/2", true, 5, 11.5f},
    {24, "C size sheet", true, 17, 22},
    {25, "D size sheet", true, 22, 34},
    {26, "E size sheet", true, 34, 44},
    {27, "Envelope DL 110 x 220mm", false, 1100, 2200},
    {28, "Envelope C5 162 x 229 mm", false, 1620, 2290},
    {29, " Envelope C3  324 x 458 mm", false, 3240, 4580},
    {30, "Envelope C4  229 x 324 mm", false, 2290, 3240},
    {31, "Envelope C6  114 x 162 mm", false, 1140, 1620},
    {32, "Envelope C65 114 x 229 mm", false, 1140, 2290},
    {33, "Envelope B4  250 x 353 mm", false, 2500, 3530},
    {34, "Envelope B5  176 x 250 mm", false, 1760, 2500},
    {35, "Envelope B6  176 x 125 mm", false, 1760, 1250},
    {36, "Envelope 110 x 230 mm", false, 1100, 2300},
    {37, "Envelope Monarch 3.875 x 7.5 in", true, 3.875f, 7.5f},
    {38, "6 34 Envelope 3 5/8 x 6 1/2 in", true, 3.625f, 6.5f},
    {39, "US Std Fanfold 14 7/8 x 11 in", true, 14.875f, 11},
    {40, "German Std Fanfold 8 1/2 x 12 in", true, 8.5f, 12},
    {41, "German Legal Fanfold 8 1/2 x 13 in", true, 8.5f, 13},
    {42, "B4 (ISO) 250 x 353 mm", false, 2500, 3530},
    {43, "Japanese Postcard 100 x 148 mm", false, 1000, 1480},
    {44, "9 x 11 in", true, 9, 11},
    {45, "10 x 11 in", true, 10, 11},
    {46, "15 x 11 in", true, 15, 11},
    {47, "Envelope Invite 220 x 220 mm", false, 2200, 2200},
    {50, "Letter Extra 9 \u00bd x 12 in", true, 9.5f, 12},
    {51, "Legal Extra 9 \u00bd x 15 in", true, 9.5f, 15},
    {52, "Tabloid Extra 11.69 x 18 in", true, 11.69f, 18},
    {53, "A4 Extra 9.27 x 12.69 in", true, 9.27f, 12.69f},
    {54, "Letter Transverse 8 \u00bd x 11 in", true, 8.5f, 11},
    {55, "A4 Transverse 210 x 297 mm", false, 2100, 2970},
    {56, "Letter Extra Transverse 9\u00bd x 12 in", true, 9.5f, 12},
    {57, "SuperASuperAA4 227 x 356 mm", false, 2270, 3560},
    {58, "SuperBSuperBA3 305 x 487 mm", false, 3050, 4870},
    {59, "Letter Plus 8.5 x 12.69 in", true, 8.5f, 12.69f},
    {60, "A4 Plus 210 x 330 mm", false, 2100, 3300},
    {61, "A5 Transverse 148 x 210 mm", false, 1480, 2100},
    {62, "B5 (JIS) Transverse 182 x 257 mm", false, 1820, 2570},
    {63, "A3 Extra 322 x 445 mm", false, 3220, 4450},
    {64, "A5 Extra 174 x 235 mm", false, 1740, 2350},
    {65, "B5 (ISO) Extra 201 x 276 mm", false, 2010, 2760},
    {66, "A2 420 x 594 mm", false, 4200, 5940},
    {67, "A3 Transverse 297 x 420 mm", false, 2970, 4200},
    {68, "A3 Extra Transverse 322 x 445 mm", false, 3220, 4450},
    {118, "DMPAPER_A3_EXTRA_TRANSVERSE", false, 0, 0},
    {256, "Custom", false, 0, 0},
};

// Numbers may have gaps (48 and 49 have no row), so the table is searched by number and never
// indexed by it.
const PaperRec* FindPaper(int number) {
    for (const PaperRec& p : kPapers)
        if (p.Number == number) return &p;
    return nullptr;
}

const QString kCustomPaper = QStringLiteral("Custom");
// Names both the first entry of the printer list and the default paper bin.
const QString kDefault = QStringLiteral("Default");
const QString kScreenPrinter = QStringLiteral("Screen");

TStringList* NewList() {
    return NewObject<TStringList>();
}

// Past the end the text is appended, whatever the index, so callers must fill a list in rising
// order without gaps.
void SetOrAdd(TStringList* list, int index, const QString& text) {
    if (index < list->Count())
        list->Put(index, text);
    else
        list->Add(text);
}

void DeleteIfPresent(TStringList* list, int index) {
    if (index < list->Count()) list->Delete(index);
}

// An index that is already last, or beyond the end, leaves the list alone.
void MoveToEnd(TStringList* list, int index) {
    if (index < list->Count() - 1) list->Move(index, list->Count() - 1);
}

} // namespace

QString ppGetDefaultPaperName(int paperNumber) {
    const PaperRec* p = FindPaper(paperNumber);
    // ReconcilePaperLists compares against this exact "Unknown" text to pick a better name, so the
    // two must change together.
    return p ? QString::fromUtf8(p->Name) : QStringLiteral("Unknown");
}

void ppGetDefaultPaperSize(int paperNumber, int& width, int& height) {
    // Cleared first, so an unknown number reports 0 x 0, which the reconciling code takes as "no
    // size".
    width = 0;
    height = 0;
    const PaperRec* p = FindPaper(paperNumber);
    if (!p) return;
    // Both branches answer in tenths of a millimetre: 8.5 inches is 2159, while A4 is stored as
    // 2100 x 2970 already.
    if (p->Inches) {
        width = ppUnitsToTenthsMM(utInches, 0, nullptr, p->Width);
        height = ppUnitsToTenthsMM(utInches, 1, nullptr, p->Height);
    } else {
        width = static_cast<int>(p->Width);
        height = static_cast<int>(p->Height);
    }
}

QString ppFormatPaperSize(int width, int height) {
    // Takes tenths of a millimetre and drops the last digit: 2159 x 2794 becomes "215 x 279 mm".
    return QStringLiteral("%1 x %2 mm").arg(width / 10).arg(height / 10);
}

// TppPrinterCapabilities

TppPrinterCapabilities::TppPrinterCapabilities(const QString& printerName)
    : binNumbers_(NewList()), binNames_(NewList()), paperHeights_(NewList()),
      paperNames_(NewList()), paperNumbers_(NewList()), paperWidths_(NewList()),
      printerName_(printerName) {}

TppPrinterCapabilities::~TppPrinterCapabilities() {
    for (TStringList* list :
         {binNumbers_, binNames_, paperHeights_, paperNames_, paperNumbers_, paperWidths_})
        list->Free();
}

RL_DEFINE_CLASS(TppPrinterCapabilities) {}

// TppPrinterInfo

TppPrinterInfo::TppPrinterInfo(const QString& name, const QString& driver, const QString& device,
                               const QString& port, bool local)
    : driver_(driver), device_(device), port_(port), name_(name), local_(local) {}

TppPrinterInfo::~TppPrinterInfo() {
    TCriticalSectionLock guard(lock_);
    if (capabilities_) capabilities_->Free();
}

bool TppPrinterInfo::IsScreen() const {
    // Decided by the object's class, so a printer that merely has the name "Screen" does not
    // count.
    return dynamic_cast<const TppScreenPrinterInfo*>(this);
}

QString TppPrinterInfo::GetDeviceOnPort() {
    TCriticalSectionLock guard(lock_);
    if (device_.isEmpty() || port_.isEmpty()) return {};
    return QStringLiteral("%1 on %2").arg(device_, port_);
}

// Queried once and then kept for the life of the entry, which owns the result. An entry that the
// list reuses on a refresh therefore keeps the capabilities it already has.
TppPrinterCapabilities* TppPrinterInfo::GetCapabilities() {
    TCriticalSectionLock guard(lock_);
    if (!capabilities_) {
        auto* caps = NewObject<TppPrinterCapabilities>(name_);
        QueryCapabilities(caps);
        ReconcilePaperLists(caps);
        ReconcileBinLists(caps);
        // Stored only after both repairs, so a query that throws leaves the field null and the
        // next call tries again.
        capabilities_ = caps;
    }
    return capabilities_;
}

void TppPrinterInfo::QueryCapabilities(TppPrinterCapabilities* caps) {
    // A printer without a device (the fallback entry) offers nothing.
    if (device_.isEmpty()) return;
    TSpooler& spooler = Spooler();
    // The lists are filled independently and may come out with different lengths; the two
    // Reconcile methods pair them up afterwards.
    for (const QString& name : spooler.PaperNames(device_))
        caps->PaperNames()->Add(name.left(64));
    // Numbers are read as unsigned 16-bit values, so -1 is listed as "65535".
    for (int number : spooler.PaperNumbers(device_))
        caps->PaperNumbers()->Add(QString::number(static_cast<unsigned short>(number)));
    for (const QSize& size : spooler.PaperSizes(device_)) {
        caps->PaperWidths()->Add(QString::number(size.width()));
        caps->PaperHeights()->Add(QString::number(size.height()));
    }
    for (const QString& name : spooler.BinNames(device_))
        caps->BinNames()->Add(name.left(24));
    for (int number : spooler.BinNumbers(device_))
        caps->BinNumbers()->Add(QString::number(static_cast<unsigned short>(number)));
}

// Makes the four paper lists equally long, with the numbers deciding which papers exist. The order
// matters: names are matched to numbers first, then the custom paper is found or added, missing
// sizes are filled in, papers without a size are dropped, and the custom paper goes last.
void TppPrinterInfo::ReconcilePaperLists(TppPrinterCapabilities* caps) {
    TStringList* names = caps->PaperNames();
    TStringList* numbers = caps->PaperNumbers();
    TStringList* widths = caps->PaperWidths();
    TStringList* heights = caps->PaperHeights();

    while (names->Count() > numbers->Count())
        names->Delete(names->Count() - 1);
    // With too few names there is no telling which are missing, so all of them are rebuilt from
    // the numbers.
    if (names->Count() < numbers->Count()) {
        names->Clear();
        for (int i = 0; i < numbers->Count(); ++i) {
            QString name = ppGetDefaultPaperName(numbers->Get(i).toInt());
            if (name == QLatin1String("Unknown")) {
                // A number that the table lacks is named by its size if the printer gave one: 1000
                // x 2000 becomes "100 x 200 mm".
                if (i < widths->Count() && i < heights->Count())
                    name = ppFormatPaperSize(widths->Get(i).toInt(), heights->Get(i).toInt());
                else
                    name = QStringLiteral("Unknown: ") + numbers->Get(i);
            }
            names->Add(name);
        }
    }

    // The custom paper is the one numbered 256, or failing that the first whose name contains
    // CUSTOM or USER in any case.
    int custom = numbers->IndexOf(QStringLiteral("256"));
    if (custom < 0) {
        for (int i = 0; i < names->Count(); ++i) {
            QString upper = names->Get(i).toUpper();
            if (upper.contains(QLatin1String("CUSTOM")) || upper.contains(QLatin1String("USER"))) {
                custom = i;
                break;
            }
        }
    }
    if (custom >= 0) {
        // Only the name is unified; a paper found by its name keeps the number the printer gave
        // it.
        names->Put(custom, kCustomPaper);
    } else {
        // Added to both lists, which keeps names and numbers equally long for the loops below.
        custom = names->Add(kCustomPaper);
        numbers->Add(QStringLiteral("256"));
    }

    for (int i = 0; i < numbers->Count(); ++i) {
        // When either dimension is missing both come from the table, so a width is never paired
        // with a height from another source. Number 9 without sizes gets 2100 x 2970.
        if (i < widths->Count() && i < heights->Count()) continue;
        int w = 0;
        int h = 0;
        ppGetDefaultPaperSize(numbers->Get(i).toInt(), w, h);
        SetOrAdd(widths, i, QString::number(w));
        SetOrAdd(heights, i, QString::number(h));
    }
    // Sizes beyond the last number describe no paper.
    while (widths->Count() > numbers->Count())
        widths->Delete(widths->Count() - 1);
    while (heights->Count() > numbers->Count())
        heights->Delete(heights->Count() - 1);

    // Runs backwards so that a deletion shifts only entries already visited.
    for (int i = numbers->Count() - 1; i >= 0; --i) {
        // The custom paper is exempt because its size may rightly be 0 x 0, as it is in the table.
        if (i == custom) continue;
        if (widths->Get(i) == QLatin1String("0") || heights->Get(i) == QLatin1String("0")) {
            for (TStringList* list : {names, numbers, widths, heights})
                DeleteIfPresent(list, i);
            // Deleting an earlier entry moves the custom paper down: with custom at 5, removing
            // entry 2 makes it 4.
            if (i < custom) --custom;
        }
    }

    // All four lists move the same index, so their entries still belong together.
    for (TStringList* list : {names, numbers, widths, heights})
        MoveToEnd(list, custom);
}

// Unlike the paper lists, neither bin list takes precedence: the surplus of the longer one is cut
// off. Three names and two numbers leave two bins.
void TppPrinterInfo::ReconcileBinLists(TppPrinterCapabilities* caps) {
    TStringList* names = caps->BinNames();
    TStringList* numbers = caps->BinNumbers();
    while (names->Count() > numbers->Count())
        names->Delete(names->Count() - 1);
    while (numbers->Count() > names->Count())
        numbers->Delete(numbers->Count() - 1);
    // Every printer offers a Default bin. It goes to the front of both lists at once so that the
    // pairs stay aligned; an entry without a device ends up with this bin alone.
    if (names->IndexOf(kDefault) < 0) {
        names->Insert(0, kDefault);
        numbers->Insert(0, QStringLiteral("7"));
    }
}

RL_DEFINE_CLASS(TppPrinterInfo) {}

// TppScreenPrinterInfo

TppScreenPrinterInfo::TppScreenPrinterInfo() : TppPrinterInfo(kScreenPrinter, {}, {}, {}, true) {}

// Works without the spooler. The papers are a fixed choice from the table, with the custom paper
// first, whereas ReconcilePaperLists puts it last.
TppPrinterCapabilities* TppScreenPrinterInfo::GetCapabilities() {
    TCriticalSectionLock guard(lock_);
    if (!capabilities_) {
        auto* caps = NewObject<TppPrinterCapabilities>(kScreenPrinter);
        caps->BinNumbers()->Add(QStringLiteral("7"));
        caps->BinNames()->Add(kDefault);
        for (int number : {256, 1, 5, 8, 9, 17, 39, 40, 19, 20, 21, 22, 23}) {
            int w = 0;
            int h = 0;
            ppGetDefaultPaperSize(number, w, h);
            caps->PaperNumbers()->Add(QString::number(number));
            caps->PaperNames()->Add(ppGetDefaultPaperName(number));
            caps->PaperWidths()->Add(QString::number(w));
            caps->PaperHeights()->Add(QString::number(h));
        }
        capabilities_ = caps;
    }
    return capabilities_;
}

RL_DEFINE_CLASS(TppScreenPrinterInfo) {}

// TppPrinterList

TppPrinterList::TppPrinterList() {
    // Refresh drops the shared printer, so building the list takes the printers lock, a second
    // time when ppGetPrinterList already holds it.
    Refresh();
}

// Retired entries are freed here and not earlier; no pointer to an entry may be used after the
// list is gone.
TppPrinterList::~TppPrinterList() {
    TCriticalSectionLock guard(lock_);
    for (TppPrinterInfo* info : entries_)
        info->Free();
    for (TppPrinterInfo* info : retired_)
        info->Free();
}

// Ignores case and takes no lock itself; the methods here that call it hold lock_. The result is
// an index that the next refresh can make stale.
int TppPrinterList::IndexOf(const QString& name) const {
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i]->Name().compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    return -1;
}

void TppPrinterList::Refresh() {
    // Freed before the list's own lock: the shared printer's lock is always taken
    // first, so taking it under ours would invert the order.
    ppFreeSharedPrinter();
    TCriticalSectionLock guard(lock_);

    std::vector<TppPrinterInfo*> old;
    // Entries start in old and are taken back one by one; whatever is left there at the end is
    // retired.
    old.swap(entries_);
    auto take = [&old](const QString& name) -> TppPrinterInfo* {
        for (auto it = old.begin(); it != old.end(); ++it) {
            // Compares exactly, unlike IndexOf, so a printer whose name changed only in case gets
            // a new entry.
            if ((*it)->Name() == name) {
                TppPrinterInfo* info = *it;
                old.erase(it);
                return info;
            }
        }
        return nullptr;
    };

    // Default and Screen come first on every refresh, even without a spooler. ppGetSharedPrinter
    // relies on these two when it judges the count.
    TppPrinterInfo* def = take(kDefault);
    entries_.push_back(
        def ? def : NewObject<TppPrinterInfo>(kDefault, QString(), QString(), QString(), true));
    TppPrinterInfo* screen = take(kScreenPrinter);
    entries_.push_back(screen ? screen : NewObject<TppScreenPrinterInfo>());

    QList<TPrinterEntry> printers;
    try {
        printers = Spooler().EnumPrinters();
    } catch (const EPrinterError&) {
        // An unreachable spooler lists no printers.
    }
    for (const TPrinterEntry& p : printers) {
        // Also skips a printer whose name differs only in case from one already listed, Default
        // and Screen included, so that a search by name has one answer.
        if (p.Name.isEmpty() || IndexOf(p.Name) >= 0) continue;
        TppPrinterInfo* info = take(p.Name);
        // A printer that changed between local and remote gets a new entry. The old one goes back
        // into old and is retired with the rest.
        if (!info || info->Local() != p.Local) {
            if (info) old.push_back(info);
            info = NewObject<TppPrinterInfo>(p.Name, QString(), p.Name, QString(), p.Local);
        }
        entries_.push_back(info);
    }
    // Setups and printers may still point at these.
    for (TppPrinterInfo* info : old) {
        // Marked invalid but kept until the list is destroyed. A printer that returns later gets a
        // new entry, since take looks only at the entries of the last refresh.
        info->SetValid(false);
        retired_.push_back(info);
    }
    // Has to come last, as it looks the default device up among the new entries.
    GetDefaultPrinterName();
}

int TppPrinterList::GetCount() {
    TCriticalSectionLock guard(lock_);
    return static_cast<int>(entries_.size());
}

QStringList TppPrinterList::SplitCommaList(const QString& text) {
    return text.split(QLatin1Char(','));
}

// Returns the first entry with that device, ignoring case, or an empty string when there is none.
QString TppPrinterList::GetNameForDevice(const QString& device) {
    TCriticalSectionLock guard(lock_);
    for (TppPrinterInfo* info : entries_)
        if (info->DeviceName().compare(device, Qt::CaseInsensitive) == 0) return info->Name();
    return {};
}

// Asks the spooler anew and stores the answer, which DefaultPrinterName and FindPrinterInfo then
// use without asking again.
QString TppPrinterList::GetDefaultPrinterName() {
    TCriticalSectionLock guard(lock_);
    QString device;
    try {
        // Only the part before the first comma is the device: "Laser,driver,port" gives "Laser".
        // An empty text gives an empty device.
        device = SplitCommaList(Spooler().DefaultPrinterName()).value(0);
    } catch (const EPrinterError&) {
    }
    // An empty device must not reach the search below, where it would match the Default entry,
    // made with no device.
    if (device.isEmpty()) device = kScreenPrinter;
    QString name = GetNameForDevice(device);
    // No printer, or one the list does not have: the screen stands in.
    defaultPrinterName_ = name.isEmpty() ? kScreenPrinter : name;
    return defaultPrinterName_;
}

QString TppPrinterList::DefaultPrinterName() {
    TCriticalSectionLock guard(lock_);
    return defaultPrinterName_;
}

// Tries the name itself, then the device in a text of the form "device on port", then the default
// printer. exact turns false only in the last case, so a match by device still counts as exact.
// The list keeps ownership of the entry returned.
TppPrinterInfo* TppPrinterList::FindPrinterInfo(const QString& name, bool* exact) {
    TCriticalSectionLock guard(lock_);
    if (exact) *exact = true;
    // "Default" is replaced by the stored default printer, so the caller gets that printer's entry
    // and not the placeholder.
    int index = IndexOf(name == kDefault ? defaultPrinterName_ : name);
    if (index < 0) {
        // Undoes the form that GetDeviceOnPort builds: "Laser on LPT1:" is cut at 5 and leaves
        // "Laser". The full name was tried first, so a printer with " on" in its own name is still
        // found.
        int on = name.indexOf(QLatin1String(" on"));
        if (on >= 0) index = IndexOf(GetNameForDevice(name.left(on)));
    }
    if (index < 0) {
        if (exact) *exact = false;
        // The stored default is either a listed name or "Screen", which a refresh puts in the
        // list, so this search finds an entry.
        index = IndexOf(defaultPrinterName_);
    }
    return index >= 0 ? entries_[static_cast<std::size_t>(index)] : nullptr;
}

// The names keep the order of the entries: Default, Screen, then the printers as the spooler gave
// them.
QStringList TppPrinterList::PrinterNames() {
    TCriticalSectionLock guard(lock_);
    QStringList names;
    for (TppPrinterInfo* info : entries_)
        names.append(info->Name());
    return names;
}

void TppPrinterList::GetPrinterNames(TStrings* list) {
    // Whatever the caller's list held before is discarded.
    list->Clear();
    list->AddStrings(PrinterNames());
}

RL_DEFINE_CLASS(TppPrinterList) {}
