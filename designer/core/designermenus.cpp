// The designer window's main menu, the language step that captions the window from library
// texts, and the menu commands of the window itself (Close, Undo, Redo, Rulers, Show Data).
// Commands of the other designer features stand in the menus as disabled entries until
// those features are part of the designer.

#include "designer/core/designertoolbars.h"
#include "designer/core/designerwindow.h"
#include "designer/core/dialogsession.h"

#include "designer/core/controls/bandcontrol.h"

#include "designer/core/reportmenuitems.h"
#include "designer/core/ruler.h"
#include "designer/core/undo/undomanager.h"
#include "platform/core/lists.h"
#include "platform/ui/buttons.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/menus.h"
#include "platform/ui/statusbar.h"
#include "platform/ui/tabs.h"
#include "report/foundation/designerdialogs.h"
#include "report/foundation/language.h"
#include "report/model/bands/band.h"
#include "report/model/bands/detailband.h"
#include "report/model/data/datapipeline.h"
#include "report/model/report/customreport.h"
#include "report/preview/custompreview.h"

#include <QScopeGuard>

namespace {

// One entry of the menu as the form resource has it: depth 0 for the menus of the bar.
struct TMenuRow {
    // A row belongs to the nearest row above it that is one level shallower, so Depth may grow by
    // one at most from a row to the next.
    int Depth;
    // The key FindMenuItem looks for. Separators that nothing has to find leave it empty.
    const char* Name;
    const char* Caption; // "-" for a separator
    int Text;            // the library text of its caption, 0 for none
    QKeyCombination Key;
    // Only the state the menu starts with: CreateMenus and the update methods switch items on and
    // off afterwards.
    bool Enabled;
    bool Visible;
    const char* Suffix; // added to the library text ("..." for New)
};

// Stands for no shortcut; CreateMenus compares with it and then sets none.
constexpr QKeyCombination kNoKey = QKeyCombination(Qt::Key_unknown);

// An entry that starts disabled and has no shortcut. CreateMenus or an update method has to enable
// it.
#define ROW(depth, name, caption, text)                                                            \
    { depth, name, caption, text, kNoKey, false, true, "" }
// Like ROW, with a shortcut; it starts disabled as well.
#define KEY(depth, name, caption, text, key)                                                       \
    { depth, name, caption, text, key, false, true, "" }
// An entry that is enabled from the start and has no shortcut.
#define CMD(depth, name, caption, text)                                                            \
    { depth, name, caption, text, kNoKey, true, true, "" }
// A nameless separator. Text 0 keeps SetMenuCaptions from looking it up. Separators that start
// hidden are written out in full instead, because they need a name to be found by.
#define SEP(depth)                                                                                 \
    { depth, "", "-", 0, kNoKey, true, true, "" }

// The order here is the order in the menus. A row with a Text above 0 must have a name, since
// SetMenuCaptions uses the item it finds without a test. InsertReportMenuItems counts on a fixed
// position in the Report menu, so a row added or removed above mniReportPortrait means changing
// that number too.
const TMenuRow kMenuRows[] = {
    {0, "mniFile", "&File", 131, kNoKey, true, true, ""},
    {1, "mniFileNew", "New...", 133, Qt::CTRL | Qt::Key_N, false, true, "..."},
    ROW(1, "mniFileNewReport", "New &Report", 572),
    KEY(1, "mniFileOpen", "&Open...", 134, Qt::CTRL | Qt::Key_O),
    {1, "mniFileClose", "&Close", 132, kNoKey, true, true, ""},
    SEP(1),
    KEY(1, "mniFileSave", "Sa&ve", 138, Qt::CTRL | Qt::Key_S),
    ROW(1, "mniFileSaveAs", "Save &As...", 139),
    {1, "mniFileLine1", "-", 0, kNoKey, true, false, ""},
    {1, "mniFileLoadSubreport", "&Load Subreport...", 696, kNoKey, false, false, ""},
    {1, "mniFileSaveSubreport", "S&ave Subreport...", 697, kNoKey, false, false, ""},
    {1, "mniFileLine3", "-", 0, kNoKey, true, false, ""},
    {1, "mniFileLoadFromFile", "Loa&d From File...", 698, kNoKey, false, false, ""},
    {1, "mniFileSaveToFile", "Sav&e To File...", 699, kNoKey, false, false, ""},
    {1, "mniFileLine4", "-", 0, kNoKey, true, false, ""},
    {1, "mniFileLoadSubreportFromFile", "Load Subreport From File...", 700, kNoKey, false, false,
     ""},
    {1, "mniFileSaveSubReportToFile", "Save SubReport To File...", 1101, kNoKey, false, false, ""},
    SEP(1),
    ROW(1, "mniFilePageSetup", "Page Set&up...", 135),
    KEY(1, "mniFilePrint", "&Print...", 136, Qt::CTRL | Qt::Key_P),
    SEP(1),
    ROW(1, "mniFilePrintToFileSetup", "Print to &File Setup...", 137),
    {0, "mniEdit", "&Edit", 120, kNoKey, true, true, ""},
    {1, "mniEditUndo", "&Undo", 130, Qt::CTRL | Qt::Key_Z, true, true, ""},
    KEY(1, "mniEditRedo", "&Redo", 126, Qt::CTRL | Qt::Key_Y),
    SEP(1),
    KEY(1, "mniEditCut", "Cu&t", 123, Qt::CTRL | Qt::Key_X),
    KEY(1, "mniEditCopy", "&Copy", 122, Qt::CTRL | Qt::Key_C),
    KEY(1, "mniEditPaste", "&Paste", 125, Qt::CTRL | Qt::Key_V),
    KEY(1, "mniEditDelete", "&Delete", 124, Qt::CTRL | Qt::Key_Delete),
    KEY(1, "mniEditSelectAll", "Se&lect All", 127, Qt::CTRL | Qt::Key_A),
    SEP(1),
    ROW(1, "mniEditBringToFront", "Bring To &Front", 121),
    ROW(1, "mniEditSendToBack", "Send To &Back", 128),
    {0, "mniView", "&View", 155, kNoKey, true, true, ""},
    {1, "mniViewRulers", "&Rulers", 158, kNoKey, true, true, ""},
    {1, "mniViewGridOptions", "Grid Options...", 344, kNoKey, false, true, "..."},
    SEP(1),
    {1, "mniViewShowData", "Show Data", 159, kNoKey, true, true, ""},
    {0, "mniReport", "&Report", 145, kNoKey, true, true, ""},
    ROW(1, "mniReportData", "&Data...", 394),
    SEP(1),
    CMD(1, "mniReportTitle", "&Title", 150),
    CMD(1, "mniReportSummary", "&Summary", 149),
    SEP(1),
    CMD(1, "mniReportHeader", "&Header", 193),
    CMD(1, "mniReportFooter", "&Footer", 190),
    SEP(1),
    CMD(1, "mniReportPageStyle", "Page St&yle", 691),
    SEP(1),
    {1, "mniReportGroups", "&Groups...", 146, Qt::CTRL | Qt::Key_G, true, true, ""},
    SEP(1),
    CMD(1, "mniReportPortrait", "&Portrait", 148),
    CMD(1, "mniReportLandscape", "&Landscape", 147),
    SEP(1),
    CMD(1, "mniReportCachePages", "&Cache Pages", 1113),
    CMD(1, "mniReportPassSetting", "P&ass Setting", 1114),
    CMD(2, "mniPassSettingOnePass", "&One Pass", 1115),
    CMD(2, "mniPassSettingTwoPass", "&Two Pass", 1116),
    SEP(1),
    CMD(1, "mniReportUnits", "&Units", 151),
    CMD(2, "mniReportUnitsScreenPixels", "&Screen Pixels", 387),
    CMD(2, "mniReportUnitsPrinterPixels", "&Printer Pixels", 388),
    CMD(2, "mniReportUnitsInches", "&Inches", 152),
    CMD(2, "mniReportUnitsMillimeters", "&Millimeters", 153),
    CMD(2, "mniReportUnitsMMThousandths", "&Thousandths of MM", 389),
    {0, "mniHelp", "&Help", 142, kNoKey, true, true, ""},
    CMD(1, "mniHelpContents", "&Help Topics", 144),
    SEP(1),
    ROW(1, "mniHelpAbout", "&About...", 143),
};

#undef ROW
#undef KEY
#undef CMD
#undef SEP

// The item is made without an owner, and the caller puts it into a menu. The tag keeps the number
// of the library text, 0 for none.
TMenuItem* NewItem(const QString& name, const QString& caption, int text) {
    auto* item = NewObject<TMenuItem>(nullptr);
    item->SetName(name);
    item->SetCaption(caption);
    item->SetTag(text);
    return item;
}

// Searches depth first, starting with the item itself, and gives the first match, so names must be
// unique within the menu.
TMenuItem* FindIn(TMenuItem* item, const QString& name) {
    if (item->Name() == name) return item;
    for (int i = 0; i < item->Count(); ++i)
        if (TMenuItem* found = FindIn(item->Items(i), name)) return found;
    return nullptr;
}

} // namespace

