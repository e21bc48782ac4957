#pragma once
// TppDocHistory: the reports most recently opened or saved in the designer, shown as
// numbered items at the end of the File menu and kept between runs in the settings storage
// (section "Last Reports Accessed": "Max" and R0, R1, ... newest first, each the entry's
// data joined with ",").
//
// A file name may hold commas: a stored value whose last two items are integers names the
// entry with everything before them. File entries compare by exact name (two files may
// differ only in letter case on this system); database entries without regard to case.

#include "platform/core/events.h"
#include "platform/core/persistent.h"

#include <QString>
#include <QStringList>
#include <vector>

class TComponent;
class TMenuItem;

class TppDocHistory : public TPersistent {
    RL_CLASS(TppDocHistory, TPersistent)
public:
    static constexpr int kDefaultMax = 5;
    // A larger stored maximum is taken as this: the menu stays short and loading quick.
    static constexpr int kLargestMax = 30;

    // The items go into parentMenu, owned by owner; made with NewObject, which loads the
    // stored list.
    TppDocHistory(TComponent* owner, TMenuItem* parentMenu);
    void AfterConstruction() override;
    // Saves (a storage that cannot be written loses only the list) and frees the items.
    void BeforeDestruction() override;

    void Load();
    // Storage errors pass to the caller.
    void Save();
    // On top; an entry of that name moves up and takes the new data.
    void AddDocument(const QString& name, const QStringList& data);
    void SetOnMenuItemClick(const TNotifyEvent& handler);

    int Count() const { return static_cast<int>(entries_.size()); }
    int Max() const { return max_; }
    TMenuItem* GetMenuItem(int index) const;
    // Empty for an unknown name or item.
    QStringList GetData(const QString& name) const;
    QStringList GetDataForMenuItem(TMenuItem* item) const;
    QString GetNameForMenuItem(TMenuItem* item) const;
    TMenuItem* Separator() const { return separator_; }

    // The data list of a stored value.
    static QStringList SplitValue(const QString& value);

protected:
    ~TppDocHistory() override = default;

private:
    struct TEntry {
        QString Name;
        QStringList Data;
        TMenuItem* Item;
    };
    int IndexOf(const QString& name, const QStringList& data) const;
    int IndexOfItem(TMenuItem* item) const;
    void InsertEntry(const QString& name, const QStringList& data);
    void DeleteEntry(int index);
    void Clear();
    void TrimToMax();
    void RenumberCaptions();

    TComponent* owner_;
    TMenuItem* parentMenu_;
    TMenuItem* separator_ = nullptr;
    TNotifyEvent onClick_;
    int max_ = kDefaultMax;
    std::vector<TEntry> entries_; // newest first
};
