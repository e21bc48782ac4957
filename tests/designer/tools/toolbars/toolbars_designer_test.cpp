// The designer window with its toolbars: the toolbar manager's palettes and fixed toolbars,
// the arrange and format commands through real button clicks (checked against a Python
// computation of the saved report), the Edit toolbar, and the toolbar layout kept across a
// restart.

#include "designer/core/controls/bandcontrol.h"
#include "designer/core/controls/designcontrolmanager.h"
#include "designer/core/designertoolbars.h"
#include "designer/core/designerwindow.h"
#include "designer/core/undo/undomanager.h"
#include "designer/core/workspace/workspace.h"
#include "designer/tools/docks.h"
#include "designer/tools/inspector/inspector.h"
#include "designer/tools/palettes/colorpalette.h"
#include "designer/tools/toolbar.h"
#include "designer/tools/toolbars/fixedtoolbars.h"
#include "designer/tools/toolbars/toolbarlink.h"
#include "designer/tools/toolbars/toolbarmanager.h"
#include "designer/tools/toolwindow.h"
#include "designer/tools/trees/reporttreeview.h"
#include "designer/tools/trees/reporttreewindow.h"
#include "platform/core/classes.h"
#include "platform/core/streams.h"
#include "platform/streaming/filer.h"
#include "platform/ui/buttons.h"
#include "platform/ui/docking.h"
#include "platform/ui/menus.h"
#include "platform/ui/stdctrls.h"
#include "platform/ui/toolbar.h"
#include "report/components/shapes/line.h"
#include "report/components/text/label.h"
#include "report/foundation/borders.h"
#include "report/foundation/language.h"
#include "report/foundation/units.h"
#include "report/model/bands/band.h"
#include "report/model/components/classutils.h"
#include "report/model/report/report.h"
#include "tests/platform/storage/storage_fixture.h"
#include "tests/platform/ui/ui_test_support.h"
#include "tests/support/marked_language.h"

#include <QApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Converts pixels to thousandths of a millimetre, with axis 0 for horizontal and 1 for vertical
// values. Pixel 10 is converted as 10.2, so the way back gives 10 whether the result is cut or
// rounded.
int ToMM(int pixels, int axis) {
    // A fifth of a pixel in: truncated and rounded screen positions agree.
    return ppUnitsToMMThousandths(utScreenPixels, axis, nullptr, static_cast<float>(pixels) + 0.2f);
}

// Streams the report in binary form with its owner, the form, as the root. The writer collects
// bytes in a 4096 byte buffer, so it must be flushed before the memory is read or the tail would
// be missing. The returned array is a copy, since the stream goes at the end of the function.
QByteArray Saved(TComponent* report) {
    TMemoryStream binary;
    TWriter writer(binary, 4096);
    writer.SetRoot(report->Owner());
    writer.WriteSignature();
    writer.WriteComponent(report);
    writer.WriteListEnd();
    writer.FlushBuffer();
    return QByteArray(static_cast<const char*>(binary.Memory()),
                      static_cast<qsizetype>(binary.Size()));
}

// Runs the script and returns what it printed, with errors merged in so that a traceback shows up
// in the test's failure message. A script that cannot start or takes longer than 60 seconds gives
// exit code -1.
QString Python(const QStringList& args, int* exitCode) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("python3"), args);
    if (!p.waitForFinished(60000))
        *exitCode = -1;
    else
        *exitCode = p.exitCode();
    return QString::fromUtf8(p.readAll());
}

// Sends a real press and release to the middle of the widget, then runs the event loop so that
// whatever the click posted has happened before the test looks.
void Click(TWinControl* control) {
    QTest::mouseClick(control->Widget(), Qt::LeftButton);
    QApplication::processEvents();
}

struct LabelAt {
    const char* name;
    int left, top, width, height; // pixels in the detail band
};

// Four labels in the detail band, a report of its own saved in a form; the designer window
// on it, shown offscreen, with its toolbars.
class ToolbarDesigner : public ConfigDirTest {
protected:
    // The labels are made in the order of kLabels, so labels[i] is the one named by kLabels[i],
    // and Place relies on that. The band is 120 pixels high, which holds the lowest label, ending
    // at 75 + 30 = 105. The window opens last, on a finished report.
    void SetUp() override {
        ConfigDirTest::SetUp();
        form = NewObject<TComponent>(nullptr);
        report = NewObject<TppReport>(form);
        report->SetName(QStringLiteral("ppReport1"));
        report->EnsureDefaultBands();
        detail = report->GetBand(ppbtDetail, 0);
        detail->SetspHeight(120);
        for (const LabelAt& at : kLabels) {
            auto* label = NewObject<TppLabel>(form);
            label->SetName(QLatin1String(at.name));
            label->SetBand(detail);
            labels.push_back(label);
        }
        Place(kLabels);
        Open();
    }
    // The window goes before the form because it still shows the form's report. It is null when a
    // test has freed it and not opened another.
    void TearDown() override {
        if (window) window->Free();
        form->Free();
        ConfigDirTest::TearDown();
    }

