/*
 * Holds one search condition as plain members behind getters and setters, and lets other code
 * reach it directly, through the virtual methods of its bases, or by property name through the
 * companion RTTI class. The user's values live in a single text, which GetValueCount and GetValues
 * present as separate typed values. Values() gathers the published settings into one tuple, while
 * the pipeline name and links stay outside it and travel through AssignLinks. A copy that must
 * also find its pipeline therefore takes Assign and then AssignLinks.
 */
#pragma once
// TppAutoSearchField: one auto-search criterion of a report (a data field, an operator and
// the values the user gave), and its by-name class. The values are kept in one text,
// separated by commas; a value that holds a comma or starts with a double quote is written
// in double quotes (doubled inside), so such values survive the round trip.

#include "platform/core/alignment.h"
#include "platform/core/variant.h"
#include "report/foundation/relative.h"
#include "report/foundation/rtti.h"
#include "report/foundation/types.h"
#include "report/model/report/autosearch.h"

#include <QStringList>
#include <functional>
#include <tuple>

// Only pointers and references to these two types appear here, so forward declarations are enough;
// code that calls into a pipeline includes its header itself.
class TppDataPipeline;
struct TFormatSettings;

// The values of a search expression, and the expression of values.
QStringList ppSplitSearchValues(const QString& expression);
QString ppJoinSearchValues(const QStringList& values);
// The numeric text without thousands separators when it is a number of the type (int or
// float kinds); other texts come back unchanged.
QString ppNormalizeSearchNumber(const QString& text, TppDataType dataType,
                                const TFormatSettings& settings);

class TppAutoSearchField : public TppRelative, public IppAutoSearchCriterion {
    RL_CLASS(TppAutoSearchField, TppRelative)
public:
    explicit TppAutoSearchField(TComponent* owner);

    using TChangeHandler = std::function<void(TppAutoSearchField*)>;

    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value) { alignment_ = value; }
    const QString& FieldAlias() const { return fieldAlias_; }
    void SetFieldAlias(const QString& value) override { fieldAlias_ = value; }
    const QString& FieldName() const { return fieldName_; }
    void SetFieldName(const QString& value) override;
    int FieldLength() const { return fieldLength_; }
    void SetFieldLength(int value) { fieldLength_ = value; }
    bool IsDetail() const { return isDetail_; }
    void SetIsDetail(bool value) { isDetail_ = value; }
    bool Linkable() const { return linkable_; }
    void SetLinkable(bool value) { linkable_ = value; }
    int GroupOrder() const { return groupOrder_; }
    void SetGroupOrder(int value) { groupOrder_ = value; }
    TppDataType DataType() const { return dataType_; }
    void SetDataType(TppDataType value) override { dataType_ = value; }
    const QString& DisplayFormat() const { return displayFormat_; }
    void SetDisplayFormat(const QString& value) { displayFormat_ = value; }
    int DisplayWidth() const { return displayWidth_; }
    void SetDisplayWidth(int value) { displayWidth_ = value; }
    bool Mandatory() const { return mandatory_; }
    void SetMandatory(bool value) override;
    bool Selectable() const { return selectable_; }
    void SetSelectable(bool value) { selectable_ = value; }
    int SelectOrder() const { return selectOrder_; }
    void SetSelectOrder(int value) { selectOrder_ = value; }
    bool Searchable() const { return searchable_; }
    void SetSearchable(bool value) { searchable_ = value; }
    bool Search() const { return search_; }
    void SetSearch(bool value) { search_ = value; }
    const QString& SearchExpression() const { return searchExpression_; }
    void SetSearchExpression(const QString& value) override;
    int SearchOrder() const { return searchOrder_; }
    void SetSearchOrder(int value) { searchOrder_ = value; }
    bool ShowAllValues() const { return showAllValues_; }
    void SetShowAllValues(bool value);
    bool Sortable() const { return sortable_; }
    void SetSortable(bool value) { sortable_ = value; }
    bool Sort() const { return sort_; }
    void SetSort(bool value) { sort_ = value; }
    int SortOrder() const { return sortOrder_; }
    void SetSortOrder(int value) { sortOrder_ = value; }
    TppSortOrderType SortType() const { return sortType_; }
    void SetSortType(TppSortOrderType value) { sortType_ = value; }
    const QString& SortExpression() const { return sortExpression_; }
    void SetSortExpression(const QString& value) { sortExpression_ = value; }
    const QString& TableAlias() const { return tableAlias_; }
    void SetTableAlias(const QString& value) { tableAlias_ = value; }
    const QString& TableName() const { return tableName_; }
    void SetTableName(const QString& value) override { tableName_ = value; }
    const QString& Delimiter() const { return delimiter_; }
    void SetDelimiter(const QString& value) { delimiter_ = value; }
    TppSearchOperatorType SearchOperator() const { return searchOperator_; }
    void SetSearchOperator(TppSearchOperatorType value) override;
    const QString& WildCard() const { return wildCard_; }
    void SetWildCard(const QString& value) { wildCard_ = value; }

    const QString& DataPipelineName() const { return dataPipelineName_; }
    // Returns a copy, where DataPipelineName() hands out a reference to the member, which changes
    // with the next set and ends with the field.
    QString GetDataPipelineName() const override { return dataPipelineName_; }
    void SetDataPipelineName(const QString& value) override;
    // The linked pipeline, else the component of the owner named as the pipeline.
    TppDataPipeline* DataPipeline() const;
    void SetDataPipeline(TppDataPipeline* value);
    TppCommunicator* LinkedObject() const { return linkedObject_; }
    void SetLinkedObject(TppCommunicator* value);
    // Starts true and has no setter that could turn it back on.
    bool CriteriaEnabled() const { return criteriaEnabled_; }
    void DisableCriteria();
    bool FirstField() const { return firstField_; }
    void SetFirstField(bool value) override { firstField_ = value; }
    // Empty until a handler is assigned. Calling an empty std::function throws
    // std::bad_function_call, so it has to be tested before the call.
    TChangeHandler OnChange;

    QString GetFieldName() const override { return fieldName_; }
    QString GetSearchExpression() const override { return searchExpression_; }
    QString Description() override { return SearchDescription(); }

    // Takes the other's expression and show-all flag when either differs; whether it did.
    bool UpdateValues(const TppAutoSearchField* other);
    // The pipeline name and links, which Assign leaves alone.
    void AssignLinks(const TppAutoSearchField* other);
    // Values converted by DataType; an index past the values gives an empty value.
    // Conversion errors pass to the caller.
    Variant GetFirstValue() const { return GetValues(0); }
    // The index counts from 0: with two values, 0 and 1 are valid and 2 gives an empty value. That
    // is why GetFirstValue can ask for 0 without looking at the count.
    Variant GetValues(int index) const;
    int GetValueCount() const;
    QString SearchDescription() const;
    QString OperatorDescription() const;

    // From another criterion: every published property.
    void Assign(TPersistent* source) override;
    void Notify(TppCommunicator* communicator, int operation) override;

