// The producer's settings, stored layouts and versions, by-name access, callbacks and the
// printer it hands out.
#include "producer_fixtures.h"

#include "platform/core/streams.h"
#include "platform/streaming/componentstream.h"
#include "platform/streaming/textform.h"
#include "report/foundation/errors.h"
#include "report/foundation/eventids.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/printer.h"
#include "report/foundation/printersetup.h"
#include "report/foundation/rtti.h"
#include "report/foundation/settings.h"
#include "report/foundation/utils.h"
#include "report/model/devices/publisher.h"

#include <gtest/gtest.h>
#include <thread>

// A window that owns a report and answers its save-text event by name.
class TReceiptWindow : public TComponent {
    RL_CLASS(TReceiptWindow, TComponent)
public:
    explicit TReceiptWindow(TComponent* owner) : TComponent(owner) {}
    // The parameter is a reference, so the upper-cased text replaces the caller's string: "vendor"
    // comes back as "VENDOR".
    void SaveReceiptText(TObject*, QString& text) { text = text.toUpper(); }
};
RL_DEFINE_CLASS(TReceiptWindow) {
    // AssignOnSaveTextByName is given this same string further down, so the two spellings have to
    // change together.
    b.Method("SaveReceiptText", &TReceiptWindow::SaveReceiptText);
}

