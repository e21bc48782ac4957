/*
 * Holds one search criterion and turns its stored text into typed values. The search expression is
 * a comma list: ppSplitSearchValues cuts it up, GetValues converts one piece by data type, and
 * ppJoinSearchValues builds such a list from separate values. Most setters store first and then
 * call Changed, which tells OnChange unless the component is loading. The pipeline and the linked
 * object are held through notify links, so that Notify can clear the pointers when a target goes.
 * The accessor at the end offers the values and DisableCriteria by name.
 */
#include "report/engine/autosearch/autosearchfield.h"

#include "platform/core/exceptions.h"
#include "platform/core/format.h"
#include "report/foundation/eventids.h"
#include "report/foundation/language.h"
#include "report/model/data/datapipeline.h"

// Mandatory and ShowAllValues clear each other when set to true, so if both are written as true
// the later write wins.
RL_DEFINE_CLASS(TppAutoSearchField) {
    using F = TppAutoSearchField;
    b.Property("Alignment", &F::Alignment, &F::SetAlignment).Default(taLeftJustify);
    b.Property("FieldAlias", &F::FieldAlias, &F::SetFieldAlias);
    b.Property("FieldName", &F::FieldName, &F::SetFieldName);
    b.Property("FieldLength", &F::FieldLength, &F::SetFieldLength).Default(10);
    b.Property("IsDetail", &F::IsDetail, &F::SetIsDetail).Default(false);
    b.Property("Linkable", &F::Linkable, &F::SetLinkable).Default(true);
    b.Property("GroupOrder", &F::GroupOrder, &F::SetGroupOrder).Default(-1);
    b.Property("DataType", &F::DataType, &F::SetDataType).Default(dtString);
    b.Property("DisplayFormat", &F::DisplayFormat, &F::SetDisplayFormat);
    b.Property("DisplayWidth", &F::DisplayWidth, &F::SetDisplayWidth).Default(10);
    b.Property("Mandatory", &F::Mandatory, &F::SetMandatory).Default(false);
    b.Property("Position", &F::GetPosition, &F::SetPosition).Default(-1);
    b.Property("Selectable", &F::Selectable, &F::SetSelectable).Default(true);
    b.Property("SelectOrder", &F::SelectOrder, &F::SetSelectOrder).Default(-1);
    b.Property("Searchable", &F::Searchable, &F::SetSearchable).Default(true);
    b.Property("Search", &F::Search, &F::SetSearch).Default(false);
    b.Property("SearchExpression", &F::SearchExpression, &F::SetSearchExpression);
    b.Property("SearchOrder", &F::SearchOrder, &F::SetSearchOrder).Default(-1);
    b.Property("ShowAllValues", &F::ShowAllValues, &F::SetShowAllValues).Default(false);
    b.Property("Sortable", &F::Sortable, &F::SetSortable).Default(true);
    b.Property("Sort", &F::Sort, &F::SetSort).Default(false);
    b.Property("SortOrder", &F::SortOrder, &F::SetSortOrder).Default(-1);
    b.Property("SortType", &F::SortType, &F::SetSortType).Default(soAscending);
    b.Property("SortExpression", &F::SortExpression, &F::SetSortExpression);
    b.Property("TableAlias", &F::TableAlias, &F::SetTableAlias);
    b.Property("TableName", &F::TableName, &F::SetTableName);
    b.Property("Delimiter", &F::Delimiter, &F::SetDelimiter);
    b.Property("SearchOperator", &F::SearchOperator, &F::SetSearchOperator).Default(soEqual);
    b.Property("WildCard", &F::WildCard, &F::SetWildCard);
}

// Nothing is registered here: Value, ValueCount, Values and DisableCriteria are served by the
// overrides further down.
RL_DEFINE_CLASS(TraTppAutoSearchFieldRTTI) {}

