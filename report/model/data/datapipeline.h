#pragma once
// TppDataPipeline: the abstract record source a report reads. The class holds the whole
// traversal (first, next, prior, last, begin and end of data over a range of records or a
// list of bookmarks, skipping master records whose details have no data), the record state,
// master and detail links and the events; the data access itself is a set of abstract
// operations that a concrete pipeline supplies.

#include "platform/core/alignment.h"
#include "platform/core/variant.h"
#include "report/foundation/relative.h"
#include "report/foundation/types.h"
#include "report/model/data/bookmarks.h"

#include <cstdint>
#include <memory>
#include <vector>

class TPicture;
class TStream;
class TStrings;
class TppDataPipeline;
class TppField;
class TppLinkRangeIndex;
class TppMasterFieldLink;
class TppDataPipelineList;
class TdaDataView;
struct TppPipelineState;

using TppDataPipelines = std::vector<TppDataPipeline*>;

// Record state bits: 1 first record, 2 last record, 4 no records.
enum TppRecordStateType {
    rsFirstRecord,
    rsLastRecord,
    rsNoRecords
};
using TppRecordState = TSet<TppRecordStateType>;

enum TLocateOption {
    loCaseInsensitive,
    loPartialKey
};
using TLocateOptions = TSet<TLocateOption>;

using TppGotoBookmarkEvent = TEvent<void(TObject* Sender, TppBookmark aBookmark)>;

class TppDataPipeline : public TppRelative {
    RL_CLASS(TppDataPipeline, TppRelative)
public:
    explicit TppDataPipeline(TComponent* owner);
    ~TppDataPipeline() override;

    // Introduced operations; the abstract ones are the concrete pipeline's data access.
    virtual void LinkDetails(const TppDataPipelines& pipelines);
    // At the data's first record, and at (past) its last; both on empty data.
    virtual bool GetDataSetBOF() = 0;
    virtual bool GetDataSetEOF() = 0;
    virtual void CloseDataSet() = 0;
    virtual bool GetActive() const = 0;
    // The "SQL" object of the pipeline's data view, read by name; none without a view.
    virtual TObject* GetSQL() const;
    virtual void DoAfterClose();
    virtual void DoAfterOpen();
    virtual void DoBeforeClose();
    virtual void DoBeforeOpen();
    // A concrete pipeline moves first, then calls these.
    virtual void GotoFirstRecord();
    virtual void GotoLastRecord();
    virtual void OpenDataSet() = 0;
    // Moves by a signed count of records; the number actually moved.
    virtual int MoveBy(int count) = 0;
    virtual TppField* GetCurrentField() = 0;
    // Data-change notifications are suspended.
    virtual bool GetControlsDisabled() const = 0;
    virtual int GetFieldCount() const = 0;
    virtual TppField* Fields(int index) const = 0;
    virtual int GetLinkCount() const = 0;
    virtual TppMasterFieldLink* Links(int index) const = 0;
    virtual bool IsNull(const QString& fieldName) = 0;
    virtual void RecordPositionChanged();
    virtual void MasterRecordPositionChanged();
    virtual void ResetState(const TppDataPipelines& pipelines);
    virtual void StateHook() {}
    virtual void FreeBookmark(TppBookmark bookmark) = 0;
    virtual TppBookmark GetBookmark() = 0;
    // Fills list with the field names; false when it could not.
    virtual bool GetFieldNames(TStrings* list) = 0;
    virtual TAlignment GetFieldAlignment(const QString& fieldName) = 0;
    virtual double GetFieldAsDouble(const QString& fieldName) = 0;
    virtual TPicture* GetFieldAsPicture(const QString& fieldName) = 0;
    virtual QString GetFieldAsString(const QString& fieldName) = 0;
    virtual TppDataType GetFieldDataType(const QString& fieldName) = 0;
    virtual int GetFieldDisplayWidth(const QString& fieldName) = 0;
    virtual bool GetFieldIsNull(const QString& fieldName) = 0;
    virtual Variant GetFieldValue(const QString& fieldName) = 0;
    // A concrete pipeline moves first, then calls this.
    virtual void GotoBookmark(TppBookmark bookmark);
    // -1, 0 or 1; bookmark numbers as signed integers unless a pipeline knows better.
    virtual int CompareBookmarks(TppBookmark bookmark1, TppBookmark bookmark2);
    virtual void Edit() {}
    virtual void ReadFieldToStream(const QString& fieldName, TStream* stream);
    virtual void Insert() {}
    virtual void Delete() {}
    virtual bool Locate(const QString& fieldName, const Variant& value, TLocateOptions options);
    virtual void Post() {}
    virtual void WriteStreamToField(const QString& fieldName, TStream* stream);
    virtual void SetFieldValue(const QString& fieldName, const Variant& value);
    virtual QString GetFieldAlias(const QString& fieldName) = 0;
    // The field name of a field name or alias.
    virtual QString GetFieldName(const QString& fieldNameOrAlias) = 0;
    // The aliases, in the order of GetFieldNames.
    virtual void GetFieldAliases(TStrings* list) = 0;
    virtual TppField* GetFieldObject(const QString& fieldName) = 0;
    virtual TppField* GetFieldForName(const QString& fieldName) = 0;
    virtual bool IsDataTypeSupported(TppDataType dataType) const = 0;
    virtual TppMasterFieldLink* AddLink(TppDataPipeline* masterPipeline,
                                        const QString& masterFieldAlias,
                                        const QString& detailFieldAlias) = 0;
    // A detail linked to its master by field links.
    virtual bool IsLinked() const = 0;
    virtual void FreeLinks() = 0;
    // Below 0: the current record lies before the master record's detail range; 0 inside;
    // above 0 after it.
    virtual int CheckLinkedRange() = 0;
    // These keep the record position (StoreRecordPosition) and tell the details.
    virtual void MoveToFirstLinkedRecord() = 0;
    virtual void MoveToLastLinkedRecord() = 0;
    virtual void MoveLinkedRange(int count) = 0;

