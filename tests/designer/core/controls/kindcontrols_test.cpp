// Every component kind has its design control, found through the registry, and draws the
// likeness of its component that the reference picture shows.

#include "controls_fixtures.h"

#include "designer/core/controls/designcontrolregistry.h"
#include "designer/core/controls/kindcontrols.h"
#include "platform/core/lists.h"
#include "platform/graphics/graphic.h"
#include "platform/graphics/graphics.h"
#include "report/components/barcode/barcode.h"
#include "report/components/barcode/dbbarcode.h"
#include "report/components/data/dbcalc.h"
#include "report/components/data/dbtext.h"
#include "report/components/data/systemvariable.h"
#include "report/components/data/variable.h"
#include "report/components/image/dbimage.h"
#include "report/components/image/image.h"
#include "report/components/layout/pagebreak.h"
#include "report/components/layout/region.h"
#include "report/components/richtext/dbrichtext.h"
#include "report/components/richtext/richtext.h"
#include "report/components/shapes/line.h"
#include "report/components/shapes/shape.h"
#include "report/components/subreport/subreport.h"
#include "report/components/text/dbmemo.h"
#include "report/components/text/label.h"
#include "report/components/text/memo.h"
#include "report/foundation/borders.h"
#include "tests/platform/ui/ui_test_support.h"
#include "tests/support/reference_image.h"

#include "rl_test_data.h"

#include <functional>
#include <utility>
#include <vector>

// A label class of the user's without a row of its own.
class TctOwnLabel : public TppLabel {
    RL_CLASS(TctOwnLabel, TppLabel)
public:
    explicit TctOwnLabel(TComponent* owner) : TppLabel(owner) {}
};

RL_DEFINE_CLASS(TctOwnLabel) {}

