/*
 * Connects the designer window with its toolbars in both directions. Handlers wired once in the
 * constructor carry clicks to the window's methods, and ShowState pushes the selection's
 * properties back into the controls. While values are being shown, showing_ is set so that the
 * handlers testing it do not take them for user input. A plain value typed in the Edit toolbar is
 * remembered with its component in typedFor_ and written on Enter, on leaving the box, or before
 * another editor is shown. Floating toolbars stay hidden as long as one of three reasons holds.
 */
#include "designer/tools/toolbars/toolbarlink.h"

#include "designer/core/designerwindow.h"
#include "designer/core/undo/undomanager.h"
#include "designer/core/workspace/selectionobject.h"
#include "designer/core/workspace/workspace.h"
#include "designer/tools/docks.h"
#include "designer/tools/palettes/borderpalette.h"
#include "designer/tools/palettes/choicepalettes.h"
#include "designer/tools/palettes/colorpalette.h"
#include "designer/tools/palettes/fontcontrols.h"
#include "designer/tools/toolbars/fixedtoolbars.h"
#include "designer/tools/toolbars/toolbarmanager.h"
#include "designer/tools/trees/datatreewindow.h"
#include "designer/tools/trees/reporttreewindow.h"
#include "platform/core/lists.h"
#include "platform/ui/application.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/menus.h"
#include "platform/ui/stdctrls.h"
#include "platform/ui/tabs.h"
#include "report/components/shapes/customgraphic.h"
#include "report/components/shapes/line.h"
#include "report/foundation/borders.h"
#include "report/foundation/language.h"
#include "report/foundation/printer.h"
#include "report/foundation/rtti.h"
#include "report/foundation/utils.h"
#include "report/model/bands/band.h"
#include "report/model/components/component.h"
#include "report/model/data/datapipeline.h"
#include "report/model/data/field.h"
#include "report/model/data/pipelinelist.h"
#include "report/model/report/customreport.h"

#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QWidget>

RL_DEFINE_CLASS(TppDesignerToolbarLink) {}

namespace {

template <class T> T* Toolbar(TppToolbarManager* manager, const char* name) {
    // The cast yields null for a toolbar of another class as well as for a null search result, so
    // callers test the pointer before use.
    return dynamic_cast<T*>(manager->FindToolbar(QLatin1String(name)));
}

// A command of the window; what it raises is shown as the application shows errors.
template <class Fn> TNotifyEvent Command(Fn fn) {
    // The function is copied into the event together with the pointers it captured, so the window
    // and the controls behind those pointers have to live as long as the event can fire.
    return TNotifyEvent::FromFunction([fn](TObject* sender) {
        try {
            fn(sender);
        } catch (...) {
            Application()->HandleException(nullptr, std::current_exception());
        }
    });
}

// Gives null for a null object, and callers also test the result before they read or write a
// property through it.
const TraRTTI* RttiOf(TObject* object) {
    return object ? TraRTTIClassRegistry::GetRTTIClass(object->ClassType()) : nullptr;
}

} // namespace

TppDesignerToolbars* ppCreateDesignerToolbars(TppDesignerWindow* window) {
    return NewObject<TppDesignerToolbarLink>(window);
}