    // Sets window, link and manager together. A test that frees the window must call this before
    // using any of the three again, and must look up its toolbars anew, because the old pointers
    // belong to the old window.
    void Open() {
        window = NewObject<TppDesignerWindow>(nullptr);
        window->SetReport(report);
        window->Show();
        QApplication::processEvents();
        link = dynamic_cast<TppDesignerToolbarLink*>(window->Toolbars());
        ASSERT_NE(link, nullptr);
        manager = link->Manager();
    }
    // Takes entries by position and ignores their names, so the list must not be longer than
    // labels. It sets only bounds; the bands stay as they are.
    void Place(const std::vector<LabelAt>& at) {
        for (size_t i = 0; i < at.size(); ++i)
            labels[i]->SetBounds(ToMM(at[i].left, 0), ToMM(at[i].top, 1), ToMM(at[i].width, 0),
                                 ToMM(at[i].height, 1));
    }
    // Replaces the selection and adds the labels in the order given. The order matters: the first
    // one is what the others are aligned to and what the report tree shows.
    void Select(const std::vector<int>& indexes) {
        window->ClearSelection(true);
        for (int i : indexes)
            window->AddSelection(labels[static_cast<size_t>(i)]);
    }
    // Gives null both when there is no toolbar of that name and when it is of another type than T.
    template <class T> T* Bar(const char* name) {
        return dynamic_cast<T*>(manager->FindToolbar(QLatin1String(name)));
    }
    // The Toolbars menu's item of that caption.
    TMenuItem* MenuItem(const QString& caption) {
        // Looks through the menu's direct items only, and gives null when no caption matches.
        // Captions come from the language texts, so callers pass ppGetLanguageText with the number
        // of a toolbar's caption.
        TMenuItem* root = manager->ToolbarsMenu();
        for (int i = 0; i < root->Count(); ++i)
            if (root->Items(i)->Caption() == caption) return root->Items(i);
        return nullptr;
    }

    // The lefts are out of order on purpose: by position the labels run A, C, B, D. Widths and
    // heights all differ, so every align and size command has something to change.
    const std::vector<LabelAt> kLabels = {{"lblA", 10, 10, 40, 16},
                                          {"lblB", 50, 30, 70, 20},
                                          {"lblC", 20, 50, 25, 11},
                                          {"lblD", 100, 75, 33, 30}};
    TComponent* form = nullptr;
    TppReport* report = nullptr;
    TppBand* detail = nullptr;
    std::vector<TppLabel*> labels;
    TppDesignerWindow* window = nullptr;
    TppDesignerToolbarLink* link = nullptr;
    TppToolbarManager* manager = nullptr;
};

// Checks a window opened without stored settings: which toolbars exist, which of them show, where
// the first palettes stand and how the Toolbars menu brings up a hidden one.
TEST_F(ToolbarDesigner, MakesThePalettesAndTheFixedToolbars) {
    const QStringList names = manager->ToolbarNames();
    ASSERT_GE(names.size(), 8);
    EXPECT_EQ(names.first(), QStringLiteral("Standard Components"));
    // The seven fixed toolbars come last, after however many palettes there are. At least eight
    // names means at least one palette in front of them.
    EXPECT_EQ(names.mid(names.size() - 7),
              (QStringList{"Standard", "Format", "Edit", "Size", "Nudge", "Draw", "Align"}));
    // With no stored settings the palettes show and the rest waits for the Toolbars menu.
    EXPECT_TRUE(manager->PaletteToolbars().front()->Visible());
    for (TppToolbar* fixed : manager->FixedToolbars())
        EXPECT_FALSE(fixed->Visible()) << fixed->Name().toStdString();
    // ... and the palettes start the top row, not behind room the hidden ones took as they
    // were made.
    ASSERT_GE(manager->PaletteToolbars().size(), 2u);
    // A docked toolbar's left edge leaves room for its grip. The next one starts after the first
    // one's width, one pixel of gap and its own grip.
    TppToolbar* firstPalette = manager->PaletteToolbars().front();
    EXPECT_EQ(firstPalette->Left(), TControlBar::GripWidth);
    EXPECT_EQ(manager->PaletteToolbars().at(1)->Left(),
              firstPalette->Left() + firstPalette->Width() + 1 + TControlBar::GripWidth);
    // Toolbars are found whatever the case of the name, while tool windows need the exact case.
    EXPECT_EQ(manager->FindToolbar(QStringLiteral("standard")), Bar<TppToolbar>("Standard"));
    EXPECT_NE(manager->FindToolWindow(QStringLiteral("ReportOutline")), nullptr);
    EXPECT_EQ(manager->FindToolWindow(QStringLiteral("reportoutline")), nullptr);
    // The palette starts with the select tool pressed, then a label button.
    TppToolbarButton* select = manager->SelectButton();
    ASSERT_NE(select, nullptr);
    EXPECT_TRUE(select->Down());
    EXPECT_NE(manager->PaletteToolbars().front()->FindComponent(QStringLiteral("TppLabel")),
              nullptr);
    // The Toolbars menu stands first in the View menu and shows a toolbar.
    TMenuItem* view = window->FindMenuItem(QStringLiteral("mniView"));
    EXPECT_EQ(view->Items(0)->Name(), QStringLiteral("mniViewToolbars"));
    TMenuItem* align = MenuItem(ppGetLanguageText(484));
    ASSERT_NE(align, nullptr);
    align->Click();
    EXPECT_TRUE(Bar<TppToolbar>("Align")->Visible());
    // The check marks are brought up to date when the menu opens. No menu opens here, so the
    // handler is called directly before the mark is read.
    manager->MenuOpening(nullptr);
    EXPECT_TRUE(align->Checked());
}

