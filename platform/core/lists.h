#pragma once

#include "platform/core/persistent.h"
// The platform's lists: TList of untyped pointers, and TStrings/TStringList, lines of
// text each with an optional object.

#include "platform/core/events.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class TObject;
class TStream;

enum TListNotification {
    lnAdded,
    lnExtracted,
    lnDeleted
};

using TListSortCompare = std::function<int(void* item1, void* item2)>;

class TList {
public:
    TList() = default;
    TList(const TList&) = delete;
    TList& operator=(const TList&) = delete;
    // Only TList's own Notify runs here: a descendant that acts on deletion must empty
    // the list in its own destructor.
    virtual ~TList();

    int Add(void* item);
    void Insert(int index, void* item);
    void Delete(int index);
    // Index the item had, or -1.
    int Remove(void* item);
    // Takes the item out without deleting it; nullptr when it is not in the list.
    void* Extract(void* item);
    int IndexOf(void* item) const;
    virtual void Clear();
    void Exchange(int index1, int index2);
    void Move(int curIndex, int newIndex);
    // Removes every nullptr entry.
    void Pack();
    void Sort(const TListSortCompare& compare);
    void Assign(const TList& source);

    int Count() const { return static_cast<int>(items_.size()); }
    // Growing adds nullptr entries; shrinking deletes from the end.
    void SetCount(int count);
    int Capacity() const { return capacity_; }
    void SetCapacity(int capacity);

    void* Items(int index) const;
    void SetItems(int index, void* item);
    void* operator[](int index) const { return Items(index); }
    void* First() const { return Items(0); }
    void* Last() const { return Items(Count() - 1); }

    std::vector<void*>::const_iterator begin() const { return items_.begin(); }
    std::vector<void*>::const_iterator end() const { return items_.end(); }

protected:
    // Called for each non-nil item that enters or leaves the list.
    virtual void Notify(void* item, TListNotification action);
    [[noreturn]] static void IndexError(int index);

private:
    void Grow();

    std::vector<void*> items_;
    int capacity_ = 0;
};

enum TDuplicates {
    dupIgnore,
    dupAccept,
    dupError
};

class TStrings : public TPersistent {
    RL_CLASS(TStrings, TPersistent)
public:
    TStrings() : changeSender_(this) {}
    ~TStrings() override;

    virtual int Count() const = 0;
    virtual QString Get(int index) const = 0;
    virtual void Put(int index, const QString& s);
    virtual TObject* GetObject(int index) const;
    virtual void PutObject(int index, TObject* obj);
    virtual void Clear() = 0;
    virtual void Delete(int index) = 0;
    virtual void Insert(int index, const QString& s) = 0;
    virtual void InsertObject(int index, const QString& s, TObject* obj);
    virtual int Add(const QString& s);
    virtual int AddObject(const QString& s, TObject* obj);
    void Append(const QString& s) { Add(s); }
    virtual int IndexOf(const QString& s) const;
    int IndexOfName(const QString& name) const;
    int IndexOfObject(TObject* obj) const;
    virtual void Exchange(int index1, int index2);
    virtual void Move(int curIndex, int newIndex);

    QString Strings(int index) const { return Get(index); }
    void SetStrings(int index, const QString& s) { Put(index, s); }
    QString operator[](int index) const { return Get(index); }
    TObject* Objects(int index) const { return GetObject(index); }
    void SetObjects(int index, TObject* obj) { PutObject(index, obj); }

    // Every line followed by CR LF; setting splits at CR LF, LF or CR.
    QString Text() const { return GetTextStr(); }
    void SetText(const QString& text) { SetTextStr(text); }
    QString CommaText() const;
    void SetCommaText(const QString& text);
    QString DelimitedText() const;
    void SetDelimitedText(const QString& text);
    QChar Delimiter() const { return delimiter_; }
    void SetDelimiter(QChar c) { delimiter_ = c; }
    QChar QuoteChar() const { return quoteChar_; }
    void SetQuoteChar(QChar c) { quoteChar_ = c; }

