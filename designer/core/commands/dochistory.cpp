/*
 * Keeps a newest-first list of report entries in step with a run of menu items, one item for each
 * entry. Load fills the list from the settings storage after construction, and BeforeDestruction
 * writes it back before the items are freed. Adding an entry finds and deletes an older one of
 * that name, inserts at the front, trims the end and renumbers last, because inserting leaves the
 * new item without a caption and shifts the others. A clicked item leads back to its name and data
 * through its pointer.
 */
#include "designer/core/commands/dochistory.h"

#include "platform/ui/menus.h"
#include "report/foundation/inistorage.h"

#include <algorithm>
#include <memory>

namespace {

const QString kRecentFilesSection = QStringLiteral("Last Reports Accessed");

struct THistoryStorageDeleter {
    void operator()(TppIniStorage* storage) const {
        if (storage) storage->Free();
    }
};
using THistoryStoragePtr = std::unique_ptr<TppIniStorage, THistoryStorageDeleter>;

bool IsInteger(const QString& text) {
    bool ok = false;
    text.toInt(&ok);
    return ok;
}

// Database names follow the database's rules, which ignore letter case; file names on this
// system do not.
bool IsDatabaseEntry(const QStringList& data) {
    // Trimmed because toInt, which SplitValue relies on, also accepts spaces around a number, so "
    // 0" can get this far.
    return data.size() > 1 && data.at(1).trimmed() == QStringLiteral("0");
}

} // namespace

RL_DEFINE_CLASS(TppDocHistory) {}

TppDocHistory::TppDocHistory(TComponent* owner, TMenuItem* parentMenu)
    : owner_(owner), parentMenu_(parentMenu) {}

void TppDocHistory::AfterConstruction() {
    inherited::AfterConstruction();
    Load();
}

void TppDocHistory::BeforeDestruction() {
    try {
        // Must come before Clear, or an empty list would be stored.
        Save();
    } catch (...) {
        // Nothing can tell the user while the designer goes; only the list is lost.
    }
    Clear();
    FreeAndNil(separator_);
    inherited::BeforeDestruction();
}

QStringList TppDocHistory::SplitValue(const QString& value) {
    QStringList items = value.split(QLatin1Char(','));
    if (items.size() > 1 && items.last().isEmpty()) items.removeLast();
    // More than three items means the name itself held commas: "a,b.rtm,1,0" splits into four and
    // becomes "a,b.rtm", "1", "0".
    if (items.size() > 3 && IsInteger(items.at(items.size() - 1)) &&
        IsInteger(items.at(items.size() - 2))) {
        const QStringList tail = items.mid(items.size() - 2);
        items = QStringList{items.mid(0, items.size() - 2).join(QLatin1Char(','))} + tail;
    } else if (items.size() != 3 || !IsInteger(items.at(1)) || !IsInteger(items.at(2))) {
        // Not written by Save: the whole value names the entry.
        QString name = value;
        if (name.endsWith(QLatin1Char(','))) name.chop(1);
        items = QStringList{name};
    }
    return items;
}

void TppDocHistory::Load() {
    THistoryStoragePtr storage(TppIniStoragePlugIn::CreateInstance());
    Clear();
    if (!storage) return;
    // A negative stored maximum becomes 0, which reads nothing and lets TrimToMax drop whatever is
    // added. A stored 100 becomes 30, and the next Save writes 30 back.
    max_ = std::clamp(storage->ReadInteger(kRecentFilesSection, QStringLiteral("Max"), kDefaultMax),
                      0, kLargestMax);
    std::vector<QStringList> stored;
    for (int i = 0; i < max_; ++i) {
        const QString value = storage->ReadString(
            kRecentFilesSection, QStringLiteral("R") + QString::number(i), QString());
        // A gap in the numbering is skipped and does not end the reading.
        if (!value.isEmpty()) stored.push_back(SplitValue(value));
    }
    storage.reset();
    // Oldest first, so that R0 ends on top; a name stored twice keeps its newer entry.
    for (auto it = stored.rbegin(); it != stored.rend(); ++it) {
        // With R0=a, R1=b, R2=a, the older a goes in first, then b, then R0 replaces that a,
        // leaving a, b.
        const int old = IndexOf(it->first(), *it);
        if (old >= 0) DeleteEntry(old);
        InsertEntry(it->first(), *it);
    }
    TrimToMax();
    RenumberCaptions();
}