// A component chosen in the workspace is chosen in the object outline, and one chosen there is
// the workspace's selection; a band chosen there becomes the current band.
TEST_F(ToolbarDesigner, TheReportTreeFollowsTheSelectionBothWays) {
    auto* tree = dynamic_cast<TppReportTreeWindow*>(
        manager->FindToolWindow(QStringLiteral("ReportOutline")));
    ASSERT_NE(tree, nullptr);
    Select({1});
    EXPECT_EQ(tree->GetSelectedObject(), labels[1]);
    // With several components selected the tree shows the first one selected, here label 2, not
    // the first in the band.
    Select({2, 0});
    EXPECT_EQ(tree->GetSelectedObject(), labels[2]);

    tree->ObjectOutline()->SelectObject(labels[3]);
    QApplication::processEvents();
    ASSERT_EQ(window->Selection().size(), 1u);
    EXPECT_EQ(window->Selection().front(), labels[3]);

    tree->ObjectOutline()->SelectObject(report->GetBand(ppbtHeader, 0));
    QApplication::processEvents();
    EXPECT_TRUE(window->Selection().empty());
    EXPECT_EQ(window->CurrentBand(), report->GetBand(ppbtHeader, 0));
}

// Every toolbar shown from the Toolbars menu, the window's picture in the build folder for a
// person to look at.
TEST_F(ToolbarDesigner, PictureWithEveryToolbarShown) {
    // The numbers are the language texts of the seven fixed toolbars' captions, which is how
    // MenuItem finds them. These toolbars start hidden, so one click shows each.
    for (int caption : {490, 200, 264, 485, 486, 487, 484})
        MenuItem(ppGetLanguageText(caption))->Click();
    Select({1});
    window->SetWidth(900);
    window->SetHeight(560);
    QApplication::processEvents();
    const QImage picture = window->Widget()->grab().toImage();
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(picture.save(QStringLiteral(RL_BUILD_DIR "/designer-toolbars.png")));
    // The toolbars stand in the top dock, in the rows they were made for.
    auto* dock = dynamic_cast<TppHorizontalDock*>(Bar<TppToolbar>("Align")->HostDockSite());
    ASSERT_NE(dock, nullptr);
    EXPECT_LT(Bar<TppToolbar>("Standard")->Top(), Bar<TppToolbar>("Format")->Top());
    EXPECT_LT(Bar<TppToolbar>("Format")->Top(), Bar<TppToolbar>("Align")->Top());
}

// One button press: the toolbar, the button's index on it, the labels to select in order, and
// where all four labels stand before it.
struct ArrangeRow {
    const char* name;
    const char* toolbar;
    int command;
    std::vector<int> selection;
    std::vector<LabelAt> at;
};

// For each row the report is saved, the button clicked and the report saved again. The script gets
// both files, the kind of command, its index, the band's size and the selected names, and works
// out for itself where everything should be. Exit code 0 means that it agrees.
TEST_F(ToolbarDesigner, ArrangeCommandsThroughTheButtonsMatchTheScript) {
    const std::vector<LabelAt> example = {{"lblA", 10, 10, 40, 16},
                                          {"lblB", 50, 30, 70, 20},
                                          {"lblC", 20, 50, 25, 11},
                                          {"lblD", 100, 75, 33, 30}};
    const std::vector<ArrangeRow> rows = {
        {"align lefts", "Align", 0, {1, 0, 2}, example},
        {"align centres", "Align", 1, {1, 0, 3}, example},
        {"align rights", "Align", 2, {3, 2, 1}, example},
        {"align tops", "Align", 3, {2, 0, 1}, example},
        {"align middles", "Align", 4, {1, 2, 3}, example},
        {"align bottoms", "Align", 5, {3, 0, 2}, example},
        {"space across: 10 50 20 100", "Align", 6, {0, 1, 2, 3}, example},
        {"space down", "Align", 7, {3, 1, 0, 2}, example},
        {"centre across in band", "Align", 8, {0, 2}, example},
        {"centre down in band", "Align", 9, {1, 3}, example},
        {"smallest width", "Size", 0, {0, 1, 2}, example},
        {"largest width", "Size", 1, {3, 1}, example},
        {"smallest height", "Size", 2, {0, 1, 2, 3}, example},
        {"largest height", "Size", 3, {2, 0}, example},
    };
    // Both toolbars start hidden, and the clicks below are real mouse events, so they are shown
    // first.
    MenuItem(ppGetLanguageText(484))->Click();
    MenuItem(ppGetLanguageText(485))->Click();
    QTemporaryDir dir;
    for (const ArrangeRow& row : rows) {
        SCOPED_TRACE(row.name);
        // The row before has moved or resized labels, so each row starts again from its own
        // positions.
        Place(row.at);
        Select(row.selection);
        const QString before = dir.filePath(QStringLiteral("before.rtm"));
        const QString after = dir.filePath(QStringLiteral("after.rtm"));
        WriteAll(before, Saved(report));
        // Clearing the stack gives each row a fresh count. A command must then add exactly one
        // undo step, however many labels it changes.
        window->UndoManager()->Clear();
        const int undoBefore = window->UndoManager()->GetUndoCount();
        auto* bar = Bar<TppCommandToolbar>(row.toolbar);
        ASSERT_NE(bar, nullptr);
        Click(bar->CommandButton(row.command));
        EXPECT_EQ(bar->LastCommand(), row.command);
        EXPECT_EQ(window->UndoManager()->GetUndoCount(), undoBefore + 1);
        WriteAll(after, Saved(report));
        // The toolbar name is compared as text through std::string, since comparing two char
        // pointers would compare addresses.
        QStringList args = {QStringLiteral(RL_TEST_SOURCE_DIR "/check_arrange.py"),
                            before,
                            after,
                            QLatin1String(row.toolbar == std::string("Size") ? "size" : "align"),
                            QString::number(row.command),
                            QString::number(detail->spWidth()),
                            QString::number(detail->spHeight())};
        // Names go in selection order, because the first one is the reference for the align
        // commands. A script given them in band order would expect other positions.
        for (int i : row.selection)
            args << QLatin1String(kLabels[static_cast<size_t>(i)].name);
        int code = 0;
        const QString out = Python(args, &code);
        EXPECT_EQ(code, 0) << out.toStdString();
    }
    // The row, spelled out: lefts 10, 50, 20, 100 become 10, 40, 70, 100.
    Place(example);
    Select({0, 1, 2, 3});
    // The step is (100 - 10) / 3 = 30, and labels keep their order from left to right. So lblC,
    // from 20, goes to 40 and lblB, from 50, goes to 70, although lblB comes earlier in the
    // selection.
    Click(Bar<TppCommandToolbar>("Align")->CommandButton(6));
    EXPECT_EQ(labels[0]->GetSpLeft(), 10);
    EXPECT_EQ(labels[2]->GetSpLeft(), 40);
    EXPECT_EQ(labels[1]->GetSpLeft(), 70);
    EXPECT_EQ(labels[3]->GetSpLeft(), 100);
    // One undo puts all of them back.
    window->EditUndoClick(nullptr);
    EXPECT_EQ(labels[1]->GetSpLeft(), 50);
    EXPECT_EQ(labels[2]->GetSpLeft(), 20);
}

