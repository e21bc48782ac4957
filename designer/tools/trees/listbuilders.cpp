/*
 * Fills the report list view with the contents of the object it is showing: bands and components,
 * the variables of a band, or the fields of a pipeline. Each item carries a pointer to its object,
 * which is how selection, renaming and moving get back to the report. A Build calls the base Build
 * first and then adds the items through AddObject. The field builder also sorts: a header click
 * changes the view's signed sort state, which both Compare and the header markers read.
 */
#include "designer/tools/trees/listbuilders.h"

#include "report/components/data/variable.h"
#include "report/components/layout/customregion.h"
#include "report/foundation/language.h"
#include "report/model/bands/band.h"
#include "report/model/components/component.h"
#include "report/model/data/datapipeline.h"
#include "report/model/data/field.h"
#include "report/model/report/customreport.h"

#include <cstdlib>

namespace {

void AddColumn(TListView* view, const QString& caption, int width, TAlignment alignment) {
    TListColumn* column = view->AddColumn();
    column->SetCaption(caption);
    column->SetWidth(width);
    column->SetAlignment(alignment);
}

// A size sub-item as a number; 0 when missing or not a number.
int SizeOf(TListItem* item) {
    // Sub-items don't include the caption: 0 is the type name and 1 the length, in the order
    // TppFieldListBuilder::AddObject writes them.
    if (item->SubItems().size() < 2) return 0;
    bool ok = false;
    const int value = item->SubItems().at(1).toInt(&ok);
    return ok ? value : 0;
}

QString SubItem(TListItem* item, int index) {
    return item->SubItems().size() > index ? item->SubItems().at(index) : QString();
}

} // namespace

// The size of a state is the column plus one and its sign the direction; 0 is the pipeline's own
// order. Clicks on column 0 go 0, 1, -1, 0, and coming from another column they start at 0. Clicks
// on column 1 go 2, -2, 2 and don't pass through 0.
int ppFieldListNextSortState(int state, int column) {
    if (column == 0) {
        switch (state) {
        case -1:
            return 0;
        case 0:
            return 1;
        case 1:
            return -1;
        default:
            return 0;
        }
    }
    return state == column + 1 ? -(column + 1) : column + 1;
}

// ---------------------------------------------------------------------------------------------
// TppObjectListBuilder

TppObjectListBuilder::TppObjectListBuilder(TppReportListView* view) : TppListBuilder(view) {
    if (!view) return;
    // The view may still have columns from another builder.
    view->ClearColumns();
    AddColumn(view, QString(), 300, taLeftJustify);
    view->SetShowColumnHeaders(false);
    view->SetViewStyle(vsReport);
}

QString TppObjectListBuilder::GetItemCaption(TObject* object) const {
    if (auto* band = dynamic_cast<TppBand*>(object)) return band->Caption();
    return TppListBuilder::GetItemCaption(object);
}

void TppObjectListBuilder::Build() {
    TppListBuilder::Build();
    TObject* object = View() ? View()->Object() : nullptr;
    if (!object) return;
    // An object of none of these three kinds adds no items here.
    if (auto* report = dynamic_cast<TppCustomReport*>(object)) {
        for (int i = 0; i < report->BandCount(); ++i)
            AddObject(report->Bands(i));
    } else if (auto* band = dynamic_cast<TppBand*>(object)) {
        for (int i = 0; i < band->GetObjectCount(); ++i)
            AddObject(band->GetObjects(i));
    } else if (auto* region = dynamic_cast<TppCustomRegion*>(object)) {
        for (int i = 0; i < region->GetObjectCount(); ++i)
            AddObject(region->GetObject(i));
    }
    View()->AlphaSort();
}

// Null and objects of other kinds are skipped, as both casts then give null.
void TppObjectListBuilder::AddObject(TObject* object) {
    if (auto* component = dynamic_cast<TppComponent*>(object))
        AddComponent(component);
    else if (auto* band = dynamic_cast<TppBand*>(object))
        AddBand(band);
}

