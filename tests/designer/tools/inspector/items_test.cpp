// The item classes: how each kind of value is shown and written, which class serves which
// property, the value lists of references, and the memo dialog of string lists.

#include "designer/tools/inspector/inspectoritem.h"
#include "designer/tools/inspector/reportitems.h"
#include "inspector_fixtures.h"
#include "platform/core/classes.h"
#include "platform/core/exceptions.h"
#include "platform/core/format.h"
#include "platform/core/lists.h"
#include "platform/graphics/graphics.h"
#include "report/components/data/calc.h"
#include "report/components/image/image.h"
#include "report/components/richtext/richtext.h"
#include "report/foundation/designerdialogs.h"
#include "tests/support/test_pipeline.h"

#include <QScopeGuard>
#include <cmath>
#include <memory>
#include <string>

// A component with a value of every float type and a list of lines.
class TInspected : public TComponent {
    RL_CLASS(TInspected, TComponent)
public:
    // The component owns this list from here until its destructor frees it.
    explicit TInspected(TComponent* owner) : TComponent(owner), lines_(NewObject<TStringList>()) {}
    float Ratio() const { return ratio_; }
    void SetRatio(float v) { ratio_ = v; }
    double Amount() const { return amount_; }
    void SetAmount(double v) { amount_ = v; }
    Currency Price() const { return price_; }
    void SetPrice(Currency v) { price_ = v; }
    TStrings* Lines() const { return lines_; }
    // Copies the strings, so the caller keeps its own list and the pointer held here never
    // changes.
    void SetLines(TStrings* v) { lines_->Assign(v); }
    int Size() const { return size_; }
    void SetSize(int v) { size_ = v; }
    float Weight() const { return weight_; }
    void SetWeight(float v) { weight_ = v; }

protected:
    ~TInspected() override { lines_->Free(); }

private:
    float ratio_ = 0;
    double amount_ = 0;
    Currency price_;
    TStringList* lines_;
    // The starting values 10 and 1 lie inside the ranges declared below, so an unchanged value can
    // be told from one forced to a bound.
    int size_ = 10;
    float weight_ = 1;
};

RL_DEFINE_CLASS(TInspected) {
    b.Property("Ratio", &TInspected::Ratio, &TInspected::SetRatio);
    b.Property("Amount", &TInspected::Amount, &TInspected::SetAmount);
    b.Property("Price", &TInspected::Price, &TInspected::SetPrice);
    b.Property("Lines", &TInspected::Lines, &TInspected::SetLines);
    // SetSize and SetWeight check nothing themselves, so a refusal seen in the tests comes from
    // the declared range and not from the component.
    b.Property("Size", &TInspected::Size, &TInspected::SetSize).Range(1, 100);
    b.Property("Weight", &TInspected::Weight, &TInspected::SetWeight).Range(0, 72);
}