// The title in the header is selected first and so is the reference. Its top lies in the header's
// area, so the label from the detail band moves there and changes its band as well, after which
// both tops are equal within the same band.
TEST_F(ToolbarDesigner, AligningTopsTakesTheComponentIntoTheBandUnderIt) {
    TppBand* header = report->GetBand(ppbtHeader, 0);
    auto* title = NewObject<TppLabel>(form);
    title->SetName(QStringLiteral("lblTitle"));
    title->SetBand(header);
    title->SetBounds(ToMM(300, 0), ToMM(5, 1), ToMM(50, 0), ToMM(12, 1));
    window->AddSelection(title);
    window->AddSelection(labels[1]);
    window->AlignSelection(3);
    EXPECT_EQ(labels[1]->Band(), header);
    EXPECT_EQ(labels[1]->GetSpTop(), title->GetSpTop());
    // Too few selected: nothing happens.
    Select({0});
    // Sizing and spacing are asked for with one label selected, and its left must still be the
    // same afterwards.
    const int left = labels[0]->GetSpLeft();
    window->SizeSelection(1);
    window->SpaceSelection(6);
    EXPECT_EQ(labels[0]->GetSpLeft(), left);
}

TEST_F(ToolbarDesigner, LineColourReachesTheBorderOfABorderedLabel) {
    // Only the first label gets border lines. Its font is set to black beforehand so that a line
    // colour that reached the text would show.
    labels[0]->Border()->SetBorderPositions(TppBorderPositions{bpLeft, bpTop});
    labels[0]->Font()->SetColor(clBlack);
    Select({0, 1});
    auto* draw = Bar<TppDrawToolbar>("Draw");
    // The Draw toolbar starts hidden and has to be shown before its button can take a real click.
    MenuItem(ppGetLanguageText(487))->Click();
    draw->LineColorButton()->SetColor(clRed, false);
    // The bordered label enables the palette; red is chosen on it.
    Click(draw->LineColorButton());
    // The choice is made on the palette that belongs to the button, as a user would make it. The
    // colour then goes to the border of each selected label, even the one without border lines.
    auto* palette = dynamic_cast<TppColorPalette*>(draw->LineColorButton()->Palette());
    ASSERT_NE(palette, nullptr);
    palette->ColorChoice(10)->Click();
    EXPECT_EQ(draw->LineColorButton()->Color(), clRed);
    EXPECT_EQ(labels[0]->Border()->Color(), clRed);
    EXPECT_EQ(labels[1]->Border()->Color(), clRed);
    // A text component's font keeps its colour: the line colour is for shapes and borders.
    EXPECT_EQ(labels[0]->Font()->Color(), clBlack);
}

// Both ends matter here: 1638 is accepted and 1639 refused. A refusal must leave four things
// alone: the default font, both labels' fonts and the undo count. It must also put the size box
// back.
TEST_F(ToolbarDesigner, FontSizeNoFontTakesIsRefused) {
    Select({0, 1});
    auto* format = Bar<TppFormatToolbar>("Format");
    EXPECT_TRUE(window->ApplyFontSize(QStringLiteral("14")));
    EXPECT_EQ(labels[0]->Font()->Size(), 14);
    EXPECT_TRUE(window->ApplyFontSize(QStringLiteral("1638")));
    EXPECT_TRUE(window->ApplyFontSize(QStringLiteral("14")));
    // Two sizes on the selection: a refusal that applied the box's size would show.
    labels[0]->Font()->SetSize(20);
    labels[1]->Font()->SetSize(12);
    // The selection's first font is shown now; a refusal shows it again.
    const int shown = window->DefaultFont()->Size();
    // Counted after the accepted sizes, so the check at the end sees only what the refused texts
    // would have added.
    const int undo = window->UndoManager()->GetUndoCount();
    const QString range = QStringLiteral("Font Size must lie between 1 and 1638.");
    for (const char* text : {"0", "-3", "1639", "10000", "abc", ""}) {
        // A new catcher for each text, so its list holds just the messages of that one refusal.
        // Exactly one is expected, even for an empty text.
        AnsweringMessages answers;
        // The box gets the refused text first, as if typed. Otherwise the last check in the loop
        // would pass without the box ever being put back.
        format->FontSizeBox()->SetText(QLatin1String(text));
        EXPECT_FALSE(window->ApplyFontSize(QLatin1String(text))) << text;
        EXPECT_EQ(answers.Texts(), QStringList{range}) << text;
        EXPECT_EQ(window->DefaultFont()->Size(), shown) << text;
        EXPECT_EQ(labels[0]->Font()->Size(), 20) << text;
        EXPECT_EQ(labels[1]->Font()->Size(), 12) << text;
        EXPECT_EQ(format->FontSizeBox()->Text(), QString::number(shown)) << text;
    }
    EXPECT_EQ(window->UndoManager()->GetUndoCount(), undo);
}

