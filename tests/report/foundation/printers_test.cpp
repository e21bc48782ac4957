/*
 * Exercises the printing layer against a fake spooler, from paper tables and the lists a printer
 * reports up to page setups, device modes and printed pages. Tests that need printers describe
 * them in the fixture's spooler, then call Activate, which installs the fake and enumerates it
 * into the shared printer list. Setups carry the wanted settings, a printer object turns them into
 * a device mode and back, and the fake records what was printed. The printer list, the screen
 * resolution and the format settings are shared by the whole process, so tests that change them
 * put them back.
 */
#include "platform/core/component.h"
#include "platform/core/format.h"
#include "platform/core/lists.h"
#include "platform/graphics/graphics.h"
#include "platform/printing/fakespooler.h"
#include "report/foundation/errors.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/papers.h"
#include "report/foundation/printer.h"
#include "report/foundation/printersetup.h"
#include "report/foundation/units.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

// GoogleTest looks for this function by the argument's type, so it stands outside the unnamed
// namespace. A failed rectangle comparison then shows the four edges instead of raw bytes.
void PrintTo(const TRect& r, std::ostream* os) {
    *os << '(' << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ')';
}

namespace {

// Copies the list entry by entry so that one comparison covers its contents, order and length.
QStringList Lines(const TStrings* list) {
    QStringList out;
    for (int i = 0; i < list->Count(); ++i)
        out.append(list->Get(i));
    return out;
}

// Clearing first makes the list hold exactly the given lines, whatever a new object has already
// put there.
void Fill(TStringList* list, const QStringList& lines) {
    list->Clear();
    list->AddStrings(lines);
}

// Uses the library's own conversion, so expected sizes carry the same rounding as the code under
// test. Axis 0 serves widths and 1 heights; no printer is needed for inches, hence the null.
int InchTenths(float inches, int axis) {
    return ppUnitsToTenthsMM(utInches, axis, nullptr, inches);
}

// A fake spooler in place and a printer list enumerated from it. Printer names carry the
// test's name so that no entry cached by an earlier test is reused.
class PrintersTest : public ::testing::Test {
protected:
    // The resolution is process-wide, so each fixture test starts from a known 96. The prefix has
    // to be read here, while the test is running and GoogleTest knows its name.
    void SetUp() override {
        SetScreenPixelsPerInch(96);
        prefix_ =
            QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    // The override goes first, so that the refresh no longer sees the fake and its printers leave
    // the shared list. In the other order the list would be filled from the fake once more. A test
    // that never called Activate has nothing to undo.
    void TearDown() override {
        if (override_) {
            override_.reset();
            ppGetPrinterList()->Refresh();
        }
    }
    // In the test PaperMatchesWithinOneMillimetre, "P" becomes
    // "PaperMatchesWithinOneMillimetre.P".
    QString Name(const QString& printer) const { return prefix_ + QLatin1Char('.') + printer; }
    // An office printer: Letter, A4, an envelope and a custom size; two bins and auto.
    TFakePrinter& AddOffice(const QString& printer) {
        TFakePrinter& p = spooler_.AddPrinter(Name(printer));
        // Names, numbers and sizes are parallel: index 1 is A4, number 9, 2100 x 2970 tenths of a
        // millimetre. The last entry may have a zero size because 256 is the custom paper; other
        // papers without a size are dropped when the lists are reconciled.
        p.PaperNames = {"Letter", "A4", "Envelope #10", "Custom size"};
        p.PaperNumbers = {1, 9, 20, 256};
        p.PaperSizes = {{2159, 2794}, {2100, 2970}, {1048, 2413}, {0, 0}};
        p.BinNames = {"Auto", "Upper", "Lower"};
        // Auto shares number 7 with the Default bin that reconciling adds. DeviceModeRoundTrips
        // relies on this clash to show which of the two names is read back.
        p.BinNumbers = {7, 1, 2};
        p.DefaultMode.Fields = DM_ORIENTATION | DM_PAPERSIZE | DM_DEFAULTSOURCE;
        p.DefaultMode.PaperSize = 1;
        p.DefaultMode.DefaultSource = 7;
        // Letter at 600 pixels per inch: 8.5 x 600 = 5100 and 11 x 600 = 6600. The offsets are the
        // unprintable strips at the left and top; what remains at the right is 5100 - 100 - 4900 =
        // 100 and at the bottom 6600 - 120 - 6300 = 180.
        p.Metrics.LogPixelsX = 600;
        p.Metrics.LogPixelsY = 600;
        p.Metrics.PhysicalWidth = 5100;
        p.Metrics.PhysicalHeight = 6600;
        p.Metrics.PhysicalOffsetX = 100;
        p.Metrics.PhysicalOffsetY = 120;
        p.Metrics.HorzRes = 4900;
        p.Metrics.VertRes = 6300;
        return p;
    }
    // Call this after the printers have been added, since the refresh enumerates what the spooler
    // holds at that moment. The override must be in place before the refresh, or the list would be
    // read from the previous spooler.
    void Activate() {
        override_ = std::make_unique<TSpoolerOverride>(spooler_);
        ppGetPrinterList()->Refresh();
    }

    // Declared before the override that is built on it, so the override is destroyed first.
    TFakeSpooler spooler_;
    std::unique_ptr<TSpoolerOverride> override_;
    QString prefix_;
};

} // namespace

// --- Paper table ----------------------------------------------------------------------------

TEST(PaperTable, NamesAndSizesOfPaperNumbers) {
    SetScreenPixelsPerInch(96);
    struct Case {
        int number;
        const char* name;
        int width;
        int height;
    };
    // Sizes are tenths of a millimetre. Numbers 118 and 256 have a name but no size, while numbers
    // the table lacks, such as 48 and 1000, give "Unknown" and zeros.
    const Case cases[] = {
        {1, "Letter 8 1/2 x 11 in", 2159, 2794},
        {9, "A4 210 x 297 mm", 2100, 2970},
        {29, " Envelope C3  324 x 458 mm", 3240, 4580},
        {35, "Envelope B6  176 x 125 mm", 1760, 1250},
        // The "½" in these names is what makes the widths 8.5 and 9.5 inches.
        {50, "Letter Extra 9 \u00bd x 12 in", InchTenths(9.5f, 0), InchTenths(12, 1)},
        {51, "Legal Extra 9 \u00bd x 15 in", InchTenths(9.5f, 0), InchTenths(15, 1)},
        {54, "Letter Transverse 8 \u00bd x 11 in", 2159, 2794},
        {56, "Letter Extra Transverse 9\u00bd x 12 in", InchTenths(9.5f, 0), InchTenths(12, 1)},
        {118, "DMPAPER_A3_EXTRA_TRANSVERSE", 0, 0},
        {256, "Custom", 0, 0},
        {48, "Unknown", 0, 0},
        {1000, "Unknown", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        // Starting from -1 shows that a zero was written by the call and not merely left over.
        int w = -1;
        int h = -1;
        ppGetDefaultPaperSize(c.number, w, h);
        // Some names hold a character outside ASCII, so the literal is decoded as UTF-8 before the
        // comparison.
        EXPECT_EQ(ppGetDefaultPaperName(c.number), QString::fromUtf8(c.name));
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
    }
    // Ties the helper to a fixed number, 9.5 x 254 = 2413, so that a wrong conversion cannot agree
    // with itself in the table above.
    EXPECT_EQ(InchTenths(9.5f, 0), 2413);
    // Fractions of a millimetre are cut off, not rounded: 215.9 becomes 215.
    EXPECT_EQ(ppFormatPaperSize(2159, 2794), "215 x 279 mm");
}

// --- Reconciling capability lists -----------------------------------------------------------

TEST(PrinterCapabilities, PaperListsAreReconciled) {
    SetScreenPixelsPerInch(96);
    struct Case {
        const char* what;
        // The four input lists belong together by index and may differ in length, as a printer may
        // report them. The wanted lists have equal lengths, which is what reconciling must
        // achieve.
        QStringList names, numbers, widths, heights;
        QStringList wantNames, wantNumbers, wantWidths, wantHeights;
    };
    // In the first case two names face three numbers, so the given names are discarded and looked
    // up by number. Papers 1 and 9 are in the table; 300 is not, and is named after its size, 2159
    // x 2794, as "215 x 279 mm". Where no custom entry is left, one with number 256 and size 0 is
    // added at the end. In the fifth case the counts agree, so the names stay, Letter keeps its
    // reported 2000 x 2000, and only A4 takes its size from the table.
    const Case cases[] = {
        {"fewer names than numbers: rebuilt from the table, a size without a code by its size",
         {"a", "b"},
         {"1", "9", "300"},
         {"2159", "2100", "2159"},
         {"2794", "2970", "2794"},
         {"Letter 8 1/2 x 11 in", "A4 210 x 297 mm", "215 x 279 mm", "Custom"},
         {"1", "9", "300", "256"},
         {"2159", "2100", "2159", "0"},
         {"2794", "2970", "2794", "0"}},
        {"a number without name or size",
         {},
         {"1", "300"},
         {"2159"},
         {"2794"},
         {"Letter 8 1/2 x 11 in", "Custom"},
         {"1", "256"},
         {"2159", "0"},
         {"2794", "0"}},
        {"more names than numbers: the surplus goes; 256 becomes Custom, last, own size",
         {"My size", "A4", "extra"},
         {"256", "9"},
         {"1000", "2100"},
         {"1500", "2970"},
         {"A4", "Custom"},
         {"9", "256"},
         {"2100", "1000"},
         {"2970", "1500"}},
        {"a user-defined name is the custom entry; zero sizes are dropped",
         {"Letter", "Thin", "USER defined", "Flat"},
         {"1", "600", "601", "602"},
         {"2159", "0", "0", "500"},
         {"2794", "800", "0", "0"},
         {"Letter", "Custom"},
         {"1", "601"},
         {"2159", "0"},
         {"2794", "0"}},
        {"missing sizes come from the table",
         {"Letter", "A4"},
         {"1", "9"},
         {"2000"},
         {"2000"},
         {"Letter", "A4", "Custom"},
         {"1", "9", "256"},
         {"2000", "2100", "0"},
         {"2000", "2970", "0"}},
        {"nothing at all", {}, {}, {}, {}, {"Custom"}, {"256"}, {"0"}, {"0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TOwned<TppPrinterCapabilities> caps(NewObject<TppPrinterCapabilities>("P"));
        Fill(caps->PaperNames(), c.names);
        Fill(caps->PaperNumbers(), c.numbers);
        Fill(caps->PaperWidths(), c.widths);
        Fill(caps->PaperHeights(), c.heights);
        // Works in place on the lists just filled and needs no printer info object, so this test
        // runs without a spooler.
        TppPrinterInfo::ReconcilePaperLists(caps.get());
        // All four lists are compared because an entry dropped from or moved in one must be
        // dropped or moved in the others, or the indexes no longer match.
        EXPECT_EQ(Lines(caps->PaperNames()), c.wantNames);
        EXPECT_EQ(Lines(caps->PaperNumbers()), c.wantNumbers);
        EXPECT_EQ(Lines(caps->PaperWidths()), c.wantWidths);
        EXPECT_EQ(Lines(caps->PaperHeights()), c.wantHeights);
    }
}

// Only bins with both a name and a number survive, and Default with number 7 goes in front unless
// a bin of that name is already there. With Upper against 1 and 2, the pair Upper and 1 stays and
// 2 is dropped. A reported Default keeps its own number, here 15. Unlike papers, bins without a
// usable name are not looked up in a table.
TEST(PrinterCapabilities, BinListsAreReconciled) {
    struct Case {
        const char* what;
        QStringList names, numbers, wantNames, wantNumbers;
    };
    const Case cases[] = {
        {"names without numbers", {"Upper", "Lower"}, {}, {"Default"}, {"7"}},
        {"more numbers than names", {"Upper"}, {"1", "2"}, {"Default", "Upper"}, {"7", "1"}},
        {"a Default bin is kept",
         {"Default", "Upper"},
         {"15", "1"},
         {"Default", "Upper"},
         {"15", "1"}},
        {"no bins", {}, {}, {"Default"}, {"7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TOwned<TppPrinterCapabilities> caps(NewObject<TppPrinterCapabilities>("P"));
        Fill(caps->BinNames(), c.names);
        Fill(caps->BinNumbers(), c.numbers);
        TppPrinterInfo::ReconcileBinLists(caps.get());
        EXPECT_EQ(Lines(caps->BinNames()), c.wantNames);
        EXPECT_EQ(Lines(caps->BinNumbers()), c.wantNumbers);
    }
}

// Runs the same rules through the whole path, from spooler to capabilities. Two names for three
// numbers force names from the table; paper 70 goes because its width is zero; 9 has no reported
// size and gets 2100 from the table. The trays have no numbers, so only Default is left.
TEST_F(PrintersTest, CapabilitiesComeFromTheSpoolerReconciled) {
    TFakePrinter& p = spooler_.AddPrinter(Name("Odd"));
    p.PaperNames = {"Letter", "Zero"};
    p.PaperNumbers = {1, 70, 9};
    p.PaperSizes = {{2159, 2794}, {0, 2000}};
    p.BinNames = {"Tray 1", "Tray 2"};
    Activate();
    TppPrinterCapabilities* caps =
        ppGetPrinterList()->FindPrinterInfo(Name("Odd"))->GetCapabilities();
    EXPECT_EQ(Lines(caps->PaperNames()),
              QStringList({"Letter 8 1/2 x 11 in", "A4 210 x 297 mm", "Custom"}));
    EXPECT_EQ(Lines(caps->PaperWidths()), QStringList({"2159", "2100", "0"}));
    EXPECT_EQ(Lines(caps->BinNames()), QStringList({"Default"}));
}

TEST(ScreenPrinter, ThirteenStandardPapersAndTheDefaultBin) {
    TOwned<TppScreenPrinterInfo> screen(NewObject<TppScreenPrinterInfo>());
    TppPrinterCapabilities* caps = screen->GetCapabilities();
    // The thirteen include the custom entry, which comes first here, whereas reconciled printer
    // lists have it last. The comparison covers the order as well, which does not rise by number.
    EXPECT_EQ(Lines(caps->PaperNumbers()), QStringList({"256", "1", "5", "8", "9", "17", "39", "40",
                                                        "19", "20", "21", "22", "23"}));
    EXPECT_EQ(caps->PaperNames()->Get(0), "Custom");
    EXPECT_EQ(caps->PaperWidths()->Get(0), "0");
    EXPECT_EQ(Lines(caps->BinNames()), QStringList({"Default"}));
    EXPECT_EQ(Lines(caps->BinNumbers()), QStringList({"7"}));
}

// --- Printer list ---------------------------------------------------------------------------

TEST_F(PrintersTest, NoPrinterMeansScreenAndNoSharedPrinter) {
    // Nothing was added to the spooler, so this enumerates no printers and leaves just the two
    // built-in names.
    Activate();
    EXPECT_EQ(ppGetPrinterList()->PrinterNames(), QStringList({"Default", "Screen"}));
    EXPECT_EQ(ppGetPrinterList()->GetDefaultPrinterName(), "Screen");
    EXPECT_EQ(ppGetPrinterList()->FindPrinterInfo("Default")->Name(), "Screen");
    // Callers must expect null here: the screen entry does not count as a printer worth sharing.
    EXPECT_EQ(ppGetSharedPrinter(), nullptr);
    TOwned<TppPrinterSetup> setup(NewObject<TppPrinterSetup>());
    EXPECT_EQ(setup->GetPrinterDescription(), "Screen");
}

TEST_F(PrintersTest, FindsPrintersByNameDeviceAndFallsBackToTheDefault) {
    AddOffice("One");
    // The false is what Local() reports further down.
    spooler_.AddPrinter(Name("Two"), false);
    spooler_.SetDefaultPrinter(Name("Two"));
    Activate();
    TppPrinterList* list = ppGetPrinterList();
    EXPECT_EQ(list->PrinterNames(), QStringList({"Default", "Screen", Name("One"), Name("Two")}));
    // The count includes the two built-in names, so two printers make four.
    EXPECT_EQ(list->GetCount(), 4);
    EXPECT_FALSE(list->FindPrinterInfo(Name("Two"))->Local());
    EXPECT_EQ(list->FindPrinterInfo("Default")->Name(), Name("Two"));
    // The name is upper-cased as a whole, prefix included, and still matches; the entry keeps the
    // spelling of the spooler.
    EXPECT_EQ(list->FindPrinterInfo(Name("one").toUpper())->Name(), Name("One"));
    // A name followed by a port, in the form "name on port", finds the printer without the port.
    EXPECT_EQ(list->FindPrinterInfo(Name("One") + " on LPT1:")->Name(), Name("One"));
    // Set to true beforehand, so the check below shows that the fallback to the default printer
    // clears it.
    bool exact = true;
    EXPECT_EQ(list->FindPrinterInfo("Nowhere", &exact)->Name(), Name("Two"));
    EXPECT_FALSE(exact);
}

TEST_F(PrintersTest, RefreshKeepsEntriesThatSetupsAndPrintersHold) {
    AddOffice("Stays");
    AddOffice("Goes");
    Activate();
    // The address is kept to show later that the refresh reuses this very object and does not
    // build an equal one.
    TppPrinterInfo* stays = ppGetPrinterList()->FindPrinterInfo(Name("Stays"));
    TOwned<TppPrinterSetup> setup(NewObject<TppPrinterSetup>());
    setup->SetPrinterName(Name("Goes"));
    TppPrinterInfo* goes = setup->PrinterInfo();
    ASSERT_EQ(goes->Name(), Name("Goes"));
    ASSERT_NE(ppGetSharedPrinter(), nullptr);

    TFakeSpooler other;
    TFakePrinter& p = other.AddPrinter(Name("Stays"));
    p.PaperNames = {"A4"};
    p.PaperNumbers = {9};
    p.PaperSizes = {{2100, 2970}};
    // Lies on top of the fixture's override. As a local declared after the spooler it uses, it is
    // undone before that spooler dies and before TearDown removes the first override.
    TSpoolerOverride swap(other);
    ppGetPrinterList()->Refresh();

    EXPECT_EQ(ppGetPrinterList()->FindPrinterInfo(Name("Stays")), stays);
    // The removed printer's entry is still whole, only no longer valid.
    EXPECT_FALSE(goes->Valid());
    EXPECT_EQ(setup->PrinterInfo()->Name(), Name("Goes"));
    TStringList names;
    // The setup can still list the papers of its printer, although the spooler now in place does
    // not know it.
    setup->GetPaperNames(&names);
    EXPECT_EQ(names.Get(0), "Letter");
}

// --- Printer setup --------------------------------------------------------------------------

TEST_F(PrintersTest, NewSetupIsLetterOrA4ByTheDecimalSeparator) {
    AddOffice("P");
    Activate();
    TOwned<TppPrinterSetup> letter(NewObject<TppPrinterSetup>());
    // Page sizes are thousandths of a millimetre: 8.5 inches are 215900. The height is one more
    // than the exact 11 x 25400 = 279400, which the paper match tolerates, so the name is still
    // Letter. The margin of 6350 is a quarter of an inch.
    EXPECT_EQ(letter->PageDef()->mmWidth(), 215900);
    EXPECT_EQ(letter->PageDef()->mmHeight(), 279401);
    EXPECT_EQ(letter->PageDef()->mmMarginLeft(), 6350);
    EXPECT_EQ(letter->PaperName(), "Letter");
    EXPECT_EQ(letter->GetPaperSize(), 1);
    EXPECT_EQ(letter->BinName(), "Default");
    EXPECT_EQ(letter->PrinterName(), "Default");
    EXPECT_EQ(letter->Copies(), 1);
    EXPECT_TRUE(letter->Collation());

    QChar saved = FormatSettings().DecimalSeparator;
    // The separator is read when a setup is made, so it is changed just around the construction
    // and restored at once. Leaving the comma in place would give later tests A4 as their default
    // page.
    FormatSettings().DecimalSeparator = u',';
    TOwned<TppPrinterSetup> a4(NewObject<TppPrinterSetup>());
    FormatSettings().DecimalSeparator = saved;
    EXPECT_EQ(a4->PageDef()->mmWidth(), 210000);
    EXPECT_EQ(a4->PageDef()->mmHeight(), 297000);
    EXPECT_EQ(a4->PaperName(), "A4");
}

TEST_F(PrintersTest, PaperMatchesWithinOneMillimetre) {
    AddOffice("P");
    Activate();
    TOwned<TppPrinterSetup> setup(NewObject<TppPrinterSetup>());
    // Makes the arguments below thousandths of a millimetre, so the limit of one millimetre is
    // 1000.
    setup->SetUnits(utMMThousandths);
    struct Case {
        float width, height;
        const char* name;
    };
    // The limit is inclusive and holds for each side: 211000 is 1000 off and still A4, 211100 is
    // 1100 off and Custom. In the third case both sides are 1000 short and the name is kept.
    const Case cases[] = {
        {210000, 297000, "A4"},     {211000, 297000, "A4"},     {209000, 296000, "A4"},
        {211100, 297000, "Custom"}, {210000, 298100, "Custom"}, {215900, 279400, "Letter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(setup->MatchPaperName(c.width, c.height), c.name);
    }
    // Setting a size renames the paper; one side alone does not make it A4.
    setup->SetPaperWidth(210000);
    EXPECT_EQ(setup->PaperName(), "Custom");
    setup->SetPaperHeight(297000);
    EXPECT_EQ(setup->PaperName(), "A4");
    // A negative width is ignored without an error, and the page keeps its last size.
    setup->SetPaperWidth(-5);
    EXPECT_EQ(setup->PageDef()->mmWidth(), 210000);
}

TEST_F(PrintersTest, EnvelopeNamesTurnThePageLandscape) {
    AddOffice("P");
    Activate();
    TOwned<TppPrinterSetup> setup(NewObject<TppPrinterSetup>());
    setup->SetUnits(utMillimeters);
    setup->SetPaperName("Envelope #10");
    EXPECT_EQ(setup->Orientation(), poLandscape);
    // The printer reports this envelope as 104.8 x 241.3 mm, upright. Landscape puts the long side
    // across, and the name and number must still be recognised with the sides swapped.
    EXPECT_GT(setup->PageDef()->mmWidth(), setup->PageDef()->mmHeight());
    EXPECT_EQ(setup->PaperName(), "Envelope #10");
    EXPECT_EQ(setup->GetPaperSize(), 20);
}

TEST_F(PrintersTest, OrientationSwapsThePageButNotTheMargins) {
    AddOffice("P");
    Activate();
    TOwned<TppPrinterSetup> setup(NewObject<TppPrinterSetup>());
    setup->SetUnits(utMillimeters);
    setup->SetPaperName("A4");
    // Gives the left margin a value unlike the other three, so a rotation of the margins along
    // with the page would show.
    setup->SetMarginLeft(10);
    int changes = 0;
    // Attached after the paper and margin are set, so that only the change of orientation is
    // counted. Both page sides change, yet one event is expected.
    setup->OnPageDefChange = TNotifyEvent::FromFunction([&](TObject*) { ++changes; });
    setup->SetOrientation(poLandscape);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(setup->PageDef()->mmWidth(), 297000);
    EXPECT_EQ(setup->PageDef()->mmHeight(), 210000);
    // The 10 mm stay at the left and the top keeps its 6.35 mm.
    EXPECT_EQ(setup->PageDef()->mmMarginLeft(), 10000);
    EXPECT_EQ(setup->PageDef()->mmMarginTop(), 6350);
    EXPECT_EQ(setup->PaperName(), "A4");
}

TEST_F(PrintersTest, RefusedPageChangesLeaveTheSetupAsItWas) {
    AddOffice("P");
    Activate();
    TOwned<TppPrinterSetup> setup(NewObject<TppPrinterSetup>());
    setup->SetUnits(utMillimeters);
    int changes = 0;
    setup->OnPageDefChange = TNotifyEvent::FromFunction([&](TObject*) { ++changes; });
    // The handler sees the page as it would become and refuses widths over 250 mm. Both attempts
    // below break that limit: 300 mm directly, and Letter on its side at about 279 mm.
    setup->OnPageDefChanging = TppPageDefChangingEvent::FromFunction(
        [](TObject*, TppPageDef* def, bool& accept) { accept = def->mmWidth() <= 250000; });
    // Read after SetUnits, because a change of units can itself alter the stored page size.
    int width = setup->PageDef()->mmWidth();
    setup->SetPaperWidth(300);
    setup->SetOrientation(poLandscape);
    EXPECT_EQ(setup->PageDef()->mmWidth(), width);
    // Refusing the page must also take back the orientation, or it would contradict the unswapped
    // sides.
    EXPECT_EQ(setup->Orientation(), poPortrait);
    EXPECT_EQ(changes, 0);
    // The width is still about 216 mm, so the same handler lets this one through and the change
    // event comes.
    setup->SetMarginTop(20);
    EXPECT_EQ(setup->PageDef()->mmMarginTop(), 20000);
    EXPECT_EQ(changes, 1);
}

TEST_F(PrintersTest, SimpleSettingsIgnoreInvalidValuesAndReportChanges) {
    AddOffice("P");
    Activate();
    TOwned<TppPrinterSetup> setup(NewObject<TppPrinterSetup>());
    int changes = 0;
    setup->OnChange = TNotifyEvent::FromFunction([&](TObject*) { ++changes; });
    // Of these six calls two count as changes: the first SetCopies and SetDuplex. Zero and
    // negative copies are ignored, repeating 3 changes nothing, and the bin name "Current" is not
    // accepted.
    setup->SetCopies(3);
    setup->SetCopies(0);
    setup->SetCopies(-1);
    setup->SetCopies(3);
    setup->SetBinName("Current");
    setup->SetDuplex(dpVertical);
    EXPECT_EQ(setup->Copies(), 3);
    EXPECT_EQ(setup->BinName(), "Default");
    EXPECT_EQ(changes, 2);
}

TEST_F(PrintersTest, SwitchingPrintersKeepsThePaperByNumber) {
    AddOffice("First");
    TFakePrinter& second = spooler_.AddPrinter(Name("Second"));
    second.PaperNames = {"Brief", "DIN A4"};
    second.PaperNumbers = {1, 9};
    second.PaperSizes = {{2159, 2794}, {2100, 2970}};
    Activate();
    TOwned<TppPrinterSetup> setup(NewObject<TppPrinterSetup>());
    setup->SetPrinterName(Name("First"));
    setup->SetPaperName("A4");
    // The lower-case name finds the printer, and the setup takes over the spelling from the list.
    // The paper carries over by its number 9, since the two printers call it "A4" and "DIN A4";
    // matching by name would lose it.
    setup->SetPrinterName(Name("second"));
    EXPECT_EQ(setup->PrinterName(), Name("Second"));
    EXPECT_EQ(setup->PaperName(), "DIN A4");
    EXPECT_EQ(setup->GetPaperSize(), 9);
}

TEST_F(PrintersTest, AStoredPrinterNameIsKeptWhenNoSuchPrinterExists) {
    AddOffice("Here");
    Activate();
    TOwned<TComponent> owner(NewObject<TComponent>(nullptr));
    TOwned<TppPrinterSetup> setup(NewObject<TppPrinterSetup>(owner.get()));
    // Setting the name while the owner is in its reading state keeps it even though no printer
    // matches. The printer info still resolves, to the default printer, so the setup stays usable.
    owner->IncludeState(csReading);
    setup->SetPrinterName("Elsewhere");
    owner->ExcludeState(csReading);
    EXPECT_EQ(setup->PrinterName(), "Elsewhere");
    EXPECT_EQ(setup->PrinterInfo()->Name(), Name("Here"));
    // Printing falls back to the default printer.
    TOwned<TppPrinter> printer(NewObject<TppPrinter>());
    printer->SetPrinterSetup(setup.get());
    EXPECT_EQ(printer->GetPrinterName(), Name("Here"));
    // The fallback concerns the printer alone; it must not overwrite the name stored in the setup.
    EXPECT_EQ(setup->PrinterName(), "Elsewhere");
}

TEST_F(PrintersTest, UnitsTakeTheTableSizeOfThePaper) {
    AddOffice("P");
    Activate();
    TOwned<TppPrinterSetup> setup(NewObject<TppPrinterSetup>());
    setup->SetUnits(utMillimeters);
    setup->SetPaperName("A4");
    EXPECT_EQ(setup->PageDef()->mmWidth(), 210000);
    // In millimetres A4 is exactly 210000 wide; in inches the stored size shifts slightly. The new
    // values equal whole screen pixels at 96 per inch: 794 / 96 x 25400 = 210079 and 1123 / 96 x
    // 25400 = 297127.
    setup->SetUnits(utInches);
    // The receipt's page.
    EXPECT_EQ(setup->PageDef()->mmWidth(), 210079);
    EXPECT_EQ(setup->PageDef()->mmHeight(), 297127);
    EXPECT_NEAR(setup->PaperWidth(), 8.2708f, 0.0001f);
    // The paper width less two margins of a quarter inch: 8.2708 - 0.5 = 7.7708.
    EXPECT_NEAR(setup->GetPrintableWidth(), 7.7708f, 0.0001f);
}

TEST_F(PrintersTest, AssignCopiesSettingsWithoutEvents) {
    AddOffice("P");
    Activate();
    TOwned<TppPrinterSetup> source(NewObject<TppPrinterSetup>());
    source->SetUnits(utMillimeters);
    source->SetPaperName("A4");
    source->SetOrientation(poLandscape);
    source->SetCopies(4);
    source->SetBinName("Upper");
    source->SetDocumentName("Receipt");
    source->SetPrinterName(Name("P"));
    TOwned<TppPrinterSetup> dest(NewObject<TppPrinterSetup>());
    int events = 0;
    dest->OnChange = TNotifyEvent::FromFunction([&](TObject*) { ++events; });
    dest->OnPageDefChange = TNotifyEvent::FromFunction([&](TObject*) { ++events; });
    // Both handlers are attached beforehand, so any event raised by the copying would be counted.
    // Code that assigns a setup therefore cannot count on these events to announce the new values.
    dest->Assign(source.get());
    EXPECT_EQ(events, 0);
    EXPECT_TRUE(dest->IsEqual(source.get()));
    EXPECT_TRUE(dest->IsPageEqual(source.get()));
    EXPECT_EQ(dest->Units(), utMillimeters);
    EXPECT_EQ(dest->PrinterInfo()->Name(), Name("P"));
    EXPECT_EQ(dest->PageDef()->mmWidth(), 297000);
    // The number of copies takes part in IsEqual, so one differing setting is enough to make the
    // setups unequal.
    dest->SetCopies(5);
    EXPECT_FALSE(dest->IsEqual(source.get()));
    TOwned<TStringList> notASetup(NewObject<TStringList>());
    // A source of an unrelated class raises an exception instead of being ignored.
    EXPECT_THROW(dest->Assign(notASetup.get()), Exception);
}

// Background printing hands setups between threads: two setups copied or compared
// crosswise from two threads must not wait on each other.
TEST_F(PrintersTest, CrosswiseCopiesAndComparisonsDoNotDeadlock) {
    AddOffice("P");
    Activate();
    using Op = void (*)(TppPrinterSetup*, TppPrinterSetup*);
    // Lambdas without captures convert to a plain function pointer, which lets one table drive the
    // same threads through all four operations.
    const struct {
        const char* name;
        Op run;
    } ops[] = {
        {"Assign", [](TppPrinterSetup* a, TppPrinterSetup* b) { a->Assign(b); }},
        {"AssignDevModeValues",
         [](TppPrinterSetup* a, TppPrinterSetup* b) { a->AssignDevModeValues(b); }},
        {"IsEqual", [](TppPrinterSetup* a, TppPrinterSetup* b) { (void)a->IsEqual(b); }},
        {"IsPageEqual", [](TppPrinterSetup* a, TppPrinterSetup* b) { (void)a->IsPageEqual(b); }},
    };
    for (const auto& op : ops) {
        SCOPED_TRACE(op.name);
        // Plain pointers, not TOwned: if the threads hang, FAIL leaves the function, and an owner
        // would destroy the setups while the threads still use them. They are freed by hand on the
        // normal path.
        TppPrinterSetup* a = NewObject<TppPrinterSetup>();
        TppPrinterSetup* b = NewObject<TppPrinterSetup>();
        b->SetPrinterName(Name("P"));
        std::atomic<int> finished{0};
        auto work = [&](TppPrinterSetup* x, TppPrinterSetup* y) {
            // A deadlock needs both threads to be inside the operation at once, so it is repeated
            // many times to make an overlap likely.
            for (int i = 0; i < 20000; ++i)
                op.run(x, y);
            ++finished;
        };
        // One thread runs the operation on a and b, the other on b and a. If each locked its first
        // setup and then waited for the second, each would hold what the other needs.
        std::thread first(work, a, b);
        std::thread second(work, b, a);
        // Waiting with a deadline turns a deadlock into a failed test; a plain join would hang the
        // whole run.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (finished < 2 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (finished < 2) {
            // The stuck threads keep both setups.
            first.detach();
            second.detach();
            FAIL() << "the two threads wait on each other";
        }
        // Both threads must have ended before the setups they use are freed.
        first.join();
        second.join();
        a->Free();
        b->Free();
    }
}

// --- Page definition ------------------------------------------------------------------------

TEST(PageDef, PrintableAreaAndScreenPixels) {
    SetScreenPixelsPerInch(96);
    TOwned<TppPageDef> page(NewObject<TppPageDef>());
    EXPECT_EQ(page->mmWidth(), 0);
    page->SetmmWidth(210000);
    page->SetmmHeight(297000);
    // The setters share one signature, so pointers to them can be looped over to give all sides
    // the same quarter inch.
    for (auto set : {&TppPageDef::SetmmMarginLeft, &TppPageDef::SetmmMarginTop,
                     &TppPageDef::SetmmMarginRight, &TppPageDef::SetmmMarginBottom})
        (page.get()->*set)(6350);
    // The rectangle holds edges, not sizes: 210000 - 6350 = 203650 on the right and 297000 - 6350
    // = 290650 at the bottom.
    EXPECT_EQ(page->GetPrintableRect(), Rect(6350, 6350, 203650, 290650));
    EXPECT_EQ(page->GetPrintableRect().Width(), 197300);
    EXPECT_EQ(page->GetPrintableRect().Height(), 284300);
    EXPECT_EQ(page->GetPrintableWidth(), 197300);
    EXPECT_EQ(page->GetPrintableHeight(), 284300);
    // 210 mm at 96 pixels per inch through the stored inch factor.
    EXPECT_EQ(page->GetSpWidth(), 794);
    EXPECT_EQ(page->GetSpHeight(), 1123);
    // 6.35 mm are a quarter inch, thus 96 / 4 = 24 pixels, and the printable width is 794 - 2 x 24
    // = 746.
    EXPECT_EQ(page->GetSpMarginLeft(), 24);
    EXPECT_EQ(page->GetSpPrintableWidth(), 746);
    // Pixel sizes must follow a later change of resolution: 210 / 25.4 x 120 gives 992. The old
    // value is put back because it is shared by all tests.
    SetScreenPixelsPerInch(120);
    EXPECT_EQ(page->GetSpWidth(), 992);
    SetScreenPixelsPerInch(96);

    TOwned<TppPageDef> copy(NewObject<TppPageDef>());
    copy->Assign(page.get());
    EXPECT_TRUE(copy->IsEqual(page.get()));
    // The bottom margin is the last of the values set, and a difference there alone must still be
    // noticed.
    copy->SetmmMarginBottom(0);
    EXPECT_FALSE(copy->IsEqual(page.get()));
}

// --- Printer objects ------------------------------------------------------------------------

TEST_F(PrintersTest, DeviceModeRoundTrips) {
    AddOffice("P");
    Activate();
    TOwned<TppPrinter> printer(NewObject<TppPrinter>());
    TOwned<TppPrinterSetup> setup(NewObject<TppPrinterSetup>());
    setup->SetPrinterName(Name("P"));
    setup->SetUnits(utMillimeters);
    setup->SetPaperName("A4");
    setup->SetDuplex(dpVertical);
    setup->SetCopies(3);
    setup->SetCollation(false);
    setup->SetBinName("Lower");
    printer->SetPrinterSetup(setup.get());
    std::optional<TDeviceMode> mode = printer->CopyDevMode();
    ASSERT_TRUE(mode);
    // The exact set of flags is checked, since they mark which members of the mode count.
    // Collation was switched off in the setup but has no flag here.
    EXPECT_EQ(mode->Fields,
              DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_DUPLEX | DM_DEFAULTSOURCE);
    // The setup asks for 3 copies, yet the mode asks for 1; the setup's number does not travel in
    // the mode.
    EXPECT_EQ(mode->Copies, 1);
    // dpVertical is written as 3, and further down 2 reads back as dpHorizontal.
    EXPECT_EQ(mode->Duplex, 3);
    EXPECT_EQ(mode->Orientation, DMORIENT_PORTRAIT);
    EXPECT_EQ(mode->PaperSize, 9);
    // "Lower" is sent as the number this printer gives that bin.
    EXPECT_EQ(mode->DefaultSource, 2);

    // The driver's own dialog changes the mode; it reads back into the setup.
    mode->Orientation = DMORIENT_LANDSCAPE;
    // The members edited here already have their flags set in the copied mode, so changing the
    // values is enough.
    mode->Duplex = 2;
    mode->PaperSize = 1;
    mode->DefaultSource = 7;
    printer->SetDevMode(*mode);
    TppPrinterSetup* back = printer->GetPrinterSetup();
    EXPECT_EQ(back->Duplex(), dpHorizontal);
    EXPECT_EQ(back->Orientation(), poLandscape);
    EXPECT_EQ(back->PaperName(), "Letter");
    // The sizes come back in whole millimetres, with the long side across: 279.4 becomes 279 and
    // 215.9 becomes 216.
    EXPECT_EQ(back->PageDef()->mmWidth(), 279000);
    EXPECT_EQ(back->PageDef()->mmHeight(), 216000);
    // The driver's default source reads as "Default", though "Auto" has that number too.
    EXPECT_EQ(back->BinName(), "Default");
}

TEST_F(PrintersTest, CustomPaperTravelsInPortraitTenths) {
    AddOffice("P");
    Activate();
    for (TPrinterOrientation o : {poPortrait, poLandscape}) {
        SCOPED_TRACE(o);
        TOwned<TppPrinter> printer(NewObject<TppPrinter>());
        TOwned<TppPrinterSetup> setup(NewObject<TppPrinterSetup>());
        setup->SetPrinterName(Name("P"));
        setup->SetUnits(utMillimeters);
        // Set before the sizes, because changing the orientation swaps the two sides of the page.
        setup->SetOrientation(o);
        // Both rounds describe the same sheet, 100 x 150 mm, seen upright and on its side.
        setup->SetPaperWidth(o == poPortrait ? 100 : 150);
        setup->SetPaperHeight(o == poPortrait ? 150 : 100);
        setup->SetBinName("Tray 9");
        // The width and length checked below belong to a custom paper, so a match with a listed
        // paper would make the rest pointless.
        ASSERT_EQ(setup->PaperName(), "Custom");
        printer->SetPrinterSetup(setup.get());
        std::optional<TDeviceMode> mode = printer->CopyDevMode();
        ASSERT_TRUE(mode);
        EXPECT_EQ(mode->PaperSize, 256);
        // In both rounds the mode holds the upright sheet in tenths of a millimetre, 1000 x 1500;
        // the orientation member alone tells that it is turned.
        EXPECT_EQ(mode->PaperWidth, 1000);
        EXPECT_EQ(mode->PaperLength, 1500);
        EXPECT_EQ(mode->FormName, "Custom");
        EXPECT_TRUE(mode->Fields & DM_PAPERWIDTH);
        // The form name is filled in but not flagged, so the mode is carried by the paper number
        // and the two lengths.
        EXPECT_FALSE(mode->Fields & DM_FORMNAME);
        // A bin the printer lacks leaves the source alone.
        EXPECT_FALSE(mode->Fields & DM_DEFAULTSOURCE);
        // The mode counts orientations from 1, the enumeration from 0.
        EXPECT_EQ(mode->Orientation, static_cast<int>(o) + 1);

        TppPrinterSetup* back = printer->GetPrinterSetup();
        // Reading back has to turn the upright sheet again for landscape, giving the sides the
        // setup started with.
        EXPECT_EQ(back->PageDef()->mmWidth(), o == poPortrait ? 100000 : 150000);
        EXPECT_EQ(back->PageDef()->mmHeight(), o == poPortrait ? 150000 : 100000);
    }
}

TEST_F(PrintersTest, PrintsPagesWithTheModeOfEachPage) {
    AddOffice("P");
    Activate();
    TOwned<TppPrinter> printer(NewObject<TppPrinter>());
    TOwned<TppPrinterSetup> setup(NewObject<TppPrinterSetup>());
    setup->SetPrinterName(Name("P"));
    setup->SetDocumentName("Receipt");
    printer->SetPrinterSetup(setup.get());
    int x = 0;
    int y = 0;
    printer->GetPixelsPerInch(x, y);
    EXPECT_EQ(x, 600);
    int l, t, r, b;
    printer->GetPageOffsets(l, t, r, b);
    // The right and bottom strips are worked out from the physical size, the left or top offset
    // and the printable size.
    EXPECT_EQ(r, 5100 - 100 - 4900);
    EXPECT_EQ(b, 6600 - 120 - 6300);
    // Conversion to printer pixels gets the resolution through this function. One inch, 25400
    // thousandths of a millimetre, must then give the printer's 600 pixels.
    ppSetPrinterResolutionFunc(&ppPrinterResolution);
    EXPECT_FLOAT_EQ(ppMMThousandthsToUnits(25400, utPrinterPixels, 0, printer.get()), 600);

    // The queries above may already have reached the spooler; clearing leaves only what printing
    // records.
    spooler_.ClearLog();
    printer->BeginDoc();
    printer->NewPage();
    printer->EndPage();
    // The orientation changes between pages, after EndPage, and the setup is handed over again so
    // that the next page starts with the new mode. The finished page keeps the mode it was printed
    // with.
    setup->SetOrientation(poLandscape);
    printer->SetPrinterSetup(setup.get());
    printer->NewPage();
    // The second page has no EndPage of its own; EndDoc must finish it for two pages to be
    // recorded.
    printer->EndDoc();
    EXPECT_FALSE(printer->Printing());
    QList<TFakePage> pages = spooler_.Pages();
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[0].Document, "Receipt");
    EXPECT_EQ(pages[0].Mode.Orientation, DMORIENT_PORTRAIT);
    EXPECT_EQ(pages[1].Mode.Orientation, DMORIENT_LANDSCAPE);
    EXPECT_TRUE(spooler_.Calls().contains("EndDoc " + Name("P")));
}

TEST_F(PrintersTest, PrintFailuresRaiseEPrintError) {
    struct Case {
        const char* what;
        // A pointer to a member selects the step that fails, so a single loop covers all four.
        bool TFakePrinter::*fail;
        const char* message;
    };
    const Case cases[] = {
        {"context", &TFakePrinter::FailCreateDC, "make a device context"},
        {"document", &TFakePrinter::FailStartDoc, "start the document"},
        {"page", &TFakePrinter::FailStartPage, "start a page"},
        {"end", &TFakePrinter::FailEndDoc, "end the document"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString name = Name(c.what);
        spooler_.AddPrinter(name);
        // Assigning in Activate would build the new override before destroying the old one, so the
        // old one is removed first.
        override_.reset();
        Activate();
        TOwned<TppPrinter> printer(NewObject<TppPrinter>());
        printer->SetPrinterName(name);
        ASSERT_EQ(printer->GetPrinterName(), name);
        // Done while the printer still works, because a failure at this point would make the
        // printer fall back to the screen instead of raising an error. The first case therefore
        // expects BeginDoc to ask for a context again.
        printer->GetDC();
        spooler_.FindPrinter(name)->*c.fail = true;
        try {
            // Each case fails in one of these three calls; the message shows which step it was and
            // names the printer.
            printer->BeginDoc();
            printer->NewPage();
            printer->EndDoc();
            ADD_FAILURE() << "no error";
        } catch (const EPrintError& e) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.message))) << e.what();
            EXPECT_TRUE(e.Message().contains(name)) << e.what();
        }
        // Outside the try block on purpose: EndDoc after a failed job must not raise again, and
        // the printer must end up idle.
        printer->EndDoc();
        EXPECT_FALSE(printer->Printing());
    }
}

TEST_F(PrintersTest, ScreenDoesNotPrintAndUnreachablePrintersFallBackToIt) {
    TFakePrinter& broken = spooler_.AddPrinter(Name("Broken"));
    broken.FailCreateDC = true;
    Activate();
    TOwned<TppPrinter> printer(NewObject<TppPrinter>());
    printer->SetPrinterName("Screen");
    try {
        printer->BeginDoc();
        ADD_FAILURE() << "no error";
    } catch (const EPrintError& e) {
        EXPECT_EQ(e.Message(), "Screen printer does not support printing.");
    }
    EXPECT_FALSE(printer->Printing());

    printer->SetPrinterName(Name("Broken"));
    EXPECT_EQ(printer->GetPrinterName(), Name("Broken"));
    // The fallback happens on this call and not when the name is set: before it the name is still
    // Broken, after it Screen. The caller gets a usable context instead of null, and the list
    // entry is marked as no longer valid.
    EXPECT_NE(printer->GetDC(), nullptr);
    EXPECT_EQ(printer->GetPrinterName(), "Screen");
    EXPECT_FALSE(ppGetPrinterList()->FindPrinterInfo(Name("Broken"))->Valid());
}

TEST_F(PrintersTest, PrinterCanvasFontsFollowThePrinterWheneverTheyChange) {
    TFakePrinter& mono = AddOffice("Mono");
    // The office printer is made monochrome, which is what triggers the colour rule below.
    mono.Metrics.Color = false;
    AddOffice("Colour");
    Activate();
    TOwned<TppPrinter> printer(NewObject<TppPrinter>());
    printer->SetPrinterName(Name("Mono"));
    TppPrinterCanvas* canvas = printer->GetCanvas();
    EXPECT_EQ(canvas->PixelsPerInchY(), 600);

    // Changing the font while drawing: a coloured font turns black, white stays white.
    canvas->Font()->SetColor(clRed);
    EXPECT_EQ(canvas->Font()->Color(), clBlack);
    canvas->Font()->SetColor(clWhite);
    EXPECT_EQ(canvas->Font()->Color(), clWhite);

    // A screen font handed over keeps its point size at the printer's resolution.
    TOwned<TFont> screenFont(NewObject<TFont>());
    screenFont->SetPixelsPerInch(96);
    screenFont->SetSize(10);
    screenFont->SetColor(clBlue);
    canvas->SetFont(screenFont.get());
    EXPECT_EQ(canvas->Font()->PixelsPerInch(), 600);
    EXPECT_EQ(canvas->Font()->Size(), 10);
    // A 10 point font at 600 pixels per inch is 10 x 600 / 72 = 83.3 pixels high, rounded to 83.
    // The minus sign marks the height of the characters without the leading.
    EXPECT_EQ(canvas->Font()->Height(), -83);
    EXPECT_EQ(canvas->Font()->Color(), clBlack);

    // The rules also hold when the printer changes under a font already set: drawing
    // applies them.
    printer->SetPrinterName(Name("Colour"));
    // A colour printer leaves the font colour alone, which sets up a red font for the switch back
    // to Mono.
    canvas->Font()->SetColor(clRed);
    EXPECT_EQ(canvas->Font()->Color(), clRed);
    printer->SetPrinterName(Name("Mono"));
    canvas->TextOut(0, 0, QStringLiteral("Receipt"));
    EXPECT_EQ(canvas->Font()->Color(), clBlack);
}

// --- Shared objects -------------------------------------------------------------------------

TEST_F(PrintersTest, SharedPrinterIsMadeOnceUnderItsLock) {
    AddOffice("P");
    Activate();
    std::vector<std::thread> threads;
    // Sized up front so that each thread writes its own element and the vector is not resized
    // while they run.
    std::vector<TppPrinter*> seen(8, nullptr);
    std::atomic<bool> go{false};
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] {
            // The threads spin until all have been started, so that their calls fall as close
            // together as possible.
            while (!go.load()) {
            }
            seen[static_cast<std::size_t>(i)] = ppGetSharedPrinter();
        });
    go = true;
    for (std::thread& t : threads)
        t.join();
    // The printer added above matters here: without one the result would be null for every thread,
    // and the comparison would prove nothing.
    ASSERT_NE(seen[0], nullptr);
    for (TppPrinter* p : seen)
        EXPECT_EQ(p, seen[0]);
    // The entry for "no printer" is likewise one object, returned again on the next call. It
    // offers just the custom paper and the default bin, so code that fills lists from it still
    // finds an entry.
    EXPECT_EQ(ppGetNoPrinterInfo(), ppGetNoPrinterInfo());
    EXPECT_EQ(ppGetNoPrinterInfo()->Name(), "No Printer Installed");
    TppPrinterCapabilities* caps = ppGetNoPrinterInfo()->GetCapabilities();
    EXPECT_EQ(Lines(caps->PaperNames()), QStringList({"Custom"}));
    EXPECT_EQ(Lines(caps->BinNames()), QStringList({"Default"}));
}