namespace {

// --- the registry --------------------------------------------------------------------------------

class KindRegistry : public ::testing::Test {
protected:
    // Every test leaves the registry as the start-up made it.
    void TearDown() override { ppRegisterDesignControls(); }
};

// Compares the whole table by index, so an added kind, a dropped kind or two swapped rows fail
// here. Row 0 maps the root component class to the plain design control, which is the fallback the
// next test reaches.
TEST_F(KindRegistry, HoldsTheNineteenRowsInTheirOrder) {
    const std::vector<std::pair<TClass, TClass>> rows = {
        {TppComponent::StaticClass(), TppDesignControl::StaticClass()},
        {TppLabel::StaticClass(), TppLabelControl::StaticClass()},
        {TppDBText::StaticClass(), TppDBTextControl::StaticClass()},
        {TppMemo::StaticClass(), TppMemoControl::StaticClass()},
        {TppDBMemo::StaticClass(), TppDBMemoControl::StaticClass()},
        {TppRichText::StaticClass(), TppRichTextControl::StaticClass()},
        {TppDBRichText::StaticClass(), TppDBRichTextControl::StaticClass()},
        {TppVariable::StaticClass(), TppVariableControl::StaticClass()},
        {TppSystemVariable::StaticClass(), TppSystemVariableControl::StaticClass()},
        {TppDBCalc::StaticClass(), TppDBCalcControl::StaticClass()},
        {TppImage::StaticClass(), TppImageControl::StaticClass()},
        {TppDBImage::StaticClass(), TppDBImageControl::StaticClass()},
        {TppShape::StaticClass(), TppShapeControl::StaticClass()},
        {TppLine::StaticClass(), TppLineControl::StaticClass()},
        {TppBarCode::StaticClass(), TppBarCodeControl::StaticClass()},
        {TppDBBarCode::StaticClass(), TppDBBarCodeControl::StaticClass()},
        {TppRegion::StaticClass(), TppRegionControl::StaticClass()},
        {TppSubReport::StaticClass(), TppSubreportControl::StaticClass()},
        {TppPageBreak::StaticClass(), TppPageBreakControl::StaticClass()},
    };
    // Stops the test on a mismatch, because the loop runs to the registry's count and would read
    // past the end of the expected rows if the registry held more of them.
    ASSERT_EQ(TppDesignControlFactory::Count(), static_cast<int>(rows.size()));
    for (int i = 0; i < TppDesignControlFactory::Count(); ++i) {
        EXPECT_EQ(TppDesignControlFactory::Item(i).ComponentClass, rows[i].first) << i;
        EXPECT_EQ(TppDesignControlFactory::Item(i).ControlClass, rows[i].second) << i;
    }
}

// Checks both halves of the lookup: a class is resolved through its ancestors, and registering a
// component class a second time overwrites its row.
TEST_F(KindRegistry, AClassWithoutARowTakesItsNearestAncestorsAndARowIsReplacedInPlace) {
    // The data calculation derives from the data-aware text but has its own row.
    EXPECT_EQ(TppDesignControlFactory::ControlClassFor(TppDBCalc::StaticClass()),
              TppDBCalcControl::StaticClass());
    EXPECT_EQ(TppDesignControlFactory::ControlClassFor(TctOwnLabel::StaticClass()),
              TppLabelControl::StaticClass());
    // Neither this class nor an ancestor below TppComponent has a row, so the search ends at row
    // 0.
    EXPECT_EQ(TppDesignControlFactory::ControlClassFor(TppCustomGraphic::StaticClass()),
              TppDesignControl::StaticClass());
    // This changes the registry shared by the whole test program. TearDown registers the standard
    // rows again, which puts TppLabelControl back for the tests that follow.
    TppDesignControlFactory::Register(TppLabel::StaticClass(), TppMemoControl::StaticClass());
    // The count stays at 19 and the new control stands at index 1, the label's old place, so
    // nothing was appended.
    EXPECT_EQ(TppDesignControlFactory::Count(), 19);
    EXPECT_EQ(TppDesignControlFactory::Item(1).ControlClass, TppMemoControl::StaticClass());
}

// --- each kind drawn -----------------------------------------------------------------------------

using Builder = std::function<TppComponent*(class KindPictures&)>;

// One picture to check. Name picks the reference file and also names the test; Build makes the
// component only when the test runs, since it needs the form and band that SetUp creates.
struct KindCase {
    const char* Name;
    Builder Build;
};

// GoogleTest finds this overload through the argument's type and prints the case's name in its
// messages instead of the bytes of the struct.
void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.Name;
}

// Add is protected in the base class. The using declaration makes it public, because the builders
// are free functions and lambdas outside the class.
class KindPictures : public DesignControlTest, public ::testing::WithParamInterface<KindCase> {
public:
    using DesignControlTest::Add;
};

// With autoSize on, the label resizes to its caption in 12 point bold Arial, so width and height
// are only a starting box. The word-wrapped case passes false to keep the box it asks for.
TppLabel* Label(KindPictures& t, const char* caption, int width = 40000, int height = 6000,
                bool autoSize = true) {
    auto* label = t.Add<TppLabel>("ppLabel1", 0, 0, width, height);
    label->SetAutoSize(autoSize);
    label->Font()->SetName(QStringLiteral("Arial"));
    label->Font()->SetSize(12);
    label->Font()->SetStyle({fsBold});
    label->SetCaption(QString::fromLatin1(caption));
    return label;
}

// Face and size are set here so that the memo pictures do not hang on a default font. Line ends
// and tabs come with the caller's text.
TppMemo* Memo(KindPictures& t, const QString& text, TppTextAlignment alignment) {
    auto* memo = t.Add<TppMemo>("ppMemo1", 0, 0, 60000, 25000);
    memo->Font()->SetName(QStringLiteral("Arial"));
    memo->Font()->SetSize(10);
    memo->SetTextAlignment(alignment);
    memo->SetText(text);
    return memo;
}

// The picture has no owner, so the caller must free it; the fitted image's builder does that with
// TOwned.
TPicture* Picture() {
    auto* picture = NewObject<TPicture>();
    picture->LoadFromFile(QStringLiteral(RL_TEST_DATA "/images/picture.png"));
    return picture;
}

