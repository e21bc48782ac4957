// The traversal of TppDataPipeline: moving over the range or the bookmark list, begin and end
// of data, and skipping master records whose details have no data.

#include "report/model/data/datapipeline.h"

#include "report/foundation/eventids.h"
#include "report/model/data/linkrangeindex.h"

#include <QScopeGuard>
#include <cstdlib>
#include <exception>

// Moves a pipeline through its data, either by index over a non-empty bookmark list or over a
// range whose ends are set by rangeBegin_ and rangeEnd_. First, Last, Next and Prior choose the
// move, and on a range pass over records whose details are empty before they fire their event. The
// moves keep traversalCount_, recordPosition_ and dataTraversed_, and GetBOF and GetEOF judge the
// ends from these, so a traversal has to start with First, which resets them.
void TppDataPipeline::MoveRecords(int count) {
    // The position and the notifications follow even a move that fails half-way.
    std::exception_ptr failure;
    int moved = 0;
    moving_ = true;
    try {
        // A move by zero from position 0 places the pipeline on its first record before MoveBy is
        // called.
        if (count == 0 && recordPosition_ == 0) GotoFirstRecord();
        moved = std::abs(MoveBy(count));
    } catch (...) {
        failure = std::current_exception();
    }
    moving_ = false;
    // std::abs drops the sign, so the direction comes from count and traversalStep_ together. The
    // position grows along the traversal, not along the data: with a step of -1, a count of -1
    // adds to it and a count of 1 subtracts.
    bool forward = (count > 0 && traversalStep_ >= 0) || (count <= 0 && traversalStep_ < 0);
    recordPosition_ += forward ? moved : -moved;
    DataChanged();
    RecordPositionChanged();
    if (failure) std::rethrow_exception(failure);
}

void TppDataPipeline::MoveByStep(int count) {
    if (IsLinked())
        MoveLinkedRange(count);
    else
        MoveRecords(count);
}

void TppDataPipeline::MoveToRangeFirst() {
    if (IsLinked())
        MoveToFirstLinkedRecord();
    else
        GotoFirstRecord();
    // The first record may itself lack detail data, so the range starts at the first one that has
    // some.
    SkipForward();
}

void TppDataPipeline::MoveToRangeLast() {
    if (IsLinked())
        MoveToLastLinkedRecord();
    else
        GotoLastRecord();
    SkipBackward();
}

void TppDataPipeline::MoveToRangeBookmark() {
    // Without a positive bookmark the pipeline stays where it is.
    if (rangeBookmark_ > 0) GotoBookmark(rangeBookmark_);
}

void TppDataPipeline::MoveToListBookmark(int index) {
    // The index is not checked here: callers keep it from 0 to size - 1.
    GotoBookmark((*bookmarkList_)[static_cast<size_t>(index)]);
}

// One detail with data is enough. A detail counts as empty when it has no records, or when it is
// linked and its current record lies outside the master's range (CheckLinkedRange is not 0).
bool TppDataPipeline::HasDetailData() {
    if (!checkDetails_ || !details_) return true;
    for (TppDataPipeline* detail : *details_) {
        if (detail->HasRecordState(rsNoRecords)) continue;
        if (detail->IsLinked() && detail->CheckLinkedRange() != 0) continue;
        return true;
    }
    return false;
}

// A step while skipping; false when it could not move. With a bookmark list each step counts
// as a traversal step, so that skipping ends at the list's end and a skipped record is not
// visited again by the next Next.
bool TppDataPipeline::StepForward() {
    bool moved = false;
    if (bookmarkList_ && !bookmarkList_->empty()) {
        const int count = static_cast<int>(bookmarkList_->size());
        if (traversalCount_ < count) {
            ++traversalCount_;
            ++recordPosition_;
            // The last step raises the count to the list's size without moving, which GetEOF reads
            // as the end. In a list of 3, steps go to index 1, then 2, then only set the count to
            // 3.
            if (traversalCount_ < count) MoveToListBookmark(traversalCount_);
            moved = true;
        }
    } else if (!BothRangesOnCurrentRecord()) {
        // MoveByStep returns nothing, so a changed position is the sign of a move. traversalCount_
        // stays as it is in this branch: with reCount, skipped records do not use up the range's
        // count.
        const int before = recordPosition_;
        MoveByStep(traversalStep_);
        moved = recordPosition_ != before;
    }
    UpdateRecordState();
    return moved;
}

bool TppDataPipeline::StepBackward() {
    bool moved = false;
    if (bookmarkList_ && !bookmarkList_->empty()) {
        // Index 0 is the lowest position, so here the count always equals the index moved to.
        if (traversalCount_ > 0) {
            --traversalCount_;
            --recordPosition_;
            MoveToListBookmark(traversalCount_);
            moved = true;
        }
    } else if (!BothRangesOnCurrentRecord()) {
        const int before = recordPosition_;
        MoveByStep(-traversalStep_);
        moved = recordPosition_ != before;
    }
    UpdateRecordState();
    return moved;
}

