// The designer window's Preview page with a real report: entering it starts the preview,
// a refused or failed start brings the Design page back in working order, a report with a
// code module comes back from the preview as it went in, and printing from the designer
// never leaves the printing state behind.
#include "designer/core/designerwindow.h"
#include "designer_fixtures.h"
#include "platform/core/classes.h"
#include "platform/ui/buttons.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/tabs.h"
#include "report/foundation/errors.h"
#include "report/foundation/eventids.h"
#include "report/model/report/report.h"
#include "report/preview/custompreview.h"
#include "report/preview/preview.h"
#include "report/preview/viewer.h"
#include "report/templates/template.h"
#include "tests/platform/storage/storage_fixture.h"
#include "tests/platform/ui/ui_test_support.h"

#include <gtest/gtest.h>

// Stands for the scripting module: the designer knows it by its class name only.
class TraCodeModule : public TppRelative {
    RL_CLASS(TraCodeModule, TppRelative)
public:
    explicit TraCodeModule(TComponent* owner) : TppRelative(owner) {}
};

RL_DEFINE_CLASS(TraCodeModule) {}

namespace {

class DesignerPreviewPageTest : public ConfigDirTest {
protected:
    void SetUp() override {
        ConfigDirTest::SetUp();
        form = NewObject<TComponent>(nullptr);
        report = NewObject<TppReport>(form);
        report->SetName(QStringLiteral("rptReceipt"));
        window = NewObject<TppDesignerWindow>(nullptr);
        window->SetReport(report);
    }
    void TearDown() override {
        if (window) window->Free();
        form->Free();
        ConfigDirTest::TearDown();
    }

    bool Enabled(const char* name) const {
        return window->FindMenuItem(QLatin1String(name))->Enabled();
    }
    // As a click on the Preview tab does it.
    void ClickPreview() { window->PageControl()->SelectPage(window->PreviewSheet()); }