// The order matters: the docks are placed on the design sheet and handed to the manager first, and
// only then are the toolbars and tool windows looked up through the manager and wired.
TppDesignerToolbarLink::TppDesignerToolbarLink(TppDesignerWindow* window)
    : window_(window), manager_(NewObject<TppToolbarManager>(window)) {
    TTabSheet* sheet = window->DesignSheet();
    // The parent is set last, so the dock joins the sheet with its name and alignment already in
    // place.
    auto place = [sheet](TWinControl* dock, const char* name, TAlign align) {
        dock->SetName(QLatin1String(name));
        dock->SetAlign(align);
        dock->SetParent(sheet);
    };
    top_ = NewObject<TppHorizontalDock>(window);
    place(top_, "dckDesignTop", alTop);
    bottom_ = NewObject<TppHorizontalDock>(window);
    place(bottom_, "dckDesignBottom", alBottom);
    left_ = NewObject<TppVerticalDock>(window);
    place(left_, "dckDesignLeft", alLeft);
    right_ = NewObject<TppVerticalDock>(window);
    place(right_, "dckDesignRight", alRight);
    manager_->SetDockSites(top_, bottom_, left_, right_);
    manager_->SetToolbarFloatHandler(TNotifyEvent::FromFunction([this](TObject*) {
        // While the window is being destroyed its workspace may no longer be usable, so the
        // handler leaves before asking for it.
        if (window_->InState(dsDestroying)) return;
        // The widget is touched only once its handle exists. The update call schedules a repaint
        // instead of painting at once.
        if (TppWorkspace* ws = window_->Workspace(); ws && ws->HandleAllocated())
            ws->Widget()->update();
    }));
    manager_->OnComponentChosen = decltype(manager_->OnComponentChosen)::FromFunction(
        [this](const QString& name) { window_->SetComponentButton(name); });
    WireToolbars();
    WireToolWindows();
    // Position 0 puts the toolbars menu at the top of the View menu; without such a menu item the
    // step is skipped.
    if (TMenuItem* view = window->FindMenuItem(QStringLiteral("mniView")))
        view->Insert(0, manager_->ToolbarsMenu());
}

TppDesignerToolbarLink::~TppDesignerToolbarLink() {
    // Undoes the registration made in WireToolWindows; otherwise the window would go on holding a
    // pointer to a destroyed tool.
    window_->RemoveTool(this);
}