namespace {

// The cast checks nothing, so the form has to describe a TTestReport. Callers hand the result to a
// TOwned, which frees it at the end of their scope.
TTestReport* ReadReport(const QByteArray& form) {
    TBytesStream stream(form);
    return static_cast<TTestReport*>(ReadComponentFromStream(stream, nullptr, sfText));
}

// Goes through the binary form and converts that to text, so that a test can look for a stored
// property as a readable line.
QString WrittenText(TComponent* component) {
    TMemoryStream binary;
    WriteComponentToStream(binary, component);
    // Writing leaves the position at the end of the data; without going back to 0 the conversion
    // would have nothing to read.
    binary.SetPosition(0);
    TMemoryStream text;
    ObjectBinaryToText(binary, text);
    return QString::fromUtf8(text.Bytes());
}

TEST_F(ProducerTest, ANewProducersDefaults) {
    EXPECT_EQ(report_->DeviceType(), "Screen");
    EXPECT_TRUE(report_->ModalPreview());
    EXPECT_TRUE(report_->ModalCancelDialog());
    EXPECT_TRUE(report_->ShowPrintDialog());
    EXPECT_TRUE(report_->ShowCancelDialog());
    EXPECT_EQ(report_->TextFileType(), ftComma);
    EXPECT_EQ(report_->CurrentPage(), 1);
    EXPECT_EQ(report_->Version(), "1.0");
    // The number is a thousand times the version: "1.0" gives 1000, and further down "7.03" gives
    // 7030 and "9.01" gives 9010.
    EXPECT_EQ(report_->VersionNo(), 1000);
    EXPECT_TRUE(report_->EnableProcessMessages());
    EXPECT_TRUE(report_->IsTopLevel());
    EXPECT_EQ(report_->Publisher()->Owner(), report_);
}

TEST_F(ProducerTest, SettersAreIgnoredWhilePrinting) {
    report_->SetPrinting(true);
    report_->SetAllowPrintToFile(true);
    report_->SetArchiveFileName(QStringLiteral("a.raf"));
    report_->SetShowPrintDialog(false);
    report_->SetTextFileName(QStringLiteral("t.txt"));
    report_->SetModalPreview(false);
    // Printing ends before the checks, which shows that the refused values were dropped and not
    // merely held back until the job was over.
    report_->SetPrinting(false);
    EXPECT_FALSE(report_->AllowPrintToFile());
    EXPECT_EQ(report_->ArchiveFileName(), "");
    EXPECT_TRUE(report_->ShowPrintDialog());
    EXPECT_EQ(report_->TextFileName(), "");
    EXPECT_TRUE(report_->ModalPreview());
}

// The setter keeps the old device when it is given an unknown name, while a name read from a
// stored layout is taken as it stands.
TEST_F(ProducerTest, DeviceTypesMustBeRegisteredExceptWhileReading) {
    report_->SetDeviceType(QStringLiteral("Plotter"));
    EXPECT_EQ(report_->DeviceType(), "Screen");
    report_->SetDeviceType(QStringLiteral("TextFile"));
    EXPECT_EQ(report_->DeviceType(), "TextFile");
    // The report is not reset between rows, so their order matters: 7 belongs to no device of its
    // own and is expected to show TextFile, which the row for 2 has just set.
    const std::pair<int, const char*> numbers[] = {
        {0, "Printer"}, {3, "ArchiveFile"}, {1, "Screen"}, {2, "TextFile"}, {7, "TextFile"}};
    for (auto [number, want] : numbers) {
        report_->SetDeviceTypeByNumber(number);
        EXPECT_EQ(report_->DeviceType(), want) << number;
    }
    // The name that the setter refused above is kept here because it arrives through the reader.
    TOwned<TTestReport> read(ReadReport("object ppReport1: TTestReport\n"
                                        "  DeviceType = 'Plotter'\n"
                                        "end\n"));
    EXPECT_EQ(read->DeviceType(), "Plotter");
    // This layout stores a Device value in place of the DeviceType name; reading it has to end in
    // the matching name.
    TOwned<TTestReport> old(ReadReport("object ppReport1: TTestReport\n"
                                       "  Device = dvArchive\n"
                                       "end\n"));
    EXPECT_EQ(old->DeviceType(), "ArchiveFile");
}

TEST_F(ProducerTest, TheStoredVersionDecidesTheConversion) {
    struct Case {
        const char* version; // empty: no version stored
        int convertedFrom;   // 0: not converted
        bool pre40;
    };
    // A plain "9.01" is current and needs no conversion. Its beta builds count as older than 4.0,
    // build 7 as 3999 and build 3 as 3998, but the beta suffix leaves 8.0 at 8000. A layout with
    // no version counts as 1000. The pre-4.0 flag is set for the numbers below 4000.
    const Case cases[] = {
        {"9.01", 0, false},
        {"9.01 Beta Build 7", 3999, true},
        {"9.01 Beta Build 3", 3998, true},
        {"8.0 Beta Build 7", 8000, false},
        {"7.03", 7030, false},
        {"", 1000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        QByteArray form = "object ppReport1: TTestReport\n";
        // For the empty string the whole property line is left out, which is not the same as
        // storing an empty version.
        if (*c.version) form += "  Version = '" + QByteArray(c.version) + "'\n";
        form += "end\n";
        TOwned<TTestReport> read(ReadReport(form));
        EXPECT_EQ(read->convertedFrom, c.convertedFrom);
        EXPECT_EQ(read->Converted(), c.convertedFrom != 0);
        EXPECT_EQ(read->ConvertedFromPre40(), c.pre40);
        // Whatever the layout said, the report carries the current version once it is read, and
        // the original number survives only in convertedFrom.
        EXPECT_EQ(read->Version(), "9.01");
        EXPECT_EQ(read->VersionNo(), 9010);
        // The row with 7030 is past the limit and keeps the search on; the rows with 3999, 3998
        // and 1000 get it switched off.
        EXPECT_EQ(read->TextSearchSettings()->Enabled(),
                  c.convertedFrom == 0 || c.convertedFrom >= 7010)
            << "text search starts off in layouts before 7.01";
        EXPECT_TRUE(WrittenText(read.get()).contains("Version = '9.01'"));
    }
}

TEST_F(ProducerTest, ABetaBuildWithoutItsNumberIsAConversionError) {
    // The three endings are no number at all, a space with nothing after it, and a word that is
    // not a number.
    for (const char* version : {"9.01 Beta Build", "9.01 Beta Build ", "9.01 Beta Build x"}) {
        SCOPED_TRACE(version);
        QByteArray form =
            "object ppReport1: TTestReport\n  Version = '" + QByteArray(version) + "'\nend\n";
        // The temporary TOwned frees the report if no exception comes, so a failing check does not
        // leak it.
        EXPECT_THROW(TOwned<TTestReport>(ReadReport(form)), EConvertError);
    }
}

// The whole log is compared, not just searched, so a change that also reached the other handler
// would fail the test.
TEST_F(ProducerTest, EachPrinterSetupCallbackReachesItsOwnHandler) {
    report_->PrinterSetup()->SetCopies(3);
    EXPECT_EQ(JobLog(), QStringList{"printer setup changed"});
    // Without this the first entry would still be in the list and the second comparison would
    // fail.
    JobLog().clear();
    report_->PrinterSetup()->SetMarginTop(0.5f);
    EXPECT_EQ(JobLog(), QStringList{"page size changed"});
}

TEST_F(ProducerTest, ATemplateTakeOverKeepsEveryStoredSetting) {
    // The device type, the text file type and the dialog and modal flags are set to something
    // other than a new producer's defaults, so a setting that is not carried over shows up as its
    // default.
    TOwned<TTestReport> stored(NewObject<TTestReport>(nullptr));
    stored->SetAllowPrintToFile(true);
    stored->SetArchiveFileName(QStringLiteral("receipts.raf"));
    stored->SetDeviceType(QStringLiteral("Printer"));
    stored->SetModalCancelDialog(false);
    stored->SetModalPreview(false);
    stored->SetSavePrinterSetup(true);
    stored->SetShowPrintDialog(false);
    stored->SetTextFileType(ftFixedLength);
    stored->PreviewFormSettings()->SetZoomPercentage(75);
    stored->PreviewFormSettings()->SetWindowState(wsMaximized);
    stored->BackgroundPrintSettings()->SetEnabled(true);
    stored->PDFSettings()->SetTitle(QStringLiteral("Receipt"));
    stored->TextSearchSettings()->SetCaseSensitive(true);

    // What a template load does: the stored report read beside the live one, then taken over.
    TMemoryStream stream;
    WriteComponentToStream(stream, stored.get());
    stream.SetPosition(0);
    TOwned<TComponent> read(ReadComponentFromStream(stream));
    auto* source = static_cast<TTestReport*>(read.get());
    source->PrinterSetup()->SetCopies(2); // the report class streams its setup itself
    // Both handlers do nothing, since they are never called here; the checks only compare them
    // with the ones the live report ends up holding.
    source->OnPageRequest = TppPageRequestEvent::FromFunction([](TObject*, TObject*) {}, source);
    source->OnSaveText = TppSaveTextEvent::FromFunction([](TObject*, QString&) {}, source);
    report_->AssignRelatives(source);

    EXPECT_TRUE(report_->AllowPrintToFile());
    EXPECT_EQ(report_->ArchiveFileName(), "receipts.raf");
    EXPECT_EQ(report_->DeviceType(), "Printer");
    EXPECT_FALSE(report_->ModalCancelDialog());
    EXPECT_FALSE(report_->ShowPrintDialog());
    EXPECT_EQ(report_->TextFileType(), ftFixedLength);
    EXPECT_TRUE(report_->TextSearchSettings()->CaseSensitive());
    EXPECT_EQ(report_->PrinterSetup()->Copies(), 2);
    // The live report started at "1.0", so this value came over with the stored one.
    EXPECT_EQ(report_->Version(), "9.01");
    EXPECT_EQ(report_->OnSaveText, source->OnSaveText);
    // These were lost before.
    EXPECT_FALSE(report_->ModalPreview());
    EXPECT_TRUE(report_->SavePrinterSetup());
    EXPECT_EQ(report_->PreviewFormSettings()->ZoomPercentage(), 75);
    // Only the percentage was set on the stored report, yet the zoom setting has to arrive as the
    // one that goes with it.
    EXPECT_EQ(report_->PreviewFormSettings()->ZoomSetting(), zsPercentage);
    EXPECT_EQ(report_->PreviewFormSettings()->WindowState(), wsMaximized);
    EXPECT_TRUE(report_->BackgroundPrintSettings()->Enabled());
    EXPECT_EQ(report_->PDFSettings()->Title(), "Receipt");
    EXPECT_EQ(report_->OnPageRequest, source->OnPageRequest);
}

TEST_F(ProducerTest, SavedTextPassesHandlerAndSubscribers) {
    // The handler appends before the subscriber does, so the final text shows the order in which
    // the two were called.
    report_->OnSaveText =
        TppSaveTextEvent::FromFunction([](TObject*, QString& text) { text += " (handler)"; });
    auto* changer = NewObject<TEventRecorder>(std::initializer_list<int>{ppevSaveText});
    changer->SetOnEventNotify(TppEventNotifyEvent::FromFunction(
        [](TObject*, TppCommunicator*, int, TraParamList* params) {
            TraValue v;
            // The value is read by name but written back at index 0. That works because Text is
            // the first parameter of this event.
            params->ReadParamValue(params->IndexOf("Text"), v);
            params->WriteParamValue(0, std::get<QString>(v) + " (subscriber)");
        }));
    report_->AddEventSubscriber(changer);
    QString text = QStringLiteral("$1,250.00");
    report_->SaveText(nullptr, text);
    EXPECT_EQ(text, "$1,250.00 (handler) (subscriber)");
    // The recorder was created without an owner, so it has to be freed by hand.
    changer->Free();

    TOwned<TReceiptWindow> window(NewObject<TReceiptWindow>(nullptr));
    // The window is passed as the owner because the method name is looked up there; a report
    // without that owner would have nowhere to find it.
    auto* owned = NewObject<TTestReport>(window.get());
    owned->AssignOnSaveTextByName(QStringLiteral("SaveReceiptText"));
    QString name = QStringLiteral("vendor");
    owned->SaveText(nullptr, name);
    EXPECT_EQ(name, "VENDOR");
}

TEST_F(ProducerTest, AWorkerThreadGetsAPrinterOfItsOwn) {
    TppPrinter* shared = ppGetSharedPrinter();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(report_->GetPrinter(), shared);
    TppPrinter* first = nullptr;
    TppPrinter* second = nullptr;
    // The worker writes both pointers and the test reads them only after join, so no lock is
    // needed.
    std::thread worker([&] {
        first = report_->GetPrinter();
        second = report_->GetPrinter();
    });
    worker.join();
    EXPECT_NE(first, nullptr);
    // The worker's printer is only compared, never used, as its thread has already ended.
    EXPECT_NE(first, shared);
    // Two calls on one thread give the same printer, so there is one for each thread and not one
    // for each call.
    EXPECT_EQ(first, second);
}

TEST_F(ProducerTest, ByNameAccess) {
    const TraRTTI* rtti = TraRTTIClassRegistry::GetRTTIClass(report_->ClassType());
    ASSERT_NE(rtti, nullptr);
    EXPECT_EQ(rtti->ClassName(), "TraTppProducerRTTI");
    TraPropDescription d;
    // The lower-case name is found, and the description answers with the declared spelling.
    ASSERT_TRUE(rtti->GetPropDescription(report_->ClassType(), "onsavetext", d));
    EXPECT_EQ(d.Name, "OnSaveText");
    EXPECT_EQ(d.EventID, ppevSaveText);
    ASSERT_TRUE(d.Params);
    // The text is marked as a var parameter because handlers change it in place through a
    // reference.
    EXPECT_TRUE(d.Params->GetParamRec(0).IsVar);
    ASSERT_TRUE(rtti->GetPropDescription(report_->ClassType(), "TextFileType", d));
    EXPECT_EQ(d.DataType, daEnumerated);
    EXPECT_EQ(d.EnumTypeName, "TppFileType");

    // True only says that the property exists and can be written. Whether the value was accepted
    // has to be read back, as the next check does.
    EXPECT_TRUE(rtti->SetPropValue(report_, "DeviceType", QStringLiteral("Plotter")));
    EXPECT_EQ(report_->DeviceType(), "Screen") << "refused through the setter, silently";
    EXPECT_TRUE(rtti->SetPropValue(report_, "DeviceType", QStringLiteral("Printer")));
    EXPECT_EQ(report_->DeviceType(), "Printer");
    EXPECT_EQ(rtti->GetPropValueAsString(report_, "DeviceType"), "Printer");
    EXPECT_FALSE(rtti->SetPropValue(report_, "Printing", true)) << "read-only";
    EXPECT_TRUE(rtti->SetPropValue(report_, "EnableProcessMessages", false));
    EXPECT_FALSE(report_->EnableProcessMessages());
    // An enumerated value is passed as a std::uint8_t, so the cast is part of how the property is
    // set.
    EXPECT_TRUE(rtti->SetPropValue(report_, "TextFileType", std::uint8_t(ftTab)));
    EXPECT_EQ(report_->TextFileType(), ftTab);
    TraValue v;
    ASSERT_TRUE(rtti->GetPropValue(report_, "Publisher", v));
    // std::get needs the exact type held, so the publisher is fetched as a plain TObject pointer.
    EXPECT_EQ(std::get<TObject*>(v), report_->Publisher());
    // The method takes no arguments, hence the null parameter list.
    EXPECT_TRUE(rtti->CallMethod(report_, "Cancel", nullptr));
    EXPECT_TRUE(report_->Cancelled());
}

} // namespace