    TComponent* form = nullptr;
    TppReport* report = nullptr;
    TppDesignerWindow* window = nullptr;
};

TEST_F(DesignerPreviewPageTest, ThePreviewPageIsOfferedWithAPreviewer) {
    ASSERT_NE(window->Preview(), nullptr);
    EXPECT_TRUE(window->PreviewSheet()->TabVisible());
    EXPECT_TRUE(window->Preview()->Viewer()->DesignerMode());
    // In the designer the button only cancels a running generation: nothing to close.
    auto* preview = dynamic_cast<TppPreview*>(window->Preview());
    ASSERT_NE(preview, nullptr);
    ClickPreview();
    EXPECT_EQ(preview->CancelButton()->Caption(), QStringLiteral("Cancel"));
    EXPECT_FALSE(preview->CancelButton()->Enabled());
}

TEST_F(DesignerPreviewPageTest, EnteringAndLeavingSwitchMenusAndStates) {
    bool disabledWhileShown = false;
    window->OnTabChanged = TNotifyEvent::FromFunction([&](TObject*) {
        if (window->PageControl()->ActivePage() == window->PreviewSheet())
            disabledWhileShown = !Enabled("mniEdit") && !Enabled("mniFileOpen") &&
                                 !Enabled("mniFileSaveAs") && Enabled("mniFilePrint") &&
                                 Enabled("mniFileClose");
    });
    ClickPreview();
    EXPECT_EQ(window->PageControl()->ActivePage(), window->PreviewSheet());
    EXPECT_TRUE(disabledWhileShown);
    EXPECT_TRUE(window->InState(dsPreviewing));
    EXPECT_TRUE(report->DesignState() & pppcPreviewing);
    EXPECT_EQ(window->Preview()->Viewer()->Report(), report);

    // Save stays, also once the File menu was opened on the Preview page.
    EXPECT_TRUE(Enabled("mniFileSave"));
    window->FindMenuItem(QStringLiteral("mniFile"))->Click();
    EXPECT_TRUE(Enabled("mniFileSave"));
    EXPECT_FALSE(Enabled("mniFileOpen"));

    window->PageControl()->SelectPage(window->DesignSheet());
    EXPECT_EQ(window->PageControl()->ActivePage(), window->DesignSheet());
    EXPECT_FALSE(window->InState(dsPreviewing));
    EXPECT_FALSE(report->DesignState() & pppcPreviewing);
    for (const char* name : {"mniEdit", "mniView", "mniReport", "mniFilePrint"})
        EXPECT_TRUE(Enabled(name)) << name;
}

// A cancelled parameter step and a data error while starting both refuse the page; each
// follow-up step runs with its own allow flag, so Design comes back in working order.
TEST_F(DesignerPreviewPageTest, ARefusedStartReturnsToAWorkingDesignPage) {
    struct Case {
        const char* Name;
        bool Throw;
    };
    for (const Case& c : {Case{"cancelled", false}, Case{"data error", true}}) {
        report->OnInitializeParameters =
            TppReportInitializeEvent::FromFunction([&](TObject*, bool& cancel) {
                if (c.Throw) throw EDataError(QStringLiteral("No receipts table."));
                cancel = true;
            });
        std::vector<const char*> changed;
        window->OnTabChanged = TNotifyEvent::FromFunction([&](TObject*) {
            changed.push_back(window->PageControl()->ActivePage() == window->PreviewSheet()
                                  ? "Preview"
                                  : "Design");
        });
        AnsweringMessages boxes(mrOk);
        ClickPreview();
        EXPECT_EQ(window->PageControl()->ActivePage(), window->DesignSheet()) << c.Name;
        EXPECT_EQ(changed, (std::vector<const char*>{"Preview", "Design"})) << c.Name;
        ASSERT_EQ(boxes.requests.size(), c.Throw ? 1u : 0u) << c.Name;
        if (c.Throw) {
            EXPECT_EQ(boxes.requests[0].Text, QStringLiteral("No receipts table."));
        }
        // The previewing flag would keep later edits from marking the report modified.
        EXPECT_FALSE(window->InState(dsPreviewing)) << c.Name;
        EXPECT_FALSE(report->DesignState() & pppcPreviewing) << c.Name;
        for (const char* name : {"mniEdit", "mniView", "mniReport"})
            EXPECT_TRUE(Enabled(name)) << c.Name << " " << name;
    }
}

// Under ASan: the window freed while its Preview page shows leaves nothing behind that
// the report or the previewer still reaches.
TEST_F(DesignerPreviewPageTest, FreeingTheWindowWhilePreviewingIsClean) {
    ClickPreview();
    ASSERT_TRUE(window->InState(dsPreviewing));
    window->Free();
    window = nullptr;
    report->SetModified(true);
    EXPECT_FALSE(report->DesignState() & pppcPreviewing);
}

TEST_F(DesignerPreviewPageTest, OnTabChangeCanRefuseThePreviewBeforeItStarts) {
    bool started = false;
    report->OnInitializeParameters =
        TppReportInitializeEvent::FromFunction([&](TObject*, bool&) { started = true; });
    window->OnTabChange =
        TppTabChangeEvent::FromFunction([](TObject*, const QString& caption, bool& allow) {
            if (caption == QLatin1String("Preview")) allow = false;
        });
    ClickPreview();
    EXPECT_FALSE(started);
    EXPECT_EQ(window->PageControl()->ActivePage(), window->DesignSheet());
}

// File Print and the preview's own print button both print from the designer.
TEST_F(DesignerPreviewPageTest, PrintingFromTheDesignerClearsItsStateOnEveryPath) {
    struct Case {
        const char* Name;
        std::function<void()> Print;
    };
    const Case cases[] = {
        {"File Print", [&] { window->FindMenuItem(QStringLiteral("mniFilePrint"))->Click(); }},
        {"preview button", [&] { window->Preview()->RunPreviewAction(0); }},
    };
    ClickPreview();
    bool printingSeen = false;
    for (const Case& c : cases) {
        for (bool fail : {false, true}) {
            report->OnInitializeParameters =
                TppReportInitializeEvent::FromFunction([&](TObject*, bool& cancel) {
                    printingSeen = report->DesignState() & pppcPrinting;
                    if (fail) throw EPrintError(QStringLiteral("Printer gone."));
                    cancel = true; // as a cancelled print dialog ends it
                });
            printingSeen = false;
            if (fail) {
                EXPECT_THROW(c.Print(), EPrintError) << c.Name;
            } else {
                c.Print();
            }
            EXPECT_TRUE(printingSeen) << c.Name << " " << fail;
            EXPECT_FALSE(report->DesignState() & pppcPrinting) << c.Name << " " << fail;
        }
    }
}

// A report with a code module: what the preview's code changes is gone once Preview is
// left, and the report's modified flag is as the user left it. Without a module the
// report is previewed as it is.
class DesignerSnapshotTest : public DesignerPreviewPageTest {
protected:
    void SetUp() override {
        DesignerPreviewPageTest::SetUp();
        RegisterClass(TraCodeModule::StaticClass());
        TppBand* header = report->Bands(0); // made when the window bound the report
        ASSERT_NE(header, nullptr);
        TdsLabel::Make(header, QStringLiteral("lblTitle"))->SetCaption(QStringLiteral("Receipt"));
        // The preview's "code": it runs once the preview has started.
        report->OnInitializeParameters = TppReportInitializeEvent::FromFunction(
            [this](TObject*, bool&) { Title()->SetCaption(QStringLiteral("Changed by code")); });
    }
    void TearDown() override {
        DesignerPreviewPageTest::TearDown();
        UnRegisterClass(TraCodeModule::StaticClass());
    }
    // Loading the snapshot makes the report's components anew.
    TdsLabel* Title() const {
        return dynamic_cast<TdsLabel*>(form->FindComponent(QStringLiteral("lblTitle")));
    }
    void AddModule() {
        auto* module = NewObject<TraCodeModule>(form);
        module->SetName(QStringLiteral("raCodeModule1"));
        module->SetParent(report);
    }
    TppTemplate* Store() const { return dynamic_cast<TppTemplate*>(report->Template()); }
};

TEST_F(DesignerSnapshotTest, LeavingPreviewPutsBackWhatTheCodeChanged) {
    struct Case {
        const char* Name;
        bool Module;
        const char* After;
    };
    for (const Case& c :
         {Case{"no module", false, "Changed by code"}, Case{"code module", true, "Receipt"}}) {
        if (c.Module) AddModule();
        Title()->SetCaption(QStringLiteral("Receipt"));
        report->SetModified(true);
        bool pendingWhileShown = false;
        window->OnTabChanged = TNotifyEvent::FromFunction([&](TObject*) {
            if (window->PageControl()->ActivePage() == window->PreviewSheet())
                pendingWhileShown = window->SnapshotPending();
        });
        ClickPreview();
        ASSERT_EQ(window->PageControl()->ActivePage(), window->PreviewSheet()) << c.Name;
        EXPECT_EQ(pendingWhileShown, c.Module) << c.Name;
        EXPECT_EQ(Title()->CaptionText(), QStringLiteral("Changed by code")) << c.Name;

        window->PageControl()->SelectPage(window->DesignSheet());
        ASSERT_NE(Title(), nullptr) << c.Name;
        EXPECT_EQ(Title()->CaptionText(), QLatin1String(c.After)) << c.Name;
        EXPECT_TRUE(report->Modified()) << c.Name;
        EXPECT_FALSE(window->SnapshotPending()) << c.Name;
        EXPECT_EQ(Store()->SaveTo(), stFile) << c.Name;
        // The module came back with the report: the next preview is protected too.
        EXPECT_EQ(report->FindModule(TraCodeModule::StaticClass()) != nullptr, c.Module) << c.Name;
    }
}

TEST_F(DesignerSnapshotTest, AFailedReloadStillGivesBackSettingsAndFlag) {
    AddModule();
    Store()->SetSaveTo(stDatabase);
    report->SetModified(true);
    ClickPreview();
    ASSERT_TRUE(window->SnapshotPending());
    EXPECT_EQ(Store()->SaveTo(), stDatabase);
    Store()->OnReadingStream = TppTemplateStreamEvent::FromFunction(
        [](TObject*, TStream*) { throw EDataError(QStringLiteral("Snapshot unreadable.")); });
    EXPECT_THROW(window->PageControl()->SelectPage(window->DesignSheet()), EDataError);
    Store()->OnReadingStream = {};
    EXPECT_FALSE(window->SnapshotPending());
    EXPECT_FALSE(window->InState(dsRestoringSnapshot));
    EXPECT_EQ(window->RefreshLock(), 0);
    EXPECT_EQ(Store()->SaveTo(), stDatabase);
    EXPECT_TRUE(report->Modified());
}

// The close question must be about the report as the user left it.
TEST_F(DesignerSnapshotTest, ClosingWhilePreviewingReadsTheSnapshotBackFirst) {
    AddModule();
    ClickPreview();
    ASSERT_TRUE(window->SnapshotPending());
    EXPECT_TRUE(window->CanCloseDesigner());
    EXPECT_FALSE(window->SnapshotPending());
    EXPECT_EQ(Title()->CaptionText(), QStringLiteral("Receipt"));
}

} // namespace
