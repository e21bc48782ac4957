#pragma once
// Memos: multi-line text word-wrapped to the memo's width. With Stretch on in a band of
// dynamic height the memo grows to hold its text and, when the page ends first, continues on
// the next page from the first character not yet printed. TppCustomMemo holds the wrapping,
// stretching and continuation; TppMemo prints the lines typed into the design.

#include "report/model/components/stretchable.h"

#include <memory>

class TMemoryStream;
class TStringList;
class TStrings;

class TppCustomMemo : public TppStretchable {
    RL_CLASS(TppCustomMemo, TppStretchable)
public:
    explicit TppCustomMemo(TComponent* owner);

    // Every read of the text refreshes it first (a data-aware memo reloads it).
    virtual TStrings* GetLines();
    // The lines as they stand, without a refresh.
    TStrings* Lines() const;
    virtual TMemoryStream* GetMemoStream();
    // The lines placed on the page by the last generation.
    virtual TStrings* GetPrintLines();
    virtual void RefreshLines();
    virtual void SetLines(TStrings* value);

    // Extra room below every line, in Units; thousandths in mmLeading.
    float GetLeading() const;
    void SetLeading(float value);
    int mmLeading() const { return leading_; }
    // What Leading takes, in Units: no room taken from a line, at most the longest length
    // a layout holds (mmLeadingRange in thousandths, the stream's "mmLeading").
    TValueRange LeadingRange() const;
    static const TValueRange mmLeadingRange;
    bool CharWrap() const { return charWrap_; }
    void SetCharWrap(bool value);
    // In Units when asked outside streaming; the stream holds thousandths of a millimetre.
    TStrings* GetTabStopPositions() const;
    void SetTabStopPositions(TStrings* value);
    // The tab stops in thousandths of a millimetre.
    TStrings* StoredTabStopPositions() const;
    // Index into the text of the first character not yet placed on a page.
    int ContinuationPosition() const { return continuation_; }

    // --- overrides -------------------------------------------------------------------------------
    QString GetText() override;
    void SetText(const QString& value) override;
    bool CanFullJustify() const override { return true; }
    void FontChanged() override;
    void Init() override;
    void GenerateContent() override;
    void ConvertVersion(int version) override;
    // The stored tab stops.
    void ConvertDecimalSeparators() override;
    void DefineProperties(TFiler* filer) override;
    void BeforeDestruction() override;

protected:
    void FillDrawCommand(TppDrawCommand* command) override;
    void WriteCacheFields(TppCacheRecord& record) const override;
    void ReadCacheFields(const TppCacheRecord& record) override;

private:
    TStringList* lines_;
    TMemoryStream* memoStream_;
    TStringList* printLines_;
    TStringList* tabStopPositions_;
    TStringList* convertedTabStops_;
    int leading_ = 0;
    bool charWrap_ = false;
    int continuation_ = 0;
};

class TppMemo : public TppCustomMemo {
    RL_CLASS(TppMemo, TppCustomMemo)
public:
    explicit TppMemo(TComponent* owner);
    // Always announced and recorded, also with the same lines.
    void SetLines(TStrings* value) override;
};
