// The bar code component: its data check for each type, the settings it refuses for a type
// and the messages it shows, what a change of type brings with it, the size it takes from
// its symbol, and the settings kept in step with each other.

#include "barcode_component_fixture.h"

#include "platform/graphics/graphics.h"
#include "report/components/barcode/drawbarcode.h"
#include "report/foundation/language.h"
#include "report/foundation/units.h"

#include <functional>
#include <string>

namespace {

// Drives a bar code component through its setters and compares what it stored with the boxes it
// showed. Rules with many variants are tables of cases run in a loop, where Shown() is called
// after the set-up so that boxes from preparing a case are not counted. Lengths are expected in
// thousandths of a millimetre, the component's stored unit, whatever unit was set. Sizes taken
// from a symbol depend on the 300 pixels per inch of the fixture's printer.
class BarCodeComponent : public BarCodeTest {};

// Expected boxes are looked up by message number, so the checks hold for whatever text the
// language tables give.
QString Text(int n) {
    return ppGetLanguageText(n);
}

TEST_F(BarCodeComponent, DataIsCheckedAgainstTheTypeWithTheFirstRuleItBreaks) {
    struct Case {
        TppBarCodeType type;
        // When on, the data leaves out the check digit: 11 digits for UPC-A, 6 for UPC-E, 12 for
        // EAN-13, 7 for EAN-8. When off, the digit has to be given, so UPC-A takes 12. For 2 of 5
        // the total must be even: 12345 passes when a sixth digit is computed and fails when it is
        // not.
        bool calcCheckDigit;
        const char* data;
        QString message; // empty when accepted
    };
    // A letter inside Codabar data is answered by two texts joined into one box. In A01B34B the
    // first and last letters are fine and the B in the middle is not.
    const QString codabarInside = Text(654) + ' ' + Text(655);
    // Bad characters are tried in data of the right length, such as 0123456789X with its 11
    // characters for UPC-A. Otherwise the length rule would answer first and hide the rule meant
    // here.
    const Case cases[] = {
        {bcUPC_A, true, "01234567890", {}},
        {bcUPC_A, false, "012345678905", {}},
        {bcUPC_A, false, "01234567890", Text(439)},
        {bcUPC_A, true, "0123456789", Text(438)},
        {bcUPC_A, true, "0123456789X", Text(440)},
        {bcUPC_E, true, "012345", {}},
        {bcUPC_E, false, "012345", Text(649)},
        {bcUPC_E, true, "01234567", Text(648)},
        {bcUPC_E, true, "01234X", Text(650)},
        {bcEAN_13, true, "001234567890", {}},
        {bcEAN_13, false, "001234567890", Text(432)},
        {bcEAN_13, true, "0012345", Text(431)},
        {bcEAN_13, true, "00123456789X", Text(433)},
        {bcEAN_8, true, "2012345", {}},
        {bcEAN_8, false, "2012345", Text(646)},
        {bcEAN_8, true, "201234", Text(645)},
        {bcEAN_8, true, "201234X", Text(647)},
        {bcInt2of5, true, "12345", {}},
        {bcInt2of5, false, "1234", {}},
        {bcInt2of5, false, "12345", Text(435)},
        {bcInt2of5, true, "12A4", Text(434)},
        {bcCode128, true, "no start character", {}}, // its encoder checks it
        {bcCode39, true, "*CODE 39-$%+./*", {}},
        {bcCode39, true, "lower case", {}},
        {bcCode39, true, "A*B", Text(430)},
        {bcCode39, true, "AB#", Text(430)},
        {bcPostnet, true, "12345-6789", {}},
        {bcPostnet, true, "1234A", Text(436)},
        {bcFIM, true, "c", {}},
        {bcFIM, true, "D", Text(651)},
        {bcFIM, true, "AB", Text(651)},
        {bcCodabar, true, "a0-1$:/.+D", {}},
        {bcCodabar, true, "A012E", Text(652)},
        {bcCodabar, true, "01234B", Text(653)},
        {bcCodabar, true, "A01B34B", codabarInside},
        {bcMSI, true, "0139725", {}},
        {bcMSI, true, "12A", QStringLiteral("MSI Barcodes must be numeric")},
    };
    TppBarCode* c = Add("BarCode1");
    for (const Case& k : cases) {
        c->SetBarCodeType(k.type);
        c->SetCalcCheckDigit(k.calcCheckDigit);
        // The two setters may have shown a box about the component's own data, which is not what
        // the case is about.
        Shown();
        const QString data = QString::fromLatin1(k.data);
        // The data is passed in and not stored, so one component serves all cases. Comparing whole
        // lists below also catches a second box for the same data.
        EXPECT_EQ(c->ValidateData(data), k.message.isEmpty()) << k.type << ' ' << k.data;
        EXPECT_EQ(Shown(), k.message.isEmpty() ? QStringList() : QStringList{k.message})
            << k.type << ' ' << k.data;
    }
    // Empty data is refused without a word.
    EXPECT_FALSE(c->ValidateData(QString()));
    EXPECT_TRUE(Shown().isEmpty());
}

TEST_F(BarCodeComponent, CodeOkFollowsTheDataAndTheCheckDigitSetting) {
    TppBarCode* c = Add("BarCode1");
    c->SetBarCodeType(bcUPC_A);
    EXPECT_TRUE(c->CodeOk());
    // The type brought 11 digits of sample data while the check digit was computed. Turning it off
    // does not renew the data, which is now one digit short.
    c->SetCalcCheckDigit(false);
    EXPECT_FALSE(c->CodeOk()) << "11 digits need the computed check digit";
    // One box in all for the setter and the CodeOk call together.
    EXPECT_EQ(Shown(), QStringList{Text(439)});
    // Twelve digits ending in their check digit: 3 x (0+6+0+2+1+5) + (3+0+0+9+4) = 58, and 2 more
    // make 60.
    c->SetData(QStringLiteral("036000291452"));
    EXPECT_TRUE(c->CodeOk());
    // Still 12 characters, so it is the X that is refused and not the length.
    c->SetData(QStringLiteral("03600029145X"));
    EXPECT_FALSE(c->CodeOk());
    EXPECT_EQ(c->Data(), QStringLiteral("03600029145X")) << "refused data is kept";
    EXPECT_EQ(Shown(), QStringList{Text(440)});
}

TEST_F(BarCodeComponent, SettingsThatDoNotSuitTheTypeAreRefusedWithAMessage) {
    struct Case {
        const char* what;
        TppBarCodeType type;
        std::function<void(TppBarCode*)> set;
        // Answers whether the value asked for is in place, not whether the property is true. Cases
        // that switch something off therefore negate the getter.
        std::function<bool(TppBarCode*)> took; // whether the value was stored
        bool stored;
        QString message; // the box shown, if any
    };
    // The returned setter keeps only the pointer, which is enough because the cases pass string
    // literals.
    auto addOn = [](const char* v) { return [v](TppBarCode* c) { c->SetAddOnCode(v); }; };
    auto hasAddOn = [](TppBarCode* c) { return !c->AddOnCode().isEmpty(); };
    // The two add-on refusals differ: three digits are a wrong length for a type that takes
    // add-ons (424), while two digits on Code 39 fail because of the type (423).
    const Case cases[] = {
        {"add-on of 3", bcUPC_A, addOn("123"), hasAddOn, false, Text(424)},
        {"add-on of 2", bcUPC_A, addOn("12"), hasAddOn, true, {}},
        {"add-on of 5 on EAN-8", bcEAN_8, addOn("12345"), hasAddOn, true, {}},
        {"add-on on Code 39", bcCode39, addOn("12"), hasAddOn, false, Text(423)},
        {"PostNet without AutoSize", bcPostnet, [](TppBarCode* c) { c->SetAutoSize(false); },
         [](TppBarCode* c) { return !c->AutoSize(); }, false, Text(425)},
        {"FIM without AutoSize", bcFIM, [](TppBarCode* c) { c->SetAutoSize(false); },
         [](TppBarCode* c) { return !c->AutoSize(); }, false, Text(425)},
        {"Code 39 without AutoSize",
         bcCode39,
         [](TppBarCode* c) { c->SetAutoSize(false); },
         [](TppBarCode* c) { return !c->AutoSize(); },
         true,
         {}},
        {"EAN-13 without AutoSizeFont", bcEAN_13, [](TppBarCode* c) { c->SetAutoSizeFont(false); },
         [](TppBarCode* c) { return !c->AutoSizeFont(); }, false, Text(426)},
        {"bearer bars on Code 39", bcCode39, [](TppBarCode* c) { c->SetBearerBars(true); },
         [](TppBarCode* c) { return c->BearerBars(); }, false, Text(429)},
        {"bearer bars on 2 of 5",
         bcInt2of5,
         [](TppBarCode* c) { c->SetBearerBars(true); },
         [](TppBarCode* c) { return c->BearerBars(); },
         true,
         {}},
        // Ignored without a word: only Code 128 chooses its code sets.
        {"automatic code sets on Code 39",
         bcCode39,
         [](TppBarCode* c) { c->SetAutoEncode(true); },
         [](TppBarCode* c) { return c->AutoEncode(); },
         false,
         {}},
    };
    for (const Case& k : cases) {
        TppBarCode* c = Add("BarCode1");
        c->SetBarCodeType(k.type);
        Shown();
        k.set(c);
        EXPECT_EQ(k.took(c), k.stored) << k.what;
        EXPECT_EQ(Shown(), k.message.isEmpty() ? QStringList() : QStringList{k.message}) << k.what;
        // Freed before the next case adds a component of the same name, so no setting carries
        // over.
        c->Free();
    }
}

TEST_F(BarCodeComponent, BarWidthIsBoundedInTheComponentsUnit) {
    struct Case {
        TppUnitType units;
        float value;
        int stored; // thousandths of a millimetre; 0 when refused
        const char* message;
    };
    // Inches are stored x 25400, rounded: 0.004 gives 101.6, kept as 102, and 0.1 gives 2540. The
    // pixel rows fit 96 per inch: 1 pixel is 264.6, kept as 265, and 9 are 2381. Ten would be
    // 2646, beyond 2540, so 9 is the most.
    const Case cases[] = {
        {utInches, 0.003f, 0, "BarWidth must be at least 0.004"},
        {utInches, 0.004f, 102, nullptr},
        {utInches, 0.1f, 2540, nullptr},
        {utInches, 0.11f, 0, "BarWidth can be no more than 0.1"},
        {utMillimeters, 0.05f, 0, "BarWidth must be at least 0.102"},
        {utMillimeters, 0.5f, 500, nullptr},
        {utMillimeters, 3.f, 0, "BarWidth can be no more than 2.54"},
        // Far beyond any length: said as any width too wide, not a conversion's error.
        {utInches, 1e30f, 0, "BarWidth can be no more than 0.1"},
        {utInches, -0.f, 0, "BarWidth must be at least 0.004"},
        // Whole pixels: the bounds are the pixels that hold a width the component takes.
        {utScreenPixels, 0, 0, "BarWidth must be at least 1"},
        {utScreenPixels, 1, 265, nullptr},
        {utScreenPixels, 9, 2381, nullptr},
        {utScreenPixels, 10, 0, "BarWidth can be no more than 9"},
    };
    for (const Case& k : cases) {
        TppBarCode* c = Add("BarCode1");
        // Has to precede SetBarWidth, which reads its value in the component's current unit and
        // words its limits in that unit.
        c->SetUnits(k.units);
        Shown();
        c->SetBarWidth(k.value);
        // 254 is the 0.01 inch a new component starts with. A refused width leaves it alone and is
        // not moved to the nearest bound.
        EXPECT_EQ(c->mmBarWidth(), k.stored ? k.stored : 254) << k.value;
        EXPECT_EQ(Shown(), k.message ? QStringList{QString::fromLatin1(k.message)} : QStringList())
            << k.value;
        c->Free();
    }
}

// The ranges BarWidth and WideBarRatio declare are the setters' rule: each bound is taken,
// the next shown digit beyond it is not; the stored twins' ranges are the same lengths.
TEST_F(BarCodeComponent, TheDeclaredRangesAreWhatTheSettersTake) {
    struct Case {
        const char* property;
        TppUnitType units;
        float beyond; // the unit's last shown digit
    };
    const Case cases[] = {{"BarWidth", utInches, 0.0001f},
                          {"BarWidth", utMillimeters, 0.001f},
                          {"BarWidth", utScreenPixels, 1},
                          {"WideBarRatio", utInches, 0.0001f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.property) + " " + std::to_string(k.units));
        TppBarCode* c = Add("BarCode1");
        // A type without wide elements: the ratio's symbol has nothing more to say of it.
        c->SetBarCodeType(bcCode128);
        c->SetUnits(k.units);
        const TPropInfo* prop = c->ClassType()->FindProperty(QLatin1String(k.property));
        ASSERT_NE(prop, nullptr);
        TValueRange range;
        // The range is asked of this component and not of its class, because the bounds depend on
        // its unit.
        ASSERT_TRUE(prop->Range(c, range));
        const bool width = QLatin1String(k.property) == QLatin1String("BarWidth");
        const TValueRange stored =
            width ? TppCustomBarCode::mmBarWidthRange() : TppCustomBarCode::mmWideBarRatioRange();
        // Writes through the property description, the way a property editor or stream would, and
        // returns the stored length. Earlier boxes are dropped first, so a check after the call
        // sees only those of this value.
        const auto set = [&](double value) {
            Shown();
            SetFloatProp(c, prop, value);
            return width ? c->mmBarWidth() : c->mmWideBarRatio();
        };
        for (double bound : {range.Least, range.Most}) {
            const int kept = set(bound);
            EXPECT_GE(kept, stored.Least) << bound;
            EXPECT_LE(kept, stored.Most) << bound;
            EXPECT_EQ(Shown(), QStringList{}) << bound;
        }
        for (double outside : {range.Least - k.beyond, range.Most + k.beyond}) {
            // Starts from the middle of the range so that clamping would show. In pixels the
            // middle of 1 to 9 is 5, stored as 1323; after trying 0 or 10 it must still be 1323,
            // not 265 or 2381.
            const int before = set(range.Least + (range.Most - range.Least) / 2);
            EXPECT_EQ(set(outside), before) << outside;
        }
        c->Free();
    }
}