namespace {

// Builds a fresh item for a top-level property, with obj as both object arguments, and gives it to
// the caller. The result is null if the class has no such property, and the tests use it
// unchecked, so the name must exist.
std::unique_ptr<TppInspectorItem> ItemFor(TObject* obj, const char* name) {
    const TPropInfo* prop = obj->ClassType()->FindProperty(QString::fromLatin1(name));
    if (!prop) return nullptr;
    return std::unique_ptr<TppInspectorItem>(ppCreateInspectorItem(obj, obj, prop));
}

class Items : public InspectorTest {
protected:
    void SetUp() override {
        InspectorTest::SetUp();
        // Owned by the form, so the base TearDown frees it.
        thing = NewObject<TInspected>(form);
    }
    TInspected* thing = nullptr;
};

// Value is a double for all three properties and is converted to the property's own type before it
// is set.
struct FloatShown {
    const char* Prop;
    double Value;
    const char* Text;
};

TEST_F(Items, FloatsShowWithTheDigitsOfTheirType) {
    // Each type has its own form: a single shows up to 7 digits, so 0.1 does not appear as
    // 0.100000001; a double shows 15, so a third ends after fifteen threes; a Currency shows as
    // money, with a negative amount in parentheses.
    const FloatShown cases[] = {
        {"Ratio", 1.5, "1.5"},
        // 7 digits, all a single holds, hide its binary tail: a label's Top read 41.803001.
        {"Ratio", 0.1, "0.1"},
        {"Ratio", 41.803, "41.803"},
        {"Ratio", 90.752, "90.752"},
        {"Ratio", 1234.567, "1234.567"},
        {"Amount", 1.0 / 3, "0.333333333333333"},
        {"Amount", 1e20, "1E20"},
        {"Price", 1.5, "$1.50"},
        {"Price", -2, "($2.00)"},
    };
    for (const FloatShown& c : cases) {
        // One side is made a std::string so that the characters are compared and not two pointers.
        if (c.Prop == std::string("Ratio")) thing->SetRatio(static_cast<float>(c.Value));
        if (c.Prop == std::string("Amount")) thing->SetAmount(c.Value);
        if (c.Prop == std::string("Price")) thing->SetPrice(Currency::FromDouble(c.Value));
        auto item = ItemFor(thing, c.Prop);
        EXPECT_EQ(item->DisplayValue(), QString::fromLatin1(c.Text)) << c.Prop << " " << c.Value;
    }
}

TEST_F(Items, FloatTextThatIsNoFiniteValueOfTheTypeIsRefused) {
    // The limits differ by type: 1e400 is too large for a double, 1e39 fits a double but not the
    // single behind Ratio, and 1e300 fits a double but not Price. The comma in 1,5 is refused
    // because it is not the decimal separator in force here.
    const std::pair<const char*, const char*> cases[] = {
        {"Amount", "nan"},   {"Amount", "NAN"},  {"Amount", "inf"}, {"Amount", "-INF"},
        {"Amount", "1e400"}, {"Amount", "abc"},  {"Amount", ""},    {"Amount", "1,5"},
        {"Ratio", "1e39"},   {"Ratio", "-1e39"}, {"Ratio", "nan"},  {"Price", "1e300"},
        {"Price", "inf"},
    };
    for (const auto& [prop, text] : cases) {
        // Each of the three starts at 7, which they all hold exactly, so a refused text that
        // reached any of them would show.
        thing->SetRatio(7);
        thing->SetAmount(7);
        thing->SetPrice(Currency::FromDouble(7));
        auto item = ItemFor(thing, prop);
        EXPECT_THROW(item->SetDisplayValue(QString::fromLatin1(text)), EConvertError)
            << prop << " " << text;
        EXPECT_EQ(thing->Ratio(), 7.0f);
        EXPECT_EQ(thing->Amount(), 7.0);
        EXPECT_EQ(thing->Price(), Currency::FromDouble(7));
    }
}

// A number outside the range its property declares, and text that is no number, are refused
// in the library's words, the range named by the row's path; the property keeps its value.
TEST_F(Items, RefusalsSayWhyInTheLibrarysWords) {
    // The message depends on how far the text gets. 2147483648 is one more than a 32-bit int holds
    // and must fail on the range, not wrap to a negative number. 2.5 lies between 1 and 100 but is
    // not whole, so it is no valid number for Size. 1e30 fits a float and fails on the range of
    // Weight, while 1e4000 is too large even for a double and is no number at all. A blank leaves
    // nothing to quote and has its own message.
    const struct {
        const char* Prop;
        const char* Text;
        const char* Said;
    } cases[] = {
        {"Size", "0", "Size must lie between 1 and 100."},
        {"Size", "2147483648", "Size must lie between 1 and 100."},
        {"Size", "1e30", "Size must lie between 1 and 100."},
        {"Size", "abc", "abc is not a valid number."},
        {"Size", " ", "Invalid Number."},
        {"Size", "2.5", "2.5 is not a valid number."},
        {"Weight", "-1", "Weight must lie between 0 and 72."},
        {"Weight", "1e30", "Weight must lie between 0 and 72."},
        {"Weight", "1e4000", "1e4000 is not a valid number."},
    };
    for (const auto& c : cases) {
        // Adds the property and text to any failure reported in this round, since the checks below
        // don't name them.
        SCOPED_TRACE(std::string(c.Prop) + " " + c.Text);
        auto item = ItemFor(thing, c.Prop);
        // The exact message matters here, so the exception is caught by hand; getting past the
        // call without one is recorded as a failure.
        try {
            item->SetDisplayValue(QString::fromLatin1(c.Text));
            ADD_FAILURE() << "taken";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), QLatin1String(c.Said));
        }
        EXPECT_EQ(thing->Size(), 10);
        EXPECT_EQ(thing->Weight(), 1.0f);
    }
    // The upper bounds belong to the range: 100 and 72 themselves are accepted.
    ItemFor(thing, "Size")->SetDisplayValue(QStringLiteral("100"));
    ItemFor(thing, "Weight")->SetDisplayValue(QStringLiteral("72"));
    EXPECT_EQ(thing->Size(), 100);
    EXPECT_EQ(thing->Weight(), 72.0f);
}