// The first click finds no bold label and makes both bold, and the second takes it from both. The
// undo count rises by one for each click, not for each label.
TEST_F(ToolbarDesigner, BoldAddsAndRemovesInOneUndoStepEach) {
    Select({0, 1});
    MenuItem(ppGetLanguageText(200))->Click();
    TppToolbarButton* bold = Bar<TppFormatToolbar>("Format")->BoldButton();
    const int undo = window->UndoManager()->GetUndoCount();
    Click(bold);
    EXPECT_TRUE(labels[0]->Font()->Style().Contains(fsBold));
    EXPECT_TRUE(labels[1]->Font()->Style().Contains(fsBold));
    EXPECT_EQ(window->UndoManager()->GetUndoCount(), undo + 1);
    Click(bold);
    EXPECT_FALSE(labels[0]->Font()->Style().Contains(fsBold));
    EXPECT_FALSE(labels[1]->Font()->Style().Contains(fsBold));
    EXPECT_EQ(window->UndoManager()->GetUndoCount(), undo + 2);
}

// The label gets its size, style and alignment before it is selected, so the toolbars must read
// them from the selection. With a single label the font colour is offered but the fill colour is
// not.
TEST_F(ToolbarDesigner, ToolbarsShowTheSelection) {
    labels[1]->Font()->SetSize(18);
    labels[1]->Font()->SetStyle(TFontStyles{fsItalic});
    labels[1]->SetTextAlignment(taCentered);
    Select({1});
    auto* format = Bar<TppFormatToolbar>("Format");
    EXPECT_EQ(format->FontSizeBox()->Text(), QStringLiteral("18"));
    EXPECT_TRUE(format->ItalicButton()->Down());
    EXPECT_FALSE(format->BoldButton()->Down());
    EXPECT_TRUE(format->AlignButton(1)->Down());
    EXPECT_TRUE(format->FontColorButton()->PaletteEnabled());
    EXPECT_FALSE(Bar<TppDrawToolbar>("Draw")->FillColorButton()->PaletteEnabled());
    // The Edit toolbar edits the caption in place.
    auto* edit = Bar<TppEditToolbar>("Edit");
    EXPECT_EQ(edit->ShownEditor(), edit->TextBox());
    EXPECT_EQ(edit->TextBox()->Text(), labels[1]->Caption());
    // Passes the text on as the widget does when someone types. The caption follows at once, with
    // no Enter and no change of focus.
    edit->TextBox()->WidgetTextChanged(QStringLiteral("Total"));
    EXPECT_EQ(labels[1]->Caption(), QStringLiteral("Total"));
    // With two components selected the Edit toolbar shows no editor at all.
    Select({0, 1});
    EXPECT_EQ(edit->ShownEditor(), nullptr);
}

// For a line the Edit toolbar offers a list in place of a text box. Picking entry 2 stores
// position 2, and an index of -1, meaning nothing is picked, must not overwrite it.
TEST_F(ToolbarDesigner, EditToolbarStoresOnlyAListedChoice) {
    auto* line = NewObject<TppLine>(form);
    line->SetName(QStringLiteral("linRule"));
    line->SetBand(detail);
    window->AddSelection(line);
    auto* edit = Bar<TppEditToolbar>("Edit");
    TComboBox* fields = edit->FieldComboBox();
    ASSERT_EQ(edit->ShownEditor(), fields);
    // Entry 2 is picked next, so the list needs at least three entries.
    ASSERT_GT(fields->Items()->Count(), 2);
    fields->SetItemIndex(2);
    fields->Click();
    EXPECT_EQ(static_cast<int>(line->Position()), 2);
    fields->SetItemIndex(-1);
    fields->Click();
    EXPECT_EQ(static_cast<int>(line->Position()), 2);
}

TEST_F(ToolbarDesigner, PaletteButtonPlacesAComponentWhereTheBandIsClicked) {
    QWidget* ws = window->Workspace()->Widget();
    auto* button = dynamic_cast<TppToolbarButton*>(
        manager->PaletteToolbars().front()->FindComponent(QStringLiteral("TppLabel")));
    ASSERT_NE(button, nullptr);
    Click(button);
    EXPECT_TRUE(button->Down());
    EXPECT_FALSE(manager->SelectButton()->Down());
    EXPECT_EQ(window->ComponentButton(), QStringLiteral("TppLabel"));
    const int count = detail->GetObjectCount();
    TppBandControl* strip = window->ControlManager()->FindBandControl(detail);
    // A band's strip stands below the band's area, so the area starts spHeight pixels above the
    // strip. With a height of 120 the click lands 60 pixels down, halfway. At 400 across it is
    // clear of the labels, the rightmost of which ends at 133.
    const QPoint at(400, strip->Top() - detail->spHeight() + 60);
    // The event has to go to the widget that is really under the point. childAt gives null where
    // the workspace itself is, and the point is then mapped into the chosen widget's coordinates.
    QWidget* target = ws->childAt(at) ? ws->childAt(at) : ws;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(ws, at));
    ASSERT_EQ(detail->GetObjectCount(), count + 1);
    // A new component is added at the end of the band, so the old count is its index.
    auto* made = dynamic_cast<TppLabel*>(detail->GetObjects(count));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetSpLeft(), 400);
    // The select tool is back.
    EXPECT_TRUE(manager->SelectButton()->Down());
    EXPECT_FALSE(button->Down());
    EXPECT_TRUE(window->ComponentButton().isEmpty());
}

