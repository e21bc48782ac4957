/*
 * Sorts search criteria into groups by the description of their data pipeline, and carries them
 * between a report and those groups. On the way out, GetAutoSearchGroups copies the provider's
 * criteria and files each copy under its pipeline's group. On the way back, AssignAutoSearchFields
 * collects the copies, writes them into the provider's criteria or creates new ones, and frees
 * them. Groups hold raw pointers and rely on notify links to drop a criterion that is freed
 * elsewhere. Parentage decides ownership: a group frees just the criteria whose parent it is.
 */
#include "report/engine/autosearch/autosearchgroups.h"

#include "platform/core/classes.h"
#include "platform/core/lists.h"
#include "report/engine/autosearch/autosearchfield.h"
#include "report/foundation/errors.h"
#include "report/foundation/eventids.h"
#include "report/foundation/rtti.h"
#include "report/model/data/datapipeline.h"
#include "report/model/report/autosearch.h"

#include <QScopeGuard>
#include <algorithm>

// The criteria are not published here, so streaming by property covers the description and tab
// order alone.
RL_DEFINE_CLASS(TppAutoSearchGroup) {
    b.Property("Description", &TppAutoSearchGroup::Description,
               &TppAutoSearchGroup::SetDescription);
    b.Property("TabOrder", &TppAutoSearchGroup::TabOrder, &TppAutoSearchGroup::SetTabOrder);
}

RL_DEFINE_CLASS(TppAutoSearchGroups) {}

namespace {

// Returns false when the class has no such property, which leaves the choice of a default to the
// caller.
bool ReadByName(TObject* obj, const char* name, TraValue& value) {
    const TraRTTI* rtti = obj ? TraRTTIClassRegistry::GetRTTIClass(obj->ClassType()) : nullptr;
    // A class with no registered RTTI is read through that of TppRelative, so the properties known
    // there still resolve.
    if (!rtti) rtti = TraTppRelativeRTTI::Class();
    TraPropDescription desc;
    if (!rtti->GetPropDescription(obj->ClassType(), QLatin1String(name), desc)) return false;
    return rtti->GetPropValue(obj, QLatin1String(name), value);
}

// The pipeline's "Description" by name; pipelines without one are told apart by their
// user name, so criteria of different pipelines still get tabs of their own.
QString PipelineDescription(TppDataPipeline* pipeline) {
    // Criteria without a pipeline all get the same empty description and so share one group.
    if (!pipeline) return {};
    TraValue value;
    if (ReadByName(pipeline, "Description", value))
        if (const auto* text = std::get_if<QString>(&value)) return *text;
    return pipeline->GetUserName();
}

// A missing pipeline, a missing property and a value that is not a 32-bit integer all count as 0.
int PipelineTabOrder(TppDataPipeline* pipeline) {
    TraValue value;
    if (!pipeline || !ReadByName(pipeline, "AutoSearchTabOrder", value)) return 0;
    if (const auto* i = std::get_if<std::int32_t>(&value)) return *i;
    return 0;
}

void WritePipelineTabOrder(TppDataPipeline* pipeline, int tabOrder) {
    if (!pipeline) return;
    // There is no fallback to the TppRelative RTTI here: a pipeline whose class is unregistered or
    // lacks the property is left unchanged.
    const TraRTTI* rtti = TraRTTIClassRegistry::GetRTTIClass(pipeline->ClassType());
    TraPropDescription desc;
    if (!rtti || !rtti->GetPropDescription(pipeline->ClassType(),
                                           QStringLiteral("AutoSearchTabOrder"), desc))
        return;
    // The cast fixes the variant's type to std::int32_t, the one PipelineTabOrder looks for when
    // it reads the value back.
    rtti->SetPropValue(pipeline, QStringLiteral("AutoSearchTabOrder"),
                       TraValue(static_cast<std::int32_t>(tabOrder)));
}

// The cast is unchecked, so the list must hold nothing but TppAutoSearchField pointers.
TppAutoSearchField* FieldAt(const TList& list, int index) {
    return static_cast<TppAutoSearchField*>(list.Items(index));
}

} // namespace