namespace {

// Text numbers that SearchDescription hands to ppGetLanguageText.
enum : int {
    kFirstLeadIn = 54,
    kNextLeadIn = 55,
    kAnyValue = 1036,
};

// Picks the wording in OperatorDescription: the types counted here use dateTexts.
bool IsDateType(TppDataType type) {
    return type == dtDate || type == dtTime || type == dtDateTime;
}

bool IsIntegerType(TppDataType type) {
    return type == dtInteger || type == dtLongint;
}

// Currency counts as a float, so ppNormalizeSearchNumber checks it with TryStrToFloat, while
// GetValues reads it with StrToCurr.
bool IsFloatType(TppDataType type) {
    return type == dtSingle || type == dtDouble || type == dtExtended || type == dtCurrency;
}

} // namespace

// --- values -------------------------------------------------------------------------------------

QStringList ppSplitSearchValues(const QString& expression) {
    // Unquoted pieces split as the plain comma list always did: stored expressions read the
    // same as before.
    QStringList values;
    const int n = static_cast<int>(expression.size());
    int i = 0;
    while (i < n) {
        QString value;
        // A quote opens a quoted value only as the first character of a piece; in ab"c it is plain
        // text. The expression "a,b",c gives the two values a,b and c.
        if (expression[i] == u'"') {
            int j = i + 1;
            bool closed = false;
            while (j < n) {
                if (expression[j] == u'"') {
                    // A doubled quote is one quote inside the value: "say ""hi""" reads as say
                    // "hi". This must be tested before the closing quote, or the value would end
                    // at the first of the pair.
                    if (j + 1 < n && expression[j + 1] == u'"') {
                        value += u'"';
                        j += 2;
                        continue;
                    }
                    closed = true;
                    ++j;
                    break;
                }
                value += expression[j++];
            }
            // By now j has run to the end, so the rest becomes a single value with its commas and
            // opening quote: "a,b stays "a,b.
            if (!closed) value = expression.mid(i); // no closing quote: the text as it is
            // Anything between the closing quote and the next comma stays with the value.
            const int comma = static_cast<int>(expression.indexOf(u',', j));
            const int end = comma < 0 ? n : comma;
            // For example "a"b,c gives ab and c. When the comma follows the quote directly, this
            // adds an empty string.
            if (closed) value += expression.mid(j, end - j);
            i = end;
        } else {
            const int comma = static_cast<int>(expression.indexOf(u',', i));
            const int end = comma < 0 ? n : comma;
            value = expression.mid(i, end - i);
            i = end;
        }
        values << value;
        if (i < n) {
            ++i;               // the comma
            // So a,b, gives two values, while a,,b gives three with an empty one in the middle. An
            // empty expression never enters the loop and gives none.
            if (i == n) break; // a trailing empty piece is not a value
        }
    }
    return values;
}

QString ppJoinSearchValues(const QStringList& values) {
    QStringList pieces;
    for (const QString& value : values) {
        // Quotes go only round text that the split would otherwise misread: a,b becomes "a,b" and
        // "x" becomes """x""". The text say "hi" stays bare, since its quotes are not at the
        // start.
        if (value.contains(u',') || value.startsWith(u'"')) {
            QString quoted = value;
            quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
            pieces << u'"' + quoted + u'"';
        } else {
            pieces << value;
        }
    }
    return pieces.join(u',');
}

QString ppNormalizeSearchNumber(const QString& text, TppDataType dataType,
                                const TFormatSettings& settings) {
    // Other types come back untouched, outer spaces included.
    if (!IsIntegerType(dataType) && !IsFloatType(dataType)) return text;
    // With a comma as thousand separator, 1,234 becomes 1234 and no longer holds the character
    // that separates values.
    QString plain = text.trimmed();
    plain.remove(settings.ThousandSeparator);
    if (IsIntegerType(dataType)) {
        std::int64_t value = 0;
        // The parse is only a check: the cleaned text is returned, not the number, and text that
        // fails, such as 12a, comes back exactly as given.
        return TryStrToInt64(plain, value) ? plain : text;
    }
    double value = 0;
    return TryStrToFloat(plain, value, settings) ? plain : text;
}

