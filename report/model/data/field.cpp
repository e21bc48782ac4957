/*
 * Publishes the properties of fields and master-detail links and implements their setters,
 * comparison, copying and value access. A field stores no data value: each reader finds the parent
 * pipeline and asks it for the value under the current field name. Most setters go through
 * ppChangeProperty, while those with a rule of their own, such as the alias that follows the name
 * or the supported data type, are written out. Assign and IsEqual share the member list from
 * Values and treat the position separately.
 */
#include "report/model/data/field.h"

#include "platform/streaming/filer.h"
#include "report/foundation/errors.h"
#include "report/model/data/datapipeline.h"
#include "report/model/data/propertychange.h"

// Each Default but Position's repeats the initial value of its member in the header, such as -1
// for GroupOrder. Change both together, or a constructed field no longer starts at its declared
// default. FieldLength and DisplayWidth start at 10 but declare no Default.
RL_DEFINE_CLASS(TppField) {
    b.Property("FieldName", &TppField::FieldName, &TppField::SetFieldName);
    b.Property("FieldAlias", &TppField::FieldAlias, &TppField::SetFieldAlias);
    b.Property("DataType", &TppField::DataType, &TppField::SetDataType).Default(dtString);
    b.Property("FieldLength", &TppField::FieldLength, &TppField::SetFieldLength);
    b.Property("DisplayWidth", &TppField::DisplayWidth, &TppField::SetDisplayWidth);
    b.Property("DisplayFormat", &TppField::DisplayFormat, &TppField::SetDisplayFormat);
    b.Property("Alignment", &TppField::Alignment, &TppField::SetAlignment).Default(taLeftJustify);
    b.Property("IsDetail", &TppField::IsDetail, &TppField::SetIsDetail).Default(false);
    b.Property("Linkable", &TppField::Linkable, &TppField::SetLinkable).Default(true);
    b.Property("GroupOrder", &TppField::GroupOrder, &TppField::SetGroupOrder).Default(-1);
    b.Property("Mandatory", &TppField::Mandatory, &TppField::SetMandatory).Default(false);
    b.Property("Position", &TppField::GetPosition, &TppField::SetPosition).Default(-1);
    b.Property("Selectable", &TppField::Selectable, &TppField::SetSelectable).Default(true);
    b.Property("SelectOrder", &TppField::SelectOrder, &TppField::SetSelectOrder).Default(-1);
    b.Property("Searchable", &TppField::Searchable, &TppField::SetSearchable).Default(true);
    b.Property("Search", &TppField::Search, &TppField::SetSearch).Default(false);
    b.Property("SearchExpression", &TppField::SearchExpression, &TppField::SetSearchExpression);
    b.Property("SearchOrder", &TppField::SearchOrder, &TppField::SetSearchOrder).Default(-1);
    b.Property("ShowAllValues", &TppField::ShowAllValues, &TppField::SetShowAllValues)
        .Default(false);
    b.Property("Sortable", &TppField::Sortable, &TppField::SetSortable).Default(true);
    b.Property("Sort", &TppField::Sort, &TppField::SetSort).Default(false);
    b.Property("SortOrder", &TppField::SortOrder, &TppField::SetSortOrder).Default(-1);
    b.Property("SortType", &TppField::SortType, &TppField::SetSortType).Default(soAscending);
    b.Property("SortExpression", &TppField::SortExpression, &TppField::SetSortExpression);
    b.Property("TableAlias", &TppField::TableAlias, &TppField::SetTableAlias);
    b.Property("TableName", &TppField::TableName, &TppField::SetTableName);
}

// Only IsCaseSensitive and CollationType declare a Default here; DetailSortOrder and
// GuidCollationType have initial values in the header but none declared.
RL_DEFINE_CLASS(TppMasterFieldLink) {
    b.Property("MasterFieldName", &TppMasterFieldLink::MasterFieldName,
               &TppMasterFieldLink::SetMasterFieldName);
    b.Property("DetailFieldName", &TppMasterFieldLink::DetailFieldName,
               &TppMasterFieldLink::SetDetailFieldName);
    b.Property("DetailSortOrder", &TppMasterFieldLink::DetailSortOrder,
               &TppMasterFieldLink::SetDetailSortOrder);
    b.Property("IsCaseSensitive", &TppMasterFieldLink::IsCaseSensitive,
               &TppMasterFieldLink::SetIsCaseSensitive)
        .Default(false);
    b.Property("CollationType", &TppMasterFieldLink::CollationType,
               &TppMasterFieldLink::SetCollationType)
        .Default(ctANSI);
    b.Property("GuidCollationType", &TppMasterFieldLink::GuidCollationType,
               &TppMasterFieldLink::SetGuidCollationType);
}

