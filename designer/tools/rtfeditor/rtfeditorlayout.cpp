// The rich text editor's controls: toolbar, ruler, mail-merge pane and menu, made once by
// the constructor.
#include "designer/tools/rtfeditor/rtfeditor.h"

#include "designer/tools/palettes/fontcontrols.h"
#include "designer/tools/rtfeditor/rtfeditorrules.h"
#include "designer/tools/rtfeditor/rtfruler.h"
#include "designer/tools/toolimagelist.h"
#include "platform/core/lists.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/graphics.h"
#include "platform/ui/buttons.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/menus.h"
#include "platform/ui/splitter.h"
#include "platform/ui/stdctrls.h"
#include "platform/ui/toolbar.h"
#include "report/foundation/printer.h"
#include "report/model/producer/producer.h"

// Makes one toolbar button, with the form as its owner and the toolbar as its parent. The name
// matters beyond display: Button() finds the control again by it. An empty image name leaves the
// image index alone, as the separators and the caption-only buttons need.
TToolButton* TppRTFEditor::AddButton(const QString& name, const QString& image, int left,
                                     void (TppRTFEditor::*handler)()) {
    auto* button = NewObject<TToolButton>(this);
    button->SetName(name);
    button->SetParent(toolBar_);
    button->SetLeft(left);
    if (!image.isEmpty()) button->SetImageIndex(ppToolImageList()->AddImage(image));
    // The separators pass null because they do nothing. The check buttons pass null too and set
    // OnClick afterwards, since their handlers need the button itself, which does not exist until
    // this method returns.
    if (handler)
        button->OnClick =
            TNotifyEvent::FromFunction([this, handler](TObject*) { (this->*handler)(); });
    return button;
}

