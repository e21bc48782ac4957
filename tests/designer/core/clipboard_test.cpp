// Cut, copy and paste of report components through the system clipboard, on the designer
// window shown offscreen. Copied blocks are read back by a stream reader of the test's own
// (read_components.py); damaged clipboards are set directly, as another program would.

#include "designer/core/controls/bandcontrol.h"
#include "designer/core/controls/designcontrolmanager.h"
#include "designer/core/designerwindow.h"
#include "designer/core/undo/undomanager.h"
#include "designer/core/workspace/workspace.h"
#include "designer_fixtures.h"
#include "platform/core/streams.h"
#include "platform/streaming/filer.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "report/foundation/units.h"
#include "rl_test_data.h"
#include "tests/platform/storage/storage_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Goes through the registered format's id, so the tests reach the clipboard entry under the MIME
// name the platform layer derives for it.
QString PasteMime() {
    return ClipboardFormatMimeType(RegisterClipboardFormat(QStringLiteral("CF_PPDATA")));
}

// Bands of 50 pixels; lblTitle at the header's top-left, 96 by 19 pixels.
class ClipboardCommands : public ConfigDirTest {
protected:
    // The message handler goes in before the window exists, so a message raised while it is built
    // or shown is recorded and answered with mrOk instead of waiting for a user.
    void SetUp() override {
        ConfigDirTest::SetUp();
        previous = TMessageService::SetHandler([this](const TMessageRequest& request) {
            messages << request.Text;
            return mrOk;
        });
        layout = std::make_unique<TdsLayout>();
        report = layout->report;
        header = layout->header;
        label = layout->label;
        // Positions are given here in pixels and converted by ToMM, whose second argument is 0 for
        // horizontal and 1 for vertical measures.
        label->SetBounds(0, 0, ToMM(96, 0), ToMM(19, 1));
        window = NewObject<TppDesignerWindow>(nullptr);
        window->SetReport(report);
        window->Show();
        QApplication::processEvents();
        // Emptied last, so that nothing done while the fixture was set up counts as an undo step
        // in a test.
        window->UndoManager()->Clear();
    }
    // The window is freed before the layout because it still shows the layout's report. The
    // handler captures this fixture, so it must be replaced before the fixture goes away.
    void TearDown() override {
        window->Free();
        layout.reset();
        TMessageService::SetHandler(previous);
        ConfigDirTest::TearDown();
    }
    // Components are added in the order of the list, which matters to the tests that cut a region
    // and its child both ways round or index the pasted selection.
    void Select(std::initializer_list<TComponent*> components) {
        window->ClearSelection(false);
        for (TComponent* c : components)
            window->AddSelection(c);
    }
    // Goes through the bands in order and each band's objects in order. The cast also accepts a
    // TdsRegion, so regions count in the totals the tests expect.
    std::vector<TdsLabel*> Labels() const {
        std::vector<TdsLabel*> out;
        for (int b = 0; b < report->BandCount(); ++b)
            for (int i = 0; i < report->Bands(b)->GetObjectCount(); ++i)
                if (auto* l = dynamic_cast<TdsLabel*>(report->Bands(b)->GetObjects(i)))
                    out.push_back(l);
        return out;
    }
    // The count is passed apart from the block so that a test can make the two disagree. The
    // clipboard takes ownership of the QMimeData, so it is not deleted here.
    static void SetClipboard(const QByteArray& block, const QString& count) {
        auto* data = new QMimeData;
        data->setData(PasteMime(), block);
        data->setText(count);
        QGuiApplication::clipboard()->setMimeData(data);
    }
    // Writes by hand a well-formed stream of one component with no properties and no children, so
    // the class name alone decides whether a paste accepts it. The three list ends close the
    // levels from the inside out.
    static QByteArray StreamOf(const char* className, const char* name) {
        TMemoryStream stream;
        TWriter writer(stream);
        writer.WriteSignature();
        writer.WritePrefix(0, 0);
        writer.WriteStr(QString::fromLatin1(className));
        writer.WriteStr(QString::fromLatin1(name));
        writer.WriteListEnd(); // properties
        writer.WriteListEnd(); // children
        writer.WriteListEnd(); // the list of components
        // The writer buffers its output, so the bytes are complete in the stream only after this.
        writer.FlushBuffer();
        return stream.Bytes();
    }

