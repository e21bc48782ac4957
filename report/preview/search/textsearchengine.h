#pragma once
// The text search engines: the standard one searches text draw commands, the full one rich
// text as well. Each searches generated pages into result pages, moves a cursor over the
// occurrences found and highlights them on the viewer's page.

#include "report/engine/textsearch/pagescanner.h"
#include "report/preview/search/textsearchcustomengine.h"

#include <memory>

class TppTextSearchPageList;

class TppTextSearchEngine : public TppTextSearchCustomEngine {
    RL_CLASS(TppTextSearchEngine, TppTextSearchCustomEngine)
public:
    explicit TppTextSearchEngine(TComponent* owner = nullptr);

    static QString Description() { return QStringLiteral("Standard Search"); }

    TppTextSearchPageScanner& Scanner() { return *scanner_; }
    TppTextSearchPageList* PageList() const { return pageList_; }
    TppTextSearchOccurrence* CurrentOccurrence() const { return currentOccurrence_; }
    // The highlight made for the occurrence at the cursor (without Show All).
    TppDrawCommand* SingleHighlight() const { return singleHighlight_; }
    // Thousandths of a millimetre; of the last text command searched.
    int LineHeight() const { return scanner_->LineHeight(); }

    int GetCurrentPageNo() const override;
    int GetOccurrenceCount() const override;
    int GetCurrentOccurrenceNo() const override;
    QString GetDescription() const override { return Description(); }
    bool FirstOccurrence() override;
    bool LastOccurrence() override;
    bool NextOccurrence() override;
    bool PriorOccurrence() override;
    TppTextSearchOccurrence* GotoOccurrencePage(int pageNo) override;
    void HighlightCurrentDrawCommand(TppPage* page) override;
    void Reset() override;
    int SetCurrentOccurrenceNo(int occurrenceNo) override;
    bool Search(const QString& text) override;
    bool SearchPage(TppPage* page, const QString& text) override;

    virtual void BeforeSingleHighlight() {}
    virtual void BeforeMoveBackward() {}
    virtual void BeforeMoveForward() {}

    void BeforeDestruction() override;

protected:
    ~TppTextSearchEngine() override;

    void CreateEntirePageHighlights(TppPage* page);
    void CreateSingleHighlight(TppPage* page);

private:
    bool Moved(TppTextSearchOccurrence* occurrence);

    std::unique_ptr<TppTextSearchPageScanner> scanner_;
    TppTextSearchPageList* pageList_;
    TppTextSearchOccurrence* currentOccurrence_ = nullptr;
    TppTextSearchOccurrence* highlightOccurrence_ = nullptr;
    TppDrawCommand* singleHighlight_ = nullptr;
    int currentOccurrenceIndex_ = 0;
};

// "Full Search": rich text draw commands too. Rich text is highlighted by recolouring the
// command's own text, which is undone before the cursor moves on.
class TppTextSearchRichTextEngine : public TppTextSearchEngine {
    RL_CLASS(TppTextSearchRichTextEngine, TppTextSearchEngine)
public:
    explicit TppTextSearchRichTextEngine(TComponent* owner = nullptr);
    static QString Description() { return QStringLiteral("Full Search"); }
    QString GetDescription() const override { return Description(); }

    void ClearHighlights() override;
    void BeforeMoveBackward() override { RestoreCurrentRichText(); }
    void BeforeMoveForward() override { RestoreCurrentRichText(); }

protected:
    ~TppTextSearchRichTextEngine() override = default;

    void RestoreCurrentRichText();
    void RemoveRichTextHighlight(TppDrawCommand* drawCommand, TppTextSearchOccurrence* occurrence);
};