    // "name=value" entries. Setting a value to "" removes the entry.
    QString Names(int index) const;
    QString Values(const QString& name) const;
    void SetValues(const QString& name, const QString& value);
    QString ValueFromIndex(int index) const;
    void SetValueFromIndex(int index, const QString& value);

    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return updateCount_; }

    // Copies the lines and objects of source; the rules of this list (sorting,
    // duplicates) apply to them.
    void Assign(const TStrings& source);
    void Assign(TPersistent* source) override;
    void AddStrings(const TStrings& source);
    void AddStrings(const QStringList& lines);
    QStringList ToStringList() const;
    // Same lines in the same order, compared exactly.
    bool Equals(const TStrings& other) const;

    // UTF-8 without a byte order mark; loading reads from the current position to the
    // end and accepts a UTF-8 or UTF-16 byte order mark.
    virtual void SaveToStream(TStream& stream) const;
    virtual void LoadFromStream(TStream& stream);
    void SaveToFile(const QString& fileName) const;
    void LoadFromFile(const QString& fileName);

    // The Sender of the change events.
    TObject* ChangeSender() const { return changeSender_; }
    void SetChangeSender(TObject* sender) { changeSender_ = sender; }

protected:
    virtual QString GetTextStr() const;
    virtual void SetTextStr(const QString& text);
    // Called when the first BeginUpdate starts and the last EndUpdate ends.
    virtual void SetUpdateState(bool updating);
    // Without regard to case unless a descendant says otherwise.
    virtual int CompareStrings(const QString& s1, const QString& s2) const;
    [[noreturn]] static void IndexError(int index);

private:
    QString JoinDelimited(QChar delimiter, QChar quoteChar) const;
    void SplitDelimited(const QString& text, QChar delimiter, QChar quoteChar);

    int updateCount_ = 0;
    QChar delimiter_ = QLatin1Char(',');
    QChar quoteChar_ = QLatin1Char('"');
    TObject* changeSender_;
};

class TStringList;
using TStringListSortCompare = std::function<int(TStringList& list, int index1, int index2)>;

class TStringList : public TStrings {
    RL_CLASS(TStringList, TStrings)
public:
    TStringList() = default;
    ~TStringList() override;

    int Count() const override { return static_cast<int>(items_.size()); }
    QString Get(int index) const override;
    void Put(int index, const QString& s) override;
    TObject* GetObject(int index) const override;
    void PutObject(int index, TObject* obj) override;
    void Clear() override;
    void Delete(int index) override;
    void Insert(int index, const QString& s) override;
    void InsertObject(int index, const QString& s, TObject* obj) override;
    int Add(const QString& s) override;
    int AddObject(const QString& s, TObject* obj) override;
    int IndexOf(const QString& s) const override;
    void Exchange(int index1, int index2) override;
    void Move(int curIndex, int newIndex) override;

    // Binary search; meaningful on a sorted list. index is where s is or would go.
    bool Find(const QString& s, int& index) const;
    // Both do nothing on a list that keeps itself sorted.
    virtual void Sort();
    virtual void CustomSort(const TStringListSortCompare& compare);

    bool Sorted() const { return sorted_; }
    void SetSorted(bool value);
    TDuplicates Duplicates() const { return duplicates_; }
    void SetDuplicates(TDuplicates value) { duplicates_ = value; }
    bool CaseSensitive() const { return caseSensitive_; }
    void SetCaseSensitive(bool value);
    int Capacity() const { return static_cast<int>(items_.capacity()); }
    void SetCapacity(int capacity);

    // Objects are freed on Delete, Clear and destruction when the list owns them and
    // a deleter is set.
    bool OwnsObjects() const { return ownsObjects_; }
    void SetOwnsObjects(bool value) { ownsObjects_ = value; }
    void SetObjectDeleter(std::function<void(TObject*)> deleter) {
        objectDeleter_ = std::move(deleter);
    }

    const TNotifyEvent& OnChange() const { return onChange_; }
    void SetOnChange(const TNotifyEvent& handler) { onChange_ = handler; }
    const TNotifyEvent& OnChanging() const { return onChanging_; }
    void SetOnChanging(const TNotifyEvent& handler) { onChanging_ = handler; }

protected:
    virtual void Changed();
    virtual void Changing();
    void SetUpdateState(bool updating) override;
    int CompareStrings(const QString& s1, const QString& s2) const override;
    virtual void InsertItem(int index, const QString& s, TObject* obj);

private:
    struct Item {
        QString text;
        TObject* object = nullptr;
    };
    void CheckIndex(int index) const;
    void FreeObject(TObject* obj);

    std::vector<Item> items_;
    bool sorted_ = false;
    bool caseSensitive_ = false;
    bool ownsObjects_ = false;
    bool changedInUpdate_ = false;
    TDuplicates duplicates_ = dupIgnore;
    std::function<void(TObject*)> objectDeleter_;
    TNotifyEvent onChange_;
    TNotifyEvent onChanging_;
};
