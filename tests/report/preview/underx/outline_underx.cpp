// The outline viewer and the outline settings dialog on a real X server, for
// drive_outline.py, which clicks them with xdotool, takes screenshots and reads the results.
//     outline_underx viewer
// shows a preview-like window (outline left, pages right) of a grouped report at its last
// page; prints each group entry's caption point on the screen and the page its first
// record prints on (found from the pages' texts), then each page the viewer turns to.
//     outline_underx settings TEMPLATE
// opens the outline settings dialog modally on the grouped report; prints the screen
// points of its controls; once it closes, prints the modal result and saves the report as
// a template file.

#include "platform/core/classes.h"
#include "platform/ui/application.h"
#include "platform/ui/buttons.h"
#include "platform/ui/forms.h"
#include "platform/ui/stdctrls.h"
#include "report/components/componentsstartup.h"
#include "report/components/data/dbtext.h"
#include "report/components/text/label.h"
#include "report/engine/enginestartup.h"
#include "report/foundation/foundation.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/printersetup.h"
#include "report/foundation/settings.h"
#include "report/model/bands/band.h"
#include "report/model/bands/groupbands.h"
#include "report/model/draw/drawtext.h"
#include "report/model/groups/group.h"
#include "report/model/modelstartup.h"
#include "report/model/pages/page.h"
#include "report/model/report/report.h"
#include "report/preview/outlinesettings.h"
#include "report/preview/outlineviewer.h"
#include "report/preview/previewstartup.h"
#include "report/preview/viewer.h"
#include "report/templates/template.h"
#include "report/templates/templatesstartup.h"
#include "report/ui/ppform.h"
#include "report/ui/reportui.h"
#include "tests/support/test_pipeline.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>
#include <cstring>

