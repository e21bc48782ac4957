/*
 * Declares two parts of a pipeline's description: a field with its naming, display, selection,
 * search and sort settings, and a link that pairs a master field name with a detail field name.
 * Both keep their settings in plain members with inline getters, and their setters are implemented
 * in the source file. The field additionally reads live values through its parent pipeline. Values
 * ties the field's members together once, so that copying and comparing cover the same set.
 */
#pragma once
// TppField describes one field of a data pipeline (its parent) to the designer's data tools
// and reads the field's value through the pipeline; TppMasterFieldLink names a pair of
// fields that links a detail pipeline (its parent) to its master.

#include "platform/core/alignment.h"
#include "platform/core/variant.h"
#include "report/foundation/relative.h"
#include "report/foundation/types.h"

#include <tuple>

// Forward declarations suffice, as only pointers to these two appear here.
class TPicture;
class TppDataPipeline;

// Holds the settings of one field but not its data. Its position is kept by the base class, and
// its pipeline is not stored either but derived from the parent, so moving the field to another
// parent needs no update here.
class TppField : public TppRelative {
    RL_CLASS(TppField, TppRelative)
public:
    explicit TppField(TComponent* owner);

    // Also changes the alias while the alias equals the old name.
    virtual void SetFieldName(const QString& value);
    // Passing true clears ShowAllValues.
    virtual void SetMandatory(bool value);
    virtual void SetSearchExpression(const QString& value);
    // Passing true clears Mandatory.
    virtual void SetShowAllValues(bool value);
    // Every published property equal, texts compared exactly.
    virtual bool IsEqual(const TppField* other) const;

    // The parent when it is a pipeline.
    TppDataPipeline* GetDataPipeline() const;
    // The value of FieldName through the pipeline; 0, none, "", true and unassigned
    // without one.
    double AsDouble() const;
    // Hands on the pipeline's pointer as it is; the field neither copies nor frees the picture.
    TPicture* AsPicture() const;
    QString AsString() const;
    bool IsNull() const;
    Variant Value() const;

    const QString& FieldName() const { return fieldName_; }
    const QString& FieldAlias() const { return fieldAlias_; }
    // An alias set to something other than the name no longer follows later name changes.
    void SetFieldAlias(const QString& value);
    TppDataType DataType() const { return dataType_; }
    // Raises EInvalidPropertyError when the pipeline does not support the type.
    void SetDataType(TppDataType value);
    int FieldLength() const { return fieldLength_; }
    void SetFieldLength(int value);
    int DisplayWidth() const { return displayWidth_; }
    void SetDisplayWidth(int value);
    const QString& DisplayFormat() const { return displayFormat_; }
    void SetDisplayFormat(const QString& value);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value);
    bool IsDetail() const { return isDetail_; }
    void SetIsDetail(bool value);
    bool Linkable() const { return linkable_; }
    void SetLinkable(bool value);
    int GroupOrder() const { return groupOrder_; }
    void SetGroupOrder(int value);
    bool Mandatory() const { return mandatory_; }
    bool Selectable() const { return selectable_; }
    void SetSelectable(bool value);
    int SelectOrder() const { return selectOrder_; }
    void SetSelectOrder(int value);
    bool Searchable() const { return searchable_; }
    void SetSearchable(bool value);
    bool Search() const { return search_; }
    void SetSearch(bool value);
    const QString& SearchExpression() const { return searchExpression_; }
    int SearchOrder() const { return searchOrder_; }
    void SetSearchOrder(int value);
    bool ShowAllValues() const { return showAllValues_; }
    bool Sortable() const { return sortable_; }
    void SetSortable(bool value);
    bool Sort() const { return sort_; }
    void SetSort(bool value);
    int SortOrder() const { return sortOrder_; }
    void SetSortOrder(int value);
    TppSortOrderType SortType() const { return sortType_; }
    void SetSortType(TppSortOrderType value);
    const QString& SortExpression() const { return sortExpression_; }
    void SetSortExpression(const QString& value);
    const QString& TableAlias() const { return tableAlias_; }
    void SetTableAlias(const QString& value);
    const QString& TableName() const { return tableName_; }
    void SetTableName(const QString& value);

    // From another field only.
    void Assign(TPersistent* source) override;
    void DefineProperties(TFiler* filer) override;

private:
    // Every published value but Position, which lives in the tree.
    auto Values() {
        // A new published member must be added to this list, or Assign will not copy it and
        // IsEqual will not notice a difference in it. The tuple holds references, so assigning to
        // it writes the members themselves.
        return std::tie(fieldName_, fieldAlias_, dataType_, fieldLength_, displayWidth_,
                        displayFormat_, alignment_, isDetail_, linkable_, groupOrder_, mandatory_,
                        selectable_, selectOrder_, searchable_, search_, searchExpression_,
                        searchOrder_, showAllValues_, sortable_, sort_, sortOrder_, sortType_,
                        sortExpression_, tableAlias_, tableName_);
    }
    // The cast lets the const overload reuse the one list. Its tuple still holds non-const
    // references, so callers must only read through it, as IsEqual and the source side of Assign
    // do.
    auto Values() const { return const_cast<TppField*>(this)->Values(); }

    QString fieldName_;
    // Equal to the name until set apart; both start empty.
    QString fieldAlias_;
    TppDataType dataType_ = dtString;
    // Length and display width both start at 10, so a reader sees that value when neither has been
    // set.
    int fieldLength_ = 10;
    int displayWidth_ = 10;
    QString displayFormat_;
    TAlignment alignment_ = taLeftJustify;
    bool isDetail_ = false;
    bool linkable_ = true;
    // The group, select, search and sort orders start at -1, the same as their declared defaults,
    // so 0 counts as a value that was set.
    int groupOrder_ = -1;
    // Not true together with showAllValues_ when changed through the setters.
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
};

// Pairs the two fields by name only and holds no pointer to either, so renaming a field does not
// update a link that mentions it. Sort order, case sensitivity and collation settings are stored
// beside the names as plain values; this class does no comparing itself.
class TppMasterFieldLink : public TppRelative {
    RL_CLASS(TppMasterFieldLink, TppRelative)
public:
    explicit TppMasterFieldLink(TComponent* owner);

    const QString& MasterFieldName() const { return masterFieldName_; }
    void SetMasterFieldName(const QString& value);
    const QString& DetailFieldName() const { return detailFieldName_; }
    void SetDetailFieldName(const QString& value);
    TppSortOrderType DetailSortOrder() const { return detailSortOrder_; }
    void SetDetailSortOrder(TppSortOrderType value);
    bool IsCaseSensitive() const { return isCaseSensitive_; }
    void SetIsCaseSensitive(bool value);
    TppCollationType CollationType() const { return collationType_; }
    void SetCollationType(TppCollationType value);
    TppGuidCollationType GuidCollationType() const { return guidCollationType_; }
    void SetGuidCollationType(TppGuidCollationType value);

private:
    QString masterFieldName_;
    QString detailFieldName_;
    // The starting values are ascending order, no case sensitivity, ctANSI and gcString.
    TppSortOrderType detailSortOrder_ = soAscending;
    bool isCaseSensitive_ = false;
    TppCollationType collationType_ = ctANSI;
    TppGuidCollationType guidCollationType_ = gcString;
};