private:
    void Changed();
    // Ties references to the members, not copies, so assigning one field's tuple to another's
    // writes straight into the target and runs none of its setters. A new published member must be
    // added here too, or code that copies or compares through the tuple will miss it. The
    // references are non-const, so a const field cannot call this, and the tuple must not outlive
    // the field.
    auto Values() {
        return std::tie(alignment_, fieldAlias_, fieldName_, fieldLength_, isDetail_, linkable_,
                        groupOrder_, dataType_, displayFormat_, displayWidth_, mandatory_,
                        selectable_, selectOrder_, searchable_, search_, searchExpression_,
                        searchOrder_, showAllValues_, sortable_, sort_, sortOrder_, sortType_,
                        sortExpression_, tableAlias_, tableName_, delimiter_, searchOperator_,
                        wildCard_);
    }

    TAlignment alignment_ = taLeftJustify;
    QString fieldAlias_;
    QString fieldName_;
    int fieldLength_ = 10;
    bool isDetail_ = false;
    bool linkable_ = true;
    // Like the select, search and sort orders, this starts at -1, so a position of 0 can be told
    // from the default.
    int groupOrder_ = -1;
    TppDataType dataType_ = dtString;
    QString displayFormat_;
    int displayWidth_ = 10;
    bool mandatory_ = false;
    bool selectable_ = true;
    int selectOrder_ = -1;
    bool searchable_ = true;
    bool search_ = false;
    QString searchExpression_;
    int searchOrder_ = -1;
    bool showAllValues_ = false;
    bool sortable_ = true;
    bool sort_ = false;
    int sortOrder_ = -1;
    TppSortOrderType sortType_ = soAscending;
    QString sortExpression_;
    QString tableAlias_;
    QString tableName_;
    QString delimiter_;
    TppSearchOperatorType searchOperator_ = soEqual;
    QString wildCard_;

    // The members from here on are not part of Values(), so copying the tuple leaves the target's
    // pipeline name, links and both flags as they were.
    QString dataPipelineName_;
    // Null does not mean there is no pipeline, since DataPipeline() can still find one by name.
    // This pointer and the next are raw and keep nothing alive.
    TppDataPipeline* dataPipeline_ = nullptr;
    TppCommunicator* linkedObject_ = nullptr;
    bool criteriaEnabled_ = true;
    bool firstField_ = false;
};

// Gives by-name access to the criterion's properties and methods for callers that know only a
// TObject and a name. It takes effect once ppAutoSearchStartup has registered it.
class TraTppAutoSearchFieldRTTI : public TraTppRelativeRTTI {
    RA_RTTI_CLASS(TraTppAutoSearchFieldRTTI, TraTppRelativeRTTI)
public:
    void GetPropList(TObject* obj, TraPropList* list) const override;
    TClass DescribedClass() const override;
    // Takes a class instead of an object, so a name can be checked without an instance. Callers
    // use the bool result to see whether the property exists before they read or write it.
    bool GetPropDescription(TClass cls, const QString& name,
                            TraPropDescription& desc) const override;
    bool CallMethod(TObject* obj, const QString& name, TraParamList* params) const override;
    // The caller owns the returned list.
    std::unique_ptr<TraParamList> GetParams(const QString& name) const override;
    // The result goes into value, a variant, so the caller must test which type it holds before
    // using it.
    bool GetPropValue(TObject* obj, const QString& name, TraValue& value) const override;
    bool SetPropValue(TObject* obj, const QString& name, const TraValue& value) const override;
};
