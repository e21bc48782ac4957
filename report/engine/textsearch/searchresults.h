#pragma once
// The result of a text search: one found text (occurrence), the occurrences of one
// generated page sorted by position, and the result pages in search order with a cursor on
// one occurrence. Owners and parts are linked both ways, so a part freed elsewhere is seen.

#include "platform/graphics/colors.h"
#include "report/foundation/communicator.h"

#include <QString>
#include <cstddef>
#include <vector>

class TppTextSearchOccurrence : public TppCommunicator {
    RL_CLASS(TppTextSearchOccurrence, TppCommunicator)
public:
    explicit TppTextSearchOccurrence(TComponent* owner = nullptr) : TppCommunicator(owner) {}

    int OccurrenceIndex = 0;
    int DrawCommandIndex = 0;
    // Sort keys in thousandths of a millimetre: Left is the command's Left plus a count.
    int Left = 0;
    int Top = 0;
    int StartPosition = 0;
    int LineNumber = 1;

    TColor SavedBackgroundColor() const { return savedBackgroundColor_; }
    TColor SavedTextColor() const { return savedTextColor_; }
    // The window colour is kept as white, so that restoring it needs no system colour.
    void SaveBackgroundColor(TColor color);
    void SaveTextColor(TColor color) { savedTextColor_ = color; }

    // From a pool of their own (see the source).
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

private:
    TColor savedBackgroundColor_ = -1;
    TColor savedTextColor_ = -1;
};

class TppTextSearchPage : public TppCommunicator {
    RL_CLASS(TppTextSearchPage, TppCommunicator)
public:
    explicit TppTextSearchPage(TComponent* owner = nullptr) : TppCommunicator(owner) {}

    int PageNo = 0;

    // The page takes ownership.
    void AddOccurrence(TppTextSearchOccurrence* occurrence);
    int GetOccurrenceCount() const { return static_cast<int>(occurrences_.size()); }
    TppTextSearchOccurrence* GetDrawCommandForIndex(int index) const;
    void SortOccurrences();
    void FreeOccurrences();
    static QString PositionToText(int top, int left);

    void Notify(TppCommunicator* communicator, int operation) override;
    void BeforeDestruction() override;

private:
    std::vector<TppTextSearchOccurrence*> occurrences_;
    bool freeing_ = false;
};

class TppTextSearchPageList : public TppCommunicator {
    RL_CLASS(TppTextSearchPageList, TppCommunicator)
public:
    explicit TppTextSearchPageList(TComponent* owner = nullptr) : TppCommunicator(owner) {}

    // The list takes ownership.
    void AddPage(TppTextSearchPage* page);
    TppTextSearchPage* GetPage(int index) const;
    int GetPageCount() const { return static_cast<int>(pages_.size()); }
    // Moves only the cursor's page index to the page found.
    int FindPage(int pageNo);
    void FreePages();
    void Reset();

    TppTextSearchOccurrence* FirstOccurrence();
    TppTextSearchOccurrence* LastOccurrence();
    TppTextSearchOccurrence* NextOccurrence();
    TppTextSearchOccurrence* PriorOccurrence();
    TppTextSearchPage* GotoPage(int pageNo);
    TppTextSearchOccurrence* ResetSearchIndex(int occurrenceNo);

    int GetOccurrenceCount() const;
    TppTextSearchOccurrence* GetCurrentOccurrence();
    int GetCurrentPageNo() const;
    int GetCurrentPageIndex() const { return pageIndex_; }
    int GetCurrentOccurrenceIndex() const { return occurrenceIndex_; }
    int GetCurrentDrawCommandIndex();
    int GetCurrentOccurrenceNo() const;
    TppTextSearchPage* GetCurrentPage() const { return currentPage_; }

    void Notify(TppCommunicator* communicator, int operation) override;
    void BeforeDestruction() override;

private:
    TppTextSearchPage* NextTextSearchPage();
    TppTextSearchPage* PriorTextSearchPage();
    TppTextSearchPage* FirstTextSearchPage();
    TppTextSearchPage* LastTextSearchPage();
    TppTextSearchOccurrence* OccurrenceAtCursor() const;

    std::vector<TppTextSearchPage*> pages_;
    bool freeing_ = false;
    TppTextSearchPage* currentPage_ = nullptr;
    int occurrenceIndex_ = -1;
    int pageIndex_ = -1;
};
