// Pages that plug-ins add to the designer window: where they stand, how they take part in
// every page change, what they hear of the window's life, and that they go cleanly.
#include "designer/core/designerpage.h"
#include "designer/core/designerwindow.h"
#include "platform/ui/tabs.h"
#include "report/model/report/report.h"
#include "tests/platform/storage/storage_fixture.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// What the pages did, in order: "<caption> <what>".
QStringList& Log() {
    static QStringList log;
    return log;
}

// Captions of pages that refuse to be entered or left, and of pages that refuse the close.
QStringList& RefuseChange() {
    static QStringList captions;
    return captions;
}

QStringList& RefuseClose() {
    static QStringList captions;
    return captions;
}

// What the pages' captions end with in the language they were last given.
QString& LanguageSuffix() {
    static QString suffix;
    return suffix;
}

} // namespace

class TTestPage : public TppDesignerPage {
    RL_CLASS(TTestPage, TppDesignerPage)
public:
    explicit TTestPage(TComponent* owner) : TppDesignerPage(owner) {}
    void Setup(TTabSheet* sheet, TppDesignerWindow* window) override {
        inherited::Setup(sheet, window);
        SetCaption(BaseCaption());
    }
    void SetLanguage(TppLanguageType language) override {
        inherited::SetLanguage(language);
        SetCaption(BaseCaption() + LanguageSuffix());
    }
    void TabChangeQuery(bool& allow) override {
        Log() << Caption() + QStringLiteral(" query");
        if (RefuseChange().contains(Caption())) allow = false;
    }
    bool Notify(int code) override {
        Log() << Caption() + QStringLiteral(" notified %1").arg(code);
        return !(code == ppnCloseQuery && RefuseClose().contains(Caption()));
    }
    void Refresh() override {
        Log() << Caption() + (PageFlag() ? QStringLiteral(" active") : QStringLiteral(" inactive"));
    }

protected:
    virtual QString BaseCaption() const = 0;
};

RL_DEFINE_CLASS(TTestPage) {
    b.Abstract();
}

// Order indexes 2 and 10: compared as text, 10 comes first.
class TScriptPage : public TTestPage {
    RL_CLASS(TScriptPage, TTestPage)
public:
    explicit TScriptPage(TComponent* owner) : TTestPage(owner) {}
    int OrderIndex() const override { return 2; }

protected:
    QString BaseCaption() const override { return QStringLiteral("Script"); }
};

RL_DEFINE_CLASS(TScriptPage) {}

class TDataPage : public TTestPage {
    RL_CLASS(TDataPage, TTestPage)
public:
    explicit TDataPage(TComponent* owner) : TTestPage(owner) {}
    int OrderIndex() const override { return 10; }

protected:
    QString BaseCaption() const override { return QStringLiteral("Data"); }
};

RL_DEFINE_CLASS(TDataPage) {}

namespace {

class DesignerPlugInPages : public ConfigDirTest {
protected:
    void SetUp() override {
        ConfigDirTest::SetUp();
        Log().clear();
        RefuseChange().clear();
        RefuseClose().clear();
        LanguageSuffix().clear();
        ppRegisterDesignerPage(TScriptPage::StaticClass());
        ppRegisterDesignerPage(TDataPage::StaticClass());
        form = NewObject<TComponent>(nullptr);
        report = NewObject<TppReport>(form);
        report->SetName(QStringLiteral("rptReceipt"));
        window = NewObject<TppDesignerWindow>(nullptr);
        window->SetReport(report);
        Log().clear();
    }
    void TearDown() override {
        if (window) window->Free();
        form->Free();
        ppUnRegisterDesignerPage(TDataPage::StaticClass());
        ppUnRegisterDesignerPage(TScriptPage::StaticClass());
        ConfigDirTest::TearDown();
    }

    QStringList Tabs() const {
        QStringList tabs;
        for (int i = 0; i < window->PageControl()->PageCount(); ++i)
            tabs << window->PageControl()->Pages(i)->Caption();
        return tabs;
    }
    TTabSheet* Sheet(const QString& caption) const {
        for (int i = 0; i < window->PageControl()->PageCount(); ++i)
            if (window->PageControl()->Pages(i)->Caption() == caption)
                return window->PageControl()->Pages(i);
        return nullptr;
    }
    TTabSheet* Active() const { return window->PageControl()->ActivePage(); }