// --- criterion ----------------------------------------------------------------------------------

TppAutoSearchField::TppAutoSearchField(TComponent* owner) : TppRelative(owner) {}

void TppAutoSearchField::Changed() {
    if (!OnChange) return;
    // Properties set while the component is being read would otherwise fire OnChange on a
    // half-filled criterion.
    if (ComponentState().Contains(csReading) || ComponentState().Contains(csLoading)) return;
    OnChange(this);
}

void TppAutoSearchField::SetMandatory(bool value) {
    mandatory_ = value;
    // The partner is cleared directly and not through its setter, so OnChange fires once. Setting
    // false leaves the partner alone, so both can be false together.
    if (value) showAllValues_ = false;
    Changed();
}

void TppAutoSearchField::SetShowAllValues(bool value) {
    showAllValues_ = value;
    if (value) mandatory_ = false;
    Changed();
}

void TppAutoSearchField::SetFieldName(const QString& value) {
    // The alias follows the name only while the two are equal. The test needs the old name, so it
    // comes before the assignment: with both at City, setting Town moves both, but an alias of
    // Place stays.
    if (fieldAlias_ == fieldName_) fieldAlias_ = value;
    fieldName_ = value;
    if (Parent()) Parent()->AfterPropertyChanged();
    Changed();
}

void TppAutoSearchField::SetSearchExpression(const QString& value) {
    searchExpression_ = value;
    if (Parent()) Parent()->AfterPropertyChanged();
    Changed();
}

void TppAutoSearchField::SetSearchOperator(TppSearchOperatorType value) {
    searchOperator_ = value;
    Changed();
}

void TppAutoSearchField::SetDataPipelineName(const QString& value) {
    dataPipelineName_ = value;
    Changed();
}

TppDataPipeline* TppAutoSearchField::DataPipeline() const {
    // A linked pipeline wins over the name. Without one, the name is looked up among the owner's
    // components on each call and the result is not stored; no name or no owner gives null.
    if (dataPipeline_ || dataPipelineName_.isEmpty() || !Owner()) return dataPipeline_;
    return dynamic_cast<TppDataPipeline*>(Owner()->FindComponent(dataPipelineName_));
}

void TppAutoSearchField::SetDataPipeline(TppDataPipeline* value) {
    if (value == dataPipeline_) return;
    // The old link is dropped while the pointer still tells which target it was. A null value ends
    // the link but leaves the stored name, which DataPipeline then looks up.
    if (dataPipeline_) RemoveNotifyLink(dataPipeline_);
    dataPipeline_ = value;
    if (value) {
        AddNotifyLink(value);
        dataPipelineName_ = value->Name();
    }
}

void TppAutoSearchField::SetLinkedObject(TppCommunicator* value) {
    if (value == linkedObject_) return;
    if (linkedObject_) RemoveNotifyLink(linkedObject_);
    linkedObject_ = value;
    if (value) AddNotifyLink(value);
}

void TppAutoSearchField::Notify(TppCommunicator* communicator, int operation) {
    inherited::Notify(communicator, operation);
    if (operation != ppopRemove || !communicator) return;
    // Two separate tests, since one component may be both the pipeline and the linked object.
    // Clearing the pointers here keeps them from outliving their target.
    if (communicator == dataPipeline_) dataPipeline_ = nullptr;
    if (communicator == linkedObject_) linkedObject_ = nullptr;
}

void TppAutoSearchField::DisableCriteria() {
    // The expression and the operator stay as they are; only the flag changes.
    criteriaEnabled_ = false;
    Changed();
}

