/*
 * Fills a report from the wizard's choices in one pass. WizardBuild first makes the bands and
 * groups, then the style and layout objects that are looked up by class name, then the title,
 * footer and field components. Each selected field becomes a FieldWork that carries its component,
 * label and width from MakeFields to Place. Decorate then fits the band heights and adds lines and
 * boxes around what was placed, and ApplyStyle sets fonts, colours and fills last. The steps share
 * the report and the members of WizardBuild, so their order matters.
 */
#include "designer/wizards/wizardbuild.h"

#include "designer/wizards/layoutfactory.h"
#include "designer/wizards/reportlayout.h"
#include "designer/wizards/reportstyle.h"
#include "platform/core/classes.h"
#include "platform/core/exceptions.h"
#include "platform/graphics/graphics.h"
#include "report/components/data/dbtext.h"
#include "report/components/data/systemvariable.h"
#include "report/components/shapes/line.h"
#include "report/components/shapes/shape.h"
#include "report/components/text/label.h"
#include "report/components/text/memo.h"
#include "report/components/textmeasurer.h"
#include "report/model/bands/band.h"
#include "report/model/bands/detailband.h"
#include "report/model/components/classutils.h"
#include "report/model/components/component.h"
#include "report/model/data/field.h"
#include "report/model/groups/group.h"
#include "report/model/report/bandedreport.h"
#include "report/model/report/childreport.h"
#include "report/model/template/customtemplate.h"

#include <QScopeGuard>
#include <algorithm>
#include <cmath>

// The position in names is the value of the style, so the list has to keep the order of
// TppReportStyleType and cover ppReportStyleCount entries. Value 3 gives TppCorporateStyle; a
// value out of range gives an empty name.
QString ppReportStyleClassName(int style) {
    static const char* const names[] = {"Bold",      "Casual", "Compact",
                                        "Corporate", "Formal", "SoftGray"};
    if (style < 0 || style >= ppReportStyleCount) return {};
    return QStringLiteral("Tpp%1Style").arg(QLatin1String(names[style]));
}

QString ppReportLayoutClassName(int layout) {
    static const char* const names[] = {"Vertical", "Tabular",  "Stepped",    "Block",
                                        "Outline1", "Outline2", "AlignLeft1", "AlignLeft2"};
    if (layout < 0 || layout >= ppReportLayoutCount) return {};
    return QStringLiteral("Tpp%1Layout").arg(QLatin1String(names[layout]));
}

// A field first met here gets an entry with both orders at -1, so one that is in a single list
// keeps -1 for the other. For a field listed twice the later position wins.
TppWizardFieldOrders ppWizardOrdersFromLists(const std::vector<TppField*>& selected,
                                             const std::vector<TppField*>& groups) {
    TppWizardFieldOrders orders;
    for (size_t i = 0; i < selected.size(); ++i)
        orders[selected[i]].SelectOrder = static_cast<int>(i);
    for (size_t i = 0; i < groups.size(); ++i)
        orders[groups[i]].GroupOrder = static_cast<int>(i);
    return orders;
}