TEST_F(Items, FloatTextUsesTheUsersDecimalSeparator) {
    TFormatSettings& settings = FormatSettings();
    // FormatSettings() gives a reference to settings the whole program shares, so a copy is kept
    // and the guard puts it back however the test ends. Otherwise later tests would read and show
    // numbers with a comma.
    const TFormatSettings saved = settings;
    auto restore = qScopeGuard([&] { settings = saved; });
    settings.DecimalSeparator = u',';
    auto amount = ItemFor(thing, "Amount");
    amount->SetDisplayValue(QStringLiteral("2,5"));
    EXPECT_EQ(thing->Amount(), 2.5);
    EXPECT_EQ(amount->DisplayValue(), QStringLiteral("2,5"));
    // With the comma in force a point is refused, not skipped or taken as a second separator, so
    // the amount stays at 2.5.
    EXPECT_THROW(amount->SetDisplayValue(QStringLiteral("3.5")), EConvertError);
    EXPECT_EQ(thing->Amount(), 2.5);
    auto price = ItemFor(thing, "Price");
    // Currency text follows the same separator; 0.25 has an exact binary form, so the comparison
    // needs no tolerance.
    price->SetDisplayValue(QStringLiteral("0,25"));
    EXPECT_EQ(thing->Price(), Currency::FromDouble(0.25));
}

struct Serving {
    const char* Class;
    const char* Prop;
    const char* Item; // "" for the base item
};

TEST_F(Items, EachPropertyGetsTheMostSpecificRegisteredItem) {
    // The item names are compared letter for letter with the registered ones, so their spelling
    // here has to follow the registration. The same item may serve several classes, as for
    // DataPipeline on a report and on a data text, while Caption and Font fall to the base item.
    const Serving cases[] = {
        {"TppLabel", "Left", "TppJvInspectorFloatItem"},
        {"TppLabel", "Color", "TppInspectorColorItem"},
        {"TppLabel", "Caption", ""},
        {"TppLabel", "Font", ""},
        {"TppMemo", "ShiftRelativeTo", "TppJvShiftRelativeToItem"},
        {"TppSubReport", "DrillDownComponent", "TppJvDrillDownComponentItem"},
        {"TppDBText", "DisplayFormat", "TppJvInspectorDisplayFormatDialogItem"},
        {"TppCalc", "DisplayFormat", "TppJvInspectorDisplayFormatDialogItem"},
        {"TppMemo", "Lines", "TppJvInspectorStringsDialogItem"},
        {"TppDBText", "DataPipeline", "TppJvInspectorDataPipelineItem"},
        {"TppDBText", "DataField", "TppJvDataFieldItem"},
        {"TppVariable", "CalcOrder", "TppJvInspectorCaclOrderDialogItem"},
        {"TppVariable", "CalcComponent", "TppJvInspectorCaclTimingDialogItem"},
        {"TppVariable", "ResetComponent", "TppJvInspectorCaclTimingDialogItem"},
        {"TppImage", "Picture", "TppJvInspectorImageDialogItem"},
        {"TppDBImage", "GraphicType", "TppJvGraphicTypeItem"},
        {"TppRichText", "RichText", "TppJvInspectorRichTextDialogItem"},
        {"TppReport", "DeviceType", "TppJvDeviceTypeItem"},
        {"TppReport", "DataPipeline", "TppJvInspectorDataPipelineItem"},
    };
    for (const Serving& c : cases) {
        TClass cls = GetClass(QString::fromLatin1(c.Class));
        ASSERT_NE(cls, nullptr) << c.Class;
        // The lookup takes an object as well as the property, so each class is instantiated; the
        // form owns the result.
        TObject* obj = cls->Create(form);
        const TPropInfo* prop = cls->FindProperty(QString::fromLatin1(c.Prop));
        ASSERT_NE(prop, nullptr) << c.Class << "." << c.Prop;
        EXPECT_EQ(ppInspectorItemClassName(obj, prop), QString::fromLatin1(c.Item))
            << c.Class << "." << c.Prop;
    }
}

