// The designer window's Preview page with a real report: entering it starts the preview,
// a refused or failed start brings the Design page back in working order, and printing
// from the designer never leaves the printing state behind.
#include "designer/core/designerwindow.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/tabs.h"
#include "report/foundation/errors.h"
#include "report/foundation/eventids.h"
#include "report/model/report/report.h"
#include "report/preview/custompreview.h"
#include "report/preview/viewer.h"
#include "tests/platform/storage/storage_fixture.h"
#include "tests/platform/ui/ui_test_support.h"

#include <gtest/gtest.h>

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

TEST_F(DesignerPreviewPageTest, PrintingFromTheDesignerClearsItsStateOnEveryPath) {
    bool printingSeen = false;
    for (bool fail : {false, true}) {
        report->OnInitializeParameters =
            TppReportInitializeEvent::FromFunction([&](TObject*, bool& cancel) {
                printingSeen = report->DesignState() & pppcPrinting;
                if (fail) throw EPrintError(QStringLiteral("Printer gone."));
                cancel = true; // as a cancelled print dialog ends it
            });
        printingSeen = false;
        if (fail) {
            EXPECT_THROW(window->FindMenuItem(QStringLiteral("mniFilePrint"))->Click(),
                         EPrintError);
        } else {
            window->FindMenuItem(QStringLiteral("mniFilePrint"))->Click();
        }
        EXPECT_TRUE(printingSeen) << fail;
        EXPECT_FALSE(report->DesignState() & pppcPrinting) << fail;
    }
}

} // namespace