// Builds the item tree from kMenuRows first, then connects the handlers by name, then sets the
// states that depend on the clipboard, the reports and the registered dialogs. The handlers can't
// be connected earlier, because they are looked up in the finished tree.
void TppDesignerWindow::CreateMenus() {
    mnuMain_ = NewObject<TMainMenu>(this);
    mnuMain_->SetName(QStringLiteral("mnuMain"));
    // parents[d] is the item that takes the rows of depth d; parents[0] is the root of the menu
    // bar.
    std::vector<TMenuItem*> parents{mnuMain_->Items()};
    int group = 0;
    for (const TMenuRow& row : kMenuRows) {
        TMenuItem* item = NewItem(QLatin1String(row.Name), QLatin1String(row.Caption), row.Text);
        if (row.Key != kNoKey) item->SetShortCut(ShortCutOf(row.Key));
        item->SetEnabled(row.Enabled);
        item->SetVisible(row.Visible);
        // Drops what is deeper than this row's parent. After mniPassSettingTwoPass, at depth 2,
        // the list holds the root, Report, Pass Setting and Two Pass; the separator that follows
        // has depth 1, so the list is cut to two entries and the separator goes into Report. A row
        // that skipped a level would get a null parent here.
        parents.resize(static_cast<size_t>(row.Depth) + 1);
        parents.back()->Add(item);
        parents.push_back(item);
        // The bar menus get 10, 20, 30, 40 and 50 from File to Help. Menus merge by group index,
        // so the gaps leave room for an application's menus to come in between.
        if (row.Depth == 0) item->SetGroupIndex(group += 10);
    }
    // Matches rulers that are shown at the start; mniViewClick later reads the state from the
    // ruler panel.
    FindMenuItem(QStringLiteral("mniViewRulers"))->SetChecked(true);
    FindMenuItem(QStringLiteral("mniReportCachePages"))->SetChecked(true);

    // The name must be one from kMenuRows: the item found is used without a test, so a misspelt
    // name fails here, as the window is made.
    auto on = [this](const char* name, void (TppDesignerWindow::*handler)(TObject*)) {
        FindMenuItem(QLatin1String(name))->OnClick = TNotifyEvent(this, handler);
    };
    on("mniEdit", &TppDesignerWindow::mniEditClick);
    on("mniEditUndo", &TppDesignerWindow::EditUndoClick);
    on("mniEditRedo", &TppDesignerWindow::EditRedoClick);
    on("mniEditCut", &TppDesignerWindow::EditCutClick);
    on("mniEditCopy", &TppDesignerWindow::EditCopyClick);
    on("mniEditPaste", &TppDesignerWindow::EditPasteClick);
    on("mniEditDelete", &TppDesignerWindow::EditDeleteClick);
    on("mniEditSelectAll", &TppDesignerWindow::EditSelectAllClick);
    on("mniEditBringToFront", &TppDesignerWindow::EditBringToFrontClick);
    on("mniEditSendToBack", &TppDesignerWindow::EditSendToBackClick);
    // The table rows of these commands start disabled, so they are switched on here. Paste is not
    // in the list because UpdatePasteItem decides about it.
    for (const char* edit : {"mniEditCut", "mniEditCopy", "mniEditDelete", "mniEditSelectAll",
                             "mniEditBringToFront", "mniEditSendToBack"})
        FindMenuItem(QLatin1String(edit))->SetEnabled(true);
    UpdatePasteItem();
    on("mniFile", &TppDesignerWindow::mniFileClick);
    on("mniFileNew", &TppDesignerWindow::FileNewClick);
    on("mniFileNewReport", &TppDesignerWindow::FileNewReportClick);
    on("mniFileOpen", &TppDesignerWindow::FileOpenClick);
    on("mniFileClose", &TppDesignerWindow::FileCloseClick);
    on("mniFileSave", &TppDesignerWindow::FileSaveClick);
    on("mniFileSaveAs", &TppDesignerWindow::FileSaveAsClick);
    on("mniFileLoadSubreport", &TppDesignerWindow::FileLoadSubreportClick);
    on("mniFileSaveSubreport", &TppDesignerWindow::FileSaveSubreportClick);
    on("mniFileLoadFromFile", &TppDesignerWindow::mniFileLoadFromFileClick);
    on("mniFileSaveToFile", &TppDesignerWindow::mniFileSaveToFileClick);
    on("mniFileLoadSubreportFromFile", &TppDesignerWindow::mniFileLoadSubreportFromFileClick);
    on("mniFileSaveSubReportToFile", &TppDesignerWindow::mniFileSaveSubReportToFileClick);
    on("mniFilePageSetup", &TppDesignerWindow::FilePageSetupClick);
    on("mniFilePrint", &TppDesignerWindow::FilePrintClick);
    on("mniFilePrintToFileSetup", &TppDesignerWindow::FilePrintToFileSetupClick);
    on("mniView", &TppDesignerWindow::mniViewClick);
    on("mniViewRulers", &TppDesignerWindow::mniViewRulersClick);
    on("mniViewShowData", &TppDesignerWindow::mniViewShowDataClick);
    on("mniViewGridOptions", &TppDesignerWindow::mniViewGridOptionsClick);
    on("mniReport", &TppDesignerWindow::mniReportClick);
    on("mniReportData", &TppDesignerWindow::mniReportDataClick);
    on("mniReportGroups", &TppDesignerWindow::mniReportGroupsClick);
    on("mniReportCachePages", &TppDesignerWindow::mniReportCachePagesClick);
    on("mniReportUnits", &TppDesignerWindow::mniReportUnitsClick);
    on("mniHelpContents", &TppDesignerWindow::mniHelpTopicsClick);
    on("mniHelpAbout", &TppDesignerWindow::mniHelpAboutClick);
    // For commands that need an argument and have no click handler of their own. The event keeps
    // its own copy of the command, which holds a plain pointer to the window; the menu is owned by
    // that window.
    auto run = [this](const char* name, std::function<void()> command) {
        FindMenuItem(QLatin1String(name))->OnClick =
            TNotifyEvent::FromFunction([command](TObject*) { command(); });
    };
    // The band type is copied into the command, as the loop variable is gone by the time the item
    // is clicked.
    for (const TppBandMenuItem& band : kBandMenuItems)
        run(band.Item, [this, type = band.BandType] { ToggleBand(type); });
    run("mniReportPortrait", [this] { SetLandscape(false); });
    run("mniReportLandscape", [this] { SetLandscape(true); });
    run("mniPassSettingOnePass", [this] { SetPassSetting(psOnePass); });
    run("mniPassSettingTwoPass", [this] { SetPassSetting(psTwoPass); });
    for (const TppUnitsMenuItem& units : kUnitsMenuItems)
        run(units.Item, [this, u = units.Units] { SetUnits(u); });
    UpdateDialogItems();
}