namespace {

// Records 1 to 30 form group 0, 31 to 60 group 1 and 61 to 90 group 2. RunViewer looks for the
// texts 31 and 61, so those must change along with this number.
constexpr int kGroupSize = 30;

// Flushes after each line so that a script reading through a pipe can act on it while the program
// keeps running.
void Say(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// x and y count from the control's own top left corner; the result is in screen coordinates.
QPoint ScreenPoint(TWinControl* control, int x, int y) {
    return control->Widget()->mapToGlobal(QPoint(x, y));
}

// Puts a data text on the band and names it after its field, as in "TextNo". The pipeline is taken
// from the report, so the report must have been given one before this is called.
TppDBText* Field(TComponent* owner, TppReport* report, TppBand* band, const char* field) {
    auto* text = NewObject<TppDBText>(owner);
    text->SetName(QStringLiteral("Text%1").arg(QLatin1String(field)));
    text->SetBand(band);
    text->SetDataPipeline(report->DataPipeline());
    text->SetDataField(QLatin1String(field));
    text->SetBounds(0, 0, 30000, 5000);
    return text;
}

// 90 records in groups of 30 under a title, without page entries.
TppReport* MakeReport(TComponent* owner) {
    auto* pipeline = NewObject<TppTestPipeline>(owner);
    pipeline->SetName(QStringLiteral("plRecords"));
    pipeline->AddField(QStringLiteral("No"), dtInteger);
    pipeline->AddField(QStringLiteral("Group"), dtInteger);
    std::vector<TppTestPipeline::Row> rows;
    // Integer division makes the group number: record 30 gives 29 / 30 = 0, record 31 gives 30 /
    // 30 = 1 and record 90 gives 89 / 30 = 2.
    for (int i = 1; i <= 90; ++i)
        rows.push_back({Variant(i), Variant((i - 1) / kGroupSize)});
    pipeline->SetRecords(std::move(rows));
    pipeline->Open();
    auto* report = NewObject<TppReport>(owner);
    report->SetName(QStringLiteral("rptReceipts"));
    report->SetDataPipeline(pipeline);
    TppBand* header = report->CreateBand(ppbtHeader, 0);
    header->SetmmHeight(10000);
    auto* title = NewObject<TppLabel>(owner);
    title->SetName(QStringLiteral("lblTitle"));
    title->SetBand(header);
    title->SetCaption(QStringLiteral("Receipts"));
    TppBand* detail = report->CreateBand(ppbtDetail, 0);
    detail->SetmmHeight(11000);
    Field(owner, report, detail, "No");
    auto* group = NewObject<TppGroup>(owner);
    group->SetName(QStringLiteral("grpByGroup"));
    auto* groupHeader = NewObject<TppGroupHeaderBand>(owner);
    groupHeader->SetName(QStringLiteral("grpByGroupHeader"));
    // Both bands are tied to the group before the group joins the report; the code below then
    // reaches them through HeaderBand and FooterBand.
    groupHeader->SetGroup(group);
    auto* groupFooter = NewObject<TppGroupFooterBand>(owner);
    groupFooter->SetName(QStringLiteral("grpByGroupFooter"));
    groupFooter->SetGroup(group);
    group->SetReport(report);
    group->SetDataPipeline(pipeline);
    // A new group begins where the value of this field changes, which works because the records
    // are already in group order.
    group->SetBreakName(QStringLiteral("Group"));
    group->HeaderBand()->SetmmHeight(8000);
    group->FooterBand()->SetmmHeight(0);
    // The header prints the group number, 0 to 2. These texts share the pages with the record
    // numbers, which matters to the search in RunViewer.
    Field(owner, report, group->HeaderBand(), "Group");
    report->OutlineSettings()->SetCreatePageNodes(false);
    return report;
}

// Lays out the window, generates the report, walks its pages to find the groups' first records,
// then prints where the outline entries are and serves events until the window closes. The output
// can be checked by clicking an entry and comparing the PAGE line that follows with the RECORD
// line.
int RunViewer(TComponent* owner, TppReport* report) {
    auto* window = NewObject<TppForm>(owner);
    window->SetCaption(QStringLiteral("Outline under X"));
    window->SetClientWidth(800);
    window->SetClientHeight(600);
    window->SetLeft(40);
    window->SetTop(40);
    auto* outline = NewObject<TppOutlineViewer>(window);
    outline->SetWidth(160);
    outline->SetParentForm(window);
    outline->SetAlign(alLeft);
    auto* viewer = NewObject<TppViewer>(window);
    viewer->SetParentForm(window);
    viewer->SetAlign(alClient);
    outline->SetViewer(viewer);
    // Set before the report is generated, so page changes during the walk below are printed too,
    // not just those caused by clicks. The outline is brought up to date first, then the page
    // number goes out.
    viewer->OnPageChange = TNotifyEvent::FromFunction([&](TObject*) {
        outline->UpdateFromPage(viewer->CurrentPage());
        Say(QStringLiteral("PAGE %1").arg(viewer->AbsolutePageNo()));
    });
    window->Show();
    outline->SetShowOutline(true);
    viewer->SetReport(report);
    viewer->RegenerateReport();
    // Where each group's first record prints, from the texts of the pages themselves.
    for (int page = 1;; ++page) {
        // No page count is needed: the walk starts at 1 and stops at the page that says it is the
        // last. It also leaves the viewer there, so a click on a group entry has to turn back to
        // an earlier page if its record is not on the last one.
        viewer->GotoPage(page);
        TppPage* shown = viewer->CurrentPage();
        for (int i = 0; i < shown->GetDrawCommandCount(); ++i)
            // Group numbers go up to 2 only, so these are the groups' first records.
            if (auto* text = dynamic_cast<TppDrawText*>(shown->GetDrawCommand(i)))
                if (text->Text() == QLatin1String("31") || text->Text() == QLatin1String("61"))
                    Say(QStringLiteral("RECORD %1 %2").arg(text->Text()).arg(page));
        if (shown->LastPage()) break;
    }
    // Record 1 is not searched for, since its text "1" is also the number of the second group; the
    // first record is on the first page in any case.
    Say(QStringLiteral("RECORD 1 1"));
    // Lets the tree handle its pending events before its rows are measured.
    QApplication::processEvents();
    auto* tree = static_cast<QTreeWidget*>(outline->Widget());
    for (TTreeNode* n = outline->Items()->GetFirstNode(); n; n = n->GetNext()) {
        // Level 0 is the entry above the groups; with page entries turned off, the groups are the
        // entries at level 1.
        if (n->Level() != 1) continue;
        QTreeWidgetItemIterator it(tree);
        // The outline's nodes and the Qt items are separate objects. Both are walked from top to
        // bottom, so stepping the iterator as many times as the node's absolute index leads to the
        // matching item: index 2 takes two steps from the first one. The test of *it stops at the
        // end of the tree.
        for (int i = n->AbsoluteIndex(); *it && i > 0; --i)
            ++it;
        const QRect r = tree->visualItemRect(*it);
        // visualItemRect is relative to the viewport, not to the tree widget with its frame, so
        // the viewport does the mapping. The point lies 6 pixels into the row and halfway down.
        const QPoint p = tree->viewport()->mapToGlobal(QPoint(r.left() + 6, r.center().y()));
        Say(QStringLiteral("GROUP %1 %2 %3").arg(n->Text()).arg(p.x()).arg(p.y()));
    }
    Say(QStringLiteral("READY"));
    QElapsedTimer clock;
    clock.start();
    // Ends when the window is closed, or after 60 seconds if nobody closes it.
    while (clock.elapsed() < 60000 && window->Visible())
        Application()->ProcessMessages();
    return 0;
}

// Runs the dialog to its end and then saves the report whatever button was pressed, so the
// template file shows both what OK wrote and that Cancel left things alone.
int RunSettings(TppReport* report, const QString& templateFile) {
    auto* dialog = NewObject<TppOutlineSettingsDialog>(nullptr);
    dialog->SetReport(report);
    // The controls move as the preview shows: their places go out whenever they change.
    QTimer places;
    QStringList said;
    // Runs from the modal loop of ShowModal, which blocks this function; before the dialog is
    // visible there are no places to give.
    QObject::connect(&places, &QTimer::timeout, [dialog, &said] {
        if (!dialog->Visible()) return;
        QStringList lines;
        TppCheckTreeView* tree = dialog->CheckTree();
        auto* widget = static_cast<QTreeWidget*>(tree->Widget());
        // Here the nodes of all levels are listed, matched to their Qt items by position as in
        // RunViewer.
        for (TTreeNode* n = tree->Items()->GetFirstNode(); n; n = n->GetNext()) {
            QTreeWidgetItemIterator it(widget);
            for (int i = n->AbsoluteIndex(); *it && i > 0; --i)
                ++it;
            const QRect r = widget->visualItemRect(*it);
            const QPoint p = widget->viewport()->mapToGlobal(QPoint(r.left() + 8, r.center().y()));
            lines << QStringLiteral("CHECK %1 %2 %3").arg(n->Text()).arg(p.x()).arg(p.y());
        }
        // The point is taken near the top left corner, since the middle of a wide check box may
        // lie beyond its mark and text.
        const QPoint box = ScreenPoint(dialog->CreatePageNodesBox(), 8, 8);
        lines << QStringLiteral("PAGENODES %1 %2").arg(box.x()).arg(box.y());
        const struct {
            const char* name;
            TWinControl* control;
        } controls[] = {{"PREVIEW", dialog->PreviewButton()},
                        {"OK", dialog->OkButton()},
                        {"CANCEL", dialog->CancelButton()}};
        for (const auto& c : controls) {
            // For push buttons the middle is used, from their current size, so the point stays
            // right when they move.
            const QPoint p =
                ScreenPoint(c.control, c.control->Width() / 2, c.control->Height() / 2);
            lines << QStringLiteral("%1 %2 %3").arg(QLatin1String(c.name)).arg(p.x()).arg(p.y());
        }
        for (const QString& line : lines)
            if (!said.contains(line)) Say(line);
        if (said.isEmpty()) Say(QStringLiteral("READY"));
        said = lines;
    });
    places.start(200);
    const TModalResult result = dialog->ShowModal();
    // Any result other than mrOk counts as Cancel, including a dialog closed by its frame.
    Say(QStringLiteral("RESULT %1")
            .arg(result == mrOk ? QStringLiteral("OK") : QStringLiteral("Cancel")));
    // The dialog was made without an owner, so it has to be freed here.
    dialog->FreeForm();
    // The report's template object does the saving; it needs its file name before SaveToFile.
    auto* storage = dynamic_cast<TppTemplate*>(report->Template());
    storage->SetFileName(templateFile);
    storage->SaveToFile();
    Say(QStringLiteral("SAVED"));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The settings mode needs a file name as well. The check comes before any startup call, and a
    // wrong call ends with exit code 2.
    if (argc < 2 || (std::strcmp(argv[1], "settings") == 0 && argc < 3)) {
        std::fprintf(stderr, "usage: outline_underx viewer | settings TEMPLATE\n");
        return 2;
    }
    ppFoundationStartup();
    ppReportUIStartup();
    ppModelStartup();
    ppComponentsStartup();
    ppTemplatesStartup();
    ppEngineStartup();
    ppPreviewStartup();
    ppOutlineSettingsStartup();
    RegisterClass(TppTestPipeline::StaticClass());
    int code = 0;
    {
        // The report and the viewer window are created with this owner and end with the block,
        // ahead of FreeApplication. The exit code is kept outside it.
        TOwned<TComponent> owner(NewObject<TComponent>(nullptr));
        TppReport* report = MakeReport(owner.get());
        // The viewer needs the owner for its window, while the settings dialog is freed by
        // RunSettings itself. The file name arrives in the system's local encoding and is
        // converted from that.
        code = std::strcmp(argv[1], "viewer") == 0
                   ? RunViewer(owner.get(), report)
                   : RunSettings(report, QString::fromLocal8Bit(argv[2]));
    }
    FreeApplication();
    return code;
}