TEST_F(BarCodeComponent, WideBarRatioIsKeptAsIfItWereInches) {
    TppBarCode* c = Add("BarCode1");
    // 3 x 25400 = 76200. The ratio has no unit, but it is stored with the factor used for inches.
    EXPECT_EQ(c->mmWideBarRatio(), 76200);
    EXPECT_FLOAT_EQ(c->GetWideBarRatio(), 3.f);
    c->SetWideBarRatio(2.5f);
    EXPECT_EQ(c->mmWideBarRatio(), 63500);
    EXPECT_FLOAT_EQ(c->GetWideBarRatio(), 2.5f);
    // Each of these leaves the last good ratio in place; 1e30 x 25400 would not even fit the
    // stored whole number.
    for (float ignored : {0.f, -1.f, 1e30f, 0.00004f})
        c->SetWideBarRatio(ignored);
    EXPECT_FLOAT_EQ(c->GetWideBarRatio(), 2.5f);
}

TEST_F(BarCodeComponent, ATypeBringsItsDataBarWidthAndTheSettingsItNeeds) {
    TppBarCode* c = Add("BarCode1");
    c->SetBarCodeType(bcPostnet);
    EXPECT_EQ(c->Data(), QStringLiteral("012345678"));
    EXPECT_EQ(c->mmBarWidth(), 508);
    EXPECT_TRUE(c->AutoSize());
    EXPECT_FALSE(c->PrintHumanReadable());
    // PostNet insists on AutoSize: the setter answers with a box and the setting stays on.
    c->SetAutoSize(false);
    EXPECT_TRUE(c->AutoSize());
    EXPECT_EQ(Shown(), QStringList{Text(425)});

    c->SetBarCodeType(bcCode128);
    EXPECT_TRUE(c->AutoEncode());
    // The sample holds two characters beyond ASCII, so the expected text is put together from
    // character codes.
    EXPECT_EQ(c->Data(),
              QChar(210) + QStringLiteral("1234") + QChar(205) + QStringLiteral(" abcd"));
    EXPECT_EQ(c->mmBarWidth(), 254);

    c->SetBarCodeType(bcInt2of5);
    EXPECT_EQ(c->Data(), QStringLiteral("0123456789"));
    EXPECT_EQ(c->mmBarWidth(), 381);
    // Turned off before the type changes, because the type chooses its sample by this setting.
    // UPC-A then comes with all 12 digits: 3 x 20 + 25 = 85, so the check digit is 5. With the
    // setting on it would bring 11.
    c->SetCalcCheckDigit(false);
    c->SetBarCodeType(bcUPC_A);
    EXPECT_EQ(c->Data(), QStringLiteral("012345678905")) << "the check digit is given";
    EXPECT_TRUE(c->CodeOk());
    // Each type has a width of its own: 0.013 inch x 25400 = 330.2, kept as 330, after 381 for 2
    // of 5 and 508 for PostNet.
    EXPECT_EQ(c->mmBarWidth(), 330);

    TppDBBarCode* db = Add<TppDBBarCode>("DBBarCode1");
    // Going to another type and back makes Code 39 bring its sample again. The data-aware class
    // has its own text there, not the Barcode of the plain component.
    db->SetBarCodeType(bcFIM);
    db->SetBarCodeType(bcCode39);
    EXPECT_EQ(db->Data(), QStringLiteral("DBBarCode"));
    // No box since the PostNet refusal: a change of type brings data that suits it, so the new
    // data has nothing to report.
    EXPECT_TRUE(Shown().isEmpty());
}