    // Opening and closing.
    void Open();
    void Close();

    // Traversal.
    void First();
    void Next();
    void Prior();
    void Last();
    bool GetBOF();
    // Also learns the record count the first time the end is met.
    bool GetEOF();
    // Fires OnTraversal; the engine calls it for each record it prints.
    void DoOnTraversal();

    // Record state.
    TppRecordState RecordState() const { return recordState_; }
    bool HasRecordState(TppRecordStateType bit) const { return recordState_.Contains(bit); }
    void IncludeRecordState(TppRecordState bits) { recordState_ = recordState_ + bits; }
    void ExcludeRecordState(TppRecordState bits) { recordState_ = recordState_ - bits; }
    int RecordPosition() const { return recordPosition_; }
    // Ignored for a linked pipeline at its last record.
    void SetRecordPosition(int value);
    // The record position at which the end was first met; -1 until then.
    int RecordCount() const { return recordCount_; }
    int TraversalCount() const { return traversalCount_; }
    bool DataTraversed() const { return dataTraversed_; }

    // The range traversed.
    TppRangeBeginType RangeBegin() const { return rangeBegin_; }
    void SetRangeBegin(TppRangeBeginType value) { rangeBegin_ = value; }
    TppRangeEndType RangeEnd() const { return rangeEnd_; }
    void SetRangeEnd(TppRangeEndType value) { rangeEnd_ = value; }
    int RangeEndCount() const { return rangeEndCount_; }
    void SetRangeEndCount(int value) { rangeEndCount_ = value; }
    // Where a current-record range starts or ends; the engine sets it when a main report
    // starts traversing.
    TppBookmark RangeBookmark() const { return rangeBookmark_; }
    void SetRangeBookmark(TppBookmark value) { rangeBookmark_ = value; }
    // Records per Next; its sign is the direction.
    int TraversalStep() const { return traversalStep_; }
    void SetTraversalStep(int value) { traversalStep_ = value; }
    // When set (even empty) the traversal visits exactly these records, in list order.
    bool HasBookmarkList() const { return bookmarkList_ != nullptr; }
    const std::vector<TppBookmark>* BookmarkList() const { return bookmarkList_.get(); }
    void SetBookmarkList(const std::vector<TppBookmark>& bookmarks);
    void ClearBookmarkList() { bookmarkList_.reset(); }

