/*
 * Implements a growable list of untyped pointers, and an abstract list of text lines with its
 * vector-backed, optionally sorted form. The pointer list reports non-null items that enter or
 * leave through the virtual Notify, where a descendant can attach ownership. The text base class
 * builds its text, delimited, name=value and stream conversions on a few virtual primitives such
 * as Get, Insert and Delete, so a descendant supplies storage and inherits the rest. Bulk
 * operations run between BeginUpdate and EndUpdate, which lets the string list merge their change
 * events. Lookup by text and automatic sorting both go through CompareStrings.
 */
#include "platform/core/lists.h"

#include "platform/core/exceptions.h"
#include "platform/core/streams.h"

#include <QStringDecoder>
#include <algorithm>
#include <numeric>

// ---------------------------------------------------------------------------------------
// TList

TList::~TList() {
    TList::Clear();
}

void TList::IndexError(int index) {
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

void TList::Notify(void*, TListNotification) {}

// Grows in steps that widen with the list: from 0 the capacities run 4, 8, 12, 28, 44, 60, 76, 95.
// Above 64 a quarter is added, which keeps reallocations rare on long lists.
void TList::Grow() {
    int delta = capacity_ > 64 ? capacity_ / 4 : (capacity_ > 8 ? 16 : 4);
    SetCapacity(capacity_ + delta);
}

int TList::Add(void* item) {
    int index = Count();
    if (index == capacity_) Grow();
    items_.push_back(item);
    if (item) Notify(item, lnAdded);
    return index;
}

// An index equal to Count() is valid and appends. The item is already in place when Notify runs.
void TList::Insert(int index, void* item) {
    if (index < 0 || index > Count()) IndexError(index);
    if (Count() == capacity_) Grow();
    items_.insert(items_.begin() + index, item);
    if (item) Notify(item, lnAdded);
}

void TList::Delete(int index) {
    if (index < 0 || index >= Count()) IndexError(index);
    void* item = items_[index];
    // The entry goes before Notify is called, so a handler that looks at the list no longer finds
    // the item at this position.
    items_.erase(items_.begin() + index);
    if (item) Notify(item, lnDeleted);
}

int TList::Remove(void* item) {
    int index = IndexOf(item);
    if (index >= 0) Delete(index);
    return index;
}

// Does not go through Delete, because that would report lnDeleted, and a descendant that frees
// items on that notice would destroy the one being handed back.
void* TList::Extract(void* item) {
    int index = IndexOf(item);
    if (index < 0) return nullptr;
    items_.erase(items_.begin() + index);
    if (item) Notify(item, lnExtracted);
    return item;
}

// Linear search by pointer identity. Searching for nullptr finds the first empty slot, so
// Remove(nullptr) takes out one such entry.
int TList::IndexOf(void* item) const {
    auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void TList::Clear() {
    // The count must reach zero first: SetCapacity refuses a capacity below Count(), and SetCount
    // sends each remaining item through Delete and so through Notify.
    SetCount(0);
    SetCapacity(0);
}

void TList::Exchange(int index1, int index2) {
    if (index1 < 0 || index1 >= Count()) IndexError(index1);
    if (index2 < 0 || index2 >= Count()) IndexError(index2);
    std::swap(items_[index1], items_[index2]);
}

// newIndex is the position in the finished list, after the item has been taken out. With a, b, c,
// d, Move(0, 2) gives b, c, a, d.
void TList::Move(int curIndex, int newIndex) {
    if (curIndex == newIndex) return;
    if (curIndex < 0 || curIndex >= Count()) IndexError(curIndex);
    if (newIndex < 0 || newIndex >= Count()) IndexError(newIndex);
    // No notification: the item stays in the list.
    void* item = items_[curIndex];
    items_.erase(items_.begin() + curIndex);
    items_.insert(items_.begin() + newIndex, item);
}

void TList::Pack() {
    // Runs backwards so that an erase shifts only entries that were already checked. Notify is not
    // called, as it is meant for non-null items.
    for (int i = Count() - 1; i >= 0; --i)
        if (!items_[i]) items_.erase(items_.begin() + i);
}

void TList::Sort(const TListSortCompare& compare) {
    std::stable_sort(items_.begin(), items_.end(),
                     [&](void* a, void* b) { return compare(a, b) < 0; });
}

// Copies the pointers, not what they point to. The old items are reported as deleted and the new
// ones as added, and nullptr entries are carried over too. Assigning a list to itself must return
// early, since Clear would empty the source.
void TList::Assign(const TList& source) {
    if (&source == this) return;
    Clear();
    SetCapacity(source.Capacity());
    for (void* item : source.items_)
        Add(item);
}

// Growing adds empty slots without notification. Shrinking goes through Delete one entry at a
// time, last first, so that every dropped non-null item reaches Notify and nothing has to be
// shifted.
void TList::SetCount(int count) {
    if (count < 0) throw EListError(QStringLiteral("List count out of bounds (%1)").arg(count));
    if (count > capacity_) SetCapacity(count);
    if (count > Count())
        items_.resize(count, nullptr);
    else
        for (int i = Count() - 1; i >= count; --i)
            Delete(i);
}

void TList::SetCapacity(int capacity) {
    if (capacity < Count())
        throw EListError(QStringLiteral("List capacity out of bounds (%1)").arg(capacity));
    // reserve does not give memory back, so a capacity of zero swaps the storage with an empty
    // temporary vector, which frees it on destruction.
    if (capacity == 0)
        std::vector<void*>().swap(items_);
    else
        items_.reserve(capacity);
    // Records the requested figure rather than the vector's own, which may be larger. Add and
    // Insert compare Count() with this value to decide when to grow.
    capacity_ = capacity;
}

void* TList::Items(int index) const {
    if (index < 0 || index >= Count()) IndexError(index);
    return items_[index];
}

void TList::SetItems(int index, void* item) {
    if (index < 0 || index >= Count()) IndexError(index);
    void* old = items_[index];
    // Storing the same pointer again must stay silent: a descendant that frees on lnDeleted would
    // otherwise destroy an item that is still in the list.
    if (old == item) return;
    items_[index] = item;
    if (old) Notify(old, lnDeleted);
    if (item) Notify(item, lnAdded);
}

// ---------------------------------------------------------------------------------------
// TStrings

namespace {

// Keeps BeginUpdate/EndUpdate balanced when an operation raises.
class UpdateGuard {
public:
    explicit UpdateGuard(TStrings& list) : list_(list) { list_.BeginUpdate(); }
    ~UpdateGuard() { list_.EndUpdate(); }
    // A copy would call EndUpdate a second time for a single BeginUpdate and end an enclosing
    // update early.
    UpdateGuard(const UpdateGuard&) = delete;
    UpdateGuard& operator=(const UpdateGuard&) = delete;

private:
    TStrings& list_;
};

const QString kLineBreak = QStringLiteral("\r\n");

} // namespace

RL_DEFINE_CLASS(TStrings) {}
RL_DEFINE_CLASS(TStringList) {}

TStrings::~TStrings() = default;

// The dereferenced pointer selects the overload for const TStrings&, which does the copying. A
// source of another type, or a null one, is left to the inherited Assign.
void TStrings::Assign(TPersistent* source) {
    if (auto* strings = dynamic_cast<TStrings*>(source))
        Assign(*strings);
    else
        inherited::Assign(source);
}

void TStrings::IndexError(int index) {
    throw EStringListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

// Default replacement for descendants without direct access to a line: delete, then insert at the
// same index. The object is read first because Delete drops it together with the text.
void TStrings::Put(int index, const QString& s) {
    UpdateGuard guard(*this);
    TObject* obj = GetObject(index);
    Delete(index);
    InsertObject(index, s, obj);
}

TObject* TStrings::GetObject(int) const {
    return nullptr;
}

// The default discards the object, and GetObject answers nullptr to match, so a descendant that
// stores text alone still works with AddObject, Exchange and Assign.
void TStrings::PutObject(int, TObject*) {}

void TStrings::InsertObject(int index, const QString& s, TObject* obj) {
    Insert(index, s);
    PutObject(index, obj);
}

int TStrings::Add(const QString& s) {
    int index = Count();
    Insert(index, s);
    return index;
}

int TStrings::AddObject(const QString& s, TObject* obj) {
    int index = Add(s);
    PutObject(index, obj);
    return index;
}

int TStrings::IndexOf(const QString& s) const {
    for (int i = 0, n = Count(); i < n; ++i)
        if (CompareStrings(Get(i), s) == 0) return i;
    return -1;
}

// The name ends at the first equals sign, so "a=b=c" has the name "a". Lines without the sign are
// skipped, and the first match wins when a name occurs twice.
int TStrings::IndexOfName(const QString& name) const {
    for (int i = 0, n = Count(); i < n; ++i) {
        const QString s = Get(i);
        int p = s.indexOf(QLatin1Char('='));
        if (p >= 0 && CompareStrings(s.left(p), name) == 0) return i;
    }
    return -1;
}

int TStrings::IndexOfObject(TObject* obj) const {
    for (int i = 0, n = Count(); i < n; ++i)
        if (GetObject(i) == obj) return i;
    return -1;
}

void TStrings::Exchange(int index1, int index2) {
    UpdateGuard guard(*this);
    // Both lines and both objects are read before anything is written, since the first Put
    // overwrites a value the second one needs. Put keeps the object of its slot, hence the
    // separate PutObject calls.
    const QString s1 = Get(index1);
    const QString s2 = Get(index2);
    TObject* o1 = GetObject(index1);
    TObject* o2 = GetObject(index2);
    Put(index1, s2);
    PutObject(index1, o2);
    Put(index2, s1);
    PutObject(index2, o1);
}

void TStrings::Move(int curIndex, int newIndex) {
    if (curIndex == newIndex) return;
    UpdateGuard guard(*this);
    const QString s = Get(curIndex);
    TObject* obj = GetObject(curIndex);
    Delete(curIndex);
    // newIndex applies to the list after the deletion, so the line ends up at exactly that index.
    InsertObject(newIndex, s, obj);
}

QString TStrings::GetTextStr() const {
    QString result;
    for (int i = 0, n = Count(); i < n; ++i) {
        result += Get(i);
        result += kLineBreak;
    }
    return result;
}

// Treats a line break as the end of a line, not as a separator: "a\r\nb" and "a\r\nb\r\n" both
// give two lines, and an empty text gives none. This matches GetTextStr, which also ends the last
// line with a break.
void TStrings::SetTextStr(const QString& text) {
    UpdateGuard guard(*this);
    Clear();
    const qsizetype n = text.size();
    qsizetype p = 0;
    while (p < n) {
        qsizetype start = p;
        while (p < n && text[p] != QLatin1Char('\r') && text[p] != QLatin1Char('\n'))
            ++p;
        Add(text.mid(start, p - start));
        // CR is tested before LF so that the pair counts as one break. Two LFs in a row still
        // produce an empty line between them.
        if (p < n && text[p] == QLatin1Char('\r')) ++p;
        if (p < n && text[p] == QLatin1Char('\n')) ++p;
    }
}

QString TStrings::CommaText() const {
    return JoinDelimited(QLatin1Char(','), QLatin1Char('"'));
}

void TStrings::SetCommaText(const QString& text) {
    SplitDelimited(text, QLatin1Char(','), QLatin1Char('"'));
}

QString TStrings::DelimitedText() const {
    return JoinDelimited(delimiter_, quoteChar_);
}

void TStrings::SetDelimitedText(const QString& text) {
    SplitDelimited(text, delimiter_, quoteChar_);
}

QString TStrings::JoinDelimited(QChar delimiter, QChar quoteChar) const {
    const int n = Count();
    // A single empty line is written as a pair of quotes, because an empty result would read back
    // as a list without lines.
    if (n == 1 && Get(0).isEmpty()) return QString(2, quoteChar);
    QString result;
    for (int i = 0; i < n; ++i) {
        QString s = Get(i);
        // Quoting is needed for blanks and control characters as well as for the delimiter, since
        // SplitDelimited ends an unquoted entry at any of them. With the default characters, a"b
        // becomes "a""b".
        bool quote = std::any_of(s.begin(), s.end(), [&](QChar c) {
            return c.unicode() <= ' ' || c == quoteChar || c == delimiter;
        });
        if (quote) {
            s.replace(quoteChar, QString(2, quoteChar));
            s = quoteChar + s + quoteChar;
        }
        if (i > 0) result += delimiter;
        result += s;
    }
    return result;
}

// Blanks outside quotes separate entries just as the delimiter does, so with a comma as delimiter,
// a b,c gives a, b and c. Adjacent delimiters enclose an empty entry: a,,b gives three. A quoted
// entry without a closing quote runs to the end of the text.
void TStrings::SplitDelimited(const QString& text, QChar delimiter, QChar quoteChar) {
    UpdateGuard guard(*this);
    Clear();
    const qsizetype n = text.size();
    auto isBlank = [&](qsizetype i) { return i < n && text[i].unicode() <= ' '; };
    qsizetype p = 0;
    while (isBlank(p))
        ++p;
    while (p < n) {
        QString s;
        if (text[p] == quoteChar) {
            // A quoted entry ends at a single quote; a doubled quote stands for one.
            ++p;
            while (p < n) {
                if (text[p] == quoteChar) {
                    if (p + 1 < n && text[p + 1] == quoteChar) {
                        s += quoteChar;
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                s += text[p++];
            }
        } else {
            qsizetype start = p;
            while (p < n && text[p].unicode() > ' ' && text[p] != delimiter)
                ++p;
            s = text.mid(start, p - start);
        }
        Add(s);
        while (isBlank(p))
            ++p;
        if (p < n && text[p] == delimiter) {
            // A delimiter that is the very last character is followed by an empty entry, which the
            // outer loop would miss because it stops at the end of the text.
            if (p + 1 == n) Add(QString());
            do {
                ++p;
            } while (isBlank(p));
        }
    }
}

QString TStrings::Names(int index) const {
    const QString s = Get(index);
    int p = s.indexOf(QLatin1Char('='));
    return p >= 0 ? s.left(p) : QString();
}

QString TStrings::Values(const QString& name) const {
    int i = IndexOfName(name);
    return i >= 0 ? ValueFromIndex(i) : QString();
}

// An entry that exists is rewritten at its own index. A missing one is first added as an empty
// line to obtain an index, which Put then fills.
void TStrings::SetValues(const QString& name, const QString& value) {
    int i = IndexOfName(name);
    if (!value.isEmpty()) {
        if (i < 0) i = Add(QString());
        Put(i, name + QLatin1Char('=') + value);
    } else if (i >= 0) {
        Delete(i);
    }
}

// Everything after the first equals sign is the value, so "a=b=c" yields "b=c". A negative index
// gives an empty string instead of an error, while one past the end is passed to Get.
QString TStrings::ValueFromIndex(int index) const {
    if (index < 0) return QString();
    const QString s = Get(index);
    int p = s.indexOf(QLatin1Char('='));
    return p >= 0 ? s.mid(p + 1) : QString();
}

void TStrings::SetValueFromIndex(int index, const QString& value) {
    if (!value.isEmpty()) {
        if (index < 0) index = Add(QString());
        Put(index, Names(index) + QLatin1Char('=') + value);
    } else if (index >= 0) {
        Delete(index);
    }
}

// The hook runs before the count rises here and after it has dropped in EndUpdate, so
// SetUpdateState sees UpdateCount() at zero both times. Nested calls only change the count.
void TStrings::BeginUpdate() {
    if (updateCount_ == 0) SetUpdateState(true);
    ++updateCount_;
}

void TStrings::EndUpdate() {
    // A surplus call is ignored, which keeps the count from going negative.
    if (updateCount_ == 0) return;
    if (--updateCount_ == 0) SetUpdateState(false);
}

void TStrings::SetUpdateState(bool) {}

int TStrings::CompareStrings(const QString& s1, const QString& s2) const {
    return QString::compare(s1, s2, Qt::CaseInsensitive);
}

// The lines go in through AddObject, so a sorted target places them in its own order and applies
// its duplicate rule. The early return protects the source from Clear when it is the same list.
void TStrings::Assign(const TStrings& source) {
    if (&source == this) return;
    UpdateGuard guard(*this);
    Clear();
    AddStrings(source);
}

void TStrings::AddStrings(const TStrings& source) {
    // Copied first so that adding a list to itself sees the lines as they were.
    std::vector<std::pair<QString, TObject*>> entries;
    for (int i = 0, n = source.Count(); i < n; ++i)
        entries.emplace_back(source.Get(i), source.GetObject(i));
    UpdateGuard guard(*this);
    for (const auto& [s, obj] : entries)
        AddObject(s, obj);
}

void TStrings::AddStrings(const QStringList& lines) {
    UpdateGuard guard(*this);
    for (const QString& s : lines)
        Add(s);
}

QStringList TStrings::ToStringList() const {
    QStringList result;
    for (int i = 0, n = Count(); i < n; ++i)
        result.append(Get(i));
    return result;
}

bool TStrings::Equals(const TStrings& other) const {
    const int n = Count();
    if (n != other.Count()) return false;
    for (int i = 0; i < n; ++i)
        if (Get(i) != other.Get(i)) return false;
    return true;
}

void TStrings::SaveToStream(TStream& stream) const {
    const QByteArray bytes = GetTextStr().toUtf8();
    stream.WriteBuffer(bytes.constData(), bytes.size());
}

// Reading and decoding come before SetTextStr clears the list, so an exception from the read
// leaves the old lines in place. A byte order mark is cut off before decoding and picks the
// encoding; without one the bytes are taken as UTF-8.
void TStrings::LoadFromStream(TStream& stream) {
    UpdateGuard guard(*this);
    QByteArray bytes = stream.ReadByteArray(stream.Size() - stream.Position());
    QString text;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        text = QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    } else if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE
                                                            : QStringConverter::Utf16BE);
        text = decoder.decode(QByteArrayView(bytes).sliced(2));
    } else {
        text = QString::fromUtf8(bytes);
    }
    SetTextStr(text);
}

void TStrings::SaveToFile(const QString& fileName) const {
    TFileStream stream(fileName, fmCreate);
    SaveToStream(stream);
}

void TStrings::LoadFromFile(const QString& fileName) {
    TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(stream);
}

// ---------------------------------------------------------------------------------------
// TStringList

TStringList::~TStringList() {
    // No change events while the list goes.
    if (ownsObjects_ && objectDeleter_)
        for (Item& item : items_)
            if (item.object) objectDeleter_(std::exchange(item.object, nullptr));
}

void TStringList::CheckIndex(int index) const {
    if (index < 0 || index >= Count()) IndexError(index);
}

// An owned object is left alone while no deleter is set, because the list has no other way to
// destroy it.
void TStringList::FreeObject(TObject* obj) {
    if (obj && ownsObjects_ && objectDeleter_) objectDeleter_(obj);
}

// Must be called before the data is touched. Inside an update only the first change fires the
// event, and the flag it sets tells SetUpdateState that a closing OnChange is due.
void TStringList::Changing() {
    if (UpdateCount() == 0) {
        if (onChanging_) onChanging_(ChangeSender());
    } else if (!changedInUpdate_) {
        changedInUpdate_ = true;
        if (onChanging_) onChanging_(ChangeSender());
    }
}

void TStringList::Changed() {
    if (UpdateCount() == 0 && onChange_) onChange_(ChangeSender());
}

void TStringList::SetUpdateState(bool updating) {
    if (updating) {
        changedInUpdate_ = false;
    } else if (changedInUpdate_) {
        // Cleared before the handler runs, so a handler that edits the list within a new update
        // starts from a fresh state.
        changedInUpdate_ = false;
        if (onChange_) onChange_(ChangeSender());
    }
}

int TStringList::CompareStrings(const QString& s1, const QString& s2) const {
    return QString::compare(s1, s2, caseSensitive_ ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

QString TStringList::Get(int index) const {
    CheckIndex(index);
    return items_[index].text;
}

// Refused while sorted, because a new text at a fixed index could break the order Find depends on.
// The object beside the text stays.
void TStringList::Put(int index, const QString& s) {
    if (sorted_) throw EStringListError(QStringLiteral("Operation not allowed on sorted list"));
    CheckIndex(index);
    Changing();
    items_[index].text = s;
    Changed();
}

TObject* TStringList::GetObject(int index) const {
    CheckIndex(index);
    return items_[index].object;
}

// Replaces just the pointer. The previous object is not freed, even when the list owns its
// objects.
void TStringList::PutObject(int index, TObject* obj) {
    CheckIndex(index);
    Changing();
    items_[index].object = obj;
    Changed();
}

void TStringList::Clear() {
    if (items_.empty()) return;
    Changing();
    std::vector<Item> old;
    // The list is emptied before any object is freed, so a deleter that looks at it finds no
    // entries with dangling pointers.
    old.swap(items_);
    for (Item& item : old)
        FreeObject(item.object);
    Changed();
}

void TStringList::Delete(int index) {
    CheckIndex(index);
    Changing();
    TObject* obj = items_[index].object;
    items_.erase(items_.begin() + index);
    FreeObject(obj);
    Changed();
}

void TStringList::Insert(int index, const QString& s) {
    InsertObject(index, s, nullptr);
}

void TStringList::InsertObject(int index, const QString& s, TObject* obj) {
    if (sorted_) throw EStringListError(QStringLiteral("Operation not allowed on sorted list"));
    if (index < 0 || index > Count()) IndexError(index);
    InsertItem(index, s, obj);
}

// Inserts without the sorted check, which is why AddObject can use it on a sorted list: Find has
// already supplied the right position there.
void TStringList::InsertItem(int index, const QString& s, TObject* obj) {
    Changing();
    items_.insert(items_.begin() + index, Item{s, obj});
    Changed();
}

int TStringList::Add(const QString& s) {
    return AddObject(s, nullptr);
}

int TStringList::AddObject(const QString& s, TObject* obj) {
    int index = Count();
    // Find overwrites index with the insertion point even when it reports no match, so a sorted
    // list inserts there while an unsorted one appends at Count().
    if (sorted_ && Find(s, index)) {
        switch (duplicates_) {
        case dupIgnore:
            // Nothing is stored in this case, and obj is neither kept nor freed; the caller gets
            // the index of the existing line.
            return index;
        case dupError:
            throw EStringListError(QStringLiteral("String list does not allow duplicates"));
        case dupAccept:
            break;
        }
    }
    InsertItem(index, s, obj);
    return index;
}

int TStringList::IndexOf(const QString& s) const {
    if (!sorted_) return TStrings::IndexOf(s);
    int index = -1;
    return Find(s, index) ? index : -1;
}

void TStringList::Exchange(int index1, int index2) {
    CheckIndex(index1);
    CheckIndex(index2);
    Changing();
    std::swap(items_[index1], items_[index2]);
    Changed();
}

void TStringList::Move(int curIndex, int newIndex) {
    if (curIndex == newIndex) return;
    if (sorted_) throw EStringListError(QStringLiteral("Operation not allowed on sorted list"));
    CheckIndex(curIndex);
    CheckIndex(newIndex);
    // Moved in place, so that an owned object is not freed on the way.
    Changing();
    Item item = std::move(items_[curIndex]);
    items_.erase(items_.begin() + curIndex);
    items_.insert(items_.begin() + newIndex, std::move(item));
    Changed();
}

// Binary search for the first entry not less than s; index becomes Count() when all entries are
// smaller. With dupAccept the search continues to the left after a match: for b in a, b, b, c it
// meets index 1, then rejects 0 and ends with index 1. Otherwise setting lo to mid ends the loop
// at the match.
bool TStringList::Find(const QString& s, int& index) const {
    bool found = false;
    int lo = 0, hi = Count() - 1;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        int c = CompareStrings(items_[mid].text, s);
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            if (c == 0) {
                found = true;
                // With duplicates the first of the equal entries is wanted.
                if (duplicates_ != dupAccept) lo = mid;
            }
        }
    }
    index = lo;
    return found;
}

void TStringList::Sort() {
    CustomSort([](TStringList& list, int i, int j) {
        return list.CompareStrings(list.items_[i].text, list.items_[j].text);
    });
}

void TStringList::CustomSort(const TStringListSortCompare& compare) {
    if (sorted_ || Count() <= 1) return;
    Changing();
    // The compare function sees the list by index, so sort a permutation and apply it
    // afterwards; the stable sort keeps equal entries in their order.
    std::vector<int> order(items_.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return compare(*this, a, b) < 0; });
    std::vector<Item> sorted;
    sorted.reserve(items_.size());
    // order holds old indexes in their new sequence: for c, a, b it is 1, 2, 0. The items are
    // moved only now, since the compare function needed them in place.
    for (int i : order)
        sorted.push_back(std::move(items_[i]));
    items_.swap(sorted);
    Changed();
}

void TStringList::SetSorted(bool value) {
    if (sorted_ == value) return;
    // Sorting has to come before the flag is set, because CustomSort returns at once on a list
    // marked as sorted.
    if (value) Sort();
    sorted_ = value;
}

void TStringList::SetCaseSensitive(bool value) {
    if (caseSensitive_ == value) return;
    caseSensitive_ = value;
    if (sorted_) {
        // The flag is lowered for the duration of the sort, as Sort would otherwise do nothing.
        // The reorder is needed because Find now compares by the new rule and relies on matching
        // order.
        sorted_ = false;
        Sort();
        sorted_ = true;
    }
}

void TStringList::SetCapacity(int capacity) {
    if (capacity < Count())
        throw EStringListError(QStringLiteral("List capacity out of bounds (%1)").arg(capacity));
    items_.reserve(capacity);
}