void TppAutoSearchField::Assign(TPersistent* source) {
    auto* src = dynamic_cast<TppAutoSearchField*>(source);
    if (!src) {
        inherited::Assign(source);
        return;
    }
    // Copied in one assignment past the setters, so this step does not fire OnChange.
    Values() = src->Values();
    // A copy outside any tree has no place to give.
    if (src->GetPosition() >= 0) SetPosition(src->GetPosition());
}

void TppAutoSearchField::AssignLinks(const TppAutoSearchField* other) {
    if (!other) return;
    dataPipelineName_ = other->dataPipelineName_;
    // The other criterion may hold only a name. Its DataPipeline resolves that through its own
    // owner, and this criterion then links to the result directly.
    SetDataPipeline(other->DataPipeline());
    // SetDataPipeline replaces the name with the pipeline's own, so the name is copied again to
    // match the other criterion.
    dataPipelineName_ = other->dataPipelineName_;
    SetLinkedObject(other->linkedObject_);
}

bool TppAutoSearchField::UpdateValues(const TppAutoSearchField* other) {
    if (!other) return false;
    // Equal values return before a setter runs, so OnChange stays quiet. Otherwise both setters
    // run and each reports, even if only one value differs.
    if (other->searchExpression_ == searchExpression_ && other->showAllValues_ == showAllValues_)
        return false;
    SetSearchExpression(other->searchExpression_);
    SetShowAllValues(other->showAllValues_);
    return true;
}

int TppAutoSearchField::GetValueCount() const {
    return static_cast<int>(ppSplitSearchValues(searchExpression_).size());
}

Variant TppAutoSearchField::GetValues(int index) const {
    const QStringList values = ppSplitSearchValues(searchExpression_);
    // An index outside the list gives an empty Variant; with an empty expression that includes
    // index 0.
    if (index < 0 || index >= values.size()) return {};
    const QString& text = values[index];
    switch (dataType_) {
    case dtDate:
    case dtTime:
    case dtDateTime:
        return Variant::FromDate(StrToDateTime(text));
    case dtInteger:
    case dtLongint:
        return Variant(StrToInt(text));
    case dtSingle:
    case dtDouble:
    case dtExtended:
        return Variant(StrToFloat(text));
    case dtCurrency:
        return Variant(StrToCurr(text));
    case dtChar:
    case dtString:
    case dtMemo:
        // The wildcard is added at the end only when the text has none: with % as wildcard, Sm
        // becomes Sm%, while S%h is left as it is.
        if (!wildCard_.isEmpty() && !text.contains(wildCard_)) return Variant(text + wildCard_);
        return Variant(text);
    default:
        return Variant(QString());
    }
}

QString TppAutoSearchField::OperatorDescription() const {
    static const int dateTexts[] = {92, 94, 96, 98, 100, 1001};
    static const int otherTexts[] = {93, 95, 97, 99, 1000, 1002};
    static const int sharedTexts[] = {1003, 1004, 1005, 1006, 1007, 1027, 1008, 1009};
    // The operator's number serves as an index: up to soGreaterThanOrEqualTo into the date or
    // other table, beyond that counted from soLike. The tables must therefore keep the order of
    // the enum, and an operator inserted there needs its entry at the same place here.
    const int op = searchOperator_;
    if (op <= soGreaterThanOrEqualTo)
        return ppGetLanguageText(IsDateType(dataType_) ? dateTexts[op] : otherTexts[op]);
    return ppGetLanguageText(sharedTexts[op - soLike]);
}

QString TppAutoSearchField::SearchDescription() const {
    const QString leadIn = ppGetLanguageText(firstField_ ? kFirstLeadIn : kNextLeadIn);
    // The stored expression is left out here even if it is not empty.
    if (showAllValues_) return leadIn + u' ' + fieldAlias_ + u' ' + ppGetLanguageText(kAnyValue);
    return leadIn + u' ' + fieldAlias_ + u' ' + OperatorDescription() + u' ' + searchExpression_;
}

// --- by name ------------------------------------------------------------------------------------