    bool SkipWhenNoRecords() const { return skipWhenNoRecords_; }
    void SetSkipWhenNoRecords(bool value);
    bool Visible() const { return visible_; }
    void SetVisible(bool value) { visible_ = value; }

    // Master and details.
    TppDataPipeline* MasterDataPipeline() const { return master_; }
    // Ignored when it would make a cycle of masters.
    void SetMasterDataPipeline(TppDataPipeline* pipeline);
    // The master's component name as read from a stream.
    const QString& MasterDataPipelineName() const { return masterName_; }
    // The stored master name when no master could be found for it; empty otherwise.
    QString MissingMasterName() const;
    void ResolveMasterPipeline(TppDataPipelineList* list);
    // The details in force for skipping master records without detail data.
    bool CheckDetails() const { return checkDetails_; }
    const TppDataPipelines* DetailList() const { return details_.get(); }

    // The data view that holds this pipeline.
    TdaDataView* GetDataView() const;
    // Anything that is not a data view is ignored.
    void SetDataView(TppRelative* dataView);

    // The index in the list GetFieldNames fills (without regard to case), or -1.
    int IndexOfFieldName(const QString& fieldName);

    // The traversal state kept in a page-state record.
    TppPipelineState SaveState();
    void RestoreState(const TppPipelineState& state);
    // Frees the bookmark a saved state holds.
    void ReleaseState(TppPipelineState& state);

    // Events; each also goes out as its numbered event.
    const TNotifyEvent& BeforeOpen() const { return beforeOpen_; }
    void SetBeforeOpen(const TNotifyEvent& h) { beforeOpen_ = h; }
    const TNotifyEvent& AfterOpen() const { return afterOpen_; }
    void SetAfterOpen(const TNotifyEvent& h) { afterOpen_ = h; }
    const TNotifyEvent& BeforeClose() const { return beforeClose_; }
    void SetBeforeClose(const TNotifyEvent& h) { beforeClose_ = h; }
    const TNotifyEvent& AfterClose() const { return afterClose_; }
    void SetAfterClose(const TNotifyEvent& h) { afterClose_ = h; }
    const TNotifyEvent& OnRecordPositionChange() const { return onRecordPositionChange_; }
    void SetOnRecordPositionChange(const TNotifyEvent& h) { onRecordPositionChange_ = h; }
    const TNotifyEvent& OnMasterRecordPositionChange() const {
        return onMasterRecordPositionChange_;
    }
    void SetOnMasterRecordPositionChange(const TNotifyEvent& h) {
        onMasterRecordPositionChange_ = h;
    }
    const TNotifyEvent& OnTraversal() const { return onTraversal_; }
    void SetOnTraversal(const TNotifyEvent& h) { onTraversal_ = h; }
    const TppGotoBookmarkEvent& OnGotoBookmark() const { return onGotoBookmark_; }
    void SetOnGotoBookmark(const TppGotoBookmarkEvent& h) { onGotoBookmark_ = h; }
    const TNotifyEvent& OnDataChange() const { return onDataChange_; }
    void SetOnDataChange(const TNotifyEvent& h) { onDataChange_ = h; }
    const TNotifyEvent& OnFirst() const { return onFirst_; }
    void SetOnFirst(const TNotifyEvent& h) { onFirst_ = h; }
    const TNotifyEvent& OnNext() const { return onNext_; }
    void SetOnNext(const TNotifyEvent& h) { onNext_ = h; }
    const TNotifyEvent& OnPrior() const { return onPrior_; }
    void SetOnPrior(const TNotifyEvent& h) { onPrior_ = h; }
    const TNotifyEvent& OnLast() const { return onLast_; }
    void SetOnLast(const TNotifyEvent& h) { onLast_ = h; }