// Each toolbar is looked up separately, so an absent one leaves the others wired. For a toolbar
// that is found, the controls must already exist, because the accessors' results are dereferenced
// without a test.
void TppDesignerToolbarLink::WireToolbars() {
    TppDesignerWindow* w = window_;
    TppToolbarManager* m = manager_.get();
    if (auto* align = Toolbar<TppAlignToolbar>(m, "Align"))
        align->OnCommand = TppToolbarCommandEvent::FromFunction(
            [w](TObject*, int command) { w->AlignSelection(command); });
    if (auto* size = Toolbar<TppSizeToolbar>(m, "Size"))
        size->OnCommand = TppToolbarCommandEvent::FromFunction(
            [w](TObject*, int command) { w->SizeSelection(command); });
    if (auto* nudge = Toolbar<TppNudgeToolbar>(m, "Nudge"))
        nudge->OnCommand = TppToolbarCommandEvent::FromFunction(
            [w](TObject*, int command) { w->NudgeSelection(command); });
    if (auto* draw = Toolbar<TppDrawToolbar>(m, "Draw")) {
        TppColorButton* fill = draw->FillColorButton();
        // Choosing a colour and clicking the button share one handler, so a plain click applies
        // the colour the button already holds. The last three arguments are what sets the four
        // colour buttons apart: fill passes false, false, false, while highlight passes false,
        // true, false.
        fill->OnColorChange = fill->OnClick = Command([w, fill](TObject*) {
            w->ApplyColor(fill->Color(), fill->Clear(), false, false, false);
        });
        TppColorButton* line = draw->LineColorButton();
        line->OnColorChange = line->OnClick = Command([w, line](TObject*) {
            w->ApplyColor(line->Color(), line->Clear(), true, false, true);
        });
        TppLineThicknessButton* thickness = draw->LineThicknessButton();
        thickness->OnPaletteButtonClick = Command([w, thickness](TObject*) {
            w->ApplyLineWeight(thickness->LineThickness(), thickness->LineStyle());
        });
        TppLineStyleButton* style = draw->LineStyleButton();
        style->OnPaletteButtonClick =
            Command([w, style](TObject*) { w->ApplyLineStyle(style->LineStyle()); });
    }
    if (auto* standard = Toolbar<TppStandardToolbar>(m, "Standard")) {
        standard->NewButton()->OnClick = Command([w](TObject* s) { w->FileNewClick(s); });
        standard->OpenButton()->OnClick = Command([w](TObject* s) { w->FileOpenClick(s); });
        standard->SaveButton()->OnClick = Command([w](TObject* s) { w->FileSaveClick(s); });
        standard->PageSetupButton()->OnClick =
            Command([w](TObject* s) { w->FilePageSetupClick(s); });
        // Printing goes through the menu item, so the button does just what the menu does, and
        // nothing when the item is not found.
        standard->PrintButton()->OnClick = Command([w](TObject*) {
            if (TMenuItem* print = w->FindMenuItem(QStringLiteral("mniFilePrint"))) print->Click();
        });
        standard->PreviewButton()->OnClick = Command([w](TObject*) { w->ShowNextPage(); });
        standard->CutButton()->OnClick = Command([w](TObject* s) { w->EditCutClick(s); });
        standard->CopyButton()->OnClick = Command([w](TObject* s) { w->EditCopyClick(s); });
        standard->PasteButton()->OnClick = Command([w](TObject* s) { w->EditPasteClick(s); });
    }
    if (auto* format = Toolbar<TppFormatToolbar>(m, "Format")) {
        TppFontComboBox* font = format->FontComboBox();
        // The printer is looked up each time the font box asks, so it follows the current report.
        // Without a report the box receives null.
        font->OnGetPrinter = TppGetPrinterEvent::FromFunction([w](TObject*, TObject*& printer) {
            printer = w->CurrentReport() ? static_cast<TObject*>(w->CurrentReport()->GetPrinter())
                                         : nullptr;
        });
        font->OnClick = Command([this, w, font](TObject*) {
            // ShowState also fills this box. Without the test, merely selecting a component could
            // apply its own font name as a change.
            if (!showing_) w->ApplyFontName(font->GetSelectedFont());
        });
        TComboBox* size = format->FontSizeBox();
        size->OnClick = Command([this, w, size](TObject*) {
            if (!showing_) w->ApplyFontSize(size->Text());
        });
        // A click covers the sizes in the list; a size typed by hand is applied on Enter. The key
        // is passed by reference, and setting it to 0 marks the stroke as used up.
        size->OnKeyDown = TKeyEvent::FromFunction([w, size](TObject*, int& key, TShiftState) {
            if (key != VK_RETURN) return;
            key = 0;
            w->ApplyFontSize(size->Text());
        });
        const std::pair<TppToolbarButton*, TFontStyle> styles[] = {
            {format->BoldButton(), fsBold},
            {format->ItalicButton(), fsItalic},
            {format->UnderlineButton(), fsUnderline}};
        // The captures copy the button and the style under new names, because C++17 does not let a
        // lambda capture a structured binding. Whether the button is down is read at the click,
        // not at wiring time.
        for (const auto& [button, style] : styles)
            button->OnClick =
                Command([w, b = button, s = style](TObject*) { w->FontStyleClick(s, b->Down()); });
        // Translates button position into alignment value: button 1, center, sends 2, and button
        // 2, right, sends 1. Left and justify have the same number in both schemes.
        const int alignments[4] = {0, 2, 1, 3};
        for (int i = 0; i < 4; ++i)
            format->AlignButton(i)->OnClick =
                Command([w, a = alignments[i]](TObject*) { w->SetDefaultAlignment(a); });
        TppColorButton* fontColor = format->FontColorButton();
        fontColor->OnColorChange = fontColor->OnClick = Command([w, fontColor](TObject*) {
            w->ApplyColor(fontColor->Color(), fontColor->Clear(), false, true, true);
        });
        TppColorButton* highlight = format->HighlightColorButton();
        highlight->OnColorChange = highlight->OnClick = Command([w, highlight](TObject*) {
            w->ApplyColor(highlight->Color(), highlight->Clear(), false, true, false);
        });
        TppAnchorsButton* anchors = format->AnchorsButton();
        anchors->OnPaletteButtonClick =
            Command([w, anchors](TObject*) { w->ApplyAnchors(anchors->Anchors()); });
        TppBorderButton* border = format->BorderButton();
        border->OnPaletteButtonClick =
            Command([w, border](TObject*) { w->ApplyBorderPositions(border->BorderPositions()); });
        format->BringToFrontButton()->OnClick =
            Command([w](TObject* s) { w->EditBringToFrontClick(s); });
        format->SendToBackButton()->OnClick =
            Command([w](TObject* s) { w->EditSendToBackClick(s); });
    }
    if (auto* edit = Toolbar<TppEditToolbar>(m, "Edit")) {
        TEdit* box = edit->TextBox();
        // This event can also fire when code fills the box, which is why TextChanged tests
        // showing_ before it acts.
        box->OnChange = TNotifyEvent(this, &TppDesignerToolbarLink::TextChanged);
        box->OnKeyDown = TKeyEvent(this, &TppDesignerToolbarLink::TextKeyDown);
        // Leaving the box gives the component what was typed, as Enter does.
        w->SetExitHandler(box->Widget(), [this, w](QWidget*, QWidget*) {
            CommitTyped();
            w->UpdatePasteItem();
        });
        edit->FieldComboBox()->OnClick = TNotifyEvent(this, &TppDesignerToolbarLink::FieldChosen);
        edit->PipelineComboBox()->OnClick =
            TNotifyEvent(this, &TppDesignerToolbarLink::PipelineChosen);
    }
}

