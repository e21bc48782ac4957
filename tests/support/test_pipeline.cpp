/*
 * Implements a data pipeline over rows held in memory, with switches that make moves or storage
 * fail on demand. Reads find a field's column by name and take the value from the row under the
 * cursor. Edits gather in a buffer that Post writes back to the rows. When the pipeline is linked
 * to a master, a change of the master's record makes it scan its rows for the matching range and
 * move there. The cursor and the BOF and EOF flags are shared by these paths and have to be
 * changed together.
 */
#include "tests/support/test_pipeline.h"

#include "platform/core/lists.h"
#include "platform/core/streams.h"
#include "report/foundation/errors.h"
#include "report/model/data/field.h"
#include "report/model/data/linkrangeindex.h"

#include <algorithm>

RL_DEFINE_CLASS(TppTestPipeline) {}

namespace {

// Dates and booleans count as numbers, but strings of digits do not. A string "10" against the
// integer 9 is therefore compared as text and sorts first.
bool IsNumber(const Variant& v) {
    switch (v.VarType()) {
    case varSmallint:
    case varInteger:
    case varSingle:
    case varDouble:
    case varCurrency:
    case varDate:
    case varBoolean:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
    case varUInt64:
        return true;
    default:
        return false;
    }
}

// Null and unassigned sort first; numbers by value, anything else as text.
int CompareValues(const Variant& a, const Variant& b, bool caseSensitive) {
    bool aNone = a.IsEmpty() || a.IsNull();
    bool bNone = b.IsEmpty() || b.IsNull();
    if (aNone || bNone) return aNone == bNone ? 0 : (aNone ? -1 : 1);
    if (IsNumber(a) && IsNumber(b)) {
        double x = a.AsDouble();
        double y = b.AsDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // Reduces the result to -1, 0 or 1, as QString::compare promises only the sign.
    int c =
        a.AsString().compare(b.AsString(), caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Builds a new vector in child order, leaving out children of other types. A field's position in
// this result is its column number in a row.
template <class T> std::vector<T*> ChildrenOf(const TppRelative* parent) {
    std::vector<T*> result;
    for (int i = 0; i < parent->GetChildCount(); ++i)
        if (auto* child = dynamic_cast<T*>(parent->GetChild(i))) result.push_back(child);
    return result;
}

} // namespace

TppTestPipeline::TppTestPipeline(TComponent* owner) : TppDataPipeline(owner) {}

// The field belongs to the pipeline's owner but becomes a child of the pipeline. Add fields in the
// order of the row values; an empty alias falls back to the name.
TppField* TppTestPipeline::AddField(const QString& name, TppDataType dataType,
                                    const QString& alias) {
    auto* field = NewObject<TppField>(Owner());
    field->SetParent(this);
    field->SetFieldName(name);
    field->SetFieldAlias(alias.isEmpty() ? name : alias);
    field->SetDataType(dataType);
    return field;
}

void TppTestPipeline::SetRecords(std::vector<Row> rows) {
    rows_ = std::move(rows);
    // Bookmarks hold row numbers, which would point at unrelated records once the rows are
    // replaced.
    bookmarks_.Clear();
    cursor_ = 0;
    bof_ = true;
    eof_ = rows_.empty();
    DataChanged();
}

int TppTestPipeline::Cursor() const {
    return OnRecord() ? cursor_ : -1;
}

// --- data set -------------------------------------------------------------------------------

bool TppTestPipeline::GetDataSetBOF() {
    // A closed data set reports both BOF and EOF, as an open one without rows does.
    return !active_ || bof_;
}

bool TppTestPipeline::GetDataSetEOF() {
    return !active_ || eof_;
}

void TppTestPipeline::OpenDataSet() {
    active_ = true;
    cursor_ = 0;
    bof_ = true;
    eof_ = rows_.empty();
}

void TppTestPipeline::CloseDataSet() {
    // Rows and cursor stay as they are; OpenDataSet rewinds to the first row.
    active_ = false;
}

void TppTestPipeline::GotoFirstRecord() {
    cursor_ = 0;
    bof_ = true;
    eof_ = rows_.empty();
    inherited::GotoFirstRecord();
}

void TppTestPipeline::GotoLastRecord() {
    // Keeps the cursor at 0 instead of -1 when there are no rows; BOF and EOF are then both set.
    cursor_ = std::max(0, RecordTotal() - 1);
    eof_ = true;
    bof_ = rows_.empty();
    inherited::GotoLastRecord();
}

int TppTestPipeline::MoveBy(int count) {
    // Counted before the checks, so failed moves and moves by 0 are included.
    ++moveCount_;
    if (failMoves_) throw EDataError(QStringLiteral("TppTestPipeline: move failed"));
    if (!OnRecord() || count == 0) return 0;
    int moved = 0;
    if (count > 0) {
        moved = std::min(count, RecordTotal() - 1 - cursor_);
        cursor_ += moved;
        bof_ = false;
        // EOF is set by trying to pass the last row, not by reaching it. With 5 rows and the
        // cursor at 3, a move by 1 reaches row 4 with EOF clear, while a move by 3 also stops at
        // row 4, returns 1 and sets EOF.
        eof_ = moved < count;
    } else {
        moved = -std::min(-count, cursor_);
        cursor_ += moved;
        eof_ = false;
        // Both numbers are negative here. From row 1 a move by -3 gives moved = -1, which is
        // greater than -3, so BOF is set.
        bof_ = moved > count;
    }
    return moved;
}

// --- fields ---------------------------------------------------------------------------------

const std::vector<TppField*>& TppTestPipeline::FieldList() const {
    // A child that left without RemoveChild (FreeChildren's safety net) changes the count.
    if (fieldsChildCount_ == GetChildCount()) return fields_;
    fields_ = ChildrenOf<TppField>(this);
    // Remembered columns are positions in the old list, so they must go when the list is rebuilt.
    columns_.clear();
    fieldsChildCount_ = GetChildCount();
    return fields_;
}

void TppTestPipeline::AddChild(TppRelative* child) {
    inherited::AddChild(child);
    // No child count equals -1, so the next FieldList call rebuilds. The count alone would miss
    // one child being removed and another added between two calls.
    fieldsChildCount_ = -1;
}

void TppTestPipeline::InsertChild(int index, TppRelative* child) {
    inherited::InsertChild(index, child);
    fieldsChildCount_ = -1;
}

void TppTestPipeline::RemoveChild(TppRelative* child) {
    inherited::RemoveChild(child);
    fieldsChildCount_ = -1;
}

int TppTestPipeline::GetFieldCount() const {
    return static_cast<int>(FieldList().size());
}

TppField* TppTestPipeline::Fields(int index) const {
    const auto& fields = FieldList();
    return index >= 0 && index < static_cast<int>(fields.size())
               ? fields[static_cast<size_t>(index)]
               : nullptr;
}

// Returns a valid index into FieldList or throws, which lets callers use the result with Fields
// without a null check.
int TppTestPipeline::ColumnOf(const QString& fieldName) const {
    const auto& fields = FieldList();
    // Every value read asks: the column found before, while its field keeps the name.
    if (auto it = columns_.constFind(fieldName); it != columns_.cend()) {
        // A field can be renamed without any change to the child list, so the remembered column is
        // checked against the current name. On a mismatch the scan below runs and overwrites the
        // entry.
        const QString& name = fields[static_cast<size_t>(*it)]->FieldName();
        if (name == fieldName || name.compare(fieldName, Qt::CaseInsensitive) == 0) return *it;
    }
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i]->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0) {
            columns_.insert(fieldName, static_cast<int>(i));
            return static_cast<int>(i);
        }
    throw EDataError(QStringLiteral("%1: field '%2' not found").arg(Name(), fieldName));
}

// Returns null for an unknown name, where ColumnOf throws.
TppField* TppTestPipeline::GetFieldObject(const QString& fieldName) {
    for (TppField* field : FieldList())
        if (field->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0) return field;
    return nullptr;
}

bool TppTestPipeline::GetFieldNames(TStrings* list) {
    if (!list) return false;
    for (TppField* field : FieldList())
        list->Add(field->FieldName());
    return true;
}

void TppTestPipeline::GetFieldAliases(TStrings* list) {
    if (!list) return;
    for (TppField* field : FieldList())
        list->Add(field->FieldAlias());
}

QString TppTestPipeline::GetFieldAlias(const QString& fieldName) {
    TppField* field = GetFieldObject(fieldName);
    return field ? field->FieldAlias() : QString();
}

// Field names win over aliases. Text that matches neither comes back unchanged, so the caller gets
// no sign that the lookup failed.
QString TppTestPipeline::GetFieldName(const QString& fieldNameOrAlias) {
    if (TppField* field = GetFieldObject(fieldNameOrAlias)) return field->FieldName();
    for (TppField* field : FieldList())
        if (field->FieldAlias().compare(fieldNameOrAlias, Qt::CaseInsensitive) == 0)
            return field->FieldName();
    return fieldNameOrAlias;
}

Variant TppTestPipeline::GetFieldValue(const QString& fieldName) {
    // Looked up before the record check, so an unknown field throws even when there is no current
    // record.
    int column = ColumnOf(fieldName);
    if (!OnRecord()) return Variant();
    const Row& row = rows_[static_cast<size_t>(cursor_)];
    // A row may hold fewer values than there are fields; the missing ones read as unassigned.
    return column < static_cast<int>(row.size()) ? row[static_cast<size_t>(column)] : Variant();
}

bool TppTestPipeline::GetFieldIsNull(const QString& fieldName) {
    Variant v = GetFieldValue(fieldName);
    return v.IsEmpty() || v.IsNull();
}

double TppTestPipeline::GetFieldAsDouble(const QString& fieldName) {
    Variant v = GetFieldValue(fieldName);
    return v.IsEmpty() || v.IsNull() ? 0.0 : v.AsDouble();
}

QString TppTestPipeline::GetFieldAsString(const QString& fieldName) {
    return VarToStr(GetFieldValue(fieldName));
}

TPicture* TppTestPipeline::GetFieldAsPicture(const QString& fieldName) {
    TMemoryStream stream;
    ReadFieldToStream(fieldName, &stream);
    // Writing left the position at the end, and the bitmap has to be read from the start.
    stream.SetPosition(0);
    if (!picture_) picture_.reset(NewObject<TPicture>());
    TOwned<TBitmap> bitmap(NewObject<TBitmap>());
    if (stream.Size() > 0) bitmap->LoadFromStream(stream);
    // The one picture object is reused, so the returned pointer stays with the pipeline and its
    // image changes with the next call. An empty field assigns an empty bitmap, which removes the
    // previous image.
    picture_->Assign(bitmap.get());
    return picture_.get();
}

TppDataType TppTestPipeline::GetFieldDataType(const QString& fieldName) {
    return Fields(ColumnOf(fieldName))->DataType();
}

int TppTestPipeline::GetFieldDisplayWidth(const QString& fieldName) {
    return Fields(ColumnOf(fieldName))->DisplayWidth();
}

TAlignment TppTestPipeline::GetFieldAlignment(const QString& fieldName) {
    return Fields(ColumnOf(fieldName))->Alignment();
}

bool TppTestPipeline::IsDataTypeSupported(TppDataType dataType) const {
    return refused_.count(dataType) == 0;
}

// --- editing --------------------------------------------------------------------------------

bool TppTestPipeline::Locate(const QString& fieldName, const Variant& value,
                             TLocateOptions options) {
    const int column = ColumnOf(fieldName);
    if (!active_) return false;
    const bool caseSensitive = !options.Contains(loCaseInsensitive);
    // Searches from the first row, not from the cursor. Without a match the cursor and flags keep
    // their values.
    for (int i = 0; i < RecordTotal(); ++i) {
        const Row& row = rows_[static_cast<size_t>(i)];
        if (column < static_cast<int>(row.size()) &&
            CompareValues(row[static_cast<size_t>(column)], value, caseSensitive) == 0) {
            cursor_ = i;
            bof_ = false;
            eof_ = false;
            return true;
        }
    }
    return false;
}

// Works on a copy: GetFieldValue keeps returning the old values from the row until Post.
void TppTestPipeline::Edit() {
    if (!OnRecord()) throw EDataError(QStringLiteral("%1: no record to edit").arg(Name()));
    buffer_ = rows_[static_cast<size_t>(cursor_)];
    editState_ = TEditState::Edit;
}

void TppTestPipeline::Insert() {
    if (!active_) throw EDataError(QStringLiteral("%1: not open").arg(Name()));
    // Starts with one unassigned value per field. Unlike Edit this needs no current record, so it
    // also works on an open set without rows.
    buffer_.assign(static_cast<size_t>(GetFieldCount()), Variant());
    editState_ = TEditState::Insert;
}

void TppTestPipeline::SetFieldValue(const QString& fieldName, const Variant& value) {
    const int column = ColumnOf(fieldName);
    if (editState_ == TEditState::Browse)
        throw EDataError(QStringLiteral("%1: not in edit or insert mode").arg(Name()));
    // Edit may have copied a row shorter than the field list, so the buffer grows to reach the
    // column.
    if (column >= static_cast<int>(buffer_.size())) buffer_.resize(static_cast<size_t>(column) + 1);
    buffer_[static_cast<size_t>(column)] = value;
}

void TppTestPipeline::WriteStreamToField(const QString& fieldName, TStream* stream) {
    if (failStorage_)
        throw EDataError(QStringLiteral("%1: the field cannot be written").arg(Name()));
    // Rewinds so that the whole stream is stored, wherever the caller left its position.
    stream->SetPosition(0);
    // Latin-1 keeps every byte as one character.
    SetFieldValue(fieldName, Variant(QString::fromLatin1(stream->ReadByteArray(stream->Size()))));
}

void TppTestPipeline::ReadFieldToStream(const QString& fieldName, TStream* stream) {
    if (failStorage_) throw EDataError(QStringLiteral("%1: the field cannot be read").arg(Name()));
    // Reverses the Latin-1 conversion of WriteStreamToField, so stored bytes come back unchanged.
    stream->WriteByteArray(GetFieldValue(fieldName).AsString().toLatin1());
}

void TppTestPipeline::Post() {
    // Throws before anything changes, so the buffer and the edit state survive and a later Post
    // can still store them.
    if (failStorage_)
        throw EDataError(QStringLiteral("%1: the record cannot be posted").arg(Name()));
    if (editState_ == TEditState::Edit) {
        // Writes to the row under the cursor at this moment, so the cursor must stay put between
        // Edit and Post.
        rows_[static_cast<size_t>(cursor_)] = buffer_;
    } else if (editState_ == TEditState::Insert) {
        // New records go to the end, wherever the cursor was, and become current: after three rows
        // the new one is row 3.
        rows_.push_back(buffer_);
        cursor_ = RecordTotal() - 1;
        bof_ = false;
        eof_ = false;
    }
    editState_ = TEditState::Browse;
    buffer_.clear();
}

// --- bookmarks ------------------------------------------------------------------------------

TppBookmark TppTestPipeline::GetBookmark() {
    // The result 0 stands for no record. Otherwise the bookmark remembers the row number, not the
    // row's contents.
    return OnRecord() ? bookmarks_.Add(cursor_) : 0;
}

void TppTestPipeline::GotoBookmark(TppBookmark bookmark) {
    const int* row = bookmarks_.Find(bookmark);
    if (!row || *row >= RecordTotal())
        throw EDataError(QStringLiteral("%1: bookmark %2 not found").arg(Name()).arg(bookmark));
    cursor_ = *row;
    bof_ = false;
    eof_ = false;
    inherited::GotoBookmark(bookmark);
}

int TppTestPipeline::CompareBookmarks(TppBookmark bookmark1, TppBookmark bookmark2) {
    const int* a = bookmarks_.Find(bookmark1);
    const int* b = bookmarks_.Find(bookmark2);
    // Row order decides between two known bookmarks; if either is unknown, the base class decides.
    if (!a || !b) return inherited::CompareBookmarks(bookmark1, bookmark2);
    return *a < *b ? -1 : (*a > *b ? 1 : 0);
}

// --- links ----------------------------------------------------------------------------------

int TppTestPipeline::GetLinkCount() const {
    return static_cast<int>(ChildrenOf<TppMasterFieldLink>(this).size());
}

TppMasterFieldLink* TppTestPipeline::Links(int index) const {
    auto links = ChildrenOf<TppMasterFieldLink>(this);
    return index >= 0 && index < static_cast<int>(links.size()) ? links[static_cast<size_t>(index)]
                                                                : nullptr;
}

TppMasterFieldLink* TppTestPipeline::AddLink(TppDataPipeline* masterPipeline,
                                             const QString& masterFieldAlias,
                                             const QString& detailFieldAlias) {
    SetMasterDataPipeline(masterPipeline);
    // Reads the master back, because the link is made only if the pipeline really took it. A null
    // master also ends here, after the assignment above.
    if (MasterDataPipeline() != masterPipeline || !masterPipeline) return nullptr;
    auto* link = NewObject<TppMasterFieldLink>(Owner());
    link->SetParent(this);
    link->SetMasterFieldName(masterPipeline->GetFieldName(masterFieldAlias));
    link->SetDetailFieldName(GetFieldName(detailFieldAlias));
    return link;
}

bool TppTestPipeline::IsLinked() const {
    return MasterDataPipeline() && GetLinkCount() > 0;
}

void TppTestPipeline::FreeLinks() {
    // Walks a separate vector, so links that leave the child list while being freed do not disturb
    // the loop.
    for (TppMasterFieldLink* link : ChildrenOf<TppMasterFieldLink>(this))
        link->Free();
}

// Compares the row's key with the master's current values, link by link, and the first difference
// decides. A row with 2 and "b" against a master with 2 and "a" gives 0, then 1. The row must
// exist and a master must be set.
int TppTestPipeline::CompareKeyAt(int row) {
    TppDataPipeline* master = MasterDataPipeline();
    for (TppMasterFieldLink* link : ChildrenOf<TppMasterFieldLink>(this)) {
        const Row& values = rows_[static_cast<size_t>(row)];
        int column = ColumnOf(link->DetailFieldName());
        Variant mine = column < static_cast<int>(values.size())
                           ? values[static_cast<size_t>(column)]
                           : Variant();
        int c = CompareValues(mine, master->GetFieldValue(link->MasterFieldName()),
                              link->IsCaseSensitive());
        if (c != 0) return c;
    }
    return 0;
}

int TppTestPipeline::CheckLinkedRange() {
    // Without links or a current record the answer is 1, the same as for a row beyond the master's
    // key.
    if (!IsLinked() || !OnRecord()) return 1;
    return CompareKeyAt(cursor_);
}

// Rows must be sorted by the linked fields, since the range is taken as everything from the first
// match to the last. With keys 1, 2, 2, 4 and master key 2, first is 1 and end is 2.
void TppTestPipeline::FindLinkedRange(bool last) {
    if (!OnRecord()) {
        SetLinkedRangeEmpty(true);
        return;
    }
    int first = -1;
    int end = -1;
    int insertAt = RecordTotal();
    for (int row = 0; row < RecordTotal(); ++row) {
        int c = CompareKeyAt(row);
        if (c == 0) {
            if (first < 0) first = row;
            end = row;
        } else if (c > 0 && insertAt == RecordTotal()) {
            insertAt = row;
        }
    }
    SetLinkedRangeEmpty(first < 0);
    if (first < 0) {
        // Without a match the cursor goes to the first row with a greater key, or to the last row
        // if there is none. For keys 1, 2, 2, 4, master key 3 gives row 3, and master key 5 gives
        // insertAt 4, limited to row 3.
        cursor_ = std::min(insertAt, RecordTotal() - 1);
    } else {
        cursor_ = last ? end : first;
        // Ranges without a match are not added to the index.
        if (useIndex_ && LinkRangeIndex())
            LinkRangeIndex()->Add(MasterDataPipeline()->RecordPosition(), first, end);
    }
    bof_ = cursor_ == 0;
    eof_ = false;
    // The new position is stored before the notification, which comes last, when cursor and flags
    // are settled.
    StoreRecordPosition(cursor_);
    RecordPositionChanged();
}

void TppTestPipeline::MoveToFirstLinkedRecord() {
    FindLinkedRange(false);
}

void TppTestPipeline::MoveToLastLinkedRecord() {
    FindLinkedRange(true);
}

void TppTestPipeline::MoveLinkedRange(int count) {
    // Ignores how far the move got and does not test the range itself; CheckLinkedRange tells
    // whether the new row still matches.
    MoveBy(count);
    StoreRecordPosition(cursor_);
    DataChanged();
    RecordPositionChanged();
}

void TppTestPipeline::MasterRecordPositionChanged() {
    // As a data set follows its master: the detail moves to the master record's details.
    if (IsLinked() && active_ && LinkStateReady()) {
        FindLinkedRange(false);
        UpdateRecordState();
    }
    // Runs even when the detail did not move, and after FindLinkedRange when it did, so the base
    // class meets the new position.
    inherited::MasterRecordPositionChanged();
}