// Shows an item only while its dialog has a registered form, and enables it only when the report
// it works on is there too. It asks anew on each call, so it has to run again after a report or a
// registration has changed; opening the View menu does so.
void TppDesignerWindow::UpdateDialogItems() {
    struct Offer {
        const char* Item;
        TClass Dialog;
        bool Ready;
    };
    // The grid and the two settings dialogs work on the main report, the data and group dialogs on
    // the one shown in the current tab. The About dialog needs no report.
    const bool main = mainReport_ != nullptr;
    const bool current = currentReport_ != nullptr;
    for (const Offer& offer :
         {Offer{"mniViewGridOptions", TppCustomGridDialog::StaticClass(), main},
          Offer{"mniReportData", TppCustomDataDialog::StaticClass(), current},
          Offer{"mniReportGroups", TppCustomGroupDialog::StaticClass(), current},
          Offer{"mniReportOutlineSettings", TppCustomOutlineSettingsDialog::StaticClass(), main},
          Offer{"mniReportFindTextSettings", TppCustomTextSearchSettingsDialog::StaticClass(),
                main},
          Offer{"mniHelpAbout", TppCustomAboutDialog::StaticClass(), true}}) {
        TMenuItem* item = FindMenuItem(QLatin1String(offer.Item));
        // The two settings items are not in kMenuRows but come with InsertReportMenuItems, so they
        // are missing when CreateMenus makes this call.
        if (!item) continue;
        const bool registered = ppFindDialogForm(offer.Dialog) != nullptr;
        item->SetVisible(registered);
        item->SetEnabled(registered && offer.Ready);
    }
    UpdateFileItems();
}