void TppDesignerToolbarLink::WireToolWindows() {
    TppDesignerWindow* w = window_;
    // The first argument is the tool and the second its control. The link has no control of its
    // own and passes null.
    w->AddTool(this, nullptr);
    if (auto* tree = dynamic_cast<TppReportTreeWindow*>(
            manager_->FindToolWindow(QStringLiteral("ReportOutline")))) {
        w->AddTool(tree, tree);
        // The tree window hands out its inspector only as a control, so the tool interface has to
        // be found by a cast. An inspector without that interface is not registered.
        if (auto* inspector = dynamic_cast<IppDesignerTool*>(tree->InspectorControl()))
            w->AddTool(inspector, tree->InspectorControl());
        tree->OnSelectObject = Command([w, tree](TObject*) {
            TObject* object = tree->GetSelectedObject();
            TppBand* band = dynamic_cast<TppBand*>(object);
            if (auto* component = dynamic_cast<TppComponent*>(object)) band = component->Band();
            // Only objects on a band of the current report are passed on; something chosen from
            // another report is ignored. A band that is set also proves that the object is a band
            // or a component, which makes the static cast valid.
            if (band && band->Report() == w->CurrentReport())
                w->TreeObjectSelected(static_cast<TComponent*>(object));
        });
        tree->OnSelectReport = Command([w, tree](TObject*) {
            // A selection that is not a component, including none, leaves the report tab as it is.
            if (auto* report = dynamic_cast<TComponent*>(tree->GetSelectedReport()))
                w->SelectReportTab(report);
        });
    }
    if (auto* data =
            dynamic_cast<TppDataTreeWindow*>(manager_->FindToolWindow(QStringLiteral("DataTree"))))
        w->AddTool(data, data);
}

// --- the designer window's calls ---------------------------------------------------------------

void TppDesignerToolbarLink::LoadState() {
    manager_->LoadState();
}

void TppDesignerToolbarLink::SaveState() {
    manager_->SaveState();
}

void TppDesignerToolbarLink::DesignPageEntered() {
    // Clears only this reason. The toolbars stay hidden if the window is still hidden or
    // minimized.
    HideFloatingFor(pageLeft_, false);
}

void TppDesignerToolbarLink::DesignPageLeft() {
    HideFloatingFor(pageLeft_, true);
}

void TppDesignerToolbarLink::DesignerHidden() {
    HideFloatingFor(windowHidden_, true);
}

void TppDesignerToolbarLink::DesignerShown() {
    HideFloatingFor(windowHidden_, false);
}

void TppDesignerToolbarLink::WindowMinimized(bool minimized) {
    HideFloatingFor(windowMinimized_, minimized);
}

// The reason must be one of the three member flags, since the state before and after is computed
// from them. Only a change of the combined state reaches the manager. If the page is left and the
// window then minimized, the second call does nothing; restoring the window does nothing either,
// and entering the page again shows the toolbars.
void TppDesignerToolbarLink::HideFloatingFor(bool& reason, bool value) {
    // Hidden once for any reason: hiding again would forget which were shown.
    const bool before = pageLeft_ || windowHidden_ || windowMinimized_;
    reason = value;
    const bool after = pageLeft_ || windowHidden_ || windowMinimized_;
    if (!before && after)
        manager_->HideFloating();
    else if (before && !after)
        manager_->ShowFloating();
}