namespace {
TppAutoSearchField* FieldOf(TObject* obj) {
    return dynamic_cast<TppAutoSearchField*>(obj);
}
} // namespace

TClass TraTppAutoSearchFieldRTTI::DescribedClass() const {
    return TppAutoSearchField::StaticClass();
}

void TraTppAutoSearchFieldRTTI::GetPropList(TObject* obj, TraPropList* list) const {
    inherited::GetPropList(obj, list);
    if (!list) return;
    for (const char* n : {"Value", "ValueCount"})
        list->AddPropName(QLatin1String(n));
    for (const char* n : {"Values", "DisableCriteria"})
        list->AddMethodName(QLatin1String(n));
}

bool TraTppAutoSearchFieldRTTI::GetPropDescription(TClass cls, const QString& name,
                                                   TraPropDescription& desc) const {
    if (raSameName(name, "Value"))
        InitPropRec(desc, QStringLiteral("Value"), daVariant, true);
    else if (raSameName(name, "ValueCount"))
        InitPropRec(desc, QStringLiteral("ValueCount"), daInteger, true);
    else if (raSameName(name, "Values"))
        InitMethodRec(desc, QStringLiteral("Values"));
    else if (raSameName(name, "DisableCriteria"))
        InitMethodParams(desc, QStringLiteral("DisableCriteria"), false);
    else
        return inherited::GetPropDescription(cls, name, desc);
    return true;
}

std::unique_ptr<TraParamList> TraTppAutoSearchFieldRTTI::GetParams(const QString& name) const {
    if (!raSameName(name, "Values")) return inherited::GetParams(name);
    auto list = std::make_unique<TraParamList>();
    // The order fixes the slots that CallMethod uses: Index is 0 and Result is 1.
    list->AppendParam(QStringLiteral("Index"), daInteger);
    list->AppendParam(QStringLiteral("Result"), daVariant);
    return list;
}

bool TraTppAutoSearchFieldRTTI::CallMethod(TObject* obj, const QString& name,
                                           TraParamList* params) const {
    TppAutoSearchField* field = FieldOf(obj);
    if (!field) return inherited::CallMethod(obj, name, params);
    if (raSameName(name, "DisableCriteria")) {
        field->DisableCriteria();
        return true;
    }
    if (raSameName(name, "Values")) {
        // Slot 1 has to exist to take the result, so a shorter list throws before anything is
        // read.
        if (!params || params->Count() < 2)
            throw EInvalidOperation(QStringLiteral("Values: an index and a result are needed."));
        TraValue index;
        params->ReadParamValue(0, index);
        // An index that does not arrive as a 32-bit integer counts as 0. One outside the list is
        // no error: the result slot gets the empty Variant from GetValues.
        const auto* i = std::get_if<std::int32_t>(&index);
        params->WriteParamValue(1, field->GetValues(i ? *i : 0));
        return true;
    }
    return inherited::CallMethod(obj, name, params);
}

bool TraTppAutoSearchFieldRTTI::GetPropValue(TObject* obj, const QString& name,
                                             TraValue& value) const {
    TppAutoSearchField* field = FieldOf(obj);
    if (!field) return inherited::GetPropValue(obj, name, value);
    if (raSameName(name, "Value"))
        value = field->GetFirstValue();
    else if (raSameName(name, "ValueCount"))
        value = static_cast<std::int32_t>(field->GetValueCount());
    else
        return inherited::GetPropValue(obj, name, value);
    return true;
}

bool TraTppAutoSearchFieldRTTI::SetPropValue(TObject* obj, const QString& name,
                                             const TraValue& value) const {
    // Value and ValueCount are refused here without asking the base; other names, and objects that
    // are no search field, go on to it.
    if (FieldOf(obj) && (raSameName(name, "Value") || raSameName(name, "ValueCount"))) return false;
    return inherited::SetPropValue(obj, name, value);
}