// --- TppField -----------------------------------------------------------------------------------

TppField::TppField(TComponent* owner) : TppRelative(owner) {}

// Gives null both for a field without a parent and for one whose parent is something else, which
// is why callers test the result before using it.
TppDataPipeline* TppField::GetDataPipeline() const {
    return dynamic_cast<TppDataPipeline*>(Parent());
}

// The comparison must run before the name is overwritten. With name and alias both "A", setting
// "B" changes both to "B"; with alias "X" only the name changes. Both texts start empty, so the
// first name set on a new field also becomes its alias.
void TppField::SetFieldName(const QString& value) {
    // An alias that only repeated the name follows it.
    if (fieldName_ == fieldAlias_) fieldAlias_ = value;
    fieldName_ = value;
    PropertyChanged();
}

void TppField::SetSearchExpression(const QString& value) {
    searchExpression_ = value;
    PropertyChanged();
}

// Mandatory and ShowAllValues exclude each other: turning one on turns the other off. Turning one
// off leaves the other alone, so both may be false.
void TppField::SetMandatory(bool value) {
    mandatory_ = value;
    if (value) showAllValues_ = false;
}

void TppField::SetShowAllValues(bool value) {
    showAllValues_ = value;
    if (value) mandatory_ = false;
}

// The check needs a parent pipeline; a field without one accepts any type. The exception leaves
// before the store, so a refused type keeps the old value.
void TppField::SetDataType(TppDataType value) {
    if (TppDataPipeline* pipeline = GetDataPipeline();
        pipeline && !pipeline->IsDataTypeSupported(value))
        throw EInvalidPropertyError(QStringLiteral("DataType not supported by ") +
                                    pipeline->ClassName());
    dataType_ = value;
}

// This setter and the similar ones below pass the member, the new value and the published name to
// ppChangeProperty. The text is the name registered at the top, so renaming a property means
// changing both places.
void TppField::SetFieldAlias(const QString& value) {
    ppChangeProperty(this, fieldAlias_, value, "FieldAlias");
}
void TppField::SetFieldLength(int value) {
    ppChangeProperty(this, fieldLength_, value, "FieldLength");
}
void TppField::SetDisplayWidth(int value) {
    ppChangeProperty(this, displayWidth_, value, "DisplayWidth");
}
void TppField::SetDisplayFormat(const QString& value) {
    ppChangeProperty(this, displayFormat_, value, "DisplayFormat");
}
void TppField::SetAlignment(TAlignment value) {
    ppChangeProperty(this, alignment_, value, "Alignment");
}
void TppField::SetIsDetail(bool value) {
    ppChangeProperty(this, isDetail_, value, "IsDetail");
}
void TppField::SetLinkable(bool value) {
    ppChangeProperty(this, linkable_, value, "Linkable");
}
void TppField::SetGroupOrder(int value) {
    ppChangeProperty(this, groupOrder_, value, "GroupOrder");
}
void TppField::SetSelectable(bool value) {
    ppChangeProperty(this, selectable_, value, "Selectable");
}
void TppField::SetSelectOrder(int value) {
    ppChangeProperty(this, selectOrder_, value, "SelectOrder");
}
void TppField::SetSearchable(bool value) {
    ppChangeProperty(this, searchable_, value, "Searchable");
}
void TppField::SetSearch(bool value) {
    ppChangeProperty(this, search_, value, "Search");
}
void TppField::SetSearchOrder(int value) {
    ppChangeProperty(this, searchOrder_, value, "SearchOrder");
}
void TppField::SetSortable(bool value) {
    ppChangeProperty(this, sortable_, value, "Sortable");
}
void TppField::SetSort(bool value) {
    ppChangeProperty(this, sort_, value, "Sort");
}
void TppField::SetSortOrder(int value) {
    ppChangeProperty(this, sortOrder_, value, "SortOrder");
}
void TppField::SetSortType(TppSortOrderType value) {
    ppChangeProperty(this, sortType_, value, "SortType");
}
void TppField::SetSortExpression(const QString& value) {
    ppChangeProperty(this, sortExpression_, value, "SortExpression");
}
void TppField::SetTableAlias(const QString& value) {
    ppChangeProperty(this, tableAlias_, value, "TableAlias");
}
void TppField::SetTableName(const QString& value) {
    ppChangeProperty(this, tableName_, value, "TableName");
}