// --- group --------------------------------------------------------------------------------------

TppAutoSearchGroup::TppAutoSearchGroup(TComponent* owner) : TppRelative(owner) {}

void TppAutoSearchGroup::AddField(TppAutoSearchField* field) {
    // Refusing duplicates keeps one entry per criterion, so ReleaseFields cannot meet the same
    // pointer twice.
    if (!field || std::find(fields_.begin(), fields_.end(), field) != fields_.end()) return;
    fields_.push_back(field);
    // The link is what brings the criterion's removal to Notify; without it fields_ would keep a
    // dangling pointer.
    AddNotifyLink(field);
}

TppAutoSearchField* TppAutoSearchGroup::GetField(int index) const {
    if (index < 0 || index >= FieldCount()) return nullptr;
    return fields_[static_cast<size_t>(index)];
}

// Pipelines with equal descriptions share a group, and the one of the first criterion speaks for
// it. An empty group gives null.
TppDataPipeline* TppAutoSearchGroup::GetDataPipeline() const {
    return fields_.empty() ? nullptr : fields_.front()->DataPipeline();
}

void TppAutoSearchGroup::AssignGroup(const TppAutoSearchGroup* other) {
    if (!other) return;
    description_ = other->description_;
    tabOrder_ = other->tabOrder_;
    // The pointers leave fields_ before the remaining children are freed, so none of them is left
    // pointing at a dead child.
    ReleaseFields();
    FreeChildren();
    for (TppAutoSearchField* source : other->fields_) {
        auto* copy = NewObject<TppAutoSearchField>(nullptr);
        copy->Assign(source);
        // Assign leaves the pipeline name and links alone; without this call the copied group
        // could not find its pipeline.
        copy->AssignLinks(source);
        // The parent marks the copy as the group's own, which is what makes ReleaseFields free it.
        copy->SetParent(this);
        AddField(copy);
    }
}

void TppAutoSearchGroup::ReleaseFields() {
    while (!fields_.empty()) {
        TppAutoSearchField* field = fields_.back();
        // The entry and the link go before the object does, so freeing it cannot call back into
        // Notify and change fields_ during the loop.
        fields_.pop_back();
        RemoveNotifyLink(field);
        if (field->Parent() == this) field->Free();
    }
}

void TppAutoSearchGroup::Notify(TppCommunicator* communicator, int operation) {
    inherited::Notify(communicator, operation);
    if (operation != ppopRemove) return;
    // The pointer is compared and not used, since the sender may already be partly destroyed.
    std::erase_if(fields_, [communicator](TppAutoSearchField* field) {
        return static_cast<TppCommunicator*>(field) == communicator;
    });
}

void TppAutoSearchGroup::BeforeDestruction() {
    // The order of the tabs outlives the dialog in the pipeline.
    WritePipelineTabOrder(GetDataPipeline(), tabOrder_);
    // Must follow the write above, because GetDataPipeline needs the first criterion to still be
    // in the list.
    ReleaseFields();
    inherited::BeforeDestruction();
}

// --- groups -------------------------------------------------------------------------------------

TppAutoSearchGroups::TppAutoSearchGroups(TComponent* owner) : TppRelative(owner) {}

TppAutoSearchGroup* TppAutoSearchGroups::GetGroup(int index) const {
    // A child that is not a group gives null, so callers test the result.
    return dynamic_cast<TppAutoSearchGroup*>(GetChild(index));
}

int TppAutoSearchGroups::FindGroup(const QString& description) const {
    for (int i = 0; i < GroupCount(); ++i)
        if (GetGroup(i) && GetGroup(i)->Description() == description) return i;
    return -1;
}

