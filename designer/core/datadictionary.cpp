/*
 * Holds what describes a database's tables, fields and joins: three pipelines, the column names to
 * use with each, builder settings and a cache. The dictionary owns the name objects, the settings
 * and the cache, but merely refers to the pipelines. Each pipeline reference goes through Relink,
 * which keeps the notify links in step, and Notify empties a reference when its pipeline is
 * removed. BeforeDestruction gives up the links first and then frees what is owned.
 */
#include "designer/core/datadictionary.h"

#include "platform/core/lists.h"
#include "report/foundation/eventids.h"
#include "report/model/data/datapipeline.h"

RL_DEFINE_CLASS(TppTableFieldNames) {
    b.Field("TableName", &TppTableFieldNames::TableName);
    b.Field("TableAlias", &TppTableFieldNames::TableAlias);
}

RL_DEFINE_CLASS(TppFieldFieldNames) {
    b.Field("AutoSearch", &TppFieldFieldNames::AutoSearch);
    b.Field("DataType", &TppFieldFieldNames::DataType);
    b.Field("FieldAlias", &TppFieldFieldNames::FieldAlias);
    b.Field("FieldName", &TppFieldFieldNames::FieldName);
    b.Field("Mandatory", &TppFieldFieldNames::Mandatory);
    b.Field("Searchable", &TppFieldFieldNames::Searchable);
    b.Field("Selectable", &TppFieldFieldNames::Selectable);
    b.Field("Sortable", &TppFieldFieldNames::Sortable);
    b.Field("TableName", &TppFieldFieldNames::TableName);
}

RL_DEFINE_CLASS(TppJoinFieldNames) {
    b.Field("TableName1", &TppJoinFieldNames::TableName1);
    b.Field("TableName2", &TppJoinFieldNames::TableName2);
    b.Field("JoinType", &TppJoinFieldNames::JoinType);
    b.Field("FieldNames1", &TppJoinFieldNames::FieldNames1);
    b.Field("FieldNames2", &TppJoinFieldNames::FieldNames2);
    b.Field("Operators", &TppJoinFieldNames::Operators);
}

// The setters behind these properties differ in kind: those for column names and builder settings
// copy the value's contents, while those for pipelines store the pointer and link to it.
RL_DEFINE_CLASS(TppDataDictionary) {
    using D = TppDataDictionary;
    b.Property("AllowManualJoins", &D::AllowManualJoins, &D::SetAllowManualJoins).Default(false);
    b.Property("AutoJoin", &D::AutoJoin, &D::SetAutoJoin).Default(false);
    b.Property("BuilderSettings", &D::BuilderSettings, &D::SetBuilderSettings);
    b.Property("FieldFieldNames", &D::FieldFieldNames, &D::SetFieldFieldNames);
    b.Property("FieldPipeline", &D::FieldPipeline, &D::SetFieldPipeline);
    b.Property("JoinFieldNames", &D::JoinFieldNames, &D::SetJoinFieldNames);
    b.Property("JoinPipeline", &D::JoinPipeline, &D::SetJoinPipeline);
    b.Property("TableFieldNames", &D::TableFieldNames, &D::SetTableFieldNames);
    b.Property("TablePipeline", &D::TablePipeline, &D::SetTablePipeline);
    b.Property("UseTableOwnerName", &D::UseTableOwnerName, &D::SetUseTableOwnerName).Default(false);
    b.Property("ValidateFieldNames", &D::ValidateFieldNames, &D::SetValidateFieldNames)
        .Default(true);
    b.Property("ValidateTableNames", &D::ValidateTableNames, &D::SetValidateTableNames)
        .Default(true);
    b.Property("UserName", &D::GetUserName, &D::SetUserName, TypeInfoTComponentName());
}

// --- column names --------------------------------------------------------------------------------

void TppTableFieldNames::Assign(TPersistent* source) {
    // A source of another type, or null, leaves the names as they were; there is no fallback to
    // the base class.
    auto* other = dynamic_cast<TppTableFieldNames*>(source);
    if (!other) return;
    TableName = other->TableName;
    TableAlias = other->TableAlias;
}

// Answers with the dictionary that holds this object, which ties the names to their place in the
// component tree.
TPersistent* TppTableFieldNames::GetOwner() const {
    return dictionary_;
}

void TppFieldFieldNames::Assign(TPersistent* source) {
    // The names are copied one by one, so a field added to the class must be added here too, or
    // copies will miss it.
    auto* other = dynamic_cast<TppFieldFieldNames*>(source);
    if (!other) return;
    AutoSearch = other->AutoSearch;
    DataType = other->DataType;
    FieldAlias = other->FieldAlias;
    FieldName = other->FieldName;
    Mandatory = other->Mandatory;
    Searchable = other->Searchable;
    Selectable = other->Selectable;
    Sortable = other->Sortable;
    TableName = other->TableName;
}

TPersistent* TppFieldFieldNames::GetOwner() const {
    return dictionary_;
}

void TppJoinFieldNames::Assign(TPersistent* source) {
    auto* other = dynamic_cast<TppJoinFieldNames*>(source);
    if (!other) return;
    TableName1 = other->TableName1;
    TableName2 = other->TableName2;
    JoinType = other->JoinType;
    FieldNames1 = other->FieldNames1;
    FieldNames2 = other->FieldNames2;
    Operators = other->Operators;
}

TPersistent* TppJoinFieldNames::GetOwner() const {
    return dictionary_;
}

// --- dictionary ----------------------------------------------------------------------------------