TEST_F(ToolbarDesigner, LanguageReadsCaptionsAndHintsAgain) {
    TppToolbar* palette = manager->PaletteToolbars().front();
    TppToolbarButton* select = manager->SelectButton();
    auto* shrink = Bar<TppCommandToolbar>("Size")->CommandButton(0);
    // Captions and hints are spoiled by hand first. Setting the language again must then read
    // every one of them afresh, and one that was skipped would still say stale.
    palette->SetCaption(QStringLiteral("stale"));
    select->SetHint(QStringLiteral("stale"));
    shrink->SetHint(QStringLiteral("stale"));
    Bar<TppToolbar>("Draw")->SetCaption(QStringLiteral("stale"));
    manager->SetLanguage(0);
    EXPECT_EQ(palette->Caption(), ppGetLanguageText(464));
    EXPECT_EQ(select->Hint(), ppGetLanguageText(273));
    EXPECT_EQ(shrink->Hint(), ppGetLanguageText(112));
    EXPECT_EQ(Bar<TppToolbar>("Draw")->Caption(), ppGetLanguageText(487));
    // The Toolbars menu must carry the palette's new caption too, since that is where a user looks
    // for it.
    EXPECT_NE(MenuItem(ppGetLanguageText(464)), nullptr);
}

// Adding or removing a band rebuilds the outline; the current band stays chosen there and in
// the inspector.
TEST_F(ToolbarDesigner, TheReportTreeKeepsTheCurrentBandWhenBandsComeAndGo) {
    auto* tree = dynamic_cast<TppReportTreeWindow*>(
        manager->FindToolWindow(QStringLiteral("ReportOutline")));
    ASSERT_NE(tree, nullptr);
    auto* inspector = dynamic_cast<TppJvInspector*>(tree->InspectorControl());
    ASSERT_NE(inspector, nullptr);
    // The band is chosen through the outline, so the outline, the window and the inspector all
    // start from the same object.
    tree->ObjectOutline()->SelectObject(detail);
    QApplication::processEvents();
    ASSERT_EQ(window->CurrentBand(), detail);
    // The same item adds a band and takes it away again: title added, summary added, title
    // removed. Each step rebuilds the outline, and the detail band must stay chosen in all three
    // places. The Report menu is clicked before its item, as when a user opens it.
    for (const char* item : {"mniReportTitle", "mniReportSummary", "mniReportTitle"}) {
        SCOPED_TRACE(item);
        window->FindMenuItem(QStringLiteral("mniReport"))->Click();
        window->FindMenuItem(QLatin1String(item))->Click();
        QApplication::processEvents();
        EXPECT_EQ(window->CurrentBand(), detail);
        EXPECT_EQ(tree->GetSelectedObject(), detail);
        EXPECT_EQ(inspector->InspectedObject(), detail);
    }
    EXPECT_EQ(report->GetBand(ppbtTitle, 0), nullptr) << "Title came and went";
    EXPECT_NE(report->GetBand(ppbtSummary, 0), nullptr);
}

// Every button of every toolbar tells what it does, in the language chosen: a hint with no
// library text behind it is empty in every language.
TEST_F(ToolbarDesigner, EveryButtonHasItsHintAlsoAfterALanguageChange) {
    struct THints {
        const char* name;
        std::vector<const char*> hints; // by command index
    };
    // The hints are listed by command index, so a button that moved on its toolbar fails here as
    // well as a changed text. The counts are compared first, which keeps the index within the
    // list.
    const THints commands[] = {
        {"Size",
         {"Shrink Width to Smallest", "Grow Width to Largest", "Shrink Height to Smallest",
          "Grow Height to Largest"}},
        {"Nudge", {"Nudge Up", "Nudge Down", "Nudge Left", "Nudge Right"}},
        {"Align",
         {"Align Left", "Align Middle", "Align Right", "Align Top", "Align Center", "Align Bottom",
          "Space Horizontally", "Space Vertically", "Center Horizontally in Band",
          "Center Vertically in Band"}},
    };
    for (const THints& bar : commands) {
        auto* toolbar = Bar<TppCommandToolbar>(bar.name);
        ASSERT_NE(toolbar, nullptr) << bar.name;
        ASSERT_EQ(toolbar->CommandCount(), static_cast<int>(bar.hints.size())) << bar.name;
        for (int i = 0; i < toolbar->CommandCount(); ++i)
            EXPECT_EQ(toolbar->CommandButton(i)->Hint(), QLatin1String(bar.hints[size_t(i)]))
                << bar.name << " " << i;
    }
    // Each button's hint, as "toolbar: button's name or position".
    auto hints = [this] {
        // Goes through the palettes and then the fixed toolbars, always in the same order, so
        // entry i of two calls is the same button.
        std::vector<std::pair<QString, QString>> found;
        std::vector<TppToolbar*> bars = manager->PaletteToolbars();
        for (TppToolbar* bar : manager->FixedToolbars())
            bars.push_back(bar);
        for (TppToolbar* bar : bars)
            for (int i = 0; i < bar->ControlCount(); ++i) {
                auto* button = dynamic_cast<TToolButton*>(bar->Controls(i));
                // Separators are left out, for they do nothing and need no hint. Controls that are
                // not tool buttons, such as boxes, are left out too.
                if (!button || dynamic_cast<TppToolbarSeparator*>(button)) continue;
                found.emplace_back(
                    bar->Name() + QStringLiteral(": ") +
                        (button->Name().isEmpty() ? QString::number(i) : button->Name()),
                    button->Hint());
            }
        return found;
    };
    const auto english = hints();
    // The loop below would pass on an empty list, so a minimum number of buttons is asked for
    // first.
    EXPECT_GT(english.size(), 40u);
    for (const auto& [button, hint] : english)
        EXPECT_FALSE(hint.isEmpty()) << qPrintable(button);

    // This language puts a mark before and after every library text. A hint that comes back
    // without the marks did not come from the library, or was not read again after the change.
    TMarkedLanguage marked;
    report->SetLanguage(lgCustom);
    ASSERT_EQ(ppResourceManager()->Language(), lgCustom);
    const auto translated = hints();
    ASSERT_EQ(translated.size(), english.size());
    for (size_t i = 0; i < english.size(); ++i)
        EXPECT_EQ(translated[i].second, kTextOpen + english[i].second + kTextClose)
            << qPrintable(translated[i].first);
    // The language is kept by the resource manager, which outlives this test. Left as it is, later
    // tests would read marked texts.
    report->SetLanguage(lgDefault);
}

