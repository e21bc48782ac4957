#pragma once
// TppPageStyle: the page background. It covers the page from the top margin, generates
// before every other band of the page, prints only on the pages its page setting selects,
// and leaves the engine's layout area where it found it, so that the other bands lay
// themselves out over it.

#include "report/model/bands/basicbands.h"

class TStrings;
class TStringList;

class TppPageStyle : public TppBasicBand {
    RL_CLASS(TppPageStyle, TppBasicBand)
public:
    explicit TppPageStyle(TComponent* owner);

    QString GetUserName() const override { return QStringLiteral("PageStyle"); }
    // 10, but 0 while the report prints: the page style generates first on each page.
    QString GetRank() override;
    std::uint16_t GetBandKind() override { return ppbkHeader; }
    int GetBandType() const override { return ppbtPageStyle; }
    bool IsColumnAware() const override { return false; }
    bool TraversesData() const override { return true; }
    // Components on the page style get no default pipeline from the report.
    TppDataPipeline* GetReportDataPipeline() const override { return nullptr; }

    // The setters are ignored while the report prints.
    TppPageSettingType PageSetting() const { return pageSetting_; }
    void SetPageSetting(TppPageSettingType value);
    int SinglePage() const { return singlePage_; }
    void SetSinglePage(int value);
    int StartPage() const { return startPage_; }
    void SetStartPage(int value);
    int EndPage() const { return endPage_; }
    void SetEndPage(int value);
    // Made on first use: one "%8d" entry per selected page.
    TStrings* PageList() const;
    // Copies.
    void SetPageList(TStrings* value);
    // The page list as typed ("1,3,5-12"); a change rebuilds PageList and selects it.
    const QString& ValidPages() const { return validPages_; }
    void SetValidPages(const QString& value);

    // Whether the band prints on the main report's current absolute page.
    bool IsPageSelected() const;

protected:
    void StartGeneration() override;
    void CalcPageBottom() override;
    void EndGeneration() override;
    bool NeedsRecordSync() const override { return true; }
    void BeforeDestruction() override;

private:
    bool Ignored() const { return IsMainReportPrinting(); }
    void Changed();

    TppPageSettingType pageSetting_ = psAll;
    int singlePage_ = 0;
    int startPage_ = 0;
    int endPage_ = 0;
    mutable TStringList* pageList_ = nullptr;
    QString validPages_;
    TRect savedLayoutArea_;
};