namespace {

// What the build keeps for a field (the scratch values never go into the TppField).
struct FieldWork {
    TppField* Field = nullptr;
    TppWizardFieldOrder Order;
    // Position in GroupFields, which also selects the group's header band. It is kept apart from
    // Order.GroupOrder, which is a sort key and may come from the caller.
    int GroupIndex = -1;
    TppComponent* Component = nullptr;
    TppComponent* Label = nullptr;
    // Column width for Place to set when it narrows the columns; until then the width of the
    // component.
    int Width = 0;
};

template <class T> T* Make(TComponent* report, TppBand* band) {
    auto* made = static_cast<T*>(ppCreateReportComponent(report, T::StaticClass()));
    made->SetBand(band);
    return made;
}

// Finds a registered class by name and creates it with the report as owner, which TppReportStyle
// needs to reach the bands. The inheritance test makes the static_cast valid, and a missing or
// unrelated class raises. The result belongs to the caller, so the object lives no longer than the
// build.
template <class T> TOwned<T> MakeByName(const QString& name, TppCustomReport* report) {
    const TClass cls = GetClass(name);
    if (!cls || !cls->InheritsFrom(T::StaticClass()))
        throw EInvalidOperation(QStringLiteral("Class %1 not found").arg(name));
    return TOwned<T>(static_cast<T*>(cls->Create(report)));
}

int Bottom(const TppComponent* c) {
    return c->GetSpTop() + c->GetSpHeight();
}

int Right(const TppComponent* c) {
    return c->GetSpLeft() + c->GetSpWidth();
}

class WizardBuild {
public:
    WizardBuild(TppCustomReport* report, const TppWizardChoices& choices)
        : report_(report), choices_(choices) {
        static const TppLayoutFactory fallback;
        // A factory set by ppSetLayoutFactoryClass comes first; the static fallback lets a build
        // run when none is set.
        factory_ = ppLayoutFactoryClass() ? ppLayoutFactoryClass() : &fallback;
        child_ = report->InheritsFrom(TppChildReport::StaticClass());
    }

    // The type check comes before the first change to the report. Bands and groups precede the
    // style because it makes its entries from the bands it finds when created. The title, footer
    // and field steps size text with the style's fonts, and the fields also need the layout to
    // choose their bands. Place needs the measured widths, Decorate the final positions, and
    // ApplyStyle the lines and band heights that Decorate made.
    void Run() {
        auto* banded = dynamic_cast<TppBandedReport*>(report_);
        if (!banded) throw EInvalidOperation(QStringLiteral("The report has no bands to build"));
        banded_ = banded;
        report_->PrinterSetup()->SetOrientation(choices_.Orientation);
        MakeBands();
        MakeGroups();
        style_ = MakeByName<TppReportStyle>(ppReportStyleClassName(choices_.Style), report_);
        MakeLayout();
        MakeTitle();
        MakeFooter();
        MakeFields();
        Place();
        Decorate();
        ApplyStyle();
    }

private:
    TppBand* EnsureBand(int bandType, int groupIndex = 0) {
        if (TppBand* band = report_->GetBand(bandType, groupIndex)) return band;
        return banded_->CreateBand(bandType, groupIndex);
    }

    void MakeBands() {
        // The heights of 50 here and in MakeGroups are provisional: Decorate replaces them with
        // the height the components need.
        EnsureBand(ppbtTitle)->SetspHeight(50);
        if (!child_) return;
        EnsureBand(ppbtSummary)->SetspHeight(50);
        // A child report has its page header and footer removed and uses the summary band for the
        // footer texts. This has to happen before the style and layout are made, as both depend on
        // the bands present.
        for (int type : {ppbtHeader, ppbtFooter})
            if (TppBand* band = report_->GetBand(type, 0)) band->Free();
    }

    // Makes one group with header and footer for each group field, in priority order. MakeFields
    // later asks for a header by the field's position in GroupFields, so the group indexes have to
    // match those positions, which needs a report without groups of its own.
    void MakeGroups() {
        for (TppField* field : choices_.GroupFields) {
            auto* group =
                static_cast<TppGroup*>(ppCreateReportComponent(report_, TppGroup::StaticClass()));
            group->SetReport(report_);
            // The index is asked for after SetReport, when the group belongs to the report, and
            // ties both bands to that group.
            const int index = report_->IndexOfGroup(group);
            EnsureBand(ppbtGroupFooter, index)->SetspHeight(50);
            EnsureBand(ppbtGroupHeader, index)->SetspHeight(50);
            group->SetBreakName(field->FieldName());
            group->SetDataPipeline(field->GetDataPipeline());
        }
    }