void TppDesignerWindow::InsertReportMenuItems() {
    // Both settings items always stand in the menu; the one whose dialog has no registered
    // form is hidden, so a form registered later is offered without rebuilding the menu.
    TMenuItem* report = FindMenuItem(QStringLiteral("mniReport"));
    TMenuItem* outline =
        NewItem(QStringLiteral("mniReportOutlineSettings"), ppGetLanguageText(1140), 0);
    outline->OnClick = TNotifyEvent::FromFunction(
        [this](TObject*) { ShowReportDialog(TppCustomOutlineSettingsDialog::StaticClass()); });
    TMenuItem* find = NewItem(QStringLiteral("mniReportFindTextSettings"),
                              ppGetLanguageText(1150) + QStringLiteral("..."), 0);
    find->OnClick = TNotifyEvent::FromFunction(
        [this](TObject*) { ShowReportDialog(TppCustomTextSearchSettingsDialog::StaticClass()); });
    // Position 12 is where Portrait stands in the Report menu, counting from 0 and with
    // separators. The outline item goes to 12, the find item to 13 and the new separator to 14,
    // which moves Portrait to 15, so the new pair stands between the separator after Groups and
    // its own.
    int at = 12;
    for (TMenuItem* item : {outline, find, NewItem({}, QStringLiteral("-"), 0)})
        report->Insert(at++, item);
    // Run again now that both items can be found, so that they are hidden or enabled before the
    // menu is first opened.
    UpdateDialogItems();
}