// A step that cannot move ends the skipping: it would never reach the end otherwise.
void TppDataPipeline::SkipForward() {
    while (!HasDetailData() && !GetEOF()) {
        bool moved = StepForward();
        // Set even when the step did not move, because GetEOF takes this flag as the end of a
        // range that begins and ends on the current record.
        dataTraversed_ = true;
        if (!moved) break;
    }
}

void TppDataPipeline::SkipBackward() {
    // The mirror of SkipForward, used by MoveToRangeLast and Prior; it stops at the begin of the
    // data instead.
    while (!HasDetailData() && !GetBOF()) {
        bool moved = StepBackward();
        dataTraversed_ = true;
        if (!moved) break;
    }
}

void TppDataPipeline::First() {
    dataTraversed_ = false;
    traversalCount_ = 0;
    const bool linked = IsLinked();
    // A linked pipeline keeps its position, since AtLinkedRangeBegin and AtLinkedRangeEnd compare
    // it with the bounds from linkRangeIndex_.
    if (!linked) recordPosition_ = 0;
    // Without records nothing moves and onFirst_ does not fire.
    if (HasRecordState(rsNoRecords)) return;
    if (bookmarkList_ && !bookmarkList_->empty()) {
        MoveToListBookmark(0);
    } else {
        switch (rangeBegin_) {
        case rbFirstRecord:
            MoveToRangeFirst();
            break;
        case rbLastRecord:
            MoveToRangeLast();
            break;
        case rbCurrentRecord:
            MoveToRangeBookmark();
            break;
        }
    }
    if (!linked) {
        // Being at the end straight after the move means that no record is left to visit, for
        // example when every one was skipped or when rangeEndCount_ is 0 with reCount.
        if (GetEOF()) {
            recordState_.Include(rsNoRecords);
        } else {
            UpdateRecordState();
            recordState_.Include(rsFirstRecord);
        }
    } else if (!HasRecordState(rsNoRecords)) {
        recordState_.Include(HasDetailData() ? rsFirstRecord : rsNoRecords);
    }
    Fire(onFirst_, ppevFirst);
}

void TppDataPipeline::Next() {
    if (bookmarkList_ && !bookmarkList_->empty()) {
        // The count stops at the list's end, so that a later Prior stays inside the list.
        const int count = static_cast<int>(bookmarkList_->size());
        if (traversalCount_ < count) {
            ++traversalCount_;
            ++recordPosition_;
            if (traversalCount_ < count) MoveToListBookmark(traversalCount_);
        }
    } else if (!GetEOF()) {
        // When both ends are on the current record nothing moves, but the flag and count below
        // still change, and they are what makes GetEOF true after this one record.
        if (!BothRangesOnCurrentRecord()) {
            MoveByStep(traversalStep_);
        }
        dataTraversed_ = true;
        ++traversalCount_;
    }
    SkipForward();
    UpdateRecordState();
    Fire(onNext_, ppevNext);
}

void TppDataPipeline::Prior() {
    if (bookmarkList_ && !bookmarkList_->empty() && traversalCount_ > 0) {
        --recordPosition_;
        // After the end the count equals the list's size, so with 3 bookmarks the first Prior goes
        // from count 3 to index 2, the last record. At count 0 the other branch finds GetBOF true
        // and nothing moves.
        MoveToListBookmark(traversalCount_ - 1);
        --traversalCount_;
    } else if (!GetBOF()) {
        if (!BothRangesOnCurrentRecord()) {
            MoveByStep(-traversalStep_);
        }
        --traversalCount_;
    }
    SkipBackward();
    UpdateRecordState();
    Fire(onPrior_, ppevPrior);
}

void TppDataPipeline::Last() {
    // recordCount_ is negative until GetEOF has first met the end, and the position is set only
    // from a known count.
    if (!IsLinked() && recordCount_ > 0) recordPosition_ = recordCount_;
    if (HasRecordState(rsNoRecords)) return;
    if (bookmarkList_ && !bookmarkList_->empty()) {
        MoveToListBookmark(static_cast<int>(bookmarkList_->size()) - 1);
    } else {
        switch (rangeEnd_) {
        case reFirstRecord:
            MoveToRangeFirst();
            break;
        case reLastRecord:
            MoveToRangeLast();
            break;
        case reCurrentRecord:
            MoveToRangeBookmark();
            break;
        case reCount:
            // The range's last record is the one RangeEndCount - 1 steps after the first;
            // a source with fewer records ends earlier, at its end.
            First();
            // First and each Next fire their own events on the way, before onLast_.
            while (traversalCount_ < rangeEndCount_ - 1 && !GetEOF())
                Next();
            break;
        }
    }
    UpdateRecordState();
    recordState_.Include(rsLastRecord);
    Fire(onLast_, ppevLast);
}