TEST_F(Items, ReferencesOfferTheCandidatesOfTheirKindAndClearWithEmptyText) {
    auto* pipeline = NewObject<TppTestPipeline>(form);
    // The component name and the user name differ on purpose: the list and the row must show
    // Customers, not plCustomers.
    pipeline->SetName(QStringLiteral("plCustomers"));
    pipeline->SetUserName(QStringLiteral("Customers"));
    pipeline->AddField(QStringLiteral("Name"));
    pipeline->AddField(QStringLiteral("City"));
    auto* text = Add<TppDBText>("ppDBText1");
    auto item = ItemFor(text, "DataPipeline");
    ASSERT_TRUE(item->HasFlag(iifValueList));
    EXPECT_FALSE(item->HasFlag(iifSubProperties));
    TStringList values;
    item->GetValueList(&values);
    ASSERT_EQ(values.Count(), 1);
    EXPECT_EQ(values.Strings(0), QStringLiteral("Customers"));
    // The text is matched without regard to case, but the row then shows the pipeline's own
    // spelling.
    item->SetDisplayValue(QStringLiteral("customers"));
    EXPECT_EQ(text->GetDataPipeline(), pipeline);
    EXPECT_EQ(item->DisplayValue(), QStringLiteral("Customers"));

    // The fields come from the pipeline chosen just before, so this part has to follow that
    // assignment.
    auto field = ItemFor(text, "DataField");
    TStringList fields;
    field->GetValueList(&fields);
    EXPECT_EQ(fields.CommaText(), QStringLiteral("Name,City"));

    // Unlike empty text, which clears the reference below, an unknown name is an error and leaves
    // the old pipeline in place.
    EXPECT_THROW(item->SetDisplayValue(QStringLiteral("Orders")), EConvertError);
    EXPECT_EQ(text->GetDataPipeline(), pipeline);
    item->SetDisplayValue(QString());
    EXPECT_EQ(text->GetDataPipeline(), nullptr);
    // A new list is used because the earlier one still holds Name and City and could not show that
    // nothing was added.
    TStringList none;
    field->GetValueList(&none);
    EXPECT_EQ(none.Count(), 0) << "no pipeline, no fields";
}

TEST_F(Items, DialogRowsOfferAButtonOnlyWhereTheDialogExists) {
    // The registry is shared by the program, so the test removes any memo form first instead of
    // relying on what ran before it.
    ppUnRegisterDialogForm(TppCustomMemoDialog::StaticClass());
    auto* memo = Add<TppMemo>("ppMemo1");
    auto lines = ItemFor(memo, "Lines");
    EXPECT_FALSE(lines->HasFlag(iifEditButton)) << "no memo form registered";
    lines->Edit(); // nothing to open, nothing happens
    EXPECT_EQ(lines->DisplayValue(), QStringLiteral("(TStringList)"));

    // A calculation's display format has no dialog (only variables' and data texts' have); a
    // variable's is its menu's, installed by the tools' start-up.
    auto* calc = Add<TppCalc>("ppCalc1");
    EXPECT_FALSE(ItemFor(calc, "DisplayFormat")->HasFlag(iifEditButton));
    auto* variable = Add<TppVariable>("ppVariable1");
    auto format = ItemFor(variable, "DisplayFormat");
    EXPECT_TRUE(format->HasFlag(iifEditButton));
    variable->SetDisplayFormat(QStringLiteral("#,0.00"));
    // The item was made before the format was set, so it must read the component's present value
    // and not one kept from its creation.
    EXPECT_EQ(format->DisplayValue(), QStringLiteral("#,0.00"));
}

TEST_F(Items, TheMemoDialogEditsTheLinesWithTheComponentsFont) {
    ppRegisterDialogForm(TppCustomMemoDialog::StaticClass(), TTestMemoForm::StaticClass());
    auto unregister =
        qScopeGuard([] { ppUnRegisterDialogForm(TppCustomMemoDialog::StaticClass()); });
    auto* memo = Add<TppMemo>("ppMemo1");
    // A font name set on purpose lets the test see that the dialog was given the memo's font and
    // not left with its own.
    memo->Font()->SetName(QStringLiteral("Courier New"));
    memo->Lines()->SetText(QStringLiteral("one\ntwo\n"));
    auto lines = ItemFor(memo, "Lines");
    ASSERT_TRUE(lines->HasFlag(iifEditButton));

    // The dialog replaces its own lines even when it answers mrCancel, so unchanged memo lines
    // prove that the answer was dropped and that the dialog worked on a copy.
    TTestMemoForm::answerLines = QStringLiteral("three\n");
    TTestMemoForm::answer = mrCancel;
    lines->Edit();
    // The dialog records what it was given before it puts in its answer, so this is the text
    // passed in, not the text returned.
    EXPECT_EQ(TTestMemoForm::shownLines, QStringLiteral("one,two"));
    EXPECT_EQ(TTestMemoForm::shownFontName, QStringLiteral("Courier New"));
    EXPECT_TRUE(TTestMemoForm::shownCentred);
    EXPECT_EQ(memo->Lines()->CommaText(), QStringLiteral("one,two")) << "cancel keeps the lines";

    // The static members keep their values between calls, so changing the result alone makes the
    // second Edit() return the same line, three, which is now accepted.
    TTestMemoForm::answer = mrOk;
    lines->Edit();
    EXPECT_EQ(memo->Lines()->CommaText(), QStringLiteral("three"));
}

} // namespace