    TMessageHandler previous;
    // Texts of the messages raised so far. Tests expect it to stay empty on success and print it
    // when an assertion fails.
    QStringList messages;
    // Owns the form and the report on it. The report, header and label pointers below are borrowed
    // from it and end with it.
    std::unique_ptr<TdsLayout> layout;
    TdsReport* report = nullptr;
    TppBand* header = nullptr;
    TdsLabel* label = nullptr;
    // Created without an owner, so TearDown has to free it.
    TppDesignerWindow* window = nullptr;
};

TEST_F(ClipboardCommands, CopyPutsTheStreamAndItsByteCountOnTheClipboard) {
    Select({label});
    window->EditCopyClick(nullptr);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    const QByteArray block = data->data(PasteMime());
    // The text beside the block is its length in decimal, which the damaged clipboard test later
    // falsifies.
    EXPECT_EQ(data->text(), QString::number(block.size()));

    QProcess py;
    py.start(
        QStringLiteral("python3"),
        {QStringLiteral(RL_TEST_DATA "/../designer/core/read_components.py"), QStringLiteral("-")});
    py.write(block);
    // Closing the channel marks the end of the input. Without it a reader that reads to the end
    // would wait until the timeout below.
    py.closeWriteChannel();
    ASSERT_TRUE(py.waitForFinished(10000));
    EXPECT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(py.readAllStandardOutput()).trimmed(),
              QStringLiteral("0 TdsLabel lblTitle Orders"));
    EXPECT_TRUE(window->FindMenuItem(QStringLiteral("mniEditPaste"))->Enabled());
}

// The offset grows by 8 pixels for each component already pasted since the last copy, not for each
// paste, so pasting several at once moves the next paste further.
TEST_F(ClipboardCommands, PastesCascadeByEightPixelsPerComponentPastedBefore) {
    TdsLabel* second = TdsLabel::Make(header, QStringLiteral("lblSecond"));
    second->SetBounds(ToMM(100, 0), 0, ToMM(40, 0), ToMM(19, 1));
    TdsLabel* third = TdsLabel::Make(header, QStringLiteral("lblThird"));
    third->SetBounds(ToMM(200, 0), 0, ToMM(40, 0), ToMM(19, 1));

    Select({label});
    window->EditCopyClick(nullptr);
    for (int paste = 1; paste <= 3; ++paste) {
        window->EditPasteClick(nullptr);
        ASSERT_EQ(window->Selection().size(), 1u) << messages.join('|').toStdString();
        auto* copy = dynamic_cast<TdsLabel*>(window->Selection().front());
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, label);
        // The source lies at 0, 0, so the position equals the offset: 8, 16 and 24 for the three
        // pastes.
        EXPECT_EQ(copy->GetSpLeft(), 8 * paste);
        EXPECT_EQ(copy->GetSpTop(), 8 * paste);
        EXPECT_EQ(copy->CaptionText(), QStringLiteral("Orders"));
        EXPECT_EQ(copy->Band(), header);
    }
    // Three originals and three pasted copies.
    EXPECT_EQ(Labels().size(), 6u);

    Select({label, second, third});
    window->EditCopyClick(nullptr);
    window->EditPasteClick(nullptr);
    // A new copy starts the cascade again: 8, although three components were pasted before it.
    EXPECT_EQ(dynamic_cast<TppComponent*>(window->Selection().front())->GetSpLeft(), 8);
    window->EditPasteClick(nullptr);
    ASSERT_EQ(window->Selection().size(), 3u);
    // Three components came with the first paste, so this one is offset by 8 + 3 * 8 = 32, and the
    // second label, copied from 100, lands at 132.
    EXPECT_EQ(dynamic_cast<TppComponent*>(window->Selection().front())->GetSpLeft(), 32);
    EXPECT_EQ(dynamic_cast<TppComponent*>(window->Selection()[1])->GetSpLeft(), 132);

    // One Undo takes the whole last paste away.
    window->EditUndoClick(nullptr);
    // Six labels before this copy plus the three of its first paste; the three of the second are
    // gone.
    EXPECT_EQ(Labels().size(), 9u);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

