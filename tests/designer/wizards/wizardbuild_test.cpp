// The report wizard's build: styles and layouts found by name, the layout factory, placement
// (rows, wrapping, narrowing, stepping), decoration, styles, child reports, and the faults
// mended: a grouped layout without groups, absurd display widths, the wizard's own orders,
// wrapped rows that overlapped, and an update left open by a failed build.

#include "wizard_fixtures.h"

#include "designer/wizards/layoutfactory.h"
#include "designer/wizards/reportlayout.h"
#include "designer/wizards/reportstyle.h"
#include "platform/core/classes.h"
#include "platform/core/exceptions.h"
#include "platform/graphics/graphics.h"
#include "report/components/data/dbtext.h"
#include "report/components/data/systemvariable.h"
#include "report/components/image/dbimage.h"
#include "report/components/shapes/line.h"
#include "report/components/shapes/shape.h"
#include "report/components/text/dbmemo.h"
#include "report/components/text/label.h"
#include "report/components/textmeasurer.h"
#include "report/model/bands/band.h"
#include "report/model/components/component.h"
#include "report/model/data/field.h"
#include "report/model/groups/group.h"
#include "report/model/report/childreport.h"

#include <QFontInfo>
#include <climits>
#include <cmath>

namespace {

// Styles and layouts are fetched by class name at run time, so one that was not registered would
// still compile and fail only when chosen. AFailedBuildStillEndsItsUpdate provokes just that for a
// style.
TEST(WizardClasses, EveryStyleAndLayoutIsFoundByItsName) {
    for (int s = 0; s < ppReportStyleCount; ++s) {
        const TClass cls = GetClass(ppReportStyleClassName(s));
        ASSERT_NE(cls, nullptr) << s;
        EXPECT_TRUE(cls->InheritsFrom(TppReportStyle::StaticClass()));
    }
    for (int l = 0; l < ppReportLayoutCount; ++l) {
        const TClass cls = GetClass(ppReportLayoutClassName(l));
        ASSERT_NE(cls, nullptr) << l;
        EXPECT_TRUE(cls->InheritsFrom(TppReportLayout::StaticClass()));
    }
    EXPECT_EQ(ppReportStyleClassName(rsSoftGray), QStringLiteral("TppSoftGrayStyle"));
    EXPECT_EQ(ppReportLayoutClassName(rlAlignLeft1), QStringLiteral("TppAlignLeft1Layout"));
    // An index that stands for no style gives an empty name.
    EXPECT_TRUE(ppReportStyleClassName(6).isEmpty());
    EXPECT_NE(ppLayoutFactoryClass(), nullptr);
}

TEST(DisplayWidth, CharactersAndWidthAreBounded) {
    // The characters are first held between 1 and 255, then multiplied by the sample width, with 4
    // added, and last cut to Max. A Max of 0 sets no limit. So 10 characters of 7 pixels give 74,
    // INT_MAX gives 1789, and 100 characters give 704, cut to 700. Bounding before multiplying is
    // what keeps INT_MAX from overflowing.
    const struct {
        int Characters, Sample, Max, Expected;
        const char* Why;
    } cases[] = {
        {10, 7, 0, 74, "n x sample + 4"},
        {0, 7, 0, 11, "at least one character"},
        {-5, 7, 0, 11, "a negative width counts as one character"},
        {INT_MAX, 7, 0, 255 * 7 + 4, "at most 255 characters, no overflow"},
        {INT_MAX, 7, 700, 700, "never wider than the band"},
        {100, 7, 700, 700, "a long field clamps to the band"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ppDisplayPixelWidth(c.Characters, c.Sample, c.Max), c.Expected) << c.Why;
}

class LayoutFactory : public WizardTest {};

TEST_F(LayoutFactory, ComponentClassAndSizeFollowTheDataType) {
    const TppLayoutFactory* factory = ppLayoutFactoryClass();
    TppBand* detail = report->DetailBand();
    // The same font goes to the factory and to the measurer, so the expected sizes follow the
    // fonts of the machine instead of being fixed numbers.
    TOwned<TFont> font(NewObject<TFont>());
    font->SetName(QStringLiteral("Arial"));
    font->SetSize(10);
    TppCanvasTextMeasurer measurer;
    measurer.SetFont(font.get());
    // Only the string case depends on the display width of 12 that each field gets below; memos
    // and images have fixed sizes whatever the field says.
    const struct {
        TppDataType Type;
        TClass Class;
        int Width, Height;
    } cases[] = {
        {dtString, TppDBText::StaticClass(), 12 * measurer.TextWidth(QStringLiteral("O")) + 4,
         measurer.TextHeight(QStringLiteral("W"))},
        {dtMemo, TppDBMemo::StaticClass(), 150, 50},
        {dtGraphic, TppDBImage::StaticClass(), 50, 50},
        {dtBLOB, TppDBImage::StaticClass(), 50, 50},
    };
    int n = 0;
    for (const auto& c : cases) {
        TppField* field = AddField(QStringLiteral("Field%1").arg(n++), c.Type, 12, taRightJustify);
        TppComponent* made = factory->CreateDataComponent(report, detail, font.get(), field);
        ASSERT_NE(made, nullptr);
        // Compares the exact class; a descendant would not do.
        EXPECT_EQ(made->ClassType(), c.Class);
        EXPECT_EQ(made->Band(), detail);
        EXPECT_EQ(made->DataField(), field->FieldName());
        EXPECT_EQ(made->GetDataPipeline(), pipeline);
        EXPECT_EQ(made->GetSpWidth(), c.Width) << made->ClassName().toStdString();
        EXPECT_EQ(made->GetSpHeight(), c.Height) << made->ClassName().toStdString();
        if (auto* image = dynamic_cast<TppDBImage*>(made)) {
            EXPECT_TRUE(image->Stretch());
        }
        // An image has no font, so there is no text alignment to compare.
        if (made->HasFont()) {
            EXPECT_EQ(made->Alignment(), taRightJustify);
        }
    }
}

TEST_F(LayoutFactory, LabelsAndBackgroundShapesFitTheirText) {
    const TppLayoutFactory* factory = ppLayoutFactoryClass();
    TppBand* header = report->GetBand(ppbtHeader, 0);
    TOwned<TFont> font(NewObject<TFont>());
    font->SetName(QStringLiteral("Times New Roman"));
    font->SetSize(12);
    TppField* field = AddField(QStringLiteral("Amount"), dtCurrency, 10, taRightJustify);
    // The alias differs from the field name here, which shows that the caption is taken from the
    // alias.
    field->SetFieldAlias(QStringLiteral("Amount Received"));
    TppComponent* label = factory->CreateLabel(report, header, font.get(), field);
    TppCanvasTextMeasurer measurer;
    measurer.SetFont(font.get());
    EXPECT_EQ(label->Caption(), QStringLiteral("Amount Received"));
    // With AutoSize off the label keeps a width set from outside. The layouts depend on that when
    // they give a label the width of its narrowed column.
    EXPECT_FALSE(label->AutoSize());
    EXPECT_EQ(label->Alignment(), taRightJustify);
    EXPECT_EQ(label->GetSpWidth(), measurer.TextWidth(QStringLiteral("Amount Received")) + 4);
    EXPECT_EQ(label->GetSpHeight(), measurer.TextHeight(QStringLiteral("Amount Received")));

    label->SetSpLeft(40);
    label->SetSpTop(10);
    TppComponent* shape = factory->CreateBackgroundShape(report, label);
    EXPECT_EQ(shape->ClassType(), TppShape::StaticClass());
    // The shape stands out 2 pixels on each side: from a label at 40, 10 it starts at 38, 8 and is
    // 4 pixels wider and higher.
    EXPECT_EQ(shape->GetSpLeft(), 38);
    EXPECT_EQ(shape->GetSpTop(), 8);
    EXPECT_EQ(shape->GetSpWidth(), label->GetSpWidth() + 4);
    EXPECT_EQ(shape->GetSpHeight(), label->GetSpHeight() + 4);
    // Index 0 is the back of the z-order. The shape was made after the label and would cover it if
    // it stayed in front.
    EXPECT_EQ(header->GetObjects(0), shape);
}

class WizardBuild : public WizardTest {};

TEST_F(WizardBuild, TabularPutsLabelsAboveTheirColumnsInSelectionOrder) {
    TppField* name = AddField(QStringLiteral("Name"), dtString, 20);
    TppField* city = AddField(QStringLiteral("City"), dtString, 12);
    TppField* amount = AddField(QStringLiteral("Amount"), dtCurrency, 8, taRightJustify);
    // The selection order differs from the order in which the fields were made, so the positions
    // below can only come from the selection.
    Build(rlTabular, {amount, name, city});
    TppBand* header = report->GetBand(ppbtHeader, 0);
    TppComponent* previous = nullptr;
    for (TppField* f : {amount, name, city}) {
        SCOPED_TRACE(f->FieldName().toStdString());
        TppComponent* c = DataComponent(f->FieldName());
        TppComponent* label = LabelOf(f->FieldAlias());
        ASSERT_TRUE(c && label);
        EXPECT_EQ(c->Band(), report->DetailBand());
        EXPECT_EQ(label->Band(), header);
        EXPECT_EQ(c->GetSpTop(), 2);
        EXPECT_EQ(label->GetSpTop(), 5);
        EXPECT_EQ(label->GetSpLeft(), c->GetSpLeft());
        EXPECT_EQ(label->Alignment(), c->Alignment());
        // A column is at least as wide as its caption, otherwise the caption would run into the
        // next column.
        EXPECT_GE(c->GetSpWidth(), label->GetSpWidth());
        if (previous) {
            EXPECT_EQ(c->GetSpLeft(), Right(previous) + 5);
        }
        previous = c;
    }
    EXPECT_EQ(DataComponent(QStringLiteral("Amount"))->GetSpLeft(), 5);
    EXPECT_EQ(DataComponent(QStringLiteral("Amount"))->Alignment(), taRightJustify);
    // The title in the title band, the page footer of date and page number.
    TppComponent* title = LabelOf(QStringLiteral("Customers"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->Band(), report->GetBand(ppbtTitle, 0));
    EXPECT_EQ(title->GetSpLeft(), 5);
    EXPECT_EQ(title->GetSpTop(), 5);
    EXPECT_TRUE(title->Font()->Style().Contains(fsBold));
    TppBand* footer = report->GetBand(ppbtFooter, 0);
    const auto variables = Components(footer, TppSystemVariable::StaticClass());
    ASSERT_EQ(variables.size(), 2u);
    EXPECT_EQ(variables[0]->GetSpLeft(), 5);
    // The page number is placed from the right: its right edge, not its left, keeps the margin of
    // 5 pixels.
    EXPECT_EQ(Right(variables[1]), footer->spWidth() - 5);
    EXPECT_EQ(variables[1]->Alignment(), taRightJustify);
    // Every band ends 5 pixels below its lowest component; a line below the header's labels.
    EXPECT_EQ(report->DetailBand()->spHeight(), Bottom(DataComponent(QStringLiteral("Name"))) + 5);
    const auto lines = Components(header, TppLine::StaticClass());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->GetSpTop(), Bottom(LabelOf(QStringLiteral("Name"))));
    EXPECT_TRUE(report->Modified());
    // The build opens an update on the report. A level other than 0 would mean that it was not
    // closed.
    EXPECT_EQ(report->UpdateLevel(), 0);
}

// The footer's print date and page number are as wide and high as their texts, as the same
// variables placed in the designer are (with no width the designer shows nothing there and
// a click cannot select them); the page number ends 5 pixels inside the band.
TEST_F(WizardBuild, TheFootersDateAndPageNumberTakeTheSizeOfTheirTexts) {
    Build(rlTabular, AddFields(2), {}, rsCasual);
    TppBand* footer = report->GetBand(ppbtFooter, 0);
    const auto variables = Components(footer, TppSystemVariable::StaticClass());
    ASSERT_EQ(variables.size(), 2u);
    for (TppComponent* made : variables) {
        auto* variable = static_cast<TppSystemVariable*>(made);
        // The reference is a variable set up by hand with the design state on and the font and
        // type of the one the build made. Comparing the two avoids fixed sizes that would depend
        // on the date and the fonts.
        auto* placed = NewObject<TppSystemVariable>(form.get());
        placed->SetBand(footer);
        placed->IncludeDesignState(pppcDesigning);
        placed->SetFont(variable->Font());
        placed->SetVarType(variable->VarType());
        // Without a lower bound two variables of no width would pass as equal.
        EXPECT_GT(variable->GetSpWidth(), 10) << variable->VarType();
        EXPECT_EQ(variable->mmWidth(), placed->mmWidth()) << variable->VarType();
        EXPECT_EQ(variable->mmHeight(), placed->mmHeight()) << variable->VarType();
        // Taken away at once, so that the references do not pile up in the footer. The list of
        // variables was filled before and is not affected.
        placed->Free();
    }
    EXPECT_EQ(variables[0]->GetSpLeft(), 5);
    EXPECT_EQ(variables[1]->GetSpLeft(), footer->spWidth() - variables[1]->GetSpWidth() - 5);
    EXPECT_EQ(variables[1]->Alignment(), taRightJustify);
}

TEST_F(WizardBuild, VerticalPutsEachLabelBesideItsField) {
    std::vector<TppField*> fields = AddFields(3);
    // The long caption sits on the middle field, so the first and last rows show that the widest
    // label sets the column for all three.
    fields[1]->SetFieldAlias(QStringLiteral("A much longer caption"));
    Build(rlVertical, fields);
    // This holds the widest label's width. Labels start at 5 and the values 5 pixels after the
    // widest one, so with a width of 120 the values start at 130.
    const int labelsRight = LabelOf(QStringLiteral("A much longer caption"))->GetSpWidth();
    int y = 10;
    for (TppField* f : fields) {
        TppComponent* c = DataComponent(f->FieldName());
        TppComponent* label = LabelOf(f->FieldAlias());
        EXPECT_EQ(label->Band(), report->DetailBand());
        EXPECT_EQ(label->GetSpLeft(), 5);
        EXPECT_EQ(label->GetSpTop(), y);
        EXPECT_EQ(c->GetSpLeft(), labelsRight + 10);
        EXPECT_EQ(c->GetSpTop(), y);
        // The next row starts 5 pixels below this value, so its place depends on the real height
        // of the row before.
        y = Bottom(c) + 5;
    }
    // Nothing in the header: it closes to nothing.
    EXPECT_EQ(report->GetBand(ppbtHeader, 0)->spHeight(), 0);
}

TEST_F(WizardBuild, ColumnsTooWideWrapIntoRowsThreePixelsApart) {
    // Each column as wide as the band: every row holds one, and each row must clear the one
    // before it (a moved column used not to count in its new row's lowest edge).
    std::vector<TppField*> fields = AddFields(4, 1000);
    // Adjusting is off, because it would narrow the columns to fit one row and nothing would wrap.
    Build(rlTabular, fields, {}, rsCorporate, false);
    const int bandWidth = report->DetailBand()->spWidth();
    TppComponent* previous = nullptr;
    for (TppField* f : fields) {
        TppComponent* c = DataComponent(f->FieldName());
        EXPECT_EQ(c->GetSpLeft(), 5);
        EXPECT_LE(c->GetSpWidth(), bandWidth);
        if (previous) {
            EXPECT_EQ(c->GetSpTop(), Bottom(previous) + 3) << f->FieldName().toStdString();
            TppComponent* label = LabelOf(f->FieldAlias());
            // The lookup by field name works because these fields have no alias of their own, so
            // caption and name are the same.
            TppComponent* previousLabel = LabelOf(previous->DataField());
            EXPECT_GE(label->GetSpTop(), Bottom(previousLabel) + 3);
        }
        previous = c;
    }
}

TEST_F(WizardBuild, ColumnsTooWideNarrowProportionallyWhenAdjusting) {
    std::vector<TppField*> fields = AddFields(8, 20);
    // A one-character field adds a column much narrower than the others, so the shares below are
    // taken from unequal widths.
    fields.push_back(AddField(QStringLiteral("Flag"), dtString, 1));
    // The widths the columns would take unadjusted, and the rule's total.
    std::vector<int> wanted;
    {
        // The first build, without adjusting, is only there to learn the widths the columns would
        // like to have.
        Build(rlTabular, fields, {}, rsCorporate, false);
        for (TppField* f : fields)
            wanted.push_back(DataComponent(f->FieldName())->GetSpWidth());
        // A new report is needed for the second build. It frees the old pipeline and its fields
        // with it, so the same fields have to be made again before they are used.
        SetUp();
        fields = AddFields(8, 20);
        fields.push_back(AddField(QStringLiteral("Flag"), dtString, 1));
    }
    // Starting at -5 takes off the gap that the loop adds after the last column: three columns of
    // 100 give 310, not 315.
    int total = -5;
    for (int w : wanted)
        total += w + 5;
    Build(rlTabular, fields, {}, rsCorporate, true);
    const int bandWidth = report->DetailBand()->spWidth();
    // The excess includes 15 pixels of room at the edges. A total of 1000 on a band of 800 has to
    // shrink by 215.
    const double over = total - bandWidth + 15;
    // If the columns fitted, nothing would be narrowed and the rule would go untested.
    ASSERT_GT(over, 0);
    TppComponent* previous = nullptr;
    for (size_t i = 0; i < fields.size(); ++i) {
        TppComponent* c = DataComponent(fields[i]->FieldName());
        // Each column gives up its share of the excess. Adding 0.5 before rounding takes a
        // fraction up to the next pixel: a column of 100 out of 1000 with 215 over owes 21.5,
        // gives up 22 and ends at 78. No column goes below 5.
        const int r = static_cast<int>(std::nearbyint(wanted[i] * over / total + 0.5));
        EXPECT_EQ(c->GetSpWidth(), std::max(5, wanted[i] - r)) << i;
        // The label is narrowed along with its column, or it would overlap the next label.
        EXPECT_EQ(LabelOf(fields[i]->FieldAlias())->GetSpWidth(), c->GetSpWidth());
        EXPECT_EQ(c->GetSpTop(), 2);
        if (previous) {
            EXPECT_EQ(c->GetSpLeft(), Right(previous) + 5);
        }
        previous = c;
    }
    EXPECT_LE(Right(previous), bandWidth);
}

TEST_F(WizardBuild, AHugeDisplayWidthGivesABoundedColumn) {
    for (bool adjust : {false, true}) {
        SCOPED_TRACE(adjust);
        // Each pass needs its own report, or the second build would meet the fields and components
        // of the first.
        SetUp();
        TppField* huge = AddField(QStringLiteral("Notes"), dtString, INT_MAX);
        std::vector<TppField*> fields = AddFields(3);
        // The huge field goes second, so there are columns before and after it that must also stay
        // on the band.
        fields.insert(fields.begin() + 1, huge);
        Build(rlTabular, fields, {}, rsCorporate, adjust);
        const int bandWidth = report->DetailBand()->spWidth();
        for (TppField* f : fields) {
            TppComponent* c = DataComponent(f->FieldName());
            // A width that overflowed would show up as a negative position or size.
            EXPECT_GE(c->GetSpLeft(), 0);
            EXPECT_GE(c->GetSpWidth(), 5);
            EXPECT_LE(Right(c), bandWidth) << f->FieldName().toStdString();
        }
    }
}

TEST_F(WizardBuild, AGroupedLayoutLeftWithoutGroupsBuildsAsTabular) {
    // These layouts place fields or labels in group headers, which do not exist without groups.
    // The labels must then go to the page header, as in the tabular layout.
    for (TppReportLayoutType layout :
         {rlStepped, rlOutline1, rlOutline2, rlAlignLeft1, rlAlignLeft2}) {
        SCOPED_TRACE(layout);
        // Starts each layout on an empty report, so that components of the previous one are not
        // found by the lookups.
        SetUp();
        std::vector<TppField*> fields = AddFields(3);
        ASSERT_NO_THROW(Build(layout, fields, {}));
        EXPECT_EQ(report->GroupCount(), 0);
        for (TppField* f : fields) {
            TppComponent* label = LabelOf(f->FieldAlias());
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->Band(), report->GetBand(ppbtHeader, 0));
            EXPECT_EQ(DataComponent(f->FieldName())->Band(), report->DetailBand());
        }
    }
}

TEST_F(WizardBuild, SteppedGroupFieldsIndentByLevelInTheirHeaders) {
    std::vector<TppField*> fields = AddFields(5);
    // The groups are given against the selection order, F003 before F001, and the report's groups
    // must follow the group list.
    Build(rlStepped, fields, {fields[3], fields[1]});
    ASSERT_EQ(report->GroupCount(), 2);
    EXPECT_EQ(report->Groups(0)->BreakName(), QStringLiteral("F003"));
    EXPECT_EQ(report->Groups(1)->BreakName(), QStringLiteral("F001"));
    TppComponent* first = DataComponent(QStringLiteral("F003"));
    TppComponent* second = DataComponent(QStringLiteral("F001"));
    EXPECT_EQ(first->Band(), report->GetBand(ppbtGroupHeader, 0));
    EXPECT_EQ(second->Band(), report->GetBand(ppbtGroupHeader, 1));
    EXPECT_EQ(first->GetSpLeft(), 5);
    // Each level indents by 20 pixels: the first group field stands at 5, the second at 25.
    EXPECT_EQ(second->GetSpLeft(), 25);
    EXPECT_EQ(first->GetSpTop(), 2);
    // Group fields have no label; the detail columns start under the last group field.
    EXPECT_EQ(LabelOf(QStringLiteral("F003")), nullptr);
    EXPECT_EQ(DataComponent(QStringLiteral("F000"))->GetSpLeft(), 25);
    EXPECT_EQ(LabelOf(QStringLiteral("F000"))->Band(), report->GetBand(ppbtHeader, 0));
    // The group footers receive nothing.
    EXPECT_EQ(report->GetBand(ppbtGroupFooter, 0)->spHeight(), 0);
}

TEST_F(WizardBuild, OutlineLabelsFollowTheLastGroupField) {
    std::vector<TppField*> fields = AddFields(4);
    // F000 and F002 are grouped, which leaves F001 and F003 as the detail fields that need labels.
    Build(rlOutline1, fields, {fields[0], fields[2]});
    // Group headers count from 0 at the outermost group, so index 1 is the innermost one, next to
    // the detail.
    TppBand* last = report->GetBand(ppbtGroupHeader, 1);
    TppComponent* groupField = DataComponent(QStringLiteral("F002"));
    EXPECT_EQ(groupField->Band(), last);
    TppComponent* label = LabelOf(QStringLiteral("F001"));
    EXPECT_EQ(label->Band(), last);
    EXPECT_EQ(label->GetSpTop(), Bottom(groupField) + 5);
    // The labels moved into the group header, so the page header holds nothing and closes up.
    EXPECT_EQ(report->GetBand(ppbtHeader, 0)->spHeight(), 0);
    // Lines above and below the labels in the last group's header, one below the first's.
    EXPECT_EQ(Components(last, TppLine::StaticClass()).size(), 2u);
    EXPECT_EQ(Components(report->GetBand(ppbtGroupHeader, 0), TppLine::StaticClass()).size(), 1u);
}

TEST_F(WizardBuild, GroupFieldsOfASimpleLayoutComeFirstAndSuppressRepeats) {
    std::vector<TppField*> fields = AddFields(3);
    // F002 is selected last but grouped, so it has to move ahead of the other two.
    Build(rlTabular, fields, {fields[2]});
    // Suppressing repeats belongs to the text component, so the cast also checks that the field
    // became one.
    auto* grouped = dynamic_cast<TppDBText*>(DataComponent(QStringLiteral("F002")));
    ASSERT_NE(grouped, nullptr);
    EXPECT_EQ(grouped->Band(), report->DetailBand());
    // No group header is used for this value. It stays in the detail band and prints only when it
    // changes.
    EXPECT_TRUE(grouped->SuppressRepeatedValues());
    EXPECT_EQ(grouped->GetSpLeft(), 5);
    EXPECT_GT(DataComponent(QStringLiteral("F000"))->GetSpLeft(), Right(grouped));
}

TEST_F(WizardBuild, TheWizardsOrdersNeverReachTheFields) {
    std::vector<TppField*> fields = AddFields(3);
    // Marks on the fields themselves, with values that the build would not choose. They must be
    // unchanged afterwards, and the fields left alone must still have their -1.
    fields[0]->SetSelectOrder(7);
    fields[1]->SetGroupOrder(4);
    // Build() is not used here, because it would derive the orders from the lists and overwrite
    // these.
    choices.Orders = {};
    choices.SelectedFields = fields;
    // The wizard's own orders put the last field first.
    choices.Orders[fields[0]].SelectOrder = 2;
    choices.Orders[fields[1]].SelectOrder = 1;
    choices.Orders[fields[2]].SelectOrder = 0;
    choices.Layout = rlTabular;
    ppBuildWizardReport(report, choices);
    EXPECT_EQ(fields[0]->SelectOrder(), 7);
    EXPECT_EQ(fields[0]->GroupOrder(), -1);
    EXPECT_EQ(fields[1]->GroupOrder(), 4);
    EXPECT_EQ(fields[2]->SelectOrder(), -1);
    // The list of selected fields is still F000, F001, F002, so the reversed columns come from the
    // orders in the choices alone.
    EXPECT_LT(DataComponent(QStringLiteral("F002"))->GetSpLeft(),
              DataComponent(QStringLiteral("F001"))->GetSpLeft());
    EXPECT_LT(DataComponent(QStringLiteral("F001"))->GetSpLeft(),
              DataComponent(QStringLiteral("F000"))->GetSpLeft());
}

TEST_F(WizardBuild, BlockBoxesEveryDetailComponent) {
    std::vector<TppField*> fields = AddFields(4);
    Build(rlBlock, fields);
    const auto shapes = Components(report->DetailBand(), TppShape::StaticClass());
    ASSERT_EQ(shapes.size(), 4u);
    // The boxes join without gaps: the first starts at 2, and each further one must start where
    // the previous one ended.
    int boxLeft = 2;
    for (TppField* f : fields) {
        TppComponent* c = DataComponent(f->FieldName());
        // The shapes come in z-order, which need not be the order of the columns, so each box is
        // found by its left edge.
        const auto box = std::find_if(shapes.begin(), shapes.end(),
                                      [&](TppComponent* s) { return s->GetSpLeft() == boxLeft; });
        ASSERT_NE(box, shapes.end()) << f->FieldName().toStdString();
        EXPECT_LE((*box)->GetSpLeft(), c->GetSpLeft());
        EXPECT_GE(Right(*box), Right(c));
        // The box reaches 2 pixels above the component and, being 4 higher, 2 pixels below it.
        EXPECT_EQ((*box)->GetSpTop(), c->GetSpTop() - 2);
        EXPECT_EQ((*box)->GetSpHeight(), c->GetSpHeight() + 4);
        boxLeft = Right(*box);
    }
    // Behind the texts.
    EXPECT_TRUE(report->DetailBand()->GetObjects(0)->InheritsFrom(TppShape::StaticClass()));
}

TEST_F(WizardBuild, MemoAndImageFieldsTakeTheirFixedSizes) {
    TppField* notes = AddField(QStringLiteral("Notes"), dtMemo);
    TppField* photo = AddField(QStringLiteral("Photo"), dtGraphic);
    Build(rlTabular, {notes, photo});
    TppComponent* memo = DataComponent(QStringLiteral("Notes"));
    TppComponent* image = DataComponent(QStringLiteral("Photo"));
    EXPECT_EQ(memo->ClassType(), TppDBMemo::StaticClass());
    EXPECT_EQ(memo->GetSpWidth(), 150);
    EXPECT_EQ(memo->GetSpHeight(), 50);
    EXPECT_EQ(image->ClassType(), TppDBImage::StaticClass());
    // Only the height is compared. A column is at least as wide as its caption, so the image may
    // be wider than the 50 pixels the factory gives it.
    EXPECT_EQ(image->GetSpHeight(), 50);
    EXPECT_TRUE(static_cast<TppDBImage*>(image)->Stretch());
}

TEST_F(WizardBuild, SoftGrayFillsTheTitleAndFooterBands) {
    std::vector<TppField*> fields = AddFields(2);
    Build(rlTabular, fields, {}, rsSoftGray);
    for (int type : {ppbtTitle, ppbtFooter}) {
        SCOPED_TRACE(type);
        TppBand* band = report->GetBand(type, 0);
        // The fill has to be at the back, index 0, or it would hide the texts of the band.
        auto* fill = dynamic_cast<TppShape*>(band->GetObjects(0));
        ASSERT_NE(fill, nullptr);
        EXPECT_EQ(fill->Brush()->Color(), clSilver);
        EXPECT_EQ(fill->Pen()->Color(), clSilver);
        EXPECT_EQ(fill->GetSpLeft(), 0);
        EXPECT_EQ(fill->GetSpTop(), 0);
        // The fill must have the final size of the band, so it depends on the band's height being
        // settled by its other components.
        EXPECT_EQ(fill->GetSpWidth(), band->spWidth());
        EXPECT_EQ(fill->GetSpHeight(), band->spHeight());
        // An opaque text would paint its own background as a box on the grey.
        for (TppComponent* c : Components(band, TppCustomText::StaticClass()))
            EXPECT_TRUE(c->Transparent());
    }
    EXPECT_EQ(LabelOf(QStringLiteral("Customers"))->Font()->Color(), clWhite);
    // The fill is for the title and footer only; the detail band stays without one.
    EXPECT_TRUE(Components(report->DetailBand(), TppShape::StaticClass()).empty());
    // Lines take the style's colour and width.
    auto* line = dynamic_cast<TppLine*>(
        Components(report->GetBand(ppbtFooter, 0), TppLine::StaticClass()).at(0));
    EXPECT_EQ(line->Pen()->Color(), clGray);
    EXPECT_EQ(line->Pen()->Width(), 3);
}

TEST_F(WizardBuild, StylesDressTheBandsByKind) {
    std::vector<TppField*> fields = AddFields(2);
    Build(rlTabular, fields, {}, rsCorporate);
    TppComponent* text = DataComponent(QStringLiteral("F000"));
    // The name is compared as the style sets it, in capitals, not as the name of the face that is
    // finally used.
    EXPECT_EQ(text->Font()->Name(), QStringLiteral("ARIAL"));
    EXPECT_EQ(text->Font()->Size(), 8);
    EXPECT_EQ(text->Font()->Color(), clBlack);
    TppComponent* title = LabelOf(QStringLiteral("Customers"));
    EXPECT_EQ(title->Font()->Size(), 20);
    EXPECT_TRUE(title->Font()->Style().Contains(fsItalic));
    TppComponent* label = LabelOf(QStringLiteral("F000"));
    // The label in the header differs from the detail text in face, size and colour, so a style
    // that dressed both bands alike would fail here.
    EXPECT_EQ(label->Font()->Name(), QStringLiteral("TIMES NEW ROMAN"));
    EXPECT_EQ(label->Font()->Size(), 11);
    EXPECT_EQ(label->Font()->Color(), clNavy);
}

TEST_F(WizardBuild, TheCompactStyleMeasuresWithACondensedFace) {
    TOwned<TFont> font(NewObject<TFont>());
    font->SetName(QStringLiteral("HAETTENSCHWEILER"));
    font->SetSize(10);
    // QFontInfo tells which face is really used, not which was asked for, so this shows that the
    // requested name leads to a condensed substitute.
    EXPECT_TRUE(
        QFontInfo(font->ToQFont()).family().startsWith(QStringLiteral("Nimbus Sans Narrow")))
        << QFontInfo(font->ToQFont()).family().toStdString();
    TOwned<TFont> arial(NewObject<TFont>());
    arial->SetName(QStringLiteral("ARIAL"));
    arial->SetSize(10);
    TppCanvasTextMeasurer measurer;
    measurer.SetFont(font.get());
    const int narrow = measurer.TextWidth(QStringLiteral("Account Number"));
    measurer.SetFont(arial.get());
    // Same text and same size, so the difference comes from the face alone. If the substitute were
    // of normal width, columns would be measured too wide for this style.
    EXPECT_LT(narrow, measurer.TextWidth(QStringLiteral("Account Number")));
}

TEST_F(WizardBuild, AChildReportHasNoHeaderOrFooter) {
    auto* child = NewObject<TppChildReport>(form.get());
    child->SetName(QStringLiteral("crDetail"));
    child->SetDataPipeline(pipeline);
    // The default bands have to be there before the build, as SetUp does for the main report.
    child->EnsureDefaultBands();
    std::vector<TppField*> fields = AddFields(3);
    Build(rlTabular, fields, {}, rsCorporate, true, child);
    // With these two bands absent, what a main report puts in them needs another place: the labels
    // go to the title band and the date and page number to the summary.
    EXPECT_EQ(child->GetBand(ppbtHeader, 0), nullptr);
    EXPECT_EQ(child->GetBand(ppbtFooter, 0), nullptr);
    TppBand* title = child->GetBand(ppbtTitle, 0);
    TppComponent* caption = LabelOf(QStringLiteral("Customers"), child);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->Band(), title);
    EXPECT_EQ(caption->GetSpLeft(), 5);
    EXPECT_EQ(caption->GetSpTop(), 5);
    for (TppField* f : fields) {
        TppComponent* label = LabelOf(f->FieldAlias(), child);
        EXPECT_EQ(label->Band(), title);
        // Caption and labels share the title band here, so the labels start at 41, below the
        // caption at 5, instead of at 5 as in a header of their own.
        EXPECT_EQ(label->GetSpTop(), 41);
    }
    EXPECT_EQ(Components(child->GetBand(ppbtSummary, 0), TppSystemVariable::StaticClass()).size(),
              2u);
}