// Gives null before CreateMenus has run and for an unknown name. The empty name is refused, as it
// would match the first nameless item, such as a separator.
TMenuItem* TppDesignerWindow::FindMenuItem(const QString& name) const {
    return mnuMain_ && !name.isEmpty() ? FindIn(mnuMain_->Items(), name) : nullptr;
}

// --- language ------------------------------------------------------------------------------------

void TppDesignerWindow::ApplyLanguage() {
    // The toolbars and popup menus take the language too once they exist; until then the
    // window's own texts are set here.
    if (!mainReport_ || InState(dsRestoringSnapshot)) return;
    // Must come before the first ppGetLanguageText call below, since those calls name no language
    // themselves. It is skipped when the language is already the right one.
    if (ppResourceManager()->Language() != mainReport_->Language())
        ppResourceManager()->SetLanguage(mainReport_->Language());
    untitledName_ = ppGetLanguageText(571);
    if (toolbars_) toolbars_->SetLanguage(mainReport_->Language());
    TStatusPanels& panels = stbStatusBar_->Panels();
    // The texts are meant for a bar of exactly five panels; with another number the panels are
    // left as they are.
    if (panels.Count() == 5) {
        panels.BeginUpdate();
        panels.SetText(0, ppGetLanguageText(180));
        // Panels 1 to 4 take the texts 181 to 184, each followed by a colon and a space.
        for (int i = 1; i <= 4; ++i)
            panels.SetText(i, ppGetLanguageText(180 + i) + QStringLiteral(": "));
        panels.EndUpdate();
    }
    tshDesign_->SetCaption(ppGetLanguageText(185));
    tshPreview_->SetCaption(ppGetLanguageText(186));
    SetMenuCaptions();
    selectReportButton_->SetHint(ppGetLanguageText(392));
    // The first tab is the main report's, and its description may depend on the language, so it is
    // read again. Before the tabs are filled there is nothing to replace.
    if (tbsReport_->Tabs()->Count() > 0) tbsReport_->Tabs()->Put(0, mainReport_->GetDescription());
    horizontalRuler_->SetLanguage(mainReport_->Language());
    // Only the shown report's bands have strips and rulers.
    for (int i = 0; currentReport_ && i < currentReport_->BandCount(); ++i)
        if (TppBandControl* strip = StripOf(currentReport_->Bands(i)); strip && strip->Ruler())
            strip->Ruler()->SetLanguage(mainReport_->Language());
    // The plug-in pages and the preview.
    ApplyLanguageToPages();
}