// Each row becomes one test. Renaming a row also means renaming its reference picture, and names
// must still differ once dashes are turned into underscores, because GoogleTest refuses duplicate
// test names.
const KindCase kKinds[] = {
    {"label", [](KindPictures& t) -> TppComponent* { return Label(t, "Receipt Date"); }},
    {"label-rotated",
     [](KindPictures& t) -> TppComponent* {
         TppLabel* label = Label(t, "Amount :");
         label->SetAngle(90);
         return label;
     }},
    {"label-wordwrap",
     [](KindPictures& t) -> TppComponent* {
         TppLabel* label = Label(t, "Sales Trust Account Receipt Number", 45000, 14000, false);
         label->SetWordWrap(true);
         label->SetAlignment(taCenter);
         // Gives the box again after wrapping and alignment are set, so the picture measures 45000
         // by 14000 whatever those setters did to the size.
         label->SetBounds(0, 0, 45000, 14000);
         return label;
     }},
    {"label-border",
     [](KindPictures& t) -> TppComponent* {
         TppLabel* label = Label(t, "Vendor");
         // A local border that only carries the settings to the label; it is gone when the builder
         // returns, which is before the control is drawn.
         TppBorder border(nullptr);
         border.SetBorderPositions({bpLeft, bpTop, bpRight, bpBottom});
         border.SetWeight(1.5f);
         border.SetVisible(true);
         label->SetBorder(&border);
         label->SetColor(TColor(0xC0FFFF));
         return label;
     }},
    {"dbtext",
     [](KindPictures& t) -> TppComponent* {
         // Only a field name is set and no pipeline is attached, so the picture shows the control
         // without a record behind it.
         auto* text = t.Add<TppDBText>("ppDBText1", 0, 0, 30000, 5000);
         text->SetDataField(QStringLiteral("Amount"));
         return text;
     }},
    {"variable",
     [](KindPictures& t) -> TppComponent* {
         return t.Add<TppVariable>("ppVariable1", 0, 0, 30000, 5000);
     }},
    {"memo-justified",
     [](KindPictures& t) -> TppComponent* {
         return Memo(t,
                     QStringLiteral("J and M Citizen of 14 Harbour Street, Port Arlen, paid "
                                    "the deposit in full.\r\nBalance due on settlement."),
                     taFullJustified);
     }},
    {"memo-tabs",
     [](KindPictures& t) -> TppComponent* {
         TppMemo* memo =
             Memo(t, QStringLiteral("Vendor\tR. Smith\r\nPurchaser\tJ. Citizen"), taLeftJustified);
         // In the report's units, inches: 30480 thousandths.
         TStringList stops;
         // 1.2 inches times 25.4 is 30.48 mm, about the middle of the 60 mm memo. Both first words
         // are shorter than that, so the names after the tabs line up there.
         stops.Add(QStringLiteral("1.2"));
         memo->SetTabStopPositions(&stops);
         return memo;
     }},
    {"shape-roundrect",
     [](KindPictures& t) -> TppComponent* {
         auto* shape = t.Add<TppShape>("ppShape1", 0, 0, 30000, 15000);
         shape->SetShape(stRoundRect);
         shape->Pen()->SetWidth(3);
         shape->Brush()->SetColor(TColor(0xE0E0E0));
         return shape;
     }},
    {"shape-circle",
     [](KindPictures& t) -> TppComponent* {
         // The box is twice as wide as it is high, so the picture also shows how a circle is
         // fitted into an uneven box.
         auto* shape = t.Add<TppShape>("ppShape1", 0, 0, 30000, 15000);
         shape->SetShape(stCircle);
         return shape;
     }},
    {"line-double",
     [](KindPictures& t) -> TppComponent* {
         auto* line = t.Add<TppLine>("ppLine1", 0, 0, 30000, 4000);
         // Puts the line at the lower edge of a box 4 mm high, so the picture shows its position
         // as well as its doubling.
         line->SetPosition(lpBottom);
         line->SetStyle(lsDouble);
         line->SetWeight(1.5f);
         return line;
     }},
    {"image-empty",
     [](KindPictures& t) -> TppComponent* {
         // No picture is loaded, so the reference holds what the control paints for an empty
         // image.
         return t.Add<TppImage>("ppImage1", 0, 0, 30000, 15000);
     }},
    {"dbimage-empty",
     [](KindPictures& t) -> TppComponent* {
         return t.Add<TppDBImage>("ppDBImage1", 0, 0, 30000, 15000);
     }},
    {"image-fitted",
     [](KindPictures& t) -> TppComponent* {
         auto* image = t.Add<TppImage>("ppImage1", 0, 0, 30000, 15000);
         // Frees the picture at the end of this builder, before the test draws the control.
         TOwned<TPicture> picture(Picture());
         image->SetPicture(picture.get());
         image->SetStretch(true);
         // The box is 2 to 1. A picture of other proportions cannot fill it with its ratio kept,
         // and centring then shares the spare room between both sides.
         image->SetMaintainAspectRatio(true);
         image->SetCenter(true);
         return image;
     }},
    {"barcode",
     [](KindPictures& t) -> TppComponent* {
         auto* code = t.Add<TppBarCode>("ppBarCode1", 0, 0, 40000, 15000);
         code->SetBarCodeType(bcCode39);
         code->SetData(QStringLiteral("RL-2024"));
         return code;
     }},
    {"barcode-vertical",
     [](KindPictures& t) -> TppComponent* {
         auto* code = t.Add<TppBarCode>("ppBarCode1", 0, 0, 40000, 15000);
         code->SetBarCodeType(bcCode39);
         code->SetData(QStringLiteral("RL-2024"));
         // Box, type and data equal those of the case before, so orientation alone sets the two
         // pictures apart.
         code->SetOrientation(orTopToBottom);
         return code;
     }},
    {"richtext",
     [](KindPictures& t) -> TppComponent* {
         auto* text = t.Add<TppRichText>("ppRichText1", 0, 0, 50000, 12000);
         // RTF gives font sizes in half points, so fs24 is 12 point. The two paragraphs hold a
         // bold and an italic run beside plain text, to show that formatting survives within a
         // line.
         text->SetRichText(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 "
                                          "{\\b Received} with thanks\\par "
                                          "{\\i the sum of} $0,000.00\\par}"));
         return text;
     }},
    {"region",
     [](KindPictures& t) -> TppComponent* {
         auto* region = t.Add<TppRegion>("ppRegion1", 0, 0, 40000, 15000);
         region->SetCaption(QStringLiteral("Totals"));
         return region;
     }},
    {"subreport",
     [](KindPictures& t) -> TppComponent* {
         auto* sub = t.Add<TppSubReport>("ppSubReport1", 0, 0, 40000, 8000);
         sub->SetCaption(QStringLiteral("Line items"));
         return sub;
     }},
    {"pagebreak",
     [](KindPictures& t) -> TppComponent* {
         return t.Add<TppPageBreak>("ppPageBreak1", 0, 0, 40000, 2000);
     }},
};

TEST_P(KindPictures, LooksAsItsReferencePicture) {
    AnsweringMessages quiet; // nothing the painting does may ask the user
    TppComponent* component = GetParam().Build(*this);
    // Checked before drawing, because Draw returns a null image when there is no control, and the
    // next failure would not tell why.
    ASSERT_NE(Control(component), nullptr);
    const QImage drawing = Draw(component);
    ASSERT_FALSE(drawing.isNull());
    // The name keeps its dashes here: the rotated label is compared with
    // designer/controls/label-rotated.png.
    ExpectMatchesReference(
        drawing, QStringLiteral("designer/controls/%1.png").arg(QLatin1String(GetParam().Name)));
    // The message catcher was made before the component, so this covers building it as well as
    // painting it.
    EXPECT_TRUE(quiet.requests.empty());
}

INSTANTIATE_TEST_SUITE_P(EveryKind, KindPictures, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<KindCase>& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // label-rotated runs as label_rotated.
                             std::string name = info.param.Name;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

} // namespace