// Places the controls from left to right by a running position, so the order of the statements is
// the order on screen. A control put in the middle must take its width through next, or those
// after it overlap it.
void TppRTFEditor::BuildToolbar() {
    toolBar_ = NewObject<TToolBar>(this);
    toolBar_->SetName(QStringLiteral("ToolBar"));
    toolBar_->SetParent(editorPanel_);
    toolBar_->SetAlign(alTop);
    toolBar_->SetAutoSize(false);
    toolBar_->SetFlat(true);
    toolBar_->SetImages(ppToolImageList());
    // Alignment stays off while the controls get their places and is turned on again by the last
    // statement. The two calls are a pair: a return between them would leave the toolbar without
    // alignment.
    toolBar_->DisableAlign();
    int left = 0;
    // Yields the old position and moves left on by the width, by way of the comma operator. The
    // first call with 23 gives 0 and leaves 23, the second gives 23 and leaves 46.
    auto next = [&left](int width) { return left += width, left - width; };
    // Takes 8 pixels for a gap without image or handler. The button is returned because the font
    // combo is placed from the first separator's left.
    auto separator = [&](const QString& name, TToolButtonStyle style) {
        TToolButton* button = AddButton(name, QString(), next(8), nullptr);
        button->SetStyle(style);
        return button;
    };
    AddButton(QStringLiteral("OpenButton"), QStringLiteral("PPOPEN"), next(23),
              &TppRTFEditor::FileOpen);
    AddButton(QStringLiteral("SaveButton"), QStringLiteral("PPSAVE"), next(23),
              &TppRTFEditor::FileSaveAsCommand);
    AddButton(QStringLiteral("PrintButton"), QStringLiteral("PPPRINT"), next(23),
              &TppRTFEditor::FilePrint);
    separator(QStringLiteral("Divider1"), tbsDivider);
    TToolButton* undo =
        AddButton(QStringLiteral("UndoButton"), QString(), next(23), &TppRTFEditor::EditUndo);
    // The button has no image, so an arrow character stands in its place.
    undo->SetCaption(QStringLiteral("\u21B6"));
    // Starts disabled, as nothing has been edited yet when the toolbar is built.
    undo->SetEnabled(false);
    AddButton(QStringLiteral("CutButton"), QStringLiteral("PPCUT"), next(23),
              &TppRTFEditor::EditCut);
    AddButton(QStringLiteral("CopyButton"), QStringLiteral("PPCOPY"), next(23),
              &TppRTFEditor::EditCopy);
    AddButton(QStringLiteral("PasteButton"), QStringLiteral("PPPASTE"), next(23),
              &TppRTFEditor::EditPaste);
    TToolButton* first = separator(QStringLiteral("Separator1"), tbsSeparator);

    fontCombo_ = NewObject<TppFontComboBox>(this);
    fontCombo_->SetName(QStringLiteral("FontName"));
    fontCombo_->SetParent(toolBar_);
    fontCombo_->SetBounds(first->Left() + 1, 0, 150, 22);
    // Only moves the running position on for the controls that follow. The result is dropped
    // because the combo has its bounds already.
    next(151);
    fontCombo_->OnChange = TNotifyEvent(this, &TppRTFEditor::FontNameChange);
    // The report is looked up when the combo asks, not when the toolbar is built, so one assigned
    // later still counts. With no report, or one that is not a producer, the printer is null.
    fontCombo_->OnGetPrinter =
        TppGetPrinterEvent::FromFunction([this](TObject*, TObject*& printer) {
            auto* producer = dynamic_cast<TppProducer*>(Report());
            printer = producer ? producer->GetPrinter() : nullptr;
        });
    separator(QStringLiteral("Separator2"), tbsSeparator);

    fontSize_ = NewObject<TEdit>(this);
    fontSize_->SetName(QStringLiteral("FontSize"));
    fontSize_->SetParent(toolBar_);
    fontSize_->SetBounds(next(40), 0, 40, 22);
    fontSize_->OnChange = TNotifyEvent(this, &TppRTFEditor::FontSizeChange);
    fontSize_->OnKeyDown = TKeyEvent(this, &TppRTFEditor::FontSizeKeyDown);
    fontSizeUpDown_ = NewObject<TUpDown>(this);
    fontSizeUpDown_->SetName(QStringLiteral("UpDown1"));
    fontSizeUpDown_->SetParent(toolBar_);
    fontSizeUpDown_->SetBounds(next(16), 0, 16, 22);
    // The arrows step the size between 1 and 1638. The range is set before the edit is tied to
    // them.
    fontSizeUpDown_->SetMin(1);
    fontSizeUpDown_->SetMax(1638);
    fontSizeUpDown_->SetAssociate(fontSize_);

    const struct {
        const char* Name;
        const char* Image;
        int Style;
    } styles[] = {{"BoldButton", "PPBOLD", fsBold},
                  {"ItalicButton", "PPITALIC", fsItalic},
                  {"UnderlineButton", "PPUNDERLINE", fsUnderline}};
    // The three buttons differ only in name, image and style, so a further style needs a row in
    // the table and no new handler.
    for (const auto& s : styles) {
        TToolButton* button =
            AddButton(QString::fromLatin1(s.Name), QString::fromLatin1(s.Image), next(23), nullptr);
        button->SetStyle(tbsCheck);
        // Copied so that the lambda can hold the value itself. The loop variable refers to a local
        // table, which is gone by the time of a click.
        const int style = s.Style;
        button->OnClick = TNotifyEvent::FromFunction(
            [this, button, style](TObject*) { StyleButtonClick(button, style); });
    }
    separator(QStringLiteral("Divider2"), tbsDivider);
    const struct {
        const char* Name;
        const char* Image;
        int Tag;
    } aligns[] = {{"LeftAlign", "PPALIGNLEFT", taLeftJustify},
                  {"CenterAlign", "PPALIGNCENTER", taCenter},
                  {"RightAlign", "PPALIGNRIGHT", taRightJustify}};
    for (const auto& a : aligns) {
        TToolButton* button =
            AddButton(QString::fromLatin1(a.Name), QString::fromLatin1(a.Image), next(23), nullptr);
        button->SetStyle(tbsCheck);
        // Grouped check buttons that stand side by side act as one choice: pressing one releases
        // the others. The dividers on both sides bound the group.
        button->SetGrouped(true);
        // The tag carries the alignment to AlignButtonClick, which is handed nothing but the
        // button.
        button->SetTag(a.Tag);
        button->OnClick =
            TNotifyEvent::FromFunction([this, button](TObject*) { AlignButtonClick(button); });
    }
    separator(QStringLiteral("Divider3"), tbsDivider);
    TToolButton* bullets = AddButton(QStringLiteral("BulletsButton"), QString(), next(23), nullptr);
    bullets->SetCaption(QStringLiteral("\u2022"));
    // A check button outside the group, so bullets go on and off without touching the alignment.
    bullets->SetStyle(tbsCheck);
    bullets->OnClick = TNotifyEvent::FromFunction([this](TObject*) { BulletsClick(); });
    toolBar_->EnableAlign();
}