void TppDesignerToolbarLink::SetLanguage(int index) {
    manager_->SetLanguage(index);
}

void TppDesignerToolbarLink::UpdateComponentButtons(const QStringList& classNames) {
    manager_->UpdateComponentButtons(classNames);
}

void TppDesignerToolbarLink::SelectObjectPressed() {
    manager_->PressSelectButton();
}

TCustomEdit* TppDesignerToolbarLink::TextBox() const {
    auto* edit = Toolbar<TppEditToolbar>(manager_.get(), "Edit");
    return edit ? edit->TextBox() : nullptr;
}

void TppDesignerToolbarLink::ShowFontSize(int size) {
    // Both the toolbar and the box are tested, because the box pointer is null until the toolbar
    // has built its controls.
    if (auto* format = Toolbar<TppFormatToolbar>(manager_.get(), "Format"))
        if (TComboBox* box = format->FontSizeBox()) box->SetText(QString::number(size));
}

// --- the selection shown -------------------------------------------------------------------------

void TppDesignerToolbarLink::ShowState(const TppToolbarSelection& s) {
    auto* format = Toolbar<TppFormatToolbar>(manager_.get(), "Format");
    auto* draw = Toolbar<TppDrawToolbar>(manager_.get(), "Draw");
    // One control from each toolbar stands for the rest: once the font box and the fill button
    // exist, the remaining controls are used without further tests.
    if (!format || !draw || !format->FontComboBox() || !draw->FillColorButton()) return;
    // Restores the previous value on every way out, exceptions included. ShowEditor sets the flag
    // again inside this scope, and putting back the old value rather than false keeps it set until
    // the end here.
    QScopedValueRollback showing(showing_, true);
    TppBorder* border = ppBorderOf(s.Bordered);
    // A hidden border still has its positions shown and can be edited with the border button, but
    // by itself it does not enable the weight, style or colour palettes.
    const bool visibleBorder = border && border->Visible();
    TppLineThicknessButton* thickness = draw->LineThicknessButton();
    TppLineStyleButton* lineStyle = draw->LineStyleButton();
    TppColorButton* fill = draw->FillColorButton();
    TppColorButton* lineColor = draw->LineColorButton();
    thickness->SetPaletteEnabled(s.Line || visibleBorder);
    // Double lines are offered only when a line is selected, not for a border alone.
    thickness->SetDoubleLines(s.Line != nullptr);
    lineStyle->SetPaletteEnabled(s.Graphic || visibleBorder);
    fill->SetPaletteEnabled(s.Fill != nullptr);
    lineColor->SetPaletteEnabled(s.Fill || s.Line || visibleBorder);
    format->FontColorButton()->SetPaletteEnabled(s.Text != nullptr);
    format->HighlightColorButton()->SetPaletteEnabled(s.Text != nullptr);
    format->AnchorsButton()->SetPaletteEnabled(s.Anchored != nullptr);
    format->BorderButton()->SetPaletteEnabled(s.Bordered != nullptr);
    format->AlignButton(3)->SetEnabled(s.Justify);
    if (TppComponent* t = s.Text) {
        // Showing a text component has a lasting effect: its font is copied into the window's
        // default font.
        window_->DefaultFont()->Assign(t->Font());
        format->ShowAlignment(t->TextAlignment());
        format->ShowFont(t->Font());
        // White and clear are what gets shown if the component leaves the two references
        // untouched.
        TColor color = clWhite;
        bool clear = true;
        t->GetBackgroundColor(color, clear);
        format->ShowHighlightColor(color, clear);
    }
    // Anchors are shown for a single component only. With several selected, the button keeps what
    // it showed before.
    if (s.Count == 1 && s.Anchored) format->AnchorsButton()->SetAnchors(s.Anchored->Anchors());
    if (border) format->BorderButton()->SetBorderPositions(border->BorderPositions());
    // From here on, later blocks overwrite earlier ones on the shared buttons. With both a border
    // and a graphic, for example, the style button ends up showing the graphic's pen style, not
    // the border's.
    if (auto* line = dynamic_cast<TppLine*>(s.Line)) {
        thickness->SetLineThickness(line->Weight());
        thickness->SetLineStyle(line->Style());
        TColor color = clBlack;
        bool clear = false;
        line->GetFontColor(color, clear);
        lineColor->SetSelectedColor(color, clear);
    }
    // Border values are loaded even when the border is hidden; visibility only decides whether the
    // palettes are enabled.
    if (border) {
        thickness->SetLineThickness(border->Weight());
        lineStyle->SetLineStyle(border->Style());
        lineColor->SetSelectedColor(border->Color(), false);
    }
    if (auto* graphic = dynamic_cast<TppCustomGraphic*>(s.Graphic))
        lineStyle->SetLineStyle(graphic->Pen()->Style());
    if (TppComponent* f = s.Fill) {
        TColor color = clWhite;
        bool clear = true;
        f->GetBackgroundColor(color, clear);
        fill->SetSelectedColor(color, clear);
        // A filled component reports its line colour through the font colour, as a line does
        // above. This comes last, so it replaces a border colour set earlier.
        f->GetFontColor(color, clear);
        lineColor->SetSelectedColor(color, clear);
    }
    // With no selection or several components, null is passed, which puts the editor away after
    // any typed value has been written.
    ShowEditor(s.Count == 1 ? s.Anchored : nullptr);
}

