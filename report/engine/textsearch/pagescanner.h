#pragma once
// Finds the occurrences of a text in the draw commands of one generated page: text
// commands line by line, rich text commands within their page's range of characters. Each
// step tests for cancel; pending messages are processed at most about every 15 ms, since
// doing it after every occurrence made long searches crawl.

#include <QElapsedTimer>
#include <QString>
#include <functional>
#include <vector>

class TCanvas;
class TCustomRichEdit;
class TppDrawCommand;
class TppDrawRichText;
class TppDrawText;
class TppPage;
class TppTextSearchOccurrence;
class TppTextSearchPage;

class TppTextSearchPageScanner {
public:
    using OccurrenceList = std::vector<TppTextSearchOccurrence*>;

    TppTextSearchPageScanner();
    ~TppTextSearchPageScanner();
    TppTextSearchPageScanner(const TppTextSearchPageScanner&) = delete;
    TppTextSearchPageScanner& operator=(const TppTextSearchPageScanner&) = delete;

    QString SearchText;
    bool CaseSensitive = false;
    bool WholeWord = false;
    // Rich text commands are searched too ("Full Search").
    bool SearchRichText = true;
    TCanvas* Canvas = nullptr;
    double VerticalScale = 1.0;
    // Processes pending messages; a handler may call Cancel from there.
    std::function<void()> ProcessMessages;
    int ProcessMessagesIntervalMs = 15;
    // Told after each result page made, occurrence added and rich text occurrence found.
    std::function<void()> StatusChanged;

    void Cancel() { cancelled_ = true; }
    void ResetCancel() { cancelled_ = false; }
    bool Cancelled() const { return cancelled_; }
    // Thousandths of a millimetre; of the last text command searched.
    int LineHeight() const { return lineHeight_; }

    // The sorted result page for the page, nullptr when nothing matched or on cancel.
    TppTextSearchPage* BuildPageResults(TppPage* page);
    void BuildSearchOccurrenceList(TppDrawCommand* drawCommand, int index, OccurrenceList& list);
    void FindOccurrencesInLine(TppDrawText* drawCommand, int index, const QString& line, int lineNo,
                               int offset, OccurrenceList& list);
    void BuildRichTextSearchOccurrenceList(TppDrawRichText* drawCommand, int index,
                                           OccurrenceList& list);
    void SpreadOccurrenceTops(OccurrenceList& list, int top, int height) const;
    bool IsSearchable(TppDrawCommand* drawCommand) const;

    // Processes pending messages when the interval has passed since the last time; answers
    // whether the search was cancelled.
    bool Step();

private:
    void Changed();

    bool cancelled_ = false;
    int lineHeight_ = 0;
    // The text whose line height is still to be measured.
    TppDrawText* lineHeightFor_ = nullptr;
    TCustomRichEdit* richEdit_ = nullptr;
    QElapsedTimer sincePump_;
};
