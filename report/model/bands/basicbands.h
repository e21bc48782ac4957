#pragma once
// The report-level band kinds: the page header and footer (every page), the title and
// summary (once, at the start and at the end of the report) and the column header and
// footer (every column). Each supplies its rank key, kind bits, band type, user name and
// caption, and its own rules for when and where it prints. TppBasicBand is the base of
// these and of the detail band.

#include "report/model/bands/customband.h"

class TppBasicBand : public TppCustomBand {
    RL_CLASS(TppBasicBand, TppCustomBand)
public:
    explicit TppBasicBand(TComponent* owner);
    // Library text CaptionIndex in the current language.
    QString GetDefaultCaption() override;
};

// The page header and footer: on every page, unless the first or last page is excluded.
class TppPageBand : public TppBasicBand {
    RL_CLASS(TppPageBand, TppBasicBand)
public:
    explicit TppPageBand(TComponent* owner);

    bool PrintOnFirstPage() const { return printOnFirstPage_; }
    // Ignored without a report or when unchanged.
    void SetPrintOnFirstPage(bool value);
    bool PrintOnLastPage() const { return printOnLastPage_; }
    void SetPrintOnLastPage(bool value);
    bool IsColumnAware() const override { return false; }

protected:
    void CheckPrintCondition() override;

private:
    bool printOnFirstPage_ = true;
    bool printOnLastPage_ = true;
};

class TppHeaderBand : public TppPageBand {
    RL_CLASS(TppHeaderBand, TppPageBand)
public:
    explicit TppHeaderBand(TComponent* owner);
    QString GetUserName() const override { return QStringLiteral("Header"); }
    QString GetRank() override { return ppRankKey(2); }
    std::uint16_t GetBandKind() override { return ppbkHeader; }
    int GetBandType() const override { return ppbtHeader; }

protected:
    bool NeedsRecordSync() const override { return true; }
};

// Anchored to the bottom of the page, whatever the other bands used; always static.
class TppFooterBand : public TppPageBand {
    RL_CLASS(TppFooterBand, TppPageBand)
public:
    explicit TppFooterBand(TComponent* owner);
    QString GetUserName() const override { return QStringLiteral("Footer"); }
    QString GetRank() override { return ppRankKey(8); }
    std::uint16_t GetBandKind() override { return ppbkFooter; }
    int GetBandType() const override { return ppbtFooter; }
    void SetPrintHeight(TppPrintHeightType) override {}

protected:
    void CalcPageBottom() override;
};

// The title and summary: once per report, optionally on a page of their own.
class TppReportBand : public TppBasicBand {
    RL_CLASS(TppReportBand, TppBasicBand)
public:
    explicit TppReportBand(TComponent* owner);

    bool NewPage() const { return newPage_; }
    // Ignored without a report or when unchanged.
    void SetNewPage(bool value);
    // The band has forced its page break; saved with every page.
    bool PageBreakDone() const { return pageBreakDone_; }
    void Init() override;
    bool IsColumnAware() const override { return false; }

protected:
    void SetPageBreakDone(bool value) { pageBreakDone_ = value; }
    void WriteCacheFields(TppCacheRecord& record) const override;
    void ReadCacheFields(const TppCacheRecord& record) override;

private:
    bool newPage_ = false;
    bool pageBreakDone_ = false;
};

class TppTitleBand : public TppReportBand {
    RL_CLASS(TppTitleBand, TppReportBand)
public:
    explicit TppTitleBand(TComponent* owner);
    QString GetUserName() const override { return QStringLiteral("Title"); }
    QString GetRank() override { return ppRankKey(1); }
    std::uint16_t GetBandKind() override { return ppbkTitle; }
    int GetBandType() const override { return ppbtTitle; }

protected:
    void CheckPrintCondition() override;
    TppBand* CheckNewPage() override;
    bool NeedsRecordSync() const override { return true; }
};

class TppSummaryBand : public TppReportBand {
    RL_CLASS(TppSummaryBand, TppReportBand)
public:
    explicit TppSummaryBand(TComponent* owner);
    QString GetUserName() const override { return QStringLiteral("Summary"); }
    QString GetRank() override { return ppRankKey(9); }
    std::uint16_t GetBandKind() override { return ppbkSummary; }
    int GetBandType() const override { return ppbtSummary; }
    void PageEnded() override;

protected:
    void CheckPrintCondition() override;
    void CalcPageBottom() override;
};

class TppColumnHeaderBand : public TppBasicBand {
    RL_CLASS(TppColumnHeaderBand, TppBasicBand)
public:
    explicit TppColumnHeaderBand(TComponent* owner);
    QString GetUserName() const override { return QStringLiteral("ColumnHeader"); }
    QString GetRank() override { return ppRankKey(3); }
    std::uint16_t GetBandKind() override { return ppbkColumnHeader; }
    int GetBandType() const override { return ppbtColumnHeader; }

protected:
    bool NeedsRecordSync() const override { return true; }
};

// Directly below the space the engine leaves for the columns; always static.
class TppColumnFooterBand : public TppBasicBand {
    RL_CLASS(TppColumnFooterBand, TppBasicBand)
public:
    explicit TppColumnFooterBand(TComponent* owner);
    QString GetUserName() const override { return QStringLiteral("ColumnFooter"); }
    QString GetRank() override { return ppRankKey(7); }
    std::uint16_t GetBandKind() override { return ppbkColumnFooter; }
    int GetBandType() const override { return ppbtColumnFooter; }
    void SetPrintHeight(TppPrintHeightType) override {}

protected:
    void CalcPageBottom() override;
    // In place of AfterGenerate: an empty footer of a sub-report's report takes the whole
    // layout area as its print area.
    void FinishGenerate() override;
};

// The printable page height of the engine's page: page height minus bottom margin.
int ppPageBottomOf(TppCustomEngine* engine);