// Replaces the captions from the table by library texts, with the row's suffix added: New gets
// text 133 and three dots. Undo and Redo lose their counts by this until mniEditClick writes them
// again.
void TppDesignerWindow::SetMenuCaptions() {
    for (const TMenuRow& row : kMenuRows)
        if (row.Text > 0)
            FindMenuItem(QLatin1String(row.Name))
                ->SetCaption(ppGetLanguageText(row.Text) + QLatin1String(row.Suffix));
    // The Toolbars item the toolbar manager lent the View menu.
    if (TMenuItem* toolbars = FindMenuItem(QStringLiteral("mniViewToolbars")))
        toolbars->SetCaption(ppGetLanguageText(499));
    // Tells the menu once, after all captions are set.
    mnuMain_->Changed();
}

// --- commands ------------------------------------------------------------------------------------

void TppDesignerWindow::mniEditClick(TObject*) {
    // Built from the library text each time and not from the present caption, or the counts would
    // pile up. With three tasks the caption ends in :3.
    FindMenuItem(QStringLiteral("mniEditUndo"))
        ->SetCaption(ppGetLanguageText(130) + QLatin1Char(':') +
                     QString::number(undoManager_->GetUndoCount()));
    FindMenuItem(QStringLiteral("mniEditRedo"))
        ->SetCaption(ppGetLanguageText(126) + QLatin1Char(':') +
                     QString::number(undoManager_->GetRedoCount()));
    UpdateUndoItems();
    UpdatePasteItem();
}

// Does nothing while the menu or the undo manager is missing, so it may be called while the window
// is still being built.
void TppDesignerWindow::UpdateUndoItems() {
    TMenuItem* undo = FindMenuItem(QStringLiteral("mniEditUndo"));
    TMenuItem* redo = FindMenuItem(QStringLiteral("mniEditRedo"));
    if (!undo || !redo || !undoManager_) return;
    undo->SetEnabled(undoManager_->GetUndoCount() > 0);
    redo->SetEnabled(undoManager_->GetRedoCount() > 0);
}

void TppDesignerWindow::EditUndoClick(TObject*) {
    // An undo that fails keeps its task and the report as they were; the user is told why.
    RunCommand([this] {
        // The selection marks are taken away before the undo, because its steps may move or remove
        // the components they belong to. The guard shows them again after the batch has ended,
        // also when the undo throws.
        ShowSelection(false);
        BeginChangeBatch();
        auto show = qScopeGuard([this] {
            EndChangeBatch();
            ShowSelection(true);
        });
        // The count tells whether anything was undone: it goes from 3 to 2 when a task was, and
        // stays the same when there was none to undo. Only then are the views told.
        const int count = undoManager_->GetUndoCount();
        undoManager_->Undo(currentReport_);
        // A task's steps may set values whose setters report nothing (a report's, a
        // group's): the layout changed all the same, and the views show it.
        if (undoManager_->GetUndoCount() != count) PropertyChangedMessage();
    });
}

// Mirrors EditUndoClick with the same order of steps, and takes a changed redo count as the sign
// that a task was redone.
void TppDesignerWindow::EditRedoClick(TObject*) {
    RunCommand([this] {
        ShowSelection(false);
        BeginChangeBatch();
        auto show = qScopeGuard([this] {
            EndChangeBatch();
            ShowSelection(true);
        });
        const int count = undoManager_->GetRedoCount();
        undoManager_->Redo(currentReport_);
        if (undoManager_->GetRedoCount() != count) PropertyChangedMessage();
    });
}

// CanCloseDesigner is asked first and can keep the window open.
void TppDesignerWindow::FileCloseClick(TObject*) {
    if (CanCloseDesigner()) Close();
}

// Refreshes the menu as it opens. The rulers' mark is read from the panel itself, so it is right
// even when the rulers were shown or hidden in another way. Show Data needs a shown report, and
// without one its mark stays as it was.
void TppDesignerWindow::mniViewClick(TObject*) {
    UpdateDialogItems();
    FindMenuItem(QStringLiteral("mniViewRulers"))->SetChecked(pnlHorizontalRuler_->Visible());
    TMenuItem* showData = FindMenuItem(QStringLiteral("mniViewShowData"));
    showData->SetEnabled(currentReport_ != nullptr);
    if (currentReport_) showData->SetChecked(showData_);
}

void TppDesignerWindow::mniViewRulersClick(TObject*) {
    TMenuItem* rulers = FindMenuItem(QStringLiteral("mniViewRulers"));
    // The item's mark is the state that is flipped, and both panels follow it, so the two rulers
    // always end up alike.
    rulers->SetChecked(!rulers->Checked());
    pnlHorizontalRuler_->SetVisible(rulers->Checked());
    pnlVerticalRuler_->SetVisible(rulers->Checked());
    // Comes after both panels have their new visibility, on which the placing depends.
    PlaceRulers();
}