    // A grouped layout without groups, or one whose label band the report lacks, would
    // put labels nowhere: the simple layouts take over.
    void MakeLayout() {
        const bool noGroups = choices_.GroupFields.empty();
        layout_ = MakeByName<TppReportLayout>(ppReportLayoutClassName(choices_.Layout), report_);
        // The two tests run one after the other, so a grouped layout without groups can become
        // Tabular here and then Vertical if Tabular finds no label band either.
        if ((layout_->Grouped() && noGroups) || !layout_->LabelBand())
            layout_ = MakeByName<TppReportLayout>(ppReportLayoutClassName(rlTabular), report_);
        if (!layout_->LabelBand())
            layout_ = MakeByName<TppReportLayout>(ppReportLayoutClassName(rlVertical), report_);
    }

    TFont* StyleFont(const TppBand* band) const {
        TppBandStyle* style = style_->BandStyle(band);
        return style ? style->Font() : nullptr;
    }

    // Makes a bold label sized to its caption, whatever the style's own font style is. Automatic
    // sizing is off so that Place can give the label the width of its column. The 4 extra pixels
    // are room beside the text: a caption 40 wide gives a label of 44. Without a style for the
    // band the label's own font is the base.
    TppComponent* MakeLabel(TppBand* band, const QString& caption) {
        auto* label = Make<TppLabel>(report_, band);
        label->SetAutoSize(false);
        // The font whole, then the caption: every change before measures the text again,
        // hundreds of times a build.
        TFont bold;
        bold.Assign(StyleFont(band) ? StyleFont(band) : label->Font());
        bold.SetStyle(bold.Style() + TFontStyles{fsBold});
        label->SetFont(&bold);
        label->SetTransparent(true);
        label->SetCaption(caption);
        measurer_.SetFont(label->Font());
        label->SetSpHeight(measurer_.TextHeight(caption));
        label->SetSpWidth(measurer_.TextWidth(caption) + 4);
        return label;
    }

    void MakeTitle() {
        QString caption;
        // The first text that is not empty wins: template description, then data name, then the
        // report's user name.
        if (report_->Template()) caption = report_->Template()->GetDescription();
        if (caption.isEmpty()) caption = choices_.DataName;
        if (caption.isEmpty()) caption = report_->GetUserName();
        TppComponent* title = MakeLabel(report_->GetBand(ppbtTitle, 0), caption);
        title->SetSpLeft(5);
        title->SetSpTop(5);
    }

    // Puts the print date at the left and the page number at the right of the footer, or of the
    // summary in a child report. Without such a band nothing is made.
    void MakeFooter() {
        TppBand* band = report_->GetBand(child_ ? ppbtSummary : ppbtFooter, 0);
        if (!band) return;
        TppSystemVariable* made[2] = {};
        const TppVarType kinds[2] = {vtPrintDateTime, vtPageNoDesc};
        for (int i = 0; i < 2; ++i) {
            auto* variable = Make<TppSystemVariable>(report_, band);
            variable->SetVarType(kinds[i]);
            // Sized to its text as one placed in the designer is: the report being built is
            // not designed, so the text is not its caption by itself.
            variable->SetCaption(variable->GetText());
            if (TFont* font = StyleFont(band)) variable->SetFont(font);
            variable->SetTransparent(true);
            variable->UpdateBounds();
            variable->SetSpTop(5);
            made[i] = variable;
        }
        made[0]->SetSpLeft(5);
        made[1]->SetAlignment(taRightJustify);
        // Uses the width UpdateBounds has just given: in a band 800 wide, a text 100 wide starts
        // at 695 and ends 5 pixels before the edge.
        made[1]->SetSpLeft(band->spWidth() - made[1]->GetSpWidth() - 5);
    }

    int GroupIndexOf(const TppField* field) const {
        const auto& groups = choices_.GroupFields;
        const auto it = std::find(groups.begin(), groups.end(), field);
        return it == groups.end() ? -1 : static_cast<int>(it - groups.begin());
    }

    // An entry in Orders is taken whole, even when one of its orders is -1; the positions in the
    // lists count only for a field without an entry.
    TppWizardFieldOrder OrderOf(TppField* field, size_t selectIndex) const {
        const auto it = choices_.Orders.find(field);
        if (it != choices_.Orders.end()) return it->second;
        return {static_cast<int>(selectIndex), GroupIndexOf(field)};
    }