// Finds the group or makes it, so filing three criteria with descriptions A, B, A leaves two
// groups, in the order A, B.
TppAutoSearchGroup* TppAutoSearchGroups::GetGroupFor(const QString& description) {
    const int index = FindGroup(description);
    if (index >= 0) return GetGroup(index);
    auto* group = NewObject<TppAutoSearchGroup>(this);
    group->SetParent(this);
    group->SetDescription(description);
    return group;
}

void TppAutoSearchGroups::AddField(TppAutoSearchField* field) {
    if (!field) return;
    TppDataPipeline* pipeline = field->DataPipeline();
    TppAutoSearchGroup* group = GetGroupFor(PipelineDescription(pipeline));
    // The order is read again with each criterion, so the last one filed sets it for the group.
    group->SetTabOrder(PipelineTabOrder(pipeline));
    group->AddField(field);
}

void TppAutoSearchGroups::AddAutoSearchFields(const TList& fields) {
    // The list must not hold criteria parented to the present groups, since they would be freed
    // here before being filed.
    FreeGroups();
    for (int i = 0; i < fields.Count(); ++i)
        AddField(FieldAt(fields, i));
}

void TppAutoSearchGroups::FreeGroups() {
    // Counting down keeps the remaining indexes valid as freed children drop out: three groups go
    // as 2, 1, 0.
    for (int i = GroupCount() - 1; i >= 0; --i)
        if (TppRelative* group = GetChild(i)) group->Free();
}

// Hands out the groups' own pointers, not copies; the groups go on holding them.
void TppAutoSearchGroups::GetAllFields(TList& list) const {
    list.Clear();
    for (int g = 0; g < GroupCount(); ++g)
        if (TppAutoSearchGroup* group = GetGroup(g))
            for (int i = 0; i < group->FieldCount(); ++i)
                list.Add(group->GetField(i));
}

void TppAutoSearchGroups::Assign(TPersistent* source) {
    auto* other = dynamic_cast<TppAutoSearchGroups*>(source);
    if (!other) {
        inherited::Assign(source);
        return;
    }
    FreeGroups();
    for (int g = 0; g < other->GroupCount(); ++g) {
        // The copy has no owner and belongs to these groups through its parent. AddField's groups,
        // by contrast, are also owned by them.
        auto* group = NewObject<TppAutoSearchGroup>(nullptr);
        group->AssignGroup(other->GetGroup(g));
        group->SetParent(this);
    }
}

// --- copies by name -----------------------------------------------------------------------------

namespace {

IppAutoSearchProvider* ProviderOf(TObject* producer) {
    // A null producer, or one that does not implement the interface, gives null.
    return dynamic_cast<IppAutoSearchProvider*>(producer);
}

// Does not copy the pipeline name or links; a caller that needs them adds AssignLinks. A null
// target or one of another class is skipped.
TppAutoSearchField* TakeFrom(TppRelative* target, TppAutoSearchField* source) {
    auto* field = dynamic_cast<TppAutoSearchField*>(target);
    if (!field) return nullptr;
    field->Assign(source);
    field->UpdateValues(source);
    return field;
}

} // namespace

bool TppAutoSearchRTTI::HasAutoSearchFields(TObject* producer) {
    IppAutoSearchProvider* provider = ProviderOf(producer);
    return provider && provider->AutoSearchFieldCount() > 0;
}

void TppAutoSearchRTTI::GetAutoSearchGroups(TObject* producer, TppAutoSearchGroups* groups) {
    if (!groups) return;
    // Stays empty when the producer is no provider, and the call at the end then just clears the
    // groups.
    TList fields;
    if (IppAutoSearchProvider* provider = ProviderOf(producer)) {
        for (int i = 0; i < provider->AutoSearchFieldCount(); ++i) {
            auto* source = dynamic_cast<TppAutoSearchField*>(provider->AutoSearchFields(i));
            if (!source) continue;
            // With neither owner nor parent, the copy is left alive by ReleaseFields, so it has to
            // come back through AssignAutoSearchFields to be freed.
            auto* copy = NewObject<TppAutoSearchField>(nullptr);
            TakeFrom(copy, source);
            // Has to come before the filing below, which picks the group by the copy's pipeline.
            copy->AssignLinks(source);
            fields.Add(copy);
        }
    }
    groups->AddAutoSearchFields(fields);
}