    TComponent* form = nullptr;
    TppReport* report = nullptr;
    TppDesignerWindow* window = nullptr;
};

TEST_F(DesignerPlugInPages, PagesStandBeforeDesignInTextOrderOfTheirIndex) {
    EXPECT_EQ(Tabs(), (QStringList{"Data", "Script", "Design", "Preview"}));
    EXPECT_EQ(Active(), window->DesignSheet());
    ASSERT_EQ(window->PlugInPageCount(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(window->PlugInPage(i)->Report(), report);

    // A registration made or removed while the window lives rebuilds its pages.
    ppUnRegisterDesignerPage(TDataPage::StaticClass());
    EXPECT_EQ(Tabs(), (QStringList{"Script", "Design", "Preview"}));
    ppRegisterDesignerPage(TDataPage::StaticClass());
    EXPECT_EQ(Tabs(), (QStringList{"Data", "Script", "Design", "Preview"}));
}

TEST_F(DesignerPlugInPages, APageIsAskedAndFlaggedOnEveryChange) {
    window->PageControl()->SelectPage(Sheet("Script"));
    EXPECT_EQ(Active(), Sheet("Script"));
    EXPECT_EQ(Log(), (QStringList{"Script query", "Script active"}));

    // A page that will not be left keeps its place.
    RefuseChange() << QStringLiteral("Script");
    Log().clear();
    window->PageControl()->SelectPage(window->DesignSheet());
    EXPECT_EQ(Active(), Sheet("Script"));
    EXPECT_EQ(Log(), QStringList{"Script query"});

    RefuseChange().clear();
    Log().clear();
    window->PageControl()->SelectPage(window->DesignSheet());
    EXPECT_EQ(Active(), window->DesignSheet());
    EXPECT_EQ(Log(), (QStringList{"Script query", "Script inactive"}));

    // A page that will not be entered sends the window back to the page before.
    RefuseChange() << QStringLiteral("Data");
    Log().clear();
    window->PageControl()->SelectPage(Sheet("Data"));
    EXPECT_EQ(Active(), window->DesignSheet());
    EXPECT_EQ(Log(), (QStringList{"Data query", "Data query"}));
}

TEST_F(DesignerPlugInPages, PagesHearThePreviewAndTheCloseInListOrder) {
    window->PageControl()->SelectPage(window->PreviewSheet());
    window->PageControl()->SelectPage(window->DesignSheet());
    EXPECT_EQ(Log(), (QStringList{"Script notified 0", "Data notified 0", "Script notified 1",
                                  "Data notified 1"}));

    // The first page that refuses the close stops the walk: the second is not asked.
    RefuseClose() << QStringLiteral("Script");
    Log().clear();
    EXPECT_FALSE(window->CanCloseDesigner());
    EXPECT_EQ(Log(), QStringList{"Script notified 3"});

    RefuseClose().clear();
    Log().clear();
    EXPECT_TRUE(window->CanCloseDesigner());
    EXPECT_TRUE(Log().contains("Script notified 2"));
    EXPECT_TRUE(Log().contains("Data notified 4"));
}

TEST_F(DesignerPlugInPages, TheLanguageRecaptionsTheirTabs) {
    LanguageSuffix() = QStringLiteral(" (de)");
    window->ApplyLanguage();
    EXPECT_EQ(Tabs().mid(0, 2), (QStringList{"Data (de)", "Script (de)"}));
    EXPECT_EQ(window->PlugInPage(0)->Language(), report->Language());
}

// Under ASan: a page keeps no pointer to a freed report, and the window frees its pages.
TEST_F(DesignerPlugInPages, PagesLetGoOfAFreedReport) {
    TppDesignerPage* page = window->PlugInPage(0);
    report->Free();
    report = nullptr;
    EXPECT_EQ(page->Report(), nullptr);
    window->Free();
    window = nullptr;
}

} // namespace