// At 300 pixels per inch a UPC-A module of 0.013 inch is 4 pixels (3.9) and its quiet zones
// 35 pixels (35.1): 95 x 4 + 70 = 450 pixels, 1.5 inch.
TEST_F(BarCodeComponent, AutoSizeTakesTheSizeOfTheSymbolOnThePrinter) {
    TppBarCode* c = Add("BarCode1", 5000, 7000);
    c->SetBarCodeType(bcUPC_A);
    // 450 pixels at 300 per inch are 1.5 inches, and 1.5 x 25400 = 38100.
    EXPECT_EQ(c->mmWidth(), 38100);
    // Sizing to the symbol keeps the upper left corner in place.
    EXPECT_EQ((std::pair{c->mmLeft(), c->mmTop()}), (std::pair{5000, 7000}));

    // The symbol as the draw command measures it on the same printer.
    TOwned<TppDrawBarCode> command(NewObject<TppDrawBarCode>(nullptr));
    c->PaintDrawCommand(nullptr, command.get());
    EXPECT_EQ(command->Measures().Width, 450);
    const int height = c->mmHeight();
    // No fixed number is expected for the height. It must equal the draw command's pixel height
    // converted at the printer's resolution, so layout and printing agree.
    EXPECT_EQ(height, ppPixelsToMMThousandths(static_cast<float>(command->Measures().Height),
                                              kPrinterResolution));

    c->SetOrientation(orBottomToTop);
    // A quarter turn swaps the two lengths, which is why the height was kept above.
    EXPECT_EQ((std::pair{c->mmWidth(), c->mmHeight()}), (std::pair{height, 38100}));

    // Data that cannot be encoded leaves the size as it was.
    c->SetBarCodeType(bcCode128);
    // The change to Code 128 turned this on. Left on, the component would choose the code sets
    // itself and the missing start character would be no error.
    c->SetAutoEncode(false);
    // Taken after the type change, which has already resized the component.
    const std::pair before{c->mmWidth(), c->mmHeight()};
    Shown();
    c->SetData(QStringLiteral("no start character"));
    EXPECT_EQ((std::pair{c->mmWidth(), c->mmHeight()}), before);
    EXPECT_EQ(Shown(), QStringList{Text(451)}) << "the encoder's message, once";

    // Without AutoSize the component keeps the size it is given.
    c->SetAutoSize(false);
    c->SetBounds(0, 0, 20000, 10000);
    c->SetData(QStringLiteral("BarCode"));
    c->SetBarCodeType(bcCode39);
    EXPECT_EQ((std::pair{c->mmWidth(), c->mmHeight()}), (std::pair{20000, 10000}));
}