void TppDocHistory::Save() {
    THistoryStoragePtr storage(TppIniStoragePlugIn::CreateInstance());
    if (!storage) return;
    // Erased first, since a list shorter than the stored one would otherwise leave old R entries
    // behind to be loaded again.
    storage->EraseSection(kRecentFilesSection);
    storage->WriteInteger(kRecentFilesSection, QStringLiteral("Max"), max_);
    // Only Data is written, not Name: Load takes the name from the first data item, so callers
    // must put it there.
    for (size_t i = 0; i < entries_.size(); ++i)
        storage->WriteString(kRecentFilesSection, QStringLiteral("R") + QString::number(i),
                             entries_[i].Data.join(QLatin1Char(',')));
}

void TppDocHistory::AddDocument(const QString& name, const QStringList& data) {
    const int old = IndexOf(name, data);
    // Already on top: the menu item, its position and its number can stay.
    if (old == 0) {
        // Saved again elsewhere: the entry reopens from where it is now.
        entries_.front().Data = data;
        return;
    }
    if (old > 0) DeleteEntry(old);
    InsertEntry(name, data);
    TrimToMax();
    RenumberCaptions();
}

void TppDocHistory::SetOnMenuItemClick(const TNotifyEvent& handler) {
    // Kept for items InsertEntry makes later; the loop covers those Load has already made.
    onClick_ = handler;
    for (TEntry& entry : entries_)
        entry.Item->OnClick = handler;
}

TMenuItem* TppDocHistory::GetMenuItem(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return entries_[static_cast<size_t>(index)].Item;
}

QStringList TppDocHistory::GetData(const QString& name) const {
    // Without data the kind is unknown, so IndexOf also tries database entries ignoring case.
    const int index = IndexOf(name, {});
    return index >= 0 ? entries_[static_cast<size_t>(index)].Data : QStringList();
}

QStringList TppDocHistory::GetDataForMenuItem(TMenuItem* item) const {
    const int index = IndexOfItem(item);
    return index >= 0 ? entries_[static_cast<size_t>(index)].Data : QStringList();
}

QString TppDocHistory::GetNameForMenuItem(TMenuItem* item) const {
    const int index = IndexOfItem(item);
    return index >= 0 ? entries_[static_cast<size_t>(index)].Name : QString();
}

int TppDocHistory::IndexOf(const QString& name, const QStringList& data) const {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].Name == name) return static_cast<int>(i);
    // An exact match wins whatever its kind. Failing that, a stored database entry "Sales" is
    // found for "SALES" with data "SALES", "0", "3", but not with "SALES", "1", "0", which is a
    // file.
    if (!data.isEmpty() && !IsDatabaseEntry(data)) return -1;
    for (size_t i = 0; i < entries_.size(); ++i)
        if (IsDatabaseEntry(entries_[i].Data) &&
            entries_[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

int TppDocHistory::IndexOfItem(TMenuItem* item) const {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (item && entries_[i].Item == item) return static_cast<int>(i);
    return -1;
}

// Gives the item no caption, so RenumberCaptions has to follow. Without a parent menu the item is
// still made, just not shown.
void TppDocHistory::InsertEntry(const QString& name, const QStringList& data) {
    auto* item = NewObject<TMenuItem>(owner_);
    item->OnClick = onClick_;
    if (parentMenu_) {
        if (separator_ && !entries_.empty() && entries_.front().Item->Parent() == parentMenu_) {
            parentMenu_->Insert(parentMenu_->IndexOf(entries_.front().Item), item);
        } else {
            // Made with the first entry, so an empty history adds no line to the menu; Clear
            // leaves it in place for reuse.
            if (!separator_) {
                separator_ = NewObject<TMenuItem>(owner_);
                separator_->SetCaption(QStringLiteral("-"));
                parentMenu_->Add(separator_);
            }
            parentMenu_->Insert(parentMenu_->IndexOf(separator_) + 1, item);
        }
    }
    entries_.insert(entries_.begin(), TEntry{name, data, item});
}

void TppDocHistory::DeleteEntry(int index) {
    TMenuItem* item = entries_[static_cast<size_t>(index)].Item;
    // The index is not checked here; callers pass one from IndexOf or the last.
    entries_.erase(entries_.begin() + index);
    if (item->Parent()) item->Parent()->Remove(item);
    item->Free();
}

void TppDocHistory::Clear() {
    while (!entries_.empty())
        DeleteEntry(Count() - 1);
}

void TppDocHistory::TrimToMax() {
    while (Count() > std::max(max_, 0))
        DeleteEntry(Count() - 1);
}

void TppDocHistory::RenumberCaptions() {
    for (size_t i = 0; i < entries_.size(); ++i) {
        QString name = entries_[i].Name;
        // A single ampersand marks the shortcut key, so one in a name is doubled: "R&D" on top
        // gets the caption "&1 R&&D".
        name.replace(QLatin1Char('&'), QStringLiteral("&&"));
        entries_[i].Item->SetCaption(QLatin1Char('&') + QString::number(i + 1) + QLatin1Char(' ') +
                                     name);
    }
}