// Builds the ruler strip and its three indent markers. The markers get no places here;
// ppRulerMarkersFor works them out from a paragraph's indents and the ruler's width, which is why
// a change of width has to lead to a new placement.
void TppRTFEditor::BuildRuler() {
    auto* ruler = NewObject<TppRulerPanel>(this);
    ruler_ = ruler;
    ruler_->SetName(QStringLiteral("Ruler"));
    ruler_->SetParent(editorPanel_);
    ruler_->SetAlign(alTop);
    ruler_->SetHeight(26);
    // Controls aligned to the top stack in the order of their tops, so 40 keeps the ruler below
    // the toolbar.
    ruler_->SetTop(40);
    // The form widens for the mail-merge pane on its first activation, after the markers
    // were placed for the narrower ruler.
    ruler->OnWidthChanged = [this] {
        // The width can also change while the form is being torn down, when controls that
        // SelectionChange relies on may be gone already.
        if (!IsDestroying()) SelectionChange();
    };
    // Kinds, names and the slots of markers_ run in parallel: index 0 is the first indent, 1 the
    // left and 2 the right. A change of order in one has to be made in the others and wherever
    // markers_ is indexed.
    const TppRulerMarkerKind kinds[] = {TppRulerMarkerKind::FirstIndent,
                                        TppRulerMarkerKind::LeftIndent,
                                        TppRulerMarkerKind::RightIndent};
    const char* names[] = {"FirstInd", "LeftInd", "RightInd"};
    for (int i = 0; i < 3; ++i) {
        markers_[i] = NewObject<TppRulerMarker>(this, kinds[i]);
        markers_[i]->SetName(QString::fromLatin1(names[i]));
        // With the ruler as parent, a marker's left is counted in ruler pixels, the unit of
        // ppRulerMarkersFor and of the functions that turn a place back into an indent.
        markers_[i]->SetParent(ruler_);
        markers_[i]->OnReleased = [this](TppRulerMarker* marker) {
            RunHandler([&] { MarkerReleased(marker); });
        };
    }
}