// --- Edit toolbar --------------------------------------------------------------------------------

TppComponent* TppDesignerToolbarLink::EditedComponent() const {
    const auto& selection = window_->Selection();
    // Null unless exactly one object is selected, it is a component, and it names a default
    // property. The answer follows the live selection, so it may already be another component than
    // the one in typedFor_.
    if (selection.size() != 1) return nullptr;
    auto* c = dynamic_cast<TppComponent*>(selection.front());
    return c && !c->DefaultPropName().isEmpty() ? c : nullptr;
}

// Chooses the editor by the kind of the component's default property and fills it with the current
// value. A null component, or one without a default property, gets no editor.
void TppDesignerToolbarLink::ShowEditor(TppComponent* c) {
    auto* edit = Toolbar<TppEditToolbar>(manager_.get(), "Edit");
    if (!edit || !edit->TextBox()) return;
    // The selection moved on while a value was typed: it belongs to the component it was
    // typed for, not to the next one, and is not dropped.
    try {
        // Has to come before the box is refilled, because CommitTyped reads the text from the box
        // itself.
        CommitTyped();
    } catch (...) {
        // A value that cannot be stored is reported and goes no further, so the newly selected
        // component still gets its editor.
        Application()->HandleException(nullptr, std::current_exception());
    }
    QScopedValueRollback showing(showing_, true);
    if (!c || c->DefaultPropName().isEmpty()) {
        edit->ShowEditor(nullptr);
        return;
    }
    const QString name = c->DefaultPropName();
    TComboBox* fields = edit->FieldComboBox();
    TComboBox* pipelines = edit->PipelineComboBox();
    TppCustomReport* main = window_->MainReport();
    switch (c->DefaultPropEditType()) {
    case peCaption:
    case peDefault:
        // Captions and plain values share the text box and differ only in when they are written: a
        // caption on each change, a plain value on Enter or on leaving.
        edit->ShowEditor(edit->TextBox());
        if (const TraRTTI* rtti = RttiOf(c))
            edit->TextBox()->SetText(rtti->GetPropValueAsString(c, name));
        edit->TextBox()->SetHint(c->GetDefaultPropHint());
        break;
    case peEnumerated: {
        edit->ShowEditor(fields);
        // Sorting must be off because position stands for value: FieldChosen stores the chosen
        // index as the property's ordinal. In a sorted list the entry at index 2 could be the name
        // of value 0.
        fields->SetSorted(false);
        fields->Items()->Clear();
        c->GetDefaultPropEnumNames(fields->Items());
        const TPropInfo* prop = GetPropInfo(c, name);
        fields->SetItemIndex(prop ? static_cast<int>(GetOrdProp(c, prop)) : -1);
        fields->SetHint(c->GetDefaultPropHint());
        break;
    }
    case peDataPipeline: {
        edit->ShowEditor(fields);
        fields->SetSorted(false);
        fields->Items()->Clear();
        if (main) {
            // The list object lives only for this block. The combo box keeps each name with its
            // pipeline pointer, which is what FieldChosen reads back.
            TOwned<TppDataPipelineList> list(NewObject<TppDataPipelineList>(main));
            for (int i = 0; i < list->Count(); ++i)
                fields->Items()->AddObject(list->Get(i), list->GetPipeline(i));
        }
        // Matched by the pipeline object and not by name, so equal names cannot select the wrong
        // entry.
        fields->SetItemIndex(fields->Items()->IndexOfObject(c->GetDataPipeline()));
        fields->SetHint(ppGetLanguageText(606));
        break;
    }
    case peDataField:
        // The property is a data field, but a component that is not data-aware has nothing to
        // choose from, so no editor appears.
        if (!c->IsDataAware()) {
            edit->ShowEditor(nullptr);
            break;
        }
        // Asking for the pipeline box brings up the field box with it, so both are filled below.
        edit->ShowEditor(pipelines);
        fields->SetHint(c->GetDefaultPropHint());
        pipelines->SetHint(ppGetLanguageText(606));
        pipelines->Items()->Clear();
        if (main) {
            TOwned<TppDataPipelineList> list(NewObject<TppDataPipelineList>(main));
            for (int i = 0; i < list->Count(); ++i)
                pipelines->Items()->AddObject(list->Get(i), list->GetPipeline(i));
        }
        pipelines->SetItemIndex(pipelines->Items()->IndexOfObject(c->GetDataPipeline()));
        FillFields(c);
        break;
    }
}