// Leaves the mark alone, since mniViewClick sets it from showData_ when the menu next opens.
void TppDesignerWindow::mniViewShowDataClick(TObject*) {
    SetShowData(!showData_);
}

void TppDesignerWindow::mniViewGridOptionsClick(TObject*) {
    if (!mainReport_) return;
    RunCommand([this] {
        auto* dialog = ppCreateDialog<TppCustomGridDialog>(this);
        // No dialog means that no form could be made for it; the command then ends without a
        // change.
        if (!dialog) return;
        // Frees the form on every way out: OK, Cancel or an error.
        auto free = qScopeGuard([dialog] { dialog->FreeForm(); });
        dialog->SetLanguageIndex(mainReport_->Language());
        // The dialog works on copies of the window's values. They are read back only after OK, so
        // Cancel needs nothing undone.
        dialog->SnapToGrid = snapToGrid_;
        dialog->DisplayGrid = displayGrid_;
        dialog->GridSizeX = gridX_;
        dialog->GridSizeY = gridY_;
        if (dialog->ShowModal() != mrOk) return;
        snapToGrid_ = dialog->SnapToGrid;
        // The display flag and both grid sizes go through SetGrid together, while snapping is a
        // plain field of the window.
        SetGrid(dialog->DisplayGrid, dialog->GridSizeX, dialog->GridSizeY);
    });
}

void TppDesignerWindow::mniHelpAboutClick(TObject*) {
    RunCommand([this] {
        auto* dialog = ppCreateDialog<TppCustomAboutDialog>(this);
        if (!dialog) return;
        auto free = qScopeGuard([dialog] { dialog->FreeForm(); });
        // The About dialog also opens without a report and then keeps the language it was made
        // with.
        if (mainReport_) dialog->SetLanguageIndex(mainReport_->Language());
        dialog->ShowModal();
    });
}

void TppDesignerWindow::mniReportDataClick(TObject*) {
    if (!currentReport_) return;
    RunCommand([this] {
        auto* dialog = ppCreateDialog<TppCustomDataDialog>(this);
        if (!dialog) return;
        auto free = qScopeGuard([dialog] { dialog->FreeForm(); });
        // Held in a local, so that the dialog is filled from and applied to the same report even
        // if currentReport_ changes while it is open.
        TppCustomReport* report = currentReport_;
        // May be null, as a report need not have a detail band. The dialog then gets no detail
        // pipeline, and whatever it returns for one is ignored below.
        auto* detail = dynamic_cast<TppDetailBand*>(report->GetBand(ppbtDetail, 0));
        dialog->SetReport(report);
        dialog->SetLanguageIndex(report->Language());
        dialog->DataPipeline = report->DataPipeline();
        dialog->DetailDataPipeline = detail ? detail->DataPipeline() : nullptr;
        // Comes after the report, the language and both pipelines are set, as the dialog loads
        // from them.
        dialog->LoadFromComponent();
        // A new pipeline retargets the bands' components and the groups that followed the old.
        ppEditInDialog(report, ppBandsAndGroups(report), [&] {
            // False reports the session as cancelled, before any pipeline is touched.
            if (dialog->ShowModal() != mrOk) return false;
            // Tells no pipeline from a wrong one. A null value is a valid choice and clears the
            // pipeline: usable is true and the result null. A component of another class also
            // gives null, but with usable false, and must not be taken for a wish to clear.
            auto pipelineOf = [](TComponent* value, bool& usable) {
                auto* pipeline = dynamic_cast<TppDataPipeline*>(value);
                usable = !value || pipeline;
                return pipeline;
            };
            bool usable = false;
            TppDataPipeline* master = pipelineOf(dialog->DataPipeline, usable);
            // Set only when it differs, so pressing OK without a change does not retarget
            // anything.
            if (usable && master != report->DataPipeline()) report->SetDataPipeline(master);
            // Handled after the master, and compared with what the detail band has now: setting
            // the report's pipeline may already have moved the band to the new one. The band then
            // gets the user's own choice last, so that choice stands.
            TppDataPipeline* own = pipelineOf(dialog->DetailDataPipeline, usable);
            if (usable && detail && own != detail->DataPipeline()) detail->SetDataPipeline(own);
            return true;
        });
    });
}