// The cascade offset is applied first and the result then limited by the workspace width and the
// 50 pixel band height.
TEST_F(ClipboardCommands, APasteStaysOnTheWorkspaceAndInItsBand) {
    const int width = window->Workspace()->Width();
    struct Case {
        int Left, Top, Width, Height;
        int WantLeft, WantTop;
    };
    // In the first case the offset gives a left of width - 42 and a top of 48. A 60 by 19 label
    // then passes both limits, so it moves back to width - 60 and 50 - 19 = 31.
    const Case cases[] = {
        {width - 50, 40, 60, 19, width - 60, 31}, // pulled back to the right edge and band bottom
        {0, 0, width + 40, 80, 0, 0},             // larger than both: at the corner
    };
    for (const Case& c : cases) {
        label->SetBounds(ToMM(c.Left, 0), ToMM(c.Top, 1), ToMM(c.Width, 0), ToMM(c.Height, 1));
        Select({label});
        window->EditCopyClick(nullptr);
        window->EditPasteClick(nullptr);
        ASSERT_EQ(window->Selection().size(), 1u) << messages.join('|').toStdString();
        auto* copy = dynamic_cast<TppComponent*>(window->Selection().front());
        EXPECT_EQ(copy->GetSpLeft(), c.WantLeft) << c.Left;
        EXPECT_EQ(copy->GetSpTop(), c.WantTop) << c.Left;
    }
}

// Each case spoils either the block or the count. All must end alike: one message, no new
// component and an undo manager as it was.
TEST_F(ClipboardCommands, ADamagedClipboardIsRefusedAndUndoKeepsWorking) {
    Select({label});
    window->EditCopyClick(nullptr);
    const QByteArray good = QGuiApplication::clipboard()->mimeData()->data(PasteMime());
    // One undoable change before the pastes.
    label->SetCaption(QStringLiteral("Changed"));
    // Taken after the caption change, so a refused paste that leaves a step behind shows as a
    // higher count.
    const int undoCount = window->UndoManager()->GetUndoCount();

    const QByteArray windowClass = StreamOf("TppDesignerWindow", "wnd");
    const QByteArray unknown = StreamOf("TNoSuchClass", "x");
    // Each round adds 11 bytes: the length 8, the class name, an empty name and the end of the
    // properties. The next round therefore starts where children are read, giving 200 open levels.
    // The explicit size keeps the zero bytes, at which a plain C string would end.
    QByteArray nested = "TPF0";
    for (int i = 0; i < 200; ++i)
        nested += QByteArray("\x08TdsLabel\x00\x00", 11);
    struct Case {
        const char* Why;
        QByteArray Block;
        QString Count;
    };
    const Case cases[] = {
        {"count far past the block", good, QStringLiteral("1000000000")},
        {"negative count", good, QStringLiteral("-1")},
        {"count not a number", good, QStringLiteral("abc")},
        {"truncated stream", good.left(good.size() / 2), QString::number(good.size() / 2)},
        {"count cuts the stream", good, QString::number(good.size() - 3)},
        {"not a report class", windowClass, QString::number(windowClass.size())},
        {"unknown class", unknown, QString::number(unknown.size())},
        {"nested too deep", nested, QString::number(nested.size())},
        {"empty block", QByteArray(), QStringLiteral("0")},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that exactly one message is expected from every paste.
        messages.clear();
        SetClipboard(c.Block, c.Count);
        window->EditPasteClick(nullptr);
        EXPECT_EQ(messages.size(), 1) << c.Why;
        EXPECT_EQ(Labels().size(), 1u) << c.Why;
        // A paste that fails midway must not leave undo recording switched off.
        EXPECT_TRUE(window->UndoManager()->Active()) << c.Why;
        EXPECT_EQ(window->UndoManager()->GetUndoCount(), undoCount) << c.Why;
    }
    // The caption change is still the latest step, so one undo brings back the first caption.
    window->EditUndoClick(nullptr);
    EXPECT_EQ(label->CaptionText(), QStringLiteral("Orders"));
}

