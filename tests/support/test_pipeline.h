#pragma once
// An in-memory data pipeline for tests: its records are a table of Variants, one column per
// field (TppField children, in order). It behaves as a data set does: begin of data after
// moving to the first record or trying to move before it, end of data after moving to the
// last record or trying to move past it, both on empty data. Bookmarks are numbers from a
// bookmark table, ordered by record. As a detail it links to its master on link fields by
// which its records are sorted, finding each master record's range by comparing keys (and,
// when asked, remembering the ranges in the link range index). Records can be located,
// edited and inserted; a stream written into a field is kept as its bytes.

#include "platform/graphics/graphic.h"
#include "report/model/data/datapipeline.h"

#include <QHash>
#include <set>
#include <vector>

class TppTestPipeline : public TppDataPipeline {
    RL_CLASS(TppTestPipeline, TppDataPipeline)
public:
    using Row = std::vector<Variant>;

    explicit TppTestPipeline(TComponent* owner);

    // Adds a field (a column); the alias is the name unless given.
    TppField* AddField(const QString& name, TppDataType dataType = dtString,
                       const QString& alias = {});
    // Replaces the records; bookmarks taken before no longer resolve.
    void SetRecords(std::vector<Row> rows);
    int RecordTotal() const { return static_cast<int>(rows_.size()); }
    // The record the cursor is on (-1 when closed or empty).
    int Cursor() const;
    // The value of a column of the current record, by field name.
    Variant Value(const QString& fieldName) { return GetFieldValue(fieldName); }
    int LiveBookmarkCount() const { return bookmarks_.Count(); }

    // Test switches.
    void SetUseLinkRangeIndex(bool value) { useIndex_ = value; }
    void SetControlsDisabled(bool value) { controlsDisabled_ = value; }
    void RefuseDataType(TppDataType dataType) { refused_.insert(dataType); }
    // Every MoveBy raises EDataError while set.
    void SetFailMoves(bool value) { failMoves_ = value; }
    // MoveBy calls, for tests that count steps.
    int MoveCount() const { return moveCount_; }
    // Reading or writing a field as a stream, and posting, raise EDataError while set.
    void SetFailStorage(bool value) { failStorage_ = value; }

    // Data access.
    bool GetDataSetBOF() override;
    bool GetDataSetEOF() override;
    void OpenDataSet() override;
    void CloseDataSet() override;
    bool GetActive() const override { return active_; }
    void GotoFirstRecord() override;
    void GotoLastRecord() override;
    int MoveBy(int count) override;
    TppField* GetCurrentField() override { return nullptr; }
    bool GetControlsDisabled() const override { return controlsDisabled_; }
    int GetFieldCount() const override;
    TppField* Fields(int index) const override;
    int GetLinkCount() const override;
    TppMasterFieldLink* Links(int index) const override;
    bool IsNull(const QString& fieldName) override { return GetFieldIsNull(fieldName); }
    void FreeBookmark(TppBookmark bookmark) override { bookmarks_.Free(bookmark); }
    TppBookmark GetBookmark() override;
    void GotoBookmark(TppBookmark bookmark) override;
    int CompareBookmarks(TppBookmark bookmark1, TppBookmark bookmark2) override;
    bool GetFieldNames(TStrings* list) override;
    TAlignment GetFieldAlignment(const QString& fieldName) override;
    double GetFieldAsDouble(const QString& fieldName) override;
    // The field's bytes read as a bitmap file, into a picture the pipeline keeps.
    TPicture* GetFieldAsPicture(const QString& fieldName) override;
    QString GetFieldAsString(const QString& fieldName) override;
    TppDataType GetFieldDataType(const QString& fieldName) override;
    int GetFieldDisplayWidth(const QString& fieldName) override;
    bool GetFieldIsNull(const QString& fieldName) override;
    Variant GetFieldValue(const QString& fieldName) override;
    QString GetFieldAlias(const QString& fieldName) override;
    QString GetFieldName(const QString& fieldNameOrAlias) override;
    void GetFieldAliases(TStrings* list) override;
    TppField* GetFieldObject(const QString& fieldName) override;
    TppField* GetFieldForName(const QString& fieldName) override {
        return GetFieldObject(fieldName);
    }
    bool IsDataTypeSupported(TppDataType dataType) const override;

    // Children joining or leaving: the field list is found again.
    void AddChild(TppRelative* child) override;
    void InsertChild(int index, TppRelative* child) override;
    void RemoveChild(TppRelative* child) override;

    // Editing: Edit or Insert, then field values, then Post writes the record (an inserted
    // one at the end, where the cursor goes).
    bool Locate(const QString& fieldName, const Variant& value, TLocateOptions options) override;
    void Edit() override;
    void Insert() override;
    void SetFieldValue(const QString& fieldName, const Variant& value) override;
    void WriteStreamToField(const QString& fieldName, TStream* stream) override;
    void ReadFieldToStream(const QString& fieldName, TStream* stream) override;
    void Post() override;

    // Master-detail links.
    TppMasterFieldLink* AddLink(TppDataPipeline* masterPipeline, const QString& masterFieldAlias,
                                const QString& detailFieldAlias) override;
    bool IsLinked() const override;
    void FreeLinks() override;
    int CheckLinkedRange() override;
    void MoveToFirstLinkedRecord() override;
    void MoveToLastLinkedRecord() override;
    void MoveLinkedRange(int count) override;
    void MasterRecordPositionChanged() override;

private:
    int ColumnOf(const QString& fieldName) const; // EDataError for an unknown field
    // The children that are fields, in order; kept, as every value read looks its field up.
    const std::vector<TppField*>& FieldList() const;
    bool OnRecord() const { return active_ && !rows_.empty(); }
    int CompareKeyAt(int row); // the row's link key against the master's current one
    void FindLinkedRange(bool last);

    mutable std::vector<TppField*> fields_;
    mutable int fieldsChildCount_ = -1;   // the child count fields_ was found at; -1: find again
    mutable QHash<QString, int> columns_; // by the name asked for, while fields_ stays
    std::vector<Row> rows_;
    int cursor_ = 0;
    bool bof_ = true;
    bool eof_ = true;
    bool active_ = false;
    bool useIndex_ = false;
    bool controlsDisabled_ = false;
    bool failMoves_ = false;
    bool failStorage_ = false;
    int moveCount_ = 0;
    enum class TEditState {
        Browse,
        Edit,
        Insert
    } editState_ = TEditState::Browse;
    Row buffer_;
    std::set<TppDataType> refused_;
    TppBookmarkTable<int> bookmarks_;
    TOwned<TPicture> picture_;
};