TppDataDictionary::TppDataDictionary(TComponent* owner)
    : TppCommunicator(owner), builderSettings_(new TppBasicDataSettings(this)),
      tableFieldNames_(new TppTableFieldNames(this)),
      fieldFieldNames_(new TppFieldFieldNames(this)), joinFieldNames_(new TppJoinFieldNames(this)),
      cache_(NewObject<TStringList>()) {
    // The list owns the objects attached to its entries, so clearing or freeing it frees them as
    // well. Pointers taken from the cache don't outlive ClearCache.
    cache_->SetOwnsObjects(true);
}

// Nothing is left to do here, because BeforeDestruction has already released the links and the
// owned objects.
TppDataDictionary::~TppDataDictionary() = default;

void TppDataDictionary::BeforeDestruction() {
    inherited::BeforeDestruction();
    // The pipelines are unlinked while the dictionary is still whole, so none of them keeps a link
    // to an object that is going away.
    SetTablePipeline(nullptr);
    SetFieldPipeline(nullptr);
    // Relink is called directly because SetJoinPipeline would also change autoJoin_.
    Relink(joinPipeline_, nullptr);
    cache_->Free();
    // The null makes a later ClearCache do nothing instead of touching a freed list.
    cache_ = nullptr;
    delete builderSettings_;
    delete tableFieldNames_;
    delete fieldFieldNames_;
    delete joinFieldNames_;
    builderSettings_ = nullptr;
    tableFieldNames_ = nullptr;
    fieldFieldNames_ = nullptr;
    joinFieldNames_ = nullptr;
}

void TppDataDictionary::ClearCache() {
    if (cache_) cache_->Clear();
}

void TppDataDictionary::Assign(TPersistent* source) {
    auto* other = dynamic_cast<TppDataDictionary*>(source);
    // Sources that aren't dictionaries are left to the base class; for a dictionary the copying is
    // done entirely here.
    if (!other) return inherited::Assign(source);
    // Cached entries go with the old pipelines and names, so they are dropped before those change.
    ClearCache();
    allowManualJoins_ = other->allowManualJoins_;
    autoJoin_ = other->autoJoin_;
    // Contents are copied into the objects this dictionary already owns. Taking over the pointers
    // would have both dictionaries delete the same objects.
    builderSettings_->Assign(other->builderSettings_);
    fieldFieldNames_->Assign(other->fieldFieldNames_);
    // The setter moves the notify link along with the pointer; a plain assignment would leave this
    // dictionary unaware when the pipeline is removed. Both dictionaries then share the pipeline.
    SetFieldPipeline(other->fieldPipeline_);
    joinFieldNames_->Assign(other->joinFieldNames_);
    SetJoinPipeline(other->joinPipeline_);
    tableFieldNames_->Assign(other->tableFieldNames_);
    SetTablePipeline(other->tablePipeline_);
    useTableOwnerName_ = other->useTableOwnerName_;
    validateFieldNames_ = other->validateFieldNames_;
    validateTableNames_ = other->validateTableNames_;
}

void TppDataDictionary::Notify(TppCommunicator* communicator, int operation) {
    inherited::Notify(communicator, operation);
    if (operation != ppopRemove || !communicator) return;
    // The search goes on after a match because one pipeline may fill several roles, and each of
    // them would be left dangling. The references are emptied directly, without Relink, so no link
    // is removed from here.
    for (TppDataPipeline** slot : {&tablePipeline_, &fieldPipeline_, &joinPipeline_})
        if (*slot == communicator) *slot = nullptr;
}

// Takes the reference itself, so the three roles share one routine. If a pipeline serves tables
// and fields, it is linked twice, and clearing the field role takes back one of the two links.
void TppDataDictionary::Relink(TppDataPipeline*& slot, TppDataPipeline* value) {
    // Setting the same pipeline again changes neither the reference nor its links.
    if (slot == value) return;
    // Each role claims the link, so a pipeline serving two roles stays linked while either
    // names it.
    if (slot) RemoveNotifyLink(slot);
    slot = value;
    if (value) AddNotifyLink(value);
}

void TppDataDictionary::SetTablePipeline(TppDataPipeline* value) {
    Relink(tablePipeline_, value);
}

void TppDataDictionary::SetFieldPipeline(TppDataPipeline* value) {
    Relink(fieldPipeline_, value);
}

void TppDataDictionary::SetJoinPipeline(TppDataPipeline* value) {
    Relink(joinPipeline_, value);
    // Outside loading, autoJoin_ follows whether a join pipeline is set, even if the pipeline is
    // the same as before. While properties are being read it stays alone, so a stored AutoJoin
    // value isn't overwritten when JoinPipeline is read after it.
    const TComponentState state = ComponentState();
    if (!state.Contains(csLoading) && !state.Contains(csReading))
        autoJoin_ = joinPipeline_ != nullptr;
}

void TppDataDictionary::SetBuilderSettings(TppBasicDataSettings* value) {
    // The caller keeps its object, since just the contents are copied. Null is ignored rather than
    // clearing the settings, so the owned object stays in place; the three setters below follow
    // the same rule.
    if (value) builderSettings_->Assign(value);
}

void TppDataDictionary::SetTableFieldNames(TppTableFieldNames* value) {
    if (value) tableFieldNames_->Assign(value);
}

void TppDataDictionary::SetFieldFieldNames(TppFieldFieldNames* value) {
    if (value) fieldFieldNames_->Assign(value);
}

void TppDataDictionary::SetJoinFieldNames(TppJoinFieldNames* value) {
    if (value) joinFieldNames_->Assign(value);
}