// The child can be reached both through its region and by its own selection. Whichever comes
// first, undo must restore it once and back inside the region.
TEST_F(ClipboardCommands, CutOfARegionWithItsChildIsUndoneWithOneChild) {
    auto* region = NewObject<TdsRegion>(layout->form);
    region->SetName(QStringLiteral("rgnBox"));
    region->SetBounds(ToMM(200, 0), 0, ToMM(100, 0), ToMM(45, 1));
    region->SetBand(header);
    TdsLabel* child = TdsLabel::Make(header, QStringLiteral("lblInside"));
    child->SetBounds(ToMM(210, 0), ToMM(5, 1), ToMM(40, 0), ToMM(15, 1));
    child->SetRegion(region);
    ASSERT_EQ(region->objects.size(), 1u);

    for (bool childFirst : {true, false}) {
        if (childFirst)
            Select({child, region});
        else
            Select({region, child});
        window->EditCutClick(nullptr);
        EXPECT_EQ(layout->form->FindComponent(QStringLiteral("rgnBox")), nullptr);
        EXPECT_EQ(layout->form->FindComponent(QStringLiteral("lblInside")), nullptr);
        window->EditUndoClick(nullptr);
        // Looked up again by name because the cut took the old objects off the form. The second
        // round selects through these new pointers.
        region = dynamic_cast<TdsRegion*>(layout->form->FindComponent(QStringLiteral("rgnBox")));
        child = dynamic_cast<TdsLabel*>(layout->form->FindComponent(QStringLiteral("lblInside")));
        ASSERT_NE(region, nullptr) << childFirst << messages.join(QLatin1Char('|')).toStdString()
                                   << window->UndoManager()->GetUndoCount();
        ASSERT_NE(child, nullptr) << childFirst;
        EXPECT_EQ(child->Region(), region) << childFirst;
        EXPECT_EQ(Labels().size(), 3u) << childFirst; // title, region, child: no duplicate
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

TEST_F(ClipboardCommands, PastedComponentsLandInTheRegionsBeneathThem) {
    auto* region = NewObject<TdsRegion>(layout->form);
    region->SetName(QStringLiteral("rgnBox"));
    region->SetBounds(ToMM(200, 0), 0, ToMM(100, 0), ToMM(45, 1));
    region->SetBand(header);
    // Over the region but not in it: pasted beside it, it lands in the pasted region.
    TdsLabel* over = TdsLabel::Make(header, QStringLiteral("lblOver"));
    // Lies wholly within the region's 200 to 300 by 0 to 45 pixels, yet belongs to none, since
    // only SetRegion has an effect here.
    over->SetBounds(ToMM(210, 0), ToMM(5, 1), ToMM(40, 0), ToMM(15, 1));
    ASSERT_EQ(over->Region(), nullptr);

    // The band's regions are read for the first label: the pasted region joins them.
    Select({label, region, over});
    window->EditCopyClick(nullptr);
    window->EditPasteClick(nullptr);
    ASSERT_EQ(window->Selection().size(), 3u) << messages.join('|').toStdString();
    // The pasted selection keeps the order of the copied one: label, region, then the label over
    // it.
    auto* newRegion = dynamic_cast<TdsRegion*>(window->Selection()[1]);
    auto* newOver = dynamic_cast<TdsLabel*>(window->Selection()[2]);
    ASSERT_NE(newRegion, nullptr);
    ASSERT_NE(newOver, nullptr);
    // The copy lies over its own corner: it goes into the region beneath, not into itself.
    EXPECT_EQ(newRegion->Region(), region);
    // With the offset of 8 the label starts at 218, inside both the old region from 200 and the
    // pasted one from 208. The pasted one must win.
    EXPECT_EQ(newOver->Region(), newRegion);
    EXPECT_EQ(over->Region(), nullptr);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

// Found: a region created by a click over another region's corner, or one laid over a
// region it holds, went inside itself and drawing it recursed until the stack ran out.
TEST_F(ClipboardCommands, ARegionNeverGoesInsideItself) {
    auto* region = NewObject<TdsRegion>(layout->form);
    region->SetName(QStringLiteral("rgnBox"));
    region->SetBounds(ToMM(200, 0), 0, ToMM(100, 0), ToMM(45, 1));
    region->SetBand(header);
    auto* inner = NewObject<TdsRegion>(layout->form);
    inner->SetName(QStringLiteral("rgnInner"));
    inner->SetBounds(ToMM(210, 0), ToMM(5, 1), ToMM(50, 0), ToMM(30, 1));
    inner->SetBand(header);
    inner->SetRegion(region);
    ASSERT_EQ(inner->Region(), region);
    // The model refuses both loops.
    region->SetRegion(region);
    // The region already holds inner, so accepting this would close a loop of two.
    region->SetRegion(inner);
    EXPECT_EQ(region->Region(), nullptr);
    EXPECT_EQ(inner->Region(), region);

    // Created by a click inside the inner region: the new region goes into the one beneath.
    window->SetComponentButton(QStringLiteral("TdsRegion"));
    QWidget* ws = window->Workspace()->Widget();
    TppBandControl* strip = window->ControlManager()->FindBandControl(header);
    ASSERT_NE(strip, nullptr);
    // The strip sits below its band, so its top less the band height is the band's top. The point
    // is 10 pixels under that at 230, inside inner, which spans 210 to 260 by 5 to 35.
    const QPoint at(230, strip->Top() - header->spHeight() + 10);
    // The click must go to the widget lying at that point, or to the workspace itself where no
    // child covers it, with the position mapped to that widget.
    QWidget* target = ws->childAt(at) ? ws->childAt(at) : ws;
    const int count = header->GetObjectCount();
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(ws, at));
    ASSERT_EQ(header->GetObjectCount(), count + 1) << messages.join('|').toStdString();
    TdsRegion* made = nullptr;
    for (int i = 0; i < header->GetObjectCount(); ++i)
        if (auto* r = dynamic_cast<TdsRegion*>(header->GetObjects(i));
            r && r != region && r != inner)
            made = r;
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Region(), inner);
    // Draws at once, so that a region nested in itself would show up within this test.
    ws->repaint();
    QApplication::processEvents();
}

TEST_F(ClipboardCommands, DeleteSelectAllAndZOrder) {
    TdsLabel* second = TdsLabel::Make(header, QStringLiteral("lblSecond"));
    TdsLabel* total = TdsLabel::Make(report->GetBand(ppbtDetail, 0), QStringLiteral("lblTotal"));
    window->EditSelectAllClick(nullptr);
    // Select all goes band by band, the header's labels before the detail's.
    EXPECT_EQ(window->Selection(), (std::vector<TComponent*>{label, second, total}));

    Select({label});
    window->EditBringToFrontClick(nullptr);
    // The front is the end of the band's object list and the back is index 0; neither move changes
    // the selection.
    EXPECT_EQ(header->GetObjects(1), label);
    window->EditSendToBackClick(nullptr);
    EXPECT_EQ(header->GetObjects(0), label);
    EXPECT_EQ(window->Selection(), (std::vector<TComponent*>{label}));

    // Drops the steps of the reordering, so that the count in the menu caption comes from the
    // delete alone.
    window->UndoManager()->Clear();
    Select({second, total});
    window->EditDeleteClick(nullptr);
    EXPECT_EQ(Labels().size(), 1u);
    EXPECT_TRUE(window->Selection().empty());
    // Opening the Edit menu brings the Undo caption up to date. It shows 1 although two components
    // in different bands were deleted, as they form one step.
    window->FindMenuItem(QStringLiteral("mniEdit"))->Click();
    EXPECT_EQ(window->FindMenuItem(QStringLiteral("mniEditUndo"))->Caption(),
              QStringLiteral("&Undo:1"));
    window->EditUndoClick(nullptr);
    EXPECT_EQ(Labels().size(), 3u);
}

} // namespace