TEST_F(WizardBuild, AFailedBuildStillEndsItsUpdate) {
    std::vector<TppField*> fields = AddFields(2);
    // Cleared first, so that the flag found set at the end must come from the failed build.
    report->SetModified(false);
    // The style is looked up by its class name, so taking the class out of the registry makes the
    // build fail partway.
    UnRegisterClass(TppBoldStyle::StaticClass());
    EXPECT_THROW(Build(rlTabular, fields, {}, rsBold), EInvalidOperation);
    // Put back straight away, since the registry is shared with the other tests. EXPECT_THROW does
    // not leave the test when it fails, so this line is still reached.
    RegisterClass(TppBoldStyle::StaticClass());
    // The exception must not skip the end of the update, or the report would stay locked in it.
    EXPECT_EQ(report->UpdateLevel(), 0);
    EXPECT_TRUE(report->Modified());
    // Nothing of the failed build's style or layout stays among the report's components.
    for (int i = 0; i < report->ComponentCount(); ++i) {
        // The style and layout objects are helpers of the build. Left behind after a failure, they
        // would remain among the report's components.
        EXPECT_FALSE(report->Components(i)->InheritsFrom(TppBandStyle::StaticClass()));
        EXPECT_FALSE(report->Components(i)->InheritsFrom(TppWizardBandLayout::StaticClass()));
    }
}

} // namespace
