#pragma once
// Text search engines: the standard one searches text draw commands, the full one rich
// text as well. An engine searches generated pages into result pages and moves a cursor
// over the occurrences found. The registry finds an engine class by its description.

#include "report/engine/textsearch/pagescanner.h"
#include "report/foundation/communicator.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class TppPage;
class TppPublisher;
class TppTextSearchOccurrence;
class TppTextSearchPageList;

class TppTextSearchEngine : public TppCommunicator {
    RL_CLASS(TppTextSearchEngine, TppCommunicator)
public:
    explicit TppTextSearchEngine(TComponent* owner = nullptr);

    static QString Description() { return QStringLiteral("Standard Search"); }
    virtual QString GetDescription() const { return Description(); }

    TppTextSearchPageScanner& Scanner() { return *scanner_; }
    TppTextSearchPageList* PageList() const { return pageList_; }

    // True when the page has matches or was searched before; a nil page is an error.
    bool SearchPage(TppPage* page, const QString& text);
    // Searches the publisher's cached pages from the starting page on: an incomplete cache
    // up to the first page that matches, a complete one to its end. The first matching
    // page number, or -1.
    int SearchCachedPages(TppPublisher* publisher, const QString& text);
    int StartingPageNo = 1;
    void CancelSearch() { scanner_->Cancel(); }
    bool Cancelled() const { return scanner_->Cancelled(); }
    bool AllPagesSearched() const { return allPagesSearched_; }
    int HighestPageSearched() const { return highestPageSearched_; }
    QString SearchText() const { return searchText_; }
    void Reset();

    // Each true when the cursor is on an occurrence afterwards.
    bool FirstOccurrence();
    bool LastOccurrence();
    bool NextOccurrence();
    bool PriorOccurrence();
    TppTextSearchOccurrence* GotoOccurrencePage(int pageNo);
    // The occurrence's index on its page.
    int SetCurrentOccurrenceNo(int occurrenceNo);
    TppTextSearchOccurrence* CurrentOccurrence() const { return currentOccurrence_; }
    int GetCurrentPageNo() const;
    int GetOccurrenceCount() const;
    int GetCurrentOccurrenceNo() const;

    void BeforeDestruction() override;

protected:
    ~TppTextSearchEngine() override;

private:
    bool Moved(TppTextSearchOccurrence* occurrence);

    std::unique_ptr<TppTextSearchPageScanner> scanner_;
    TppTextSearchPageList* pageList_;
    TppTextSearchOccurrence* currentOccurrence_ = nullptr;
    int currentOccurrenceIndex_ = 0;
    bool allPagesSearched_ = false;
    int highestPageSearched_ = 0;
    QString searchText_;
};

class TppTextSearchRichTextEngine : public TppTextSearchEngine {
    RL_CLASS(TppTextSearchRichTextEngine, TppTextSearchEngine)
public:
    explicit TppTextSearchRichTextEngine(TComponent* owner = nullptr);
    static QString Description() { return QStringLiteral("Full Search"); }
    QString GetDescription() const override { return Description(); }
};

class TppTextSearchEngineRegistry {
public:
    using Factory = std::function<TppTextSearchEngine*()>;
    struct Entry {
        QString description;
        Factory create;
    };

    template <class E> static void Register() {
        Register(E::Description(), [] { return NewObject<E>(nullptr); });
    }
    template <class E> static void UnRegister() { UnRegister(E::Description()); }
    // A description already listed is not added again.
    static void Register(const QString& description, Factory create);
    static void UnRegister(const QString& description);
    // The last entry whose description equals the text exactly; none when there is none.
    static const Entry* FindEngineClass(const QString& description);
};