// Builds the pane at the right of the form: title with the check box on top, the button and the
// display formats at the bottom, and the explorer area in what remains. The data explorer is not
// made here; BuildMailMergeExplorer adds it later, so explorer_ can still be null while these
// controls exist.
void TppRTFEditor::BuildMailMergePane() {
    mailMergePane_ = NewObject<TPanel>(this);
    mailMergePane_->SetName(QStringLiteral("MailMergePanel"));
    mailMergePane_->SetParent(basePanel_);
    mailMergePane_->SetAlign(alRight);
    mailMergePane_->SetWidth(197);
    mailMergePane_->SetBevelOuter(bvNone);
    // The pane and its splitter both start hidden and belong together: shown alone, the splitter
    // would have no pane to resize.
    mailMergePane_->SetVisible(false);
    mailMergeSplitter_ = NewObject<TSplitter>(this);
    mailMergeSplitter_->SetName(QStringLiteral("MailMergeSplitter"));
    mailMergeSplitter_->SetParent(basePanel_);
    mailMergeSplitter_->SetAlign(alRight);
    mailMergeSplitter_->SetWidth(3);
    mailMergeSplitter_->SetVisible(false);
    // Dragging the splitter changes the pane's width but not the button's left, so the button has
    // to be centred again.
    mailMergeSplitter_->OnMoved =
        TNotifyEvent::FromFunction([this](TObject*) { PositionAddField(); });

    mailMergeTitle_ = NewObject<TPanel>(this);
    mailMergeTitle_->SetName(QStringLiteral("MailMergeTitle"));
    mailMergeTitle_->SetParent(mailMergePane_);
    mailMergeTitle_->SetAlign(alTop);
    mailMergeTitle_->SetHeight(24);
    cbxMailMerge_ = NewObject<TCheckBox>(this);
    cbxMailMerge_->SetName(QStringLiteral("cbxMailMerge"));
    cbxMailMerge_->SetParent(mailMergeTitle_);
    cbxMailMerge_->SetBounds(20, 4, 150, 17);
    // The click hands the box's new state to SetMailMergeState, which keeps the MailMerge setting
    // and the pane's controls in step with it.
    cbxMailMerge_->OnClick = TNotifyEvent::FromFunction(
        [this](TObject*) { SetMailMergeState(cbxMailMerge_->Checked()); });

    buttonPanel_ = NewObject<TPanel>(this);
    buttonPanel_->SetName(QStringLiteral("AddFieldPanel"));
    buttonPanel_->SetParent(mailMergePane_);
    buttonPanel_->SetAlign(alBottom);
    buttonPanel_->SetHeight(34);
    buttonPanel_->SetBevelOuter(bvNone);
    btnAddField_ = NewObject<TButton>(this);
    btnAddField_->SetName(QStringLiteral("btnAddField"));
    btnAddField_->SetParent(buttonPanel_);
    // 61 is the centred place for the widths set here, (197 - 75) / 2, the same sum that
    // PositionAddField does after a drag.
    btnAddField_->SetBounds(61, 5, 75, 25);
    // Disabled until FieldChosen finds an item to insert.
    btnAddField_->SetEnabled(false);
    btnAddField_->OnClick = TNotifyEvent::FromFunction([this](TObject*) { AddField(); });

    formatPanel_ = NewObject<TPanel>(this);
    formatPanel_->SetName(QStringLiteral("DisplayFormatPanel"));
    formatPanel_->SetParent(mailMergePane_);
    formatPanel_->SetAlign(alBottom);
    formatPanel_->SetHeight(171);
    formatPanel_->SetBevelOuter(bvNone);
    auto* formatTitle = NewObject<TPanel>(this);
    formatTitle->SetName(QStringLiteral("DisplayFormatTitle"));
    formatTitle->SetParent(formatPanel_);
    formatTitle->SetAlign(alTop);
    formatTitle->SetHeight(20);
    lblDisplayFormat_ = NewObject<TLabel>(this);
    lblDisplayFormat_->SetName(QStringLiteral("lblDisplayFormat"));
    lblDisplayFormat_->SetParent(formatTitle);
    lblDisplayFormat_->SetBounds(6, 3, 100, 14);
    edtDisplayFormat_ = NewObject<TEdit>(this);
    edtDisplayFormat_->SetName(QStringLiteral("edtDisplayFormat"));
    edtDisplayFormat_->SetParent(formatPanel_);
    edtDisplayFormat_->SetAlign(alTop);
    edtDisplayFormat_->SetHeight(21);
    lbxDisplayFormats_ = NewObject<TListBox>(this);
    lbxDisplayFormats_->SetName(QStringLiteral("lbxDisplayFormats"));
    lbxDisplayFormats_->SetParent(formatPanel_);
    lbxDisplayFormats_->SetAlign(alClient);
    // Each entry is one string holding a sample and a format joined by the character with code 1.
    // Drawn by the list itself, it would show as a single run of text, so the handler below draws
    // it as two columns.
    lbxDisplayFormats_->SetStyle(lbOwnerDrawFixed);
    lbxDisplayFormats_->SetItemHeight(16);
    lbxDisplayFormats_->OnDrawItem = TDrawItemEvent::FromFunction(
        [this](TWinControl*, int index, TRect rect, TOwnerDrawState state) {
            TCanvas* canvas = lbxDisplayFormats_->Canvas();
            const QString item = lbxDisplayFormats_->Items()->Get(index);
            const TppDisplayFormatItem parts = ppSplitDisplayFormatItem(item);
            // Greyed with mail merge off, as the edit and the field list are.
            if (!state.Contains(odSelected)) canvas->Font()->SetColor(MailMergeTextColor());
            // The row is filled before the text is drawn; the other way round the fill would cover
            // it.
            canvas->FillRect(rect);
            // Centres the text in the row: 12 pixels of text in a row of 16 start 2 pixels down.
            // Both columns share this height.
            const int y = rect.Top + (rect.Bottom - rect.Top - canvas->TextHeight(item)) / 2;
            canvas->TextOut(rect.Left + 2, y, parts.Sample);
            // The formats line up 110 pixels from the row's left, whatever the length of the
            // sample. An entry without a separator has an empty format and draws nothing here.
            canvas->TextOut(rect.Left + 110, y, parts.Format);
        });
    lbxDisplayFormats_->OnClick = TNotifyEvent(this, &TppRTFEditor::DisplayFormatClick);

    formatSplitter_ = NewObject<TSplitter>(this);
    formatSplitter_->SetName(QStringLiteral("DisplayFormatSplitter"));
    formatSplitter_->SetParent(mailMergePane_);
    // Aligned to the bottom like the format panel, so that dragging it trades height between that
    // panel and the explorer area.
    formatSplitter_->SetAlign(alBottom);
    formatSplitter_->SetHeight(3);

    explorerArea_ = NewObject<TPanel>(this);
    explorerArea_->SetName(QStringLiteral("ExplorerPanel"));
    explorerArea_->SetParent(mailMergePane_);
    // Takes whatever the title, the bottom panels and the splitter leave, and is handed to the
    // data explorer when that is built.
    explorerArea_->SetAlign(alClient);
    explorerArea_->SetBevelOuter(bvNone);
}