// Fills the field box from the component's current pipeline, so the pipeline has to be set first.
// It expects the Edit toolbar to exist: ShowEditor has checked that, and PipelineChosen is raised
// by one of its controls.
void TppDesignerToolbarLink::FillFields(TppComponent* c) {
    auto* edit = Toolbar<TppEditToolbar>(manager_.get(), "Edit");
    TComboBox* fields = edit->FieldComboBox();
    // Sorting breaks the link between position and field number, so the current field is found by
    // its alias, and FieldChosen goes by the entry's text.
    fields->SetSorted(true);
    fields->Items()->Clear();
    TppDataPipeline* pipeline = c->GetDataPipeline();
    // Without a pipeline the list stays empty rather than showing the fields of the one before.
    if (!pipeline) return;
    for (int i = 0; i < pipeline->GetFieldCount(); ++i)
        if (TppField* field = pipeline->Fields(i); field && field->Selectable())
            fields->Items()->AddObject(field->FieldAlias(), field);
    // A current field that is not selectable is missing from the list, so its alias is not found
    // and no entry is chosen.
    fields->SetItemIndex(fields->Items()->IndexOf(pipeline->GetFieldAlias(c->DataField())));
}

void TppDesignerToolbarLink::PlaceHandles(TppComponent* c) {
    // Called after a value is written, since new content can change the component's bounds and the
    // selection marks have to follow.
    if (TppSelectionObject* selected = window_->SelectionObjectOf(c)) selected->UpdateBounds();
}

// Writes a caption through to the component with each change, while a plain value is only noted in
// typedFor_. Text put into the box by ShowEditor or TextKeyDown is ignored because showing_ is
// set.
void TppDesignerToolbarLink::TextChanged(TObject* sender) {
    TppComponent* c = EditedComponent();
    auto* box = dynamic_cast<TEdit*>(sender);
    if (showing_ || !c || !box) return;
    if (c->DefaultPropEditType() != peCaption) {
        // Taken on Enter or when the box is left.
        if (c->DefaultPropEditType() == peDefault) typedFor_ = c;
        return;
    }
    if (const TraRTTI* rtti = RttiOf(c))
        rtti->SetPropValueFromString(c, c->DefaultPropName(), box->Text());
    PlaceHandles(c);
}