    void MakeFields() {
        TppBand* detail = banded_->DetailBand();
        for (size_t i = 0; i < choices_.SelectedFields.size(); ++i) {
            TppField* field = choices_.SelectedFields[i];
            FieldWork work;
            work.Field = field;
            work.Order = OrderOf(field, i);
            work.GroupIndex = GroupIndexOf(field);
            // A grouped layout moves a group field into its group's header, where it gets no
            // label. In other layouts it stays a detail column with a label, and a text component
            // there hides repeated values instead.
            const bool inHeader = layout_->Grouped() && work.GroupIndex >= 0;
            TppBand* band = inHeader ? report_->GetBand(ppbtGroupHeader, work.GroupIndex) : detail;

            auto* component = static_cast<TppComponent*>(
                ppCreateReportComponent(report_, factory_->GetComponentClass(field->DataType())));
            if (component->HasFont()) component->SetColor(clWhite);
            component->SetBand(band);
            if (!inHeader && work.GroupIndex >= 0)
                if (auto* text = dynamic_cast<TppDBText*>(component))
                    text->SetSuppressRepeatedValues(true);
            component->SetDataField(field->FieldName());
            component->SetDataPipeline(field->GetDataPipeline());
            if (TFont* font = StyleFont(band); font && component->HasFont()) {
                component->SetFont(font);
                ppSizeFieldComponent(component, font, QStringLiteral("0"), 2, measurer_);
            } else {
                ppSizeFieldComponent(component, component->Font(), QStringLiteral("0"), 2,
                                     measurer_);
            }
            work.Component = component;
            if (!inHeader) {
                work.Label = MakeLabel(layout_->LabelBand(), field->FieldAlias());
                // The column is made at least as wide as its heading, so a narrow value under a
                // long caption does not let the next column run into the label.
                if (work.Label->GetSpWidth() >= component->GetSpWidth())
                    component->SetSpWidth(work.Label->GetSpWidth());
            }
            work.Width = component->GetSpWidth();
            fields_.push_back(work);
        }
    }

    int LabelWidth(const FieldWork& f) const { return f.Label ? f.Label->GetSpWidth() : 0; }