void TppObjectListBuilder::AddBand(TppBand* band) {
    // The qualified call is needed: a plain AddObject would come back to the override above and
    // recurse without end.
    TppListBuilder::AddObject(band);
}

void TppObjectListBuilder::AddComponent(TppComponent* component) {
    if (!View()) return;
    // Placed by its index in the parent instead of appended, so the item's position follows the
    // component's.
    TListItem* item = View()->Items()->Insert(component->GetParentIndex());
    item->SetCaption(GetItemCaption(component));
    item->SetData(component);
    item->SetImageIndex(GetImageIndex(component->ClassName()));
}

// Moves the component within its own band: dropping the one at 0 on the one at 2 calls
// MoveObject(0, 2). A target not found in that band changes nothing. The list itself is not
// touched here.
void TppObjectListBuilder::Move(TObject* source, TObject* target) {
    auto* from = dynamic_cast<TppComponent*>(source);
    auto* to = dynamic_cast<TppComponent*>(target);
    if (!from || !to || !from->Band()) return;
    TppBand* band = from->Band();
    const int current = band->IndexOfObject(from);
    const int wanted = band->IndexOfObject(to);
    if (current >= 0 && wanted >= 0) band->MoveObject(current, wanted);
}

// ---------------------------------------------------------------------------------------------
// TppVariableListBuilder

void TppVariableListBuilder::Build() {
    TppListBuilder::Build();
    auto* band = View() ? dynamic_cast<TppBand*>(View()->Object()) : nullptr;
    if (!band) return;
    for (int i = 0; i < band->GetVariableCount(); ++i)
        AddObject(band->GetVariables(i));
}

void TppVariableListBuilder::AddObject(TObject* object) {
    auto* variable = dynamic_cast<TppVariable*>(object);
    if (!variable || !View()) return;
    // The calculation order serves as the list position.
    TListItem* item = View()->Items()->Insert(variable->CalcOrder());
    item->SetCaption(GetItemCaption(variable));
    item->SetData(variable);
    item->SetImageIndex(GetImageIndex(variable->ClassName()));
}

// The dragged variable takes over the target's calculation order; the view is not updated here.
void TppVariableListBuilder::Move(TObject* source, TObject* target) {
    auto* from = dynamic_cast<TppVariable*>(source);
    auto* to = dynamic_cast<TppVariable*>(target);
    if (from && to) from->SetCalcOrder(to->CalcOrder());
}

// ---------------------------------------------------------------------------------------------
// TppFieldListBuilder

TppFieldListBuilder::TppFieldListBuilder(TppReportListView* view) : TppListBuilder(view) {
    if (!view) return;
    view->ClearColumns();
    // The three captions and their order are repeated in UpdateColumnCaptions, so change both
    // together.
    AddColumn(view, ppGetLanguageText(569), 130, taLeftJustify);
    AddColumn(view, ppGetLanguageText(445), 70, taLeftJustify);
    AddColumn(view, ppGetLanguageText(583), 35, taRightJustify);
    view->SetShowColumnHeaders(true);
    view->SetViewStyle(vsReport);
}

QString TppFieldListBuilder::GetItemCaption(TObject* object) const {
    if (auto* field = dynamic_cast<TppField*>(object)) return field->FieldAlias();
    return TppListBuilder::GetItemCaption(object);
}

void TppFieldListBuilder::Build() {
    TppListBuilder::Build();
    // Cleared before the pipeline test, so that no entries for earlier fields stay behind when
    // there is nothing to show.
    positions_.clear();
    auto* pipeline = View() ? dynamic_cast<TppDataPipeline*>(View()->Object()) : nullptr;
    if (!pipeline) {
        // Still needed without a pipeline, as it empties the view's caption.
        UpdateColumnCaptions();
        return;
    }
    UpdateColumnCaptions();
    const int count = pipeline->GetFieldCount();
    positions_.reserve(count);
    for (int i = 0; i < count; ++i) {
        TppField* field = pipeline->Fields(i);
        // Recorded before Sort, because Compare looks the index up when the state is 0.
        positions_.insert(field, i);
        AddObject(field);
    }
    View()->Sort();
}