// Writes a pending value to the component it was typed for, whatever is selected now. If 12 is
// typed for one component and another is then clicked, ShowEditor calls this first, the 12 goes to
// the first component, and only then does the box take the second one's value.
void TppDesignerToolbarLink::CommitTyped() {
    TppComponent* c = typedFor_.Get();
    // Cleared before the write, so if storing the value fails or leads back here, the same text is
    // not written twice.
    typedFor_ = nullptr;
    TCustomEdit* box = TextBox();
    if (!c || !box || c->DefaultPropEditType() != peDefault) return;
    if (const TraRTTI* rtti = RttiOf(c)) {
        rtti->SetPropValueFromString(c, c->DefaultPropName(), box->Text());
        PlaceHandles(c);
    }
}

void TppDesignerToolbarLink::TextKeyDown(TObject* sender, int& key, TShiftState) {
    auto* box = dynamic_cast<TEdit*>(sender);
    TppComponent* c = EditedComponent();
    if (key != VK_RETURN || !box || !c) return;
    // Enter is used up even if no property information is found for the component.
    key = 0;
    const TraRTTI* rtti = RttiOf(c);
    if (!rtti) return;
    if (c->DefaultPropEditType() == peDefault) {
        // The value is written right here, so leaving the box afterwards must find nothing
        // pending.
        typedFor_ = nullptr;
        rtti->SetPropValueFromString(c, c->DefaultPropName(), box->Text());
        PlaceHandles(c);
    }
    // The value is read back so that the box shows what the component actually stored, which may
    // differ from what was typed. With showing_ set, this refill is not taken for new typing.
    QScopedValueRollback showing(showing_, true);
    box->SetText(rtti->GetPropValueAsString(c, c->DefaultPropName()));
}

// The same box lists fields, pipelines or enumerated names, so the default property's kind decides
// what the chosen index means.
void TppDesignerToolbarLink::FieldChosen(TObject* sender) {
    auto* box = dynamic_cast<TComboBox*>(sender);
    TppComponent* c = EditedComponent();
    if (showing_ || !box || !c) return;
    const int index = box->ItemIndex();
    TppUndoManager* undo = window_->UndoManager();
    switch (c->DefaultPropEditType()) {
    case peDataField: {
        TppDataPipeline* pipeline = c->GetDataPipeline();
        if (!pipeline) {
            // A field means nothing without its pipeline, so the choice is taken back.
            box->SetItemIndex(-1);
            return;
        }
        if (index < 0) return;
        // The list shows aliases, while the component stores the field's name.
        const QString field = pipeline->GetFieldName(box->Items()->Get(index));
        undo->BeginTask();
        {
            // The guard closes the undo task even when setting the field throws; an open task
            // would otherwise remain.
            auto done = qScopeGuard([undo] { undo->EndTask(); });
            c->SetDataField(field);
        }
        // Raised after the undo task has ended, so changes made by the handler are not part of
        // that task.
        if (window_->OnAssignField) window_->OnAssignField(c);
        break;
    }
    case peDataPipeline:
        if (index < 0) return;
        undo->BeginTask();
        {
            auto done = qScopeGuard([undo] { undo->EndTask(); });
            c->SetDataPipeline(dynamic_cast<TppDataPipeline*>(box->Items()->GetObject(index)));
        }
        break;
    case peEnumerated:
        // Only a listed value: no entry chosen stores nothing.
        if (index < 0 || index >= box->Items()->Count()) return;
        // The index is the ordinal value itself, because ShowEditor filled this list unsorted in
        // the order of the names.
        ppSetOrdPropValue(c, c->DefaultPropName(), index);
        break;
    default:
        break;
    }
}

void TppDesignerToolbarLink::PipelineChosen(TObject* sender) {
    auto* box = dynamic_cast<TComboBox*>(sender);
    TppComponent* c = EditedComponent();
    // Nothing is changed while values are being shown, when no entry is chosen, or for a component
    // that is not data-aware.
    if (showing_ || !box || !c || !c->IsDataAware() || box->ItemIndex() < 0) return;
    c->SetDataPipeline(dynamic_cast<TppDataPipeline*>(box->Items()->GetObject(box->ItemIndex())));
    // FillFields reads the pipeline just set. The flag keeps the refill of the field box from
    // reaching FieldChosen as if the user had picked a field.
    QScopedValueRollback showing(showing_, true);
    FillFields(c);
}