// Looks the value up by field name, not by alias, and finds the pipeline afresh on each call, so a
// field moved to another pipeline reads from the new one.
double TppField::AsDouble() const {
    TppDataPipeline* pipeline = GetDataPipeline();
    return pipeline ? pipeline->GetFieldAsDouble(fieldName_) : 0.0;
}

TPicture* TppField::AsPicture() const {
    TppDataPipeline* pipeline = GetDataPipeline();
    return pipeline ? pipeline->GetFieldAsPicture(fieldName_) : nullptr;
}

QString TppField::AsString() const {
    TppDataPipeline* pipeline = GetDataPipeline();
    return pipeline ? pipeline->GetFieldAsString(fieldName_) : QString();
}

// Answers true without a pipeline, which lets a caller tell the 0.0 or empty text of the other
// readers from a real value.
bool TppField::IsNull() const {
    TppDataPipeline* pipeline = GetDataPipeline();
    return pipeline ? pipeline->IsNull(fieldName_) : true;
}

Variant TppField::Value() const {
    TppDataPipeline* pipeline = GetDataPipeline();
    return pipeline ? pipeline->GetFieldValue(fieldName_) : Variant();
}

// A source that is null or not a field goes to the inherited Assign.
void TppField::Assign(TPersistent* source) {
    auto* src = dynamic_cast<TppField*>(source);
    if (!src) {
        inherited::Assign(source);
        return;
    }
    // Assigning one tuple of references to the other copies member by member and bypasses the
    // setters. The alias is therefore copied as it is instead of following the name, and
    // SetDataType's check against the pipeline does not run.
    Values() = src->Values();
    // The position is not among the tied members, so it needs its own call.
    SetPosition(src->GetPosition());
}

// A null argument is unequal. The position counts too: two fields with the same values at
// positions 0 and 1 are not equal.
bool TppField::IsEqual(const TppField* other) const {
    return other && Values() == other->Values() && GetPosition() == other->GetPosition();
}

// The stored boolean must still be read, so that the reader stands at the next property
// afterwards. With no write function and false as the last argument, the property is accepted on
// reading but not written.
void TppField::DefineProperties(TFiler* filer) {
    inherited::DefineProperties(filer);
    // Older layouts stored a visibility flag; it means nothing now.
    filer->DefineProperty(
        QStringLiteral("Visible"), [](TReader& reader) { reader.ReadBoolean(); }, nullptr, false);
}

// --- TppMasterFieldLink -------------------------------------------------------------------------

TppMasterFieldLink::TppMasterFieldLink(TComponent* owner) : TppRelative(owner) {}

// The link's setters follow the same pattern as the plain ones of the field; none of them checks
// that a field of the given name exists.
void TppMasterFieldLink::SetMasterFieldName(const QString& value) {
    ppChangeProperty(this, masterFieldName_, value, "MasterFieldName");
}
void TppMasterFieldLink::SetDetailFieldName(const QString& value) {
    ppChangeProperty(this, detailFieldName_, value, "DetailFieldName");
}
void TppMasterFieldLink::SetDetailSortOrder(TppSortOrderType value) {
    ppChangeProperty(this, detailSortOrder_, value, "DetailSortOrder");
}
void TppMasterFieldLink::SetIsCaseSensitive(bool value) {
    ppChangeProperty(this, isCaseSensitive_, value, "IsCaseSensitive");
}
void TppMasterFieldLink::SetCollationType(TppCollationType value) {
    ppChangeProperty(this, collationType_, value, "CollationType");
}
void TppMasterFieldLink::SetGuidCollationType(TppGuidCollationType value) {
    ppChangeProperty(this, guidCollationType_, value, "GuidCollationType");
}