// Makes one item and appends it to the parent, so the order of the calls is the order in the menu.
// A shortcut of 0 means none, and a null handler serves the top menus and the separator lines.
TMenuItem* TppRTFEditor::AddMenuItem(TMenuItem* parent, const QString& name, int shortCut,
                                     void (TppRTFEditor::*handler)()) {
    auto* item = NewObject<TMenuItem>(this);
    item->SetName(name);
    // A caption of a single dash makes the item a separator line. Other items start with their
    // component name as caption.
    item->SetCaption(name.isEmpty() ? QStringLiteral("-") : name);
    item->SetShortCut(shortCut);
    if (handler)
        item->OnClick =
            TNotifyEvent::FromFunction([this, handler](TObject*) { (this->*handler)(); });
    parent->Add(item);
    return item;
}

// Open, save, print and the undo and clipboard items call the same methods as the toolbar buttons,
// so a change to one of those methods affects both. New, exit and font are reached from the menu
// alone.
void TppRTFEditor::BuildMenu() {
    menu_ = NewObject<TMainMenu>(this);
    menu_->SetName(QStringLiteral("MainMenu"));
    TMenuItem* file = AddMenuItem(menu_->Items(), QStringLiteral("FileMenu"), 0, nullptr);
    AddMenuItem(file, QStringLiteral("FileNewItem"), ShortCutOf(Qt::CTRL | Qt::Key_N),
                &TppRTFEditor::FileNew);
    AddMenuItem(file, QStringLiteral("FileOpenItem"), ShortCutOf(Qt::CTRL | Qt::Key_O),
                &TppRTFEditor::FileOpen);
    AddMenuItem(file, QStringLiteral("FileSaveAsItem"), 0, &TppRTFEditor::FileSaveAsCommand);
    AddMenuItem(file, QString(), 0, nullptr);
    AddMenuItem(file, QStringLiteral("FilePrintItem"), ShortCutOf(Qt::CTRL | Qt::Key_P),
                &TppRTFEditor::FilePrint);
    AddMenuItem(file, QString(), 0, nullptr);
    AddMenuItem(file, QStringLiteral("FileExitItem"), ShortCutOf(Qt::ALT | Qt::Key_X),
                &TppRTFEditor::FileExit);
    TMenuItem* edit = AddMenuItem(menu_->Items(), QStringLiteral("EditMenu"), 0, nullptr);
    AddMenuItem(edit, QStringLiteral("EditUndoItem"), ShortCutOf(Qt::CTRL | Qt::Key_Z),
                &TppRTFEditor::EditUndo);
    AddMenuItem(edit, QString(), 0, nullptr);
    AddMenuItem(edit, QStringLiteral("EditCutItem"), ShortCutOf(Qt::CTRL | Qt::Key_X),
                &TppRTFEditor::EditCut);
    AddMenuItem(edit, QStringLiteral("EditCopyItem"), ShortCutOf(Qt::CTRL | Qt::Key_C),
                &TppRTFEditor::EditCopy);
    AddMenuItem(edit, QStringLiteral("EditPasteItem"), ShortCutOf(Qt::CTRL | Qt::Key_V),
                &TppRTFEditor::EditPaste);
    AddMenuItem(edit, QString(), 0, nullptr);
    AddMenuItem(edit, QStringLiteral("EditFontItem"), 0, &TppRTFEditor::EditFont);
    // Attached once the items are all in place.
    SetMenu(menu_);
}

// Looks a button up by the name it got in BuildToolbar. The result is null for an unknown name and
// for a component of another type, so renaming a button there breaks its lookups without a compile
// error.
TToolButton* TppRTFEditor::Button(const QString& name) const {
    return dynamic_cast<TToolButton*>(FindComponent(name));
}

// The same lookup for the names given in BuildMenu. The separator lines have no name and cannot be
// told apart this way.
TMenuItem* TppRTFEditor::MenuItem(const QString& name) const {
    return dynamic_cast<TMenuItem*>(FindComponent(name));
}