void TppFieldListBuilder::AddObject(TObject* object) {
    auto* field = dynamic_cast<TppField*>(object);
    if (!field || !View()) return;
    TListItem* item = View()->Items()->Add();
    item->SetCaption(field->FieldAlias());
    item->SetData(field);
    // A fixed class name gives descendants of TppField the same picture.
    item->SetImageIndex(GetImageIndex(QStringLiteral("TppField")));
    const QString typeName = TypeInfoTraits<TppDataType>::Get()->EnumName(field->DataType());
    // Drops the two-letter prefix of the enum name, so dtString would show as String.
    QStringList sub{typeName.mid(2)};
    // A length of 0 or less is shown blank, and SizeOf reads a blank as 0, so such fields sort as
    // the smallest.
    sub << (field->FieldLength() > 0 ? QString::number(field->FieldLength()) : QString());
    item->SetSubItems(sub);
}

void TppFieldListBuilder::Compare(TListItem* item1, TListItem* item2, int& result) {
    const int state = View() ? View()->SortState() : 0;
    result = 0;
    switch (std::abs(state)) {
    case 0:
        result = positions_.value(item1->Data(), 0) - positions_.value(item2->Data(), 0);
        break;
    case 1:
        result = item1->Caption().compare(item2->Caption(), Qt::CaseInsensitive);
        break;
    case 2:
        result = SubItem(item1, 0).compare(SubItem(item2, 0), Qt::CaseInsensitive);
        break;
    case 3: {
        // Compared as numbers: 9 comes before 10, while as text 10 would come first.
        const int a = SizeOf(item1);
        const int b = SizeOf(item2);
        result = a < b ? -1 : (a > b ? 1 : 0);
        break;
    }
    default:
        break;
    }
    // Reversed before the tie-break, so equal items are ordered by rising caption in both
    // directions: at state -2, City still precedes Name when both have the same type.
    if (state < 0) result = -result;
    if (result == 0) result = item1->Caption().compare(item2->Caption(), Qt::CaseInsensitive);
}

void TppFieldListBuilder::ColumnClick(int column) {
    if (!View()) return;
    // The state has to be set before the captions are updated, as the marker is taken from it.
    View()->SetSortState(ppFieldListNextSortState(View()->SortState(), column));
    UpdateColumnCaptions();
}

void TppFieldListBuilder::UpdateColumnCaptions() {
    TppReportListView* view = View();
    if (!view) return;
    auto* pipeline = dynamic_cast<TppDataPipeline*>(view->Object());
    view->SetCaption(pipeline ? ppFormatLanguageText(642, {pipeline->GetUserName()}) : QString());
    static const int kTexts[] = {569, 445, 583};
    // Written afresh each time, which removes the previous marker; otherwise markers would pile up
    // in the header.
    for (int i = 0; i < 3 && i < view->ColumnCount(); ++i)
        view->Column(i)->SetCaption(ppGetLanguageText(kTexts[i]));
    if (!view->CustomSortOn()) return;
    const int state = view->SortState();
    int marker = 0;
    // The text columns share one pair of markers and the size column has its own. State 0 returns
    // with plain headers.
    switch (state) {
    case 1:
    case 2:
        marker = 515;
        break;
    case -1:
    case -2:
        marker = 520;
        break;
    case 3:
        marker = 519;
        break;
    case -3:
        marker = 516;
        break;
    default:
        return;
    }
    // Undoes the plus one of the state: 2 marks column 1, and -3 marks column 2.
    const int column = state == 0 ? 0 : std::abs(state) - 1;
    if (column < view->ColumnCount())
        view->Column(column)->SetCaption(view->Column(column)->Caption() + QLatin1Char(' ') +
                                         ppGetLanguageText(marker));
}