void TppAutoSearchRTTI::AssignAutoSearchFields(TObject* producer, TppAutoSearchGroups* groups) {
    if (!groups) return;
    TList fields;
    groups->GetAllFields(fields);
    // The copies go whatever happens to the writing.
    auto freeAll = qScopeGuard([&fields] {
        // Each freed copy is dropped from its group through the notify link, so the groups remain
        // but hold none of these criteria. This also runs on the early return and when copying
        // throws.
        for (int i = 0; i < fields.Count(); ++i)
            FieldAt(fields, i)->Free();
    });
    IppAutoSearchProvider* provider = ProviderOf(producer);
    if (fields.Count() == 0 || !provider) return;
    // A provider with criteria of its own has them overwritten; one with none gets new ones. With
    // three copies, a count of 3 copies, 0 creates, and 2 ends in the exception.
    if (provider->AutoSearchFieldCount() > 0)
        CopyAutoSearchFields(producer, fields);
    else
        CreateAutoSearchFields(producer, fields);
}

void TppAutoSearchRTTI::CopyAutoSearchFields(TObject* producer, const TList& fields) {
    IppAutoSearchProvider* provider = ProviderOf(producer);
    if (!provider) return;
    // Checked before the first write, so a mismatch leaves the producer's criteria as they were.
    if (provider->AutoSearchFieldCount() != fields.Count())
        throw EBackgroundPrintError(QStringLiteral(
            "TppAutoSearchRTTI.CopyAutoSearchFields: The report in the background thread has "
            "different autosearch fields than the request."));
    // Pairs are made by index and no names are compared, so the list must be in the provider's
    // order.
    for (int i = 0; i < fields.Count(); ++i)
        TakeFrom(provider->AutoSearchFields(i), FieldAt(fields, i));
}

void TppAutoSearchRTTI::CreateAutoSearchFields(TObject* producer, const TList& fields) {
    IppAutoSearchProvider* provider = ProviderOf(producer);
    if (!provider) return;
    for (int i = 0; i < fields.Count(); ++i) {
        TppAutoSearchField* item = FieldAt(fields, i);
        // The arguments give the new criterion its field, operator and values; TakeFrom then adds
        // the other published settings, such as display format and sort order.
        TppRelative* made = provider->CreateAutoSearchField(
            item->TableName(), item->FieldName(), item->FieldAlias(), item->DataType(),
            item->SearchOperator(), item->SearchExpression(), item->Mandatory());
        TakeFrom(made, item);
    }
}

// --- start-up -----------------------------------------------------------------------------------

void ppAutoSearchStartup() {
    RegisterClass(TppAutoSearchField::StaticClass());
    RegisterClass(TppAutoSearchGroup::StaticClass());
    RegisterClass(TppAutoSearchGroups::StaticClass());
    ppRegisterRTTI(TraTppAutoSearchFieldRTTI::Class());
    // Comes last, so that reports get the class only after it can be streamed and reached by name.
    ppSetAutoSearchFieldClass(TppAutoSearchField::StaticClass());
}

void ppAutoSearchShutdown() {
    // Undoes the start-up in reverse: reports lose the class before its registrations go.
    ppSetAutoSearchFieldClass(nullptr);
    ppUnRegisterRTTI(TraTppAutoSearchFieldRTTI::Class());
    UnRegisterClass(TppAutoSearchGroups::StaticClass());
    UnRegisterClass(TppAutoSearchGroup::StaticClass());
    UnRegisterClass(TppAutoSearchField::StaticClass());
}