// The key goes to the window's hidden edit, which takes the keyboard input for the designer. One
// undo must bring the label back into its band.
TEST_F(ToolbarDesigner, DeleteKeyFreesTheSelectionAndUndoBringsItBack) {
    const int count = detail->GetObjectCount();
    Select({2});
    QTest::keyClick(window->HiddenEdit()->Widget(), Qt::Key_Delete);
    EXPECT_EQ(detail->GetObjectCount(), count - 1);
    EXPECT_TRUE(window->Selection().empty());
    window->EditUndoClick(nullptr);
    EXPECT_EQ(detail->GetObjectCount(), count);
    // Without a selection the key does nothing.
    QTest::keyClick(window->HiddenEdit()->Widget(), Qt::Key_Delete);
    EXPECT_EQ(detail->GetObjectCount(), count);
}

// A label under a class name of its own, so that a test can register and unregister it without
// touching the real label's palette button.
class TdsBarcodeLike : public TppLabel {
    RL_CLASS(TdsBarcodeLike, TppLabel)
public:
    using TppLabel::TppLabel;
};
RL_DEFINE_CLASS(TdsBarcodeLike) {}

// Registering a component on a page that does not exist yet makes the page, its button and its
// menu item. Unregistering must take all of them away, even while that very button is the chosen
// one.
TEST_F(ToolbarDesigner, RegistryChangesReachThePaletteAndForgetTheChosenButton) {
    RegisterClass(TdsBarcodeLike::StaticClass());
    ppRegisterComponent(TdsBarcodeLike::StaticClass(), QStringLiteral("Test Components"), 0, 0,
                        QStringLiteral("Barcode-like"), 0);
    TppToolbar* page = manager->FindToolbar(QStringLiteral("Test Components"));
    ASSERT_NE(page, nullptr);
    // The toolbar's name has a space and the menu caption of the same page has none, so the two
    // lookups use different strings.
    EXPECT_NE(MenuItem(QStringLiteral("TestComponents")), nullptr);
    auto* button =
        dynamic_cast<TppToolbarButton*>(page->FindComponent(QStringLiteral("TdsBarcodeLike")));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Hint(), QStringLiteral("Barcode-like"));
    // The button is pressed on purpose before it goes. The manager holds a pointer to it and the
    // window holds its class name, and both must be dropped when the class is unregistered.
    Click(button);
    EXPECT_EQ(window->ComponentButton(), QStringLiteral("TdsBarcodeLike"));
    // Undone in the reverse order of registering. The registries are shared by the whole program,
    // so a class left behind would appear on the palettes of later tests.
    ppUnRegisterComponent(TdsBarcodeLike::StaticClass());
    UnRegisterClass(TdsBarcodeLike::StaticClass());
    // The page went with its only button, and nothing unregistered can be placed.
    EXPECT_EQ(manager->FindToolbar(QStringLiteral("Test Components")), nullptr);
    EXPECT_EQ(MenuItem(QStringLiteral("TestComponents")), nullptr);
    EXPECT_EQ(manager->ComponentButton(), nullptr);
    EXPECT_TRUE(manager->SelectButton()->Down());
    EXPECT_TRUE(window->ComponentButton().isEmpty());
}