    // Sorts the fields, narrows the columns if asked to, then sets positions: group fields first,
    // then either one field below another or columns that wrap into rows. The lists hold pointers
    // into fields_, so fields_ must not grow while this runs.
    void Place() {
        const bool grouped = layout_->Grouped();
        const int groupCount = static_cast<int>(choices_.GroupFields.size());
        std::vector<std::pair<int, FieldWork*>> groupList;
        std::vector<std::pair<int, FieldWork*>> fieldList;
        for (FieldWork& f : fields_) {
            // Fields with a group order come before the rest: with two groups, a field of group
            // order 1 has key 1, and an ungrouped field of select order 0 has key 2 + 0 = 2.
            if (grouped && f.GroupIndex >= 0)
                groupList.emplace_back(f.Order.GroupOrder, &f);
            else
                fieldList.emplace_back(f.Order.GroupOrder != -1 ? f.Order.GroupOrder
                                                                : groupCount + f.Order.SelectOrder,
                                       &f);
        }
        // Compares the key alone; with the stable sort, fields of equal key keep the order in
        // which they were selected.
        auto byKey = [](const auto& a, const auto& b) { return a.first < b.first; };
        std::stable_sort(groupList.begin(), groupList.end(), byKey);
        std::stable_sort(fieldList.begin(), fieldList.end(), byKey);

        TppBand* detail = banded_->DetailBand();
        const int bandWidth = detail->spWidth();
        int maxLabelWidth = 0;
        long long total = 0;
        for (const auto& [key, f] : fieldList) {
            maxLabelWidth = std::max(maxLabelWidth, LabelWidth(*f));
            // Adds a gap of 5 for each column, and the one after the last is taken off below:
            // three columns of 100 give 315, then 310.
            total += std::max(f->Component->GetSpWidth(), LabelWidth(*f)) + 5;
        }
        if (total > 0) total -= 5;
        const bool vertical = dynamic_cast<TppVerticalLayout*>(layout_.get()) != nullptr;
        const long long count = static_cast<long long>(fieldList.size());
        // With those three columns the limit is 3 * 5 + 310 - 5 = 320, so a band 300 wide is too
        // narrow. The vertical layout is exempt because its fields do not stand side by side.
        const bool tooWide = !vertical && bandWidth < count * 5 + total - 5;
        // The test of total also keeps the division below from dividing by zero when there are no
        // columns.
        const bool adjust = tooWide && choices_.AdjustFieldWidths && total > 0;
        if (adjust) {
            const double over = static_cast<double>(total - bandWidth + 15);
            for (const auto& [key, f] : fieldList) {
                const int w = std::max(f->Component->GetSpWidth(), LabelWidth(*f));
                // Shares the excess by width. With total 310 and a band of 300, over is 25; a
                // column of 100 loses 100 * 25 / 310 = 8.06, plus 0.5 rounded to 9, and becomes
                // 91. The floor of 5 keeps a column from vanishing, so very many columns can still
                // wrap.
                const int r = static_cast<int>(std::nearbyint(w * over / total + 0.5));
                f->Width = std::max(5, w - r);
            }
        }

        int startX = 5;
        for (size_t i = 0; i < groupList.size(); ++i) {
            TppComponent* c = groupList[i].second->Component;
            // A stepped layout indents each group by 20: 5, 25, 45. The last value becomes startX,
            // so the columns begin under the innermost group.
            const int left = layout_->Stepped() ? 20 * static_cast<int>(i) + 5 : 5;
            c->SetSpLeft(left);
            c->SetSpTop(2);
            // A group field in the label band pushes the label row below itself: top 2 and height
            // 16 give 18 + 5 = 23. It has to be done before LabelRowTop is read for the columns.
            if (c->Band() == layout_->LabelBand()) layout_->SetLabelRowTop(Bottom(c) + 5);
            startX = left;
        }

        if (vertical) {
            int y = 10;
            for (const auto& [key, f] : fieldList) {
                // Components line up 5 pixels past the widest label: labels start at 5, so a
                // widest label of 60 ends at 65 and the components start at 70.
                f->Component->SetSpLeft(maxLabelWidth + 10);
                f->Component->SetSpTop(y);
                if (f->Label) {
                    f->Label->SetSpLeft(5);
                    f->Label->SetSpTop(y);
                }
                y = Bottom(f->Component) + 5;
            }
            return;
        }

        int x = startX;
        int componentTop = 2;
        // Labels and columns keep separate tops because they may be in different bands.
        int labelTop = layout_->LabelRowTop();
        int maxBottom = 0;
        int labelMaxBottom = 0;
        for (const auto& [key, f] : fieldList) {
            TppComponent* c = f->Component;
            TppComponent* label = f->Label;
            if (adjust) {
                c->SetSpWidth(f->Width);
                if (label) label->SetSpWidth(f->Width);
            }
            const int step = std::max(c->GetSpWidth(), label ? label->GetSpWidth() : 0);
            // A column that starts its row stays there: moving it would leave the row empty.
            const bool rowStart = x == startX;
            // Wraps when the column would end past the band: at x 210 a column of 91 ends at 301
            // and does not fit in 300, while at 209 it just does.
            if (!rowStart && x + step + 5 > bandWidth + 5) {
                // The labels move down by as much as the columns. With maxBottom 18 and
                // componentTop 2, newTop is 21 and a label row at 23 moves by 19 to 42, unless the
                // labels above end lower than 39.
                const int newTop = maxBottom + 3;
                // The labels keep their own rows clear when they are higher than the columns.
                labelTop = std::max(labelTop + newTop - componentTop, labelMaxBottom + 3);
                componentTop = newTop;
                x = startX;
            }
            c->SetSpLeft(x);
            c->SetSpTop(componentTop);
            if (label) {
                label->SetSpLeft(x);
                label->SetSpTop(labelTop);
                label->SetAlignment(c->Alignment());
                labelMaxBottom = std::max(labelMaxBottom, Bottom(label));
                // Shifts a narrower right-aligned component so that its right edge meets that of
                // its label.
                if (c->Alignment() == taRightJustify && c->GetSpWidth() < label->GetSpWidth())
                    c->SetSpLeft(x + label->GetSpWidth() - c->GetSpWidth());
            }
            maxBottom = std::max(maxBottom, Bottom(c));
            x += step + 5;
        }
    }