TEST_F(BarCodeComponent, SeveralChangesInsideAnUpdateResizeOnceAtTheEnd) {
    TppBarCode* c = Add("BarCode1");
    const std::pair first{c->mmWidth(), c->mmHeight()};
    // Until the matching EndUpdate the setters store their values but put off the resizing, so the
    // size still reads as that of the first symbol.
    c->BeginUpdate();
    c->SetBarCodeType(bcEAN_13);
    c->SetOrientation(orTopToBottom);
    EXPECT_EQ((std::pair{c->mmWidth(), c->mmHeight()}), first);
    c->EndUpdate();
    // The count must return to zero; while an update is open, size changes stay put off.
    EXPECT_EQ(c->UpdateCount(), 0);
    // An unturned EAN-13 symbol is wider than high, so a greater height shows that both changes
    // reached the one resize.
    EXPECT_GT(c->mmHeight(), c->mmWidth()) << "sized once, turned upright";
}

TEST_F(BarCodeComponent, BarColorAndFontColorFollowEachOther) {
    TppBarCode* c = Add("BarCode1");
    EXPECT_EQ(c->BarColor(), clBlack);
    EXPECT_EQ(c->Font()->Color(), clBlack);
    // Tried in both directions with different colours, so the second check cannot pass on what the
    // first one left behind.
    c->Font()->SetColor(clRed);
    EXPECT_EQ(c->BarColor(), clRed);
    c->SetBarColor(clBlue);
    EXPECT_EQ(c->Font()->Color(), clBlue);
}

TEST_F(BarCodeComponent, CaptionAndHintAreTheData) {
    TppBarCode* c = Add("BarCode1");
    EXPECT_EQ(c->DefaultPropName(), QStringLiteral("Data"));
    EXPECT_EQ(c->GetDefaultPropHint(), Text(694));
    // Caption is a second way to the same stored text: setting it changes Data, and reading it
    // gives Data back.
    c->SetCaption(QStringLiteral("CAPTION"));
    EXPECT_EQ(c->Data(), QStringLiteral("CAPTION"));
    EXPECT_EQ(c->GetCaption(), QStringLiteral("CAPTION"));
}

} // namespace