TEST_F(ToolbarDesigner, ShowFloatingSkipsATornOffPaletteFreedMeanwhile) {
    auto* draw = Bar<TppDrawToolbar>("Draw");
    TppColorButton* fill = draw->FillColorButton();
    // Nothing is selected here, so the palette is enabled by hand before its panel is asked for.
    fill->SetPaletteEnabled(true);
    auto* palette = dynamic_cast<TppColorPalette*>(fill->GetDropDownPanel());
    ASSERT_NE(palette, nullptr);
    palette->CreateFloatingWindow();
    ASSERT_NE(palette->FloatingWindow(), nullptr);
    palette->FloatingWindow()->Show();
    TppToolbar* align = Bar<TppToolbar>("Align");
    align->SetVisible(true);
    align->ManualFloat(Bounds(200, 150, align->Width(), align->Height()));
    // Hides both floating windows, the torn-off palette and the Align toolbar, and remembers them
    // for ShowFloating. That is why the count is 2 while neither is visible.
    manager->HideFloating();
    EXPECT_EQ(manager->FloatingCount(), 2);
    EXPECT_FALSE(align->Visible());
    EXPECT_FALSE(palette->FloatingWindow()->Visible());
    // The palette's free timer finds its hidden window and frees it.
    fill->FreePalette();
    EXPECT_EQ(fill->Palette(), nullptr);
    // One of the two remembered windows no longer exists. ShowFloating must pass over it and still
    // bring back the toolbar.
    manager->ShowFloating();
    EXPECT_TRUE(align->Visible());
}

TEST_F(ToolbarDesigner, ToolbarLayoutIsKeptAcrossARestart) {
    TppToolbar* format = Bar<TppToolbar>("Format");
    // Three different states are saved: Format floating and hidden, Align docked and shown, and
    // Draw with a red line colour. A layout that kept only one of these properties would not pass.
    format->ManualFloat(Bounds(100, 200, format->Width(), format->Height()));
    format->SetVisible(false);
    Bar<TppToolbar>("Align")->SetVisible(true);
    Bar<TppDrawToolbar>("Draw")->LineColorButton()->SetColor(clRed, false);
    window->SaveSettings();
    const QString ini = PathOf(QStringLiteral("Quorvex.ini"));
    int code = 0;
    // The file is read by another program's parser, not by the code that wrote it. With
    // optionxform set to str the key names must match in case too, since the parser would
    // otherwise turn them to lower case.
    const QString out =
        Python({QStringLiteral("-c"),
                QStringLiteral("import configparser,sys\n"
                               "c=configparser.ConfigParser()\n"
                               "c.optionxform=str\n"
                               "c.read(sys.argv[1])\n"
                               "print(c['Format']['DockName']+'|'+c['Format']['Visible']+'|'+"
                               "c['Format']['FloatLeft']+','+c['Format']['FloatTop'])\n"
                               "print(c['Align']['DockName']+'|'+c['Align']['Visible'])\n"
                               "print(c['Draw']['LineColor']+'|'+c['Draw']['LineIsClear'])\n"
                               "print(c['StandardComponents']['DockName'])\n"),
                ini},
               &code);
    ASSERT_EQ(code, 0) << out.toStdString();
    const QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << out.toStdString();
    // A floating toolbar has an empty dock name, then 0 for hidden, then its position.
    EXPECT_EQ(lines[0], QStringLiteral("|0|100,200"));
    EXPECT_EQ(lines[1], QStringLiteral("dckDesignTop|1"));
    // Red is 255 because a colour keeps its red part in the lowest byte.
    EXPECT_EQ(lines[2], QStringLiteral("255|0"));
    EXPECT_EQ(lines[3], QStringLiteral("dckDesignTop"));
    // A new designer window reads it back.
    window->Free();
    window = nullptr;
    Open();
    // Looked up again, because format pointed into the window that has just been freed.
    TppToolbar* again = Bar<TppToolbar>("Format");
    EXPECT_TRUE(again->Floating());
    EXPECT_FALSE(again->Visible());
    ASSERT_NE(again->FloatingWindow(), nullptr);
    EXPECT_EQ(again->FloatingWindow()->Left(), 100);
    EXPECT_EQ(again->FloatingWindow()->Top(), 200);
    EXPECT_TRUE(Bar<TppToolbar>("Align")->Visible());
    EXPECT_FALSE(Bar<TppToolbar>("Align")->Floating());
    EXPECT_EQ(Bar<TppDrawToolbar>("Draw")->LineColorButton()->Color(), clRed);
}

TEST_F(ToolbarDesigner, ToolWindowsComeBackDockedOneBelowTheOther) {
    // The stored layout is read when a window is opened. So the first window goes, the file is
    // written, and only then is the next one opened.
    window->Free();
    window = nullptr;
    WriteAll(PathOf(QStringLiteral("Quorvex.ini")),
             "[ReportOutline]\nDockName=dckDesignLeft\nVisible=1\n"
             "[DataTree]\nDockName=dckDesignLeft\nVisible=1\n"
             "[Size]\nDockName=nowhere\nVisible=1\n");
    Open();
    // Both tool windows name the same dock, so they must end up with one common host that has
    // exactly these two clients.
    TppCustomToolWindow* tree = manager->FindToolWindow(QStringLiteral("ReportOutline"));
    TppCustomToolWindow* data = manager->FindToolWindow(QStringLiteral("DataTree"));
    ASSERT_NE(tree->HostDockSite(), nullptr);
    EXPECT_EQ(tree->HostDockSite()->Name(), QStringLiteral("dckDesignLeft"));
    EXPECT_EQ(data->HostDockSite(), tree->HostDockSite());
    EXPECT_EQ(tree->HostDockSite()->DockClientCount(), 2);
    EXPECT_TRUE(tree->Visible());
    EXPECT_TRUE(data->Visible());
    // A dock name that names no dock leaves the toolbar where it was.
    EXPECT_EQ(Bar<TppToolbar>("Size")->HostDockSite()->Name(), QStringLiteral("dckDesignTop"));
    // Size starts hidden when nothing is stored, so seeing it proves that the rest of its section
    // is used even though its dock name is unknown.
    EXPECT_TRUE(Bar<TppToolbar>("Size")->Visible());
}

} // namespace