    bool IsTopLevel() const override { return true; }
    bool HasParent() const override { return settingDataView_; }
    void Notify(TppCommunicator* communicator, int operation) override;
    void EventNotify(TppCommunicator* sender, int eventID, TraParamList* params) override;
    void DefineProperties(TFiler* filer) override;
    void ReadState(TReader& reader) override;
    void BeforeDestruction() override;

protected:
    // Recomputes the record state from begin and end of data.
    void UpdateRecordState();
    // The data changed: the state is recomputed and links, subscribers and the handler
    // told, unless the pipeline is loading, moving or has notifications suspended.
    void DataChanged();
    // Moves an unlinked pipeline and keeps its record position.
    void MoveRecords(int count);
    // A concrete linked pipeline keeps its record position (its place in the whole data,
    // which the link range index refers to) with this.
    void StoreRecordPosition(int value) { recordPosition_ = value; }
    // A concrete linked pipeline sets these while it finds the master record's details.
    void SetLinkedRangeEmpty(bool value) { linkedRangeEmpty_ = value; }
    bool LinkedRangeEmpty() const { return linkedRangeEmpty_; }
    bool LinkStateReady() const { return linkStateReady_; }
    // Scratch for a concrete pipeline's link handling, renewed at each link reset: two
    // value arrays of GetLinkCount entries and two range positions (-1 when unknown).
    std::vector<Variant>& LinkValues(int which) { return linkValues_[which & 1]; }
    int& LinkRangePosition(int which) { return rangePositions_[which & 1]; }
    TppLinkRangeIndex* LinkRangeIndex() const { return linkRangeIndex_.get(); }

private:
    bool BothRangesOnCurrentRecord() const {
        return rangeBegin_ == rbCurrentRecord && rangeEnd_ == reCurrentRecord;
    }
    bool HasDetailData();
    bool StepForward();
    bool StepBackward();
    void SkipForward();
    void SkipBackward();
    void MoveToListBookmark(int index);
    // Linked pipelines move within the master record's detail range.
    void MoveByStep(int count);
    // To the first or last record of the data or detail range, skipping records whose
    // details have no data; or to the range bookmark.
    void MoveToRangeFirst();
    void MoveToRangeLast();
    void MoveToRangeBookmark();
    bool AtLinkedRangeBegin();
    bool AtLinkedRangeEnd();
    int CompareWithRangeBookmark();
    void ResetLinkState();
    void ForgetDetail(TppCommunicator* detail);
    // The detail list emptied, each detail's claim on the link given back.
    void UnlinkDetails();
    void Fire(const TNotifyEvent& handler, int eventID);
    void SetParentOnly(TppRelative* parent);

    TppDataPipeline* master_ = nullptr;
    QString masterName_;
    std::unique_ptr<TppDataPipelines> details_;
    bool checkDetails_ = false;
    TppRangeBeginType rangeBegin_ = rbFirstRecord;
    TppRangeEndType rangeEnd_ = reLastRecord;
    int rangeEndCount_ = 0;
    TppBookmark rangeBookmark_ = 0;
    int traversalStep_ = 1;
    std::unique_ptr<std::vector<TppBookmark>> bookmarkList_;
    bool skipWhenNoRecords_ = true;
    bool visible_ = true;
    bool dataTraversed_ = false;
    int traversalCount_ = 0;
    int recordPosition_ = 0;
    int recordCount_ = -1;
    TppRecordState recordState_;
    bool linkedRangeEmpty_ = false;
    bool linkStateReady_ = false;
    bool moving_ = false;
    bool settingDataView_ = false;
    std::vector<Variant> linkValues_[2];
    int rangePositions_[2] = {-1, -1};
    std::unique_ptr<TppLinkRangeIndex> linkRangeIndex_;

    TNotifyEvent beforeOpen_;
    TNotifyEvent afterOpen_;
    TNotifyEvent beforeClose_;
    TNotifyEvent afterClose_;
    TNotifyEvent onRecordPositionChange_;
    TNotifyEvent onMasterRecordPositionChange_;
    TNotifyEvent onTraversal_;
    TppGotoBookmarkEvent onGotoBookmark_;
    TNotifyEvent onDataChange_;
    TNotifyEvent onFirst_;
    TNotifyEvent onNext_;
    TNotifyEvent onPrior_;
    TNotifyEvent onLast_;
};

// Whether obj is a data view (a TdaDataView or a descendant).
bool ppIsDataView(const TObject* obj);