int TppDataPipeline::CompareWithRangeBookmark() {
    TppBookmark current = GetBookmark();
    // The bookmark taken for the comparison is freed even if CompareBookmarks throws.
    auto release = qScopeGuard([&] { FreeBookmark(current); });
    return CompareBookmarks(current, rangeBookmark_);
}

bool TppDataPipeline::AtLinkedRangeBegin() {
    // A master without records leaves no range, so begin and end both count as reached.
    if (master_ && master_->HasRecordState(rsNoRecords)) return true;
    int begin = 0;
    // When the index knows the master's range, comparing positions replaces CheckLinkedRange. The
    // begin itself is inside: with begin 4, position 4 is in the range and 3 is before it.
    if (linkRangeIndex_ && master_ &&
        linkRangeIndex_->GetRangeBegin(master_->RecordPosition(), begin))
        return GetDataSetBOF() || linkedRangeEmpty_ || recordPosition_ < begin;
    return GetDataSetBOF() || linkedRangeEmpty_ || CheckLinkedRange() < 0;
}

bool TppDataPipeline::AtLinkedRangeEnd() {
    if (master_ && master_->HasRecordState(rsNoRecords)) return true;
    int end = 0;
    if (linkRangeIndex_ && master_ && linkRangeIndex_->GetRangeEnd(master_->RecordPosition(), end))
        return GetDataSetEOF() || linkedRangeEmpty_ || recordPosition_ > end;
    return GetDataSetEOF() || linkedRangeEmpty_ || CheckLinkedRange() > 0;
}

bool TppDataPipeline::GetBOF() {
    // A list that is set but empty is at its begin and its end at once. First then takes the range
    // branch, and an unlinked pipeline ends up with rsNoRecords.
    if (bookmarkList_) return bookmarkList_->empty() || traversalCount_ == 0;
    if (IsLinked()) {
        if (linkedRangeEmpty_) return true;
        switch (rangeBegin_) {
        case rbFirstRecord:
            return AtLinkedRangeBegin();
        case rbLastRecord:
            return AtLinkedRangeEnd();
        case rbCurrentRecord:
            return !dataTraversed_;
        }
        return false;
    }
    switch (rangeBegin_) {
    case rbFirstRecord:
        return GetDataSetBOF();
    // A range that begins at the last record runs backwards, so its begin is the data's end.
    case rbLastRecord:
        return GetDataSetEOF();
    case rbCurrentRecord:
        if (dataTraversed_ || rangeEnd_ == reCurrentRecord || GetDataSetBOF())
            return !dataTraversed_;
        // Before any traversal, a position on the bookmark or on its near side is the begin: a
        // result of 0 or less for a positive step, 0 or more otherwise.
        return traversalStep_ <= 0 ? CompareWithRangeBookmark() >= 0
                                   : CompareWithRangeBookmark() <= 0;
    }
    return false;
}

bool TppDataPipeline::GetEOF() {
    bool eof = false;
    if (bookmarkList_) {
        eof = bookmarkList_->empty() || traversalCount_ == static_cast<int>(bookmarkList_->size());
    } else if (IsLinked()) {
        if (linkedRangeEmpty_) return true;
        switch (rangeEnd_) {
        case reFirstRecord:
            return AtLinkedRangeBegin();
        case reLastRecord:
            return AtLinkedRangeEnd();
        case reCurrentRecord:
            return traversalCount_ == 1;
        case reCount:
            // The count or the data's end in the direction of the step ends the range, whichever
            // comes first.
            return traversalCount_ >= rangeEndCount_ ||
                   (traversalStep_ > 0 && AtLinkedRangeEnd()) ||
                   (traversalStep_ < 0 && AtLinkedRangeBegin());
        }
        return false;
    } else {
        switch (rangeEnd_) {
        case reFirstRecord:
            eof = GetDataSetBOF();
            break;
        case reLastRecord:
            eof = GetDataSetEOF();
            break;
        case reCurrentRecord:
            // Begin and end at once means an empty data set, where there is no record to compare.
            if (GetDataSetBOF() && GetDataSetEOF()) {
                eof = true;
            } else if (dataTraversed_ && rangeBegin_ != rbCurrentRecord && !GetDataSetEOF()) {
                // The bookmarked record still belongs to the range, so only a position beyond it
                // is the end; a result of 0 is not.
                eof = traversalStep_ <= 0 ? CompareWithRangeBookmark() < 0
                                          : CompareWithRangeBookmark() > 0;
            } else {
                eof = dataTraversed_;
            }
            break;
        case reCount:
            eof = traversalCount_ >= rangeEndCount_ || (traversalStep_ > 0 && GetDataSetEOF()) ||
                  (traversalStep_ < 0 && GetDataSetBOF());
            break;
        }
    }
    // The first end reached fixes the record count for Last. The IsLinked test is needed because a
    // linked pipeline with a bookmark list also gets here, while a linked range has returned
    // above.
    if (eof && recordCount_ < 0 && !IsLinked()) recordCount_ = recordPosition_;
    return eof;
}