    // Returns a copy of the list, so shapes and lines added to the band afterwards do not disturb
    // a loop over it and are not measured or boxed themselves.
    std::vector<TppComponent*> Objects(const TppBand* band) const {
        std::vector<TppComponent*> list;
        for (int i = 0; i < band->GetObjectCount(); ++i)
            list.push_back(band->GetObjects(i));
        return list;
    }

    void AddLine(TppBand* band, TppLineStyleType lineStyle, int left, int top, int width) {
        auto* line = Make<TppLine>(report_, band);
        line->SetStyle(lineStyle);
        // The band ends 5 pixels below its lowest component: the line box stays inside.
        line->SetSpBounds(left, top, width, 5);
        line->SendToBack();
    }

    void AddShape(TppBand* band, int left, int top, int width, int height) {
        auto* shape = Make<TppShape>(report_, band);
        shape->SetSpBounds(left, top, width, height);
        shape->SendToBack();
    }

    // Cuts each band to its content and draws the decoration the layout asks for. The extremes
    // come from the components alone, since the list is taken before a line or shape is added to
    // that band.
    void Decorate() {
        for (int b = 0; b < report_->BandCount(); ++b) {
            TppBand* band = report_->Bands(b);
            const std::vector<TppComponent*> objects = Objects(band);
            const int bandWidth = band->spWidth();
            int maxBottom = 0;
            int minTop = band->spHeight();
            int minLeft = bandWidth;
            for (TppComponent* c : objects) {
                maxBottom = std::max(maxBottom, Bottom(c));
                minTop = std::min(minTop, c->GetSpTop());
                minLeft = std::min(minLeft, c->GetSpLeft());
            }
            // A lowest edge at 23 gives a height of 28; a band that received nothing, such as an
            // unused group footer, shrinks to 0.
            band->SetspHeight(objects.empty() ? 0 : maxBottom + 5);
            TppWizardBandLayout* bandLayout = layout_->BandLayout(band);
            // A band without components is 0 high: nothing to decorate.
            if (!bandLayout || objects.empty()) continue;
            if (bandLayout->Decoration() == wdBoxEach) {
                Box(band, objects);
                continue;
            }
            // In the label band the decoration starts at the label row, so that a group field
            // above the labels stays outside it.
            const int top = band == layout_->LabelBand() ? layout_->LabelRowTop() : minTop;
            // Leaves 5 pixels free at the right: in a band of 300 with minLeft 5 the width is 290
            // and the line ends at 295.
            const int width = bandWidth - (minLeft + 5);
            switch (bandLayout->Decoration()) {
            case wdLinesAboveAndBelow:
            case wdDoubleLinesAboveAndBelow: {
                const TppLineStyleType s =
                    bandLayout->Decoration() == wdLinesAboveAndBelow ? lsSingle : lsDouble;
                AddLine(band, s, minLeft, top, width);
                AddLine(band, s, minLeft, maxBottom, width);
                break;
            }
            case wdLineAbove:
                AddLine(band, lsSingle, minLeft, top, width);
                break;
            case wdLineBelow:
                AddLine(band, lsSingle, minLeft, maxBottom, width);
                break;
            case wdRectangle:
                AddShape(band, minLeft, top, width, maxBottom - top);
                break;
            default:
                break;
            }
        }
    }

