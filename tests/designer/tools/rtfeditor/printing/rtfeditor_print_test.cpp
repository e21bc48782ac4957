// The editor's text and its mail-merge tags on paper: File > Print sends the text through the
// print dialog's printer to the private print server's PDF queue, and a report whose rich
// text holds the tag the editor inserted prints the field's value in its display format;
// pdftotext reads both back.

#include "devices_fixtures.h"

#include "designer/tools/rtfeditor/rtfeditor.h"
#include "designer/tools/toolsstartup.h"
#include "designer/tools/trees/explorers.h"
#include "platform/core/lists.h"
#include "platform/core/streams.h"
#include "platform/ui/buttons.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/richeditcontrol.h"
#include "platform/ui/stdctrls.h"
#include "platform/ui/toolbar.h"
#include "report/components/richtext/richtext.h"
#include "report/foundation/printer.h"
#include "report/ui/ppform.h"
#include "tests/support/foundation_environment.h"

#include <gtest/gtest.h>

namespace {

// The print dialog as a user confirms it at once, keeping the printer it was given.
class TConfirmingPrintDialog : public TppForm, public TppCustomPrintDialog {
    RL_CLASS(TConfirmingPrintDialog, TppForm)
public:
    explicit TConfirmingPrintDialog(TComponent* owner) : TppForm(owner) {}
    ~TConfirmingPrintDialog() override = default;
    // Confirms without opening a window, so a print started by the test does not wait for input.
    TModalResult ShowModal() override { return mrOk; }
    TppBackgroundPrintSettings* GetBackgroundPrintSettings() override { return nullptr; }
    void SetBackgroundPrintActive(bool) override {}
    void SetBackgroundPrintSettings(TppBackgroundPrintSettings*) override {}
    // Runs on the dialog's own printer, so the queue named in the environment variable is in place
    // when the dialog is confirmed.
    void InitDialog() override {
        // The queue the test prints to stands for the user's choice.
        Printer->SetPrinterName(QString::fromLocal8Bit(qgetenv("RL_CUPS_TEST_MARGINS")));
    }
};

RL_DEFINE_CLASS(TConfirmingPrintDialog) {}

// Nothing reads the constant; its initializer registers the startup and shutdown of the tool layer
// while the program's static objects are being set up.
[[maybe_unused]] const bool toolsStarted =
    rlAddLayerStartup(&ppDesignerToolsStartup, &ppDesignerToolsShutdown);

class RtfEditorPrint : public DeviceReportTest {
protected:
    void SetUp() override {
        DeviceReportTest::SetUp();
        // Leaves early when the queue cannot be used. The editor is then still null, which tells
        // TearDown that nothing below was set up.
        if (!queue_.ReceiveOrSkip(report)) return;
        ppRegisterDialogForm(TppCustomPrintDialog::StaticClass(),
                             TConfirmingPrintDialog::StaticClass());
        // Collects the text of message boxes and answers mrOk, so a message cannot block the run
        // and the tests can check that none came.
        oldMessages_ = TMessageService::SetHandler([this](const TMessageRequest& request) {
            messages_ << request.Text;
            return static_cast<int>(mrOk);
        });
        editor = NewObject<TppRTFEditor>(nullptr);
    }
    void TearDown() override {
        // Undoes what SetUp did after the queue check. The old message handler comes back after
        // the editor is freed, so messages raised while it closes are still caught, and before the
        // fixture goes, since the handler captures this.
        if (editor) {
            editor->Hide();
            editor->Free();
            TMessageService::SetHandler(oldMessages_);
            ppUnRegisterDialogForm(TppCustomPrintDialog::StaticClass());
        }
        DeviceReportTest::TearDown();
    }

    TMarginsQueue queue_;
    TppRTFEditor* editor = nullptr;
    QStringList messages_;
    TMessageHandler oldMessages_;
};

TEST_F(RtfEditorPrint, FilePrintSendsTheTextToTheChosenPrinter) {
    editor->Show();
    // The \r ends the first paragraph, so the two phrases stand on separate lines and are looked
    // for one by one.
    editor->RichEdit()->SetSelText(QStringLiteral("Trust account receipt\rReceived with thanks"));
    ASSERT_TRUE(editor->Button(QStringLiteral("PrintButton"))->Enabled());
    editor->Button(QStringLiteral("PrintButton"))->Click();
    const QString pdf = queue_.WaitForPdf();
    ASSERT_FALSE(pdf.isEmpty());
    const QStringList pages = PdfPageTexts(pdf);
    // Stops the test here unless there is exactly one page, since the checks below read pages[0].
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Trust account receipt")))
        << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Received with thanks")));
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join(u'|').toStdString();
}

TEST_F(RtfEditorPrint, AReportPrintsTheFieldTheEditorInsertedInItsDisplayFormat) {
    // One record with a Double amount of 1250.5. It has no thousands separator and one decimal, so
    // the printed text shows whether the display format was applied.
    TppTestPipeline* amounts = Make("plAmounts", {{"Client"}, {"Amount", dtDouble}},
                                    {{Variant(QStringLiteral("Ann Smith")), Variant(1250.5)}});
    report->SetDataPipeline(amounts);
    TppBand* detail = Band(ppbtDetail, 20000);
    auto* richText = NewObject<TppRichText>(form.get());
    richText->SetName(QStringLiteral("ppRichText1"));
    richText->SetBand(detail);
    richText->SetBounds(0, 0, 150000, 15000);
    // Turned on so that the report replaces the tags in the text with field values.
    richText->SetMailMerge(true);

    editor->SetReport(report);
    editor->MailMerge = true;
    editor->Show();
    editor->Activate();
    editor->RichEdit()->SetSelText(QStringLiteral("Held in trust: "));
    TppDataExplorer* explorer = editor->Explorer();
    ASSERT_NE(explorer, nullptr);
    // Selecting the pipeline in the tree fills the list view with its fields, so this must come
    // before the search for Amount.
    explorer->TreeView()->SelectObject(amounts);
    TListItems* items = explorer->ListView()->Items();
    for (int i = 0; i < items->Count(); ++i)
        if (items->Item(i)->Caption() == QLatin1String("Amount")) items->Item(i)->SetSelected(true);
    // Set before the click, because the inserted tag takes its displayformat from this edit.
    editor->DisplayFormatEdit()->SetText(QStringLiteral("#,0.00"));
    editor->AddFieldButton()->Click();
    ASSERT_TRUE(messages_.isEmpty()) << messages_.join(u'|').toStdString();

    TMemoryStream text;
    editor->GetLines()->SaveToStream(text);
    // The tag is checked in the saved text first, so a failure tells whether the editor or the
    // report went wrong.
    EXPECT_TRUE(text.Bytes().contains("<dbtext displayformat='#,0.00'>Amount</dbtext>"))
        << text.Bytes().toStdString();
    // Saving leaves the position at the end of the stream; without going back to 0 the rich text
    // would load nothing.
    text.SetPosition(0);
    richText->LoadFromRTFStream(text);

    report->Print();
    const QString pdf = queue_.WaitForPdf();
    ASSERT_FALSE(pdf.isEmpty());
    const QStringList pages = PdfPageTexts(pdf);
    ASSERT_FALSE(pages.isEmpty());
    // With the format #,0.00 the value 1250.5 becomes 1,250.50, placed right after the text typed
    // before the tag.
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Held in trust: 1,250.50")))
        << pages[0].toStdString();
    // No part of the tag may remain on the page.
    EXPECT_FALSE(pages[0].contains(QStringLiteral("dbtext")));
}

} // namespace