    // Draws a box around each component so that neighbours in a row share an edge. Sorting by top
    // and then left puts the components in reading order; the list is taken by value because it is
    // sorted here.
    void Box(TppBand* band, std::vector<TppComponent*> objects) {
        std::stable_sort(objects.begin(), objects.end(), [](TppComponent* a, TppComponent* b) {
            return std::pair(a->GetSpTop(), a->GetSpLeft()) <
                   std::pair(b->GetSpTop(), b->GetSpLeft());
        });
        int next = 0;
        int boxLeft = 2;
        for (size_t i = 0; i < objects.size(); ++i) {
            TppComponent* c = objects[i];
            if (i > 0 && c->GetSpTop() != objects[i - 1]->GetSpTop()) boxLeft = 2;
            if (i + 1 < objects.size()) next = objects[i + 1]->GetSpLeft();
            // At the end of a row the following component is further left, or at the same left in
            // a single column, so it gives no edge to meet. The box then closes shortly after the
            // component itself.
            if (next < c->GetSpLeft())
                next = Right(c) + 2;
            else if (next == c->GetSpLeft())
                next = Right(c) + 4;
            // The edge lies about halfway in the gap: a component ending at 55 before one starting
            // at 60 gives 55 + 2 + 1 = 58, which is also where the next box begins.
            const int boxRight = Right(c) + (next - Right(c)) / 2 + 1;
            AddShape(band, boxLeft, c->GetSpTop() - 2, boxRight - boxLeft, c->GetSpHeight() + 4);
            boxLeft = boxRight;
        }
    }

    // Runs last so that it reaches the lines of Decorate and finds the final band heights. A band
    // whose class has no style entry is left as it is.
    void ApplyStyle() {
        for (int b = 0; b < report_->BandCount(); ++b) {
            TppBand* band = report_->Bands(b);
            TppBandStyle* style = style_->BandStyle(band);
            if (!style) continue;
            const bool fill = style->FillColor() != clWhite;
            for (TppComponent* c : Objects(band)) {
                // Labels are left out because MakeLabel has already given them the style's font
                // with bold added, which this would replace.
                if (c->HasFont() && !dynamic_cast<TppLabel*>(c)) {
                    // A text of fixed size takes its font's height: the placed bounds stay.
                    const int left = c->mmLeft(), top = c->mmTop();
                    const int width = c->mmWidth(), height = c->mmHeight();
                    c->SetFont(style->Font());
                    c->SetBounds(left, top, width, height);
                }
                if (auto* line = dynamic_cast<TppLine*>(c)) {
                    line->Pen()->SetColor(style->LineColor());
                    line->Pen()->SetWidth(style->LineWidth());
                }
                // MakeFields gave the components a white colour, which would show as white patches
                // on the fill.
                if (fill && (dynamic_cast<TppCustomText*>(c) || dynamic_cast<TppCustomMemo*>(c)))
                    c->SetTransparent(true);
            }
            // The shape is made after Decorate so that it covers the final height and does not
            // count as content. Being sent to the back last puts it behind the lines and boxes
            // too.
            if (fill) {
                auto* shape = Make<TppShape>(report_, band);
                shape->Pen()->SetColor(style->FillColor());
                shape->Brush()->SetColor(style->FillColor());
                shape->SetSpBounds(0, 0, band->spWidth(), band->spHeight());
                shape->SendToBack();
            }
        }
    }

    TppCustomReport* report_;
    TppBandedReport* banded_ = nullptr;
    // Held by reference, so the choices have to outlive the build.
    const TppWizardChoices& choices_;
    const TppLayoutFactory* factory_;
    bool child_ = false;
    TOwned<TppReportStyle> style_;
    TOwned<TppReportLayout> layout_;
    TppCanvasTextMeasurer measurer_;
    std::vector<FieldWork> fields_;
};

} // namespace

// WizardBuild is a temporary: its style and layout are freed at the end of its statement, before
// the guard ends the update. The guard is set after BeginUpdate, so the two calls stay paired when
// Run raises.
void ppBuildWizardReport(TppCustomReport* report, const TppWizardChoices& choices) {
    report->BeginUpdate();
    const auto finish = qScopeGuard([report] {
        report->EndUpdate();
        report->SetModified(true);
    });
    WizardBuild(report, choices).Run();
}
