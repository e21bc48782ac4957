/*
 * Builds the wizard form in code and links its controls to a wizard object that holds the user's
 * choices. The constructor makes the button bar, then the pages, then the event handlers, and the
 * handlers rely on controls that the page builders have assigned. User actions travel from the
 * controls to wizard_, and state comes back through the show, fill and update methods. The methods
 * that set radio buttons, check boxes or the style row raise updating_ meanwhile, so that the
 * handlers do not send the same change back. Label and radio texts are recorded with their text
 * numbers, which lets SetLanguage load them again.
 */
#include "designer/dialogs/reportwizard/reportwizarddialog.h"

#include "designer/dialogs/common/wizardframe.h"
#include "designer/dialogs/reportwizard/reportwizard.h"
#include "designer/tools/wizardpictures/wizardpictures.h"
#include "platform/core/lists.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/graphic.h"
#include "platform/graphics/graphics.h"
#include "platform/ui/buttons.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/graphiccontrols.h"
#include "platform/ui/stdctrls.h"
#include "report/foundation/language.h"
#include "report/model/data/field.h"

#include <QScopedValueRollback>
#include <QWidget>

RL_DEFINE_CLASS(TppReportWizardDialog) {}

namespace {

// Text numbers for ppGetLanguageText. The constructor and SetLanguage both use them, so the two
// places cannot drift apart.
constexpr int kCaption = 620;
constexpr int kFinish = 609;
constexpr int kNext = 614;
constexpr int kBack = 600;

// The position in this array is the style number. A row index of lbxStyles goes to SetStyleType
// and comes back through ShowStyle, so reordering the entries changes what a row selects. Text 604
// stands at index 2, so choosing that row sends 2.
constexpr int kStyleTexts[6] = {602, 603, 604, 605, 610, 622};

// With the default width of 0 the label keeps its own sizing. A positive width gives a wrapped box
// of that width and a fixed height of 30, which the longer questions need.
TLabel* MakeWizardLabel(TComponent* owner, TWinControl* parent, const QString& name, int left,
                        int top, int width = 0) {
    auto* label = NewObject<TLabel>(owner);
    label->SetName(name);
    label->SetParent(parent);
    label->SetLeft(left);
    label->SetTop(top);
    if (width > 0) {
        // Automatic sizing goes off first, because otherwise the text and not the bounds below
        // would decide the size.
        label->SetAutoSize(false);
        label->SetWordWrap(true);
        label->SetBounds(left, top, width, 30);
    }
    return label;
}

TSpeedButton* MakeButton(TComponent* owner, TWinControl* parent, const QString& name,
                         const QString& caption, int left, int top) {
    auto* button = ppPlaceControl<TSpeedButton>(owner, parent, name, left, top, 25, 25);
    button->SetCaption(caption);
    return button;
}

// A frame with its caption on the top line; its radio buttons are its own children, so that
// each frame's buttons exclude only each other.
TPanel* MakeGroupBox(TComponent* owner, TWinControl* parent, const QString& name, int left, int top,
                     int width, int height, TLabel*& caption) {
    auto* box = ppPlaceControl<TPanel>(owner, parent, name, left, top, width, height);
    box->SetBevelOuter(bvNone);
    // The bevel starts 7 below the panel's top and is 7 shorter, so its lower edge still meets the
    // panel's. A box 70 high gets a bevel from 7 with height 63, and the caption at top 0 sits
    // across the upper frame line.
    ppPlaceControl<TBevel>(owner, box, name + QStringLiteral("Frame"), 0, 7, width, height - 7)
        ->SetShape(bsFrame);
    // The label is handed back without a text, because only the dialog's Caption method can both
    // set the text and record it for SetLanguage.
    caption = MakeWizardLabel(owner, box, name + QStringLiteral("Caption"), 8, 0);
    // An opaque caption hides the piece of frame line that runs behind it.
    caption->SetTransparent(false);
    return box;
}

TImage* MakeImage(TComponent* owner, TWinControl* parent, const QString& name, int left, int top,
                  int width, int height) {
    auto* image = ppPlaceControl<TImage>(owner, parent, name, left, top, width, height);
    return image;
}

void DrawPicture(TImage* image, TppMetaBitmapClass pictureClass) {
    ppDrawMetaBitmap(pictureClass, image->Picture()->Bitmap());
}

// The finish page's picture: a checked sheet.
class TppFinishBitmap : public TppMetaBitmap {
public:
    TppFinishBitmap() {
        // The same size as imgFinish in CreateFinishPage, so change the two together.
        SetSize(132, 261);
        SetBackgroundColor(clBtnFace);
    }
    void Draw(TCanvas* canvas) override {
        // The gray rectangle has the white one's coordinates plus 6 and is drawn first. The white
        // sheet then covers all but a strip at the right and bottom, which reads as a shadow.
        ppMetaFillRect(canvas, 20, 40, 118, 180, clGray);
        ppMetaFillRect(canvas, 14, 34, 112, 174, clWhite);
        ppMetaFrameRect(canvas, 14, 34, 112, 174, clBlack);
        for (int i = 0; i < 10; ++i)
            ppMetaLine(canvas, 24, 50 + 11 * i, 100, 50 + 11 * i, clSilver);
        // The check mark is two strokes that meet at the bottom, drawn four times with a shift of
        // one to the right to make them thick. The first pass runs from (40, 150) to (56, 166) and
        // up to (96, 126).
        for (int w = 0; w < 4; ++w) {
            ppMetaLine(canvas, 40 + w, 150, 56 + w, 166, clGreen);
            ppMetaLine(canvas, 56 + w, 166, 96 + w, 126, clGreen);
        }
    }
};

} // namespace

TppReportWizardDialog::TppReportWizardDialog(TComponent* owner) : TppForm(owner) {
    SetCaption(ppGetLanguageText(kCaption));
    TPanel* bottom = ppMakeWizardFrame(this);
    btnCancel = ppPlaceControl<TButton>(this, bottom, QStringLiteral("btnCancel"), 86, 17, 75, 25);
    btnBack = ppPlaceControl<TButton>(this, bottom, QStringLiteral("btnBack"), 229, 17, 75, 25);
    btnNext = ppPlaceControl<TButton>(this, bottom, QStringLiteral("btnNext"), 306, 17, 75, 25);
    btnFinish = ppPlaceControl<TButton>(this, bottom, QStringLiteral("btnFinish"), 403, 17, 75, 25);
    btnCancel->SetCaption(ppGetLanguageText(ppTextCancel));
    btnBack->SetCaption(QStringLiteral("< ") + ppGetLanguageText(kBack));
    btnNext->SetCaption(ppGetLanguageText(kNext) + QStringLiteral(" >"));
    btnFinish->SetCaption(ppGetLanguageText(kFinish));

    // ConnectHandlers dereferences the controls that CreatePages assigns, and those pointer
    // members have no initial value, so these two calls cannot change places.
    CreatePages();
    ConnectHandlers();
    // This picture depends on no choice and is drawn once. The layout, orientation and style
    // pictures are drawn again whenever their show method runs.
    DrawPicture(imgFinish, &ppMetaBitmapClass<TppFinishBitmap>);
    ShowPage(0);
}

TppReportWizardDialog::~TppReportWizardDialog() = default;

// Sets the text now and remembers the pair for SetLanguage. Call it once for a label: a second
// call adds a second entry, and the later one wins when the language is set.
void TppReportWizardDialog::Caption(TLabel* label, int text) {
    label->SetCaption(ppGetLanguageText(text));
    labelTexts_.emplace_back(label, text);
}

// Works like the label overload but keeps a list of its own, as the stored pointer type differs.
void TppReportWizardDialog::Caption(TRadioButton* button, int text) {
    button->SetCaption(ppGetLanguageText(text));
    radioTexts_.emplace_back(button, text);
}

void TppReportWizardDialog::CreatePages() {
    auto* notebook = NewObject<TPanel>(this);
    notebook->SetName(QStringLiteral("nbkWizard"));
    notebook->SetParentForm(this);
    notebook->SetBevelOuter(bvNone);
    notebook->SetAlign(alClient);
    // The pages all fill the same area of the notebook panel, one over the other, and ShowPage
    // decides which one is seen. They are named pgePage0 to pgePage5.
    for (int i = 0; i < kPageCount; ++i) {
        pages_[i] = NewObject<TPanel>(this);
        pages_[i]->SetName(QStringLiteral("pgePage%1").arg(i));
        pages_[i]->SetParent(notebook);
        pages_[i]->SetBevelOuter(bvNone);
        pages_[i]->SetAlign(alClient);
    }
    // The index given here is the page number that ShowPage uses for Back, Next and the first
    // focus, so a new order has to be made there too.
    CreateFieldsPage(pages_[0]);
    CreateGroupsPage(pages_[1]);
    CreateSimpleLayoutsPage(pages_[2]);
    CreateGroupLayoutsPage(pages_[3]);
    CreateStylesPage(pages_[4]);
    CreateFinishPage(pages_[5]);
}

void TppReportWizardDialog::CreateFieldsPage(TPanel* page) {
    Caption(MakeWizardLabel(this, page, QStringLiteral("lblFieldsQuestion"), 10, 10, 290), 629);
    Caption(MakeWizardLabel(this, page, QStringLiteral("lblDataName"), 10, 46), 606);
    cbxDataName =
        ppPlaceControl<TComboBox>(this, page, QStringLiteral("cbxDataName"), 10, 62, 200, 21);
    // The user can only pick from the list, not type, so the row index is enough to tell the
    // choice. The OnChange handler treats row 0 as no name.
    cbxDataName->SetStyle(csDropDownList);
    imgSelectFields = MakeImage(this, page, QStringLiteral("imgSelectFields"), 318, 8, 158, 69);
    Caption(MakeWizardLabel(this, page, QStringLiteral("lblFieldsAvailable"), 10, 94), 599);
    lbxFieldsAvailable = ppPlaceControl<TListBox>(this, page, QStringLiteral("lbxFieldsAvailable"),
                                                  10, 110, 180, 194);
    // Several fields can be moved in one step, because SelectedIndexes collects all the marked
    // rows.
    lbxFieldsAvailable->SetMultiSelect(true);
    spbSelectField =
        MakeButton(this, page, QStringLiteral("spbSelectField"), QStringLiteral(">"), 199, 140);
    spbSelectAllFields = MakeButton(this, page, QStringLiteral("spbSelectAllFields"),
                                    QStringLiteral(">>"), 199, 170);
    spbDeselectField =
        MakeButton(this, page, QStringLiteral("spbDeselectField"), QStringLiteral("<"), 199, 214);
    spbDeselectAllFields = MakeButton(this, page, QStringLiteral("spbDeselectAllFields"),
                                      QStringLiteral("<<"), 199, 244);
    // Nothing has been selected yet, so there is nothing to take back. UpdateFieldButtons sets the
    // state from the list contents later on.
    spbDeselectField->SetEnabled(false);
    spbDeselectAllFields->SetEnabled(false);
    Caption(MakeWizardLabel(this, page, QStringLiteral("lblFieldsSelected"), 233, 94), 621);
    lbxFieldsSelected = ppPlaceControl<TListBox>(this, page, QStringLiteral("lbxFieldsSelected"),
                                                 233, 110, 180, 194);
    lbxFieldsSelected->SetMultiSelect(true);
    Caption(MakeWizardLabel(this, page, QStringLiteral("lblOrder"), 424, 150), 255);
    spbMoveFieldUp = MakeButton(this, page, QStringLiteral("spbMoveFieldUp"),
                                QStringLiteral("\u2191"), 424, 168);
    spbMoveFieldDown = MakeButton(this, page, QStringLiteral("spbMoveFieldDown"),
                                  QStringLiteral("\u2193"), 424, 198);
}

void TppReportWizardDialog::CreateGroupsPage(TPanel* page) {
    Caption(MakeWizardLabel(this, page, QStringLiteral("lblGroupsQuestion"), 10, 10, 225), 630);
    Caption(MakeWizardLabel(this, page, QStringLiteral("lblGroupFieldsAvailable"), 10, 50), 599);
    // Multiple selection is not turned on for the two group lists, so SelectedIndexes yields at
    // most the current row for them.
    lbxGroupFieldsAvailable = ppPlaceControl<TListBox>(
        this, page, QStringLiteral("lbxGroupFieldsAvailable"), 10, 66, 92, 200);
    spbSelectGroupField = MakeButton(this, page, QStringLiteral("spbSelectGroupField"),
                                     QStringLiteral(">"), 107, 120);
    spbDeselectGroupField = MakeButton(this, page, QStringLiteral("spbDeselectGroupField"),
                                       QStringLiteral("<"), 107, 150);
    Caption(MakeWizardLabel(this, page, QStringLiteral("lblGroups"), 137, 50), 204);
    lbxGroupFieldsSelected = ppPlaceControl<TListBox>(
        this, page, QStringLiteral("lbxGroupFieldsSelected"), 137, 66, 92, 200);
    Caption(MakeWizardLabel(this, page, QStringLiteral("lblPriority"), 137, 272), 619);
    spbMoveGroupUp = MakeButton(this, page, QStringLiteral("spbMoveGroupUp"),
                                QStringLiteral("\u2191"), 180, 270);
    spbMoveGroupDown = MakeButton(this, page, QStringLiteral("spbMoveGroupDown"),
                                  QStringLiteral("\u2193"), 205, 270);
    imgGroups = MakeImage(this, page, QStringLiteral("imgGroups"), 242, 8, 238, 264);
}

void TppReportWizardDialog::CreateSimpleLayoutsPage(TPanel* page) {
    Caption(MakeWizardLabel(this, page, QStringLiteral("lblSimpleQuestion"), 10, 10, 235), 611);
    // MakeGroupBox writes each new caption label into this one variable, so it must go to Caption
    // before the next box is made.
    TLabel* caption = nullptr;
    gbxSimpleLayout =
        MakeGroupBox(this, page, QStringLiteral("gbxSimpleLayout"), 10, 50, 225, 70, caption);
    Caption(caption, 612);
    rdbLayoutVertical = ppPlaceControl<TRadioButton>(
        this, gbxSimpleLayout, QStringLiteral("rdbLayoutVertical"), 12, 22, 200, 17);
    rdbLayoutTabular = ppPlaceControl<TRadioButton>(
        this, gbxSimpleLayout, QStringLiteral("rdbLayoutTabular"), 12, 44, 200, 17);
    Caption(rdbLayoutVertical, 626);
    Caption(rdbLayoutTabular, 624);
    gbxSimpleOrientation =
        MakeGroupBox(this, page, QStringLiteral("gbxSimpleOrientation"), 10, 130, 225, 70, caption);
    Caption(caption, 217);
    rdbSimplePortrait = ppPlaceControl<TRadioButton>(
        this, gbxSimpleOrientation, QStringLiteral("rdbSimplePortrait"), 12, 22, 120, 17);
    rdbSimpleLandscape = ppPlaceControl<TRadioButton>(
        this, gbxSimpleOrientation, QStringLiteral("rdbSimpleLandscape"), 12, 44, 120, 17);
    Caption(rdbSimplePortrait, 148);
    Caption(rdbSimpleLandscape, 147);
    imgSimpleOrientation = MakeImage(this, gbxSimpleOrientation,
                                     QStringLiteral("imgSimpleOrientation"), 170, 22, 32, 32);
    imgSimpleOrientation->SetAutoSize(true);
    cbxSimpleAdjustField = ppPlaceControl<TCheckBox>(
        this, page, QStringLiteral("cbxSimpleAdjustField"), 10, 214, 17, 17);
    auto* adjust =
        MakeWizardLabel(this, page, QStringLiteral("lblSimpleAdjustField"), 30, 214, 200);
    Caption(adjust, 596);
    // The check box is only 17 wide and has no text of its own, so a click on the label beside it
    // flips the box, as a click on a box's own text would.
    adjust->OnClick = TNotifyEvent::FromFunction(
        [this](TObject*) { cbxSimpleAdjustField->SetChecked(!cbxSimpleAdjustField->Checked()); },
        this);
    imgSimpleLayout = MakeImage(this, page, QStringLiteral("imgSimpleLayout"), 255, 8, 225, 201);
}

void TppReportWizardDialog::CreateGroupLayoutsPage(TPanel* page) {
    Caption(MakeWizardLabel(this, page, QStringLiteral("lblGroupQuestion"), 10, 10, 235), 611);
    TLabel* caption = nullptr;
    gbxGroupLayout =
        MakeGroupBox(this, page, QStringLiteral("gbxGroupLayout"), 10, 44, 225, 92, caption);
    Caption(caption, 612);
    // Holds the addresses of the member pointers, so that the loop can create each button and
    // store it in its member. A button's layout number comes from its place in layoutButtons_, not
    // from its row here.
    const struct {
        TRadioButton** button;
        const char* name;
        int text;
        int left;
        int top;
    } buttons[] = {{&rdbLayoutStepped, "rdbLayoutStepped", 623, 12, 20},
                   {&rdbLayoutBlock, "rdbLayoutBlock", 601, 12, 42},
                   {&rdbLayoutOutline1, "rdbLayoutOutline1", 615, 12, 64},
                   {&rdbLayoutOutline2, "rdbLayoutOutline2", 616, 115, 20},
                   {&rdbLayoutAlignLeft1, "rdbLayoutAlignLeft1", 597, 115, 42},
                   {&rdbLayoutAlignLeft2, "rdbLayoutAlignLeft2", 598, 115, 64}};
    for (const auto& b : buttons) {
        *b.button = ppPlaceControl<TRadioButton>(this, gbxGroupLayout, QLatin1String(b.name),
                                                 b.left, b.top, 100, 17);
        Caption(*b.button, b.text);
    }
    gbxGroupOrientation =
        MakeGroupBox(this, page, QStringLiteral("gbxGroupOrientation"), 10, 142, 225, 66, caption);
    Caption(caption, 217);
    rdbGroupPortrait = ppPlaceControl<TRadioButton>(
        this, gbxGroupOrientation, QStringLiteral("rdbGroupPortrait"), 12, 20, 120, 17);
    rdbGroupLandscape = ppPlaceControl<TRadioButton>(
        this, gbxGroupOrientation, QStringLiteral("rdbGroupLandscape"), 12, 42, 120, 17);
    Caption(rdbGroupPortrait, 148);
    Caption(rdbGroupLandscape, 147);
    imgGroupOrientation = MakeImage(this, gbxGroupOrientation,
                                    QStringLiteral("imgGroupOrientation"), 170, 20, 32, 32);
    imgGroupOrientation->SetAutoSize(true);
    cbxGroupAdjustField = ppPlaceControl<TCheckBox>(
        this, page, QStringLiteral("cbxGroupAdjustField"), 10, 220, 17, 17);
    auto* adjust = MakeWizardLabel(this, page, QStringLiteral("lblGroupAdjustField"), 30, 220, 200);
    Caption(adjust, 596);
    adjust->OnClick = TNotifyEvent::FromFunction(
        [this](TObject*) { cbxGroupAdjustField->SetChecked(!cbxGroupAdjustField->Checked()); },
        this);
    imgGroupLayout = MakeImage(this, page, QStringLiteral("imgGroupLayout"), 255, 8, 225, 201);
}

void TppReportWizardDialog::CreateStylesPage(TPanel* page) {
    Caption(MakeWizardLabel(this, page, QStringLiteral("lblStyleQuestion"), 10, 10, 235), 627);
    lbxStyles = ppPlaceControl<TListBox>(this, page, QStringLiteral("lbxStyles"), 10, 50, 150, 120);
    // List rows are not recorded by Caption, so SetLanguage fills this list again itself, in the
    // same order.
    for (int text : kStyleTexts)
        lbxStyles->Items()->Add(ppGetLanguageText(text));
    imgStyle = MakeImage(this, page, QStringLiteral("imgStyle"), 255, 8, 225, 201);
}

void TppReportWizardDialog::CreateFinishPage(TPanel* page) {
    imgFinish = MakeImage(this, page, QStringLiteral("imgFinish"), 10, 16, 132, 261);
    imgFinish->SetCenter(true);
    Caption(MakeWizardLabel(this, page, QStringLiteral("lblFinished"), 160, 16, 310), 617);
    lblTitle = MakeWizardLabel(this, page, QStringLiteral("lblTitle"), 160, 60, 310);
    Caption(lblTitle, 625);
    edtDescription =
        ppPlaceControl<TEdit>(this, page, QStringLiteral("edtDescription"), 160, 92, 310, 21);
    Caption(MakeWizardLabel(this, page, QStringLiteral("lblNext"), 160, 136, 310), 607);
    rdbPreview =
        ppPlaceControl<TRadioButton>(this, page, QStringLiteral("rdbPreview"), 170, 170, 290, 17);
    rdbDesign =
        ppPlaceControl<TRadioButton>(this, page, QStringLiteral("rdbDesign"), 170, 194, 290, 17);
    Caption(rdbPreview, 618);
    Caption(rdbDesign, 613);
    // Finish passes the state of rdbPreview to Confirm, so the wizard is told false unless the
    // user chooses the preview.
    rdbDesign->SetChecked(true);
}

void TppReportWizardDialog::ConnectHandlers() {
    // Wraps a handler so that it runs only when a wizard is set and no show method is changing the
    // controls. The function is captured by value, because the event is called long after this
    // method has returned.
    const auto on = [this](auto fn) {
        return TNotifyEvent::FromFunction(
            [this, fn](TObject* sender) {
                if (wizard_ && !updating_) fn(sender);
            },
            this);
    };
    // Not wrapped by on, so that the dialog can be cancelled even when it has no wizard.
    btnCancel->OnClick =
        TNotifyEvent::FromFunction([this](TObject*) { SetModalResult(mrCancel); }, this);
    // Only the step is sent. The wizard decides which page comes next, so pages can be skipped
    // without a change here.
    btnBack->OnClick = on([this](TObject*) { wizard_->ChangePage(-1); });
    btnNext->OnClick = on([this](TObject*) { wizard_->ChangePage(1); });
    btnFinish->OnClick = on([this](TObject*) {
        // The wizard receives the description and the preview choice before the modal result is
        // set.
        wizard_->Confirm(edtDescription->Text(), rdbPreview->Checked());
        SetModalResult(mrOk);
    });
    cbxDataName->OnChange = on([this](TObject*) {
        const int index = cbxDataName->ItemIndex();
        // Row 0 and no row (-1) both give an empty name. Row 2 gives the text of the third entry.
        wizard_->SetReportName(index > 0 ? cbxDataName->Items()->Get(index) : QString());
    });
    // The row numbers are gathered into a vector of their own before the call, so they stay valid
    // if the list box is refilled during it.
    spbSelectField->OnClick =
        on([this](TObject*) { wizard_->SelectFields(SelectedIndexes(lbxFieldsAvailable)); });
    // Takes over the handler assigned just above, so a double click does the same as the button.
    // This line has to follow that assignment.
    lbxFieldsAvailable->OnDblClick = spbSelectField->OnClick;
    spbDeselectField->OnClick =
        on([this](TObject*) { wizard_->DeselectFields(SelectedIndexes(lbxFieldsSelected)); });
    lbxFieldsSelected->OnDblClick = spbDeselectField->OnClick;
    spbSelectAllFields->OnClick = on([this](TObject*) { wizard_->SelectAllFields(); });
    spbDeselectAllFields->OnClick = on([this](TObject*) { wizard_->DeselectAllFields(); });
    // Moves only the current row, even when several are marked. With no current row the wizard
    // gets -1.
    spbMoveFieldUp->OnClick =
        on([this](TObject*) { wizard_->MoveField(lbxFieldsSelected->ItemIndex(), -1); });
    spbMoveFieldDown->OnClick =
        on([this](TObject*) { wizard_->MoveField(lbxFieldsSelected->ItemIndex(), 1); });
    spbSelectGroupField->OnClick = on(
        [this](TObject*) { wizard_->SelectGroupFields(SelectedIndexes(lbxGroupFieldsAvailable)); });
    lbxGroupFieldsAvailable->OnDblClick = spbSelectGroupField->OnClick;
    spbDeselectGroupField->OnClick = on([this](TObject*) {
        wizard_->DeselectGroupFields(SelectedIndexes(lbxGroupFieldsSelected));
    });
    lbxGroupFieldsSelected->OnDblClick = spbDeselectGroupField->OnClick;
    spbMoveGroupUp->OnClick =
        on([this](TObject*) { wizard_->MoveGroup(lbxGroupFieldsSelected->ItemIndex(), -1); });
    spbMoveGroupDown->OnClick =
        on([this](TObject*) { wizard_->MoveGroup(lbxGroupFieldsSelected->ItemIndex(), 1); });

    // The position is the layout number: 0 and 1 are on the simple page, 2 to 7 on the group page.
    // ShowLayout indexes the same array, so the order must stay in step with the wizard's numbers.
    // rdbLayoutOutline1 is at index 4 and sends 4.
    layoutButtons_ = {rdbLayoutVertical,   rdbLayoutTabular,   rdbLayoutStepped,
                      rdbLayoutBlock,      rdbLayoutOutline1,  rdbLayoutOutline2,
                      rdbLayoutAlignLeft1, rdbLayoutAlignLeft2};
    for (size_t i = 0; i < layoutButtons_.size(); ++i) {
        layoutButtons_[i]->SetTag(static_cast<int>(i));
        // One handler serves all the buttons. It finds the dialog through the button's owner, so
        // these buttons must be created with the dialog as owner or the cast is wrong.
        layoutButtons_[i]->OnClick = on([](TObject* sender) {
            auto* radio = static_cast<TRadioButton*>(sender);
            auto* form = static_cast<TppReportWizardDialog*>(radio->Owner());
            // An event from a button that is not checked is dropped, so only the newly chosen
            // layout is sent.
            if (radio->Checked()) form->wizard_->SetLayoutType(static_cast<int>(radio->Tag()));
        });
    }
    orientationButtons_ = {rdbSimplePortrait, rdbSimpleLandscape, rdbGroupPortrait,
                           rdbGroupLandscape};
    for (size_t i = 0; i < orientationButtons_.size(); ++i) {
        // Both pages share one orientation, so the pairs get the same tags: indexes 0 and 2 give 0
        // for portrait, 1 and 3 give 1 for landscape.
        orientationButtons_[i]->SetTag(static_cast<int>(i % 2));
        orientationButtons_[i]->OnClick = on([](TObject* sender) {
            auto* radio = static_cast<TRadioButton*>(sender);
            auto* form = static_cast<TppReportWizardDialog*>(radio->Owner());
            if (radio->Checked()) form->wizard_->SetOrientation(static_cast<int>(radio->Tag()));
        });
    }
    lbxStyles->OnClick = on([this](TObject*) {
        // The list can report a click with no current row, and -1 is not a style number.
        if (lbxStyles->ItemIndex() >= 0) wizard_->SetStyleType(lbxStyles->ItemIndex());
    });
    // The two boxes stand for one setting. Whichever is clicked stores its state in the wizard,
    // and ShowAdjust copies it to the other without starting this handler's work again.
    for (TCheckBox* box : {cbxSimpleAdjustField, cbxGroupAdjustField})
        box->OnClick = on([this](TObject* sender) {
            wizard_->AdjustFieldWidths = static_cast<TCheckBox*>(sender)->Checked();
            ShowAdjust(wizard_->AdjustFieldWidths);
        });
}

void TppReportWizardDialog::WindowCreated() {
    inherited::WindowCreated();
    // All the controls are owned by the form however deeply they are nested, so one flat loop
    // reaches them. The cast passes over components that are not windowed controls.
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* control = dynamic_cast<TWinControl*>(Components(i)))
            control->Widget()->setObjectName(control->Name());
}

void TppReportWizardDialog::SetLanguage() {
    // Does nothing until SetWizard has been called, so a call made earlier must be repeated
    // afterwards.
    if (!wizard_) return;
    SetCaption(ppGetLanguageText(kCaption));
    btnFinish->SetCaption(ppGetLanguageText(kFinish));
    btnCancel->SetCaption(ppGetLanguageText(ppTextCancel));
    btnNext->SetCaption(ppGetLanguageText(kNext) + QStringLiteral(" >"));
    btnBack->SetCaption(QStringLiteral("< ") + ppGetLanguageText(kBack));
    for (const auto& [label, text] : labelTexts_)
        label->SetCaption(ppGetLanguageText(text));
    for (const auto& [button, text] : radioTexts_)
        button->SetCaption(ppGetLanguageText(text));
    // Clearing the list loses the current row, so it is kept here and set again once the new texts
    // are in.
    const int style = lbxStyles->ItemIndex();
    // Silences the style handler while the rows are replaced. The guard puts back the former value
    // on every way out.
    QScopedValueRollback guard(updating_, true);
    lbxStyles->Items()->Clear();
    for (int text : kStyleTexts)
        lbxStyles->Items()->Add(ppGetLanguageText(text));
    lbxStyles->SetItemIndex(style);
}

// Expects a page from 0 to 5; any other number would leave every page hidden. Page 0 disables Back
// and page 5 disables Next.
void TppReportWizardDialog::ShowPage(int page) {
    page_ = page;
    for (int i = 0; i < kPageCount; ++i)
        pages_[i]->SetVisible(i == page);
    btnBack->SetEnabled(page > 0);
    btnNext->SetEnabled(page < kPageCount - 1);
    // Focus can only go to a window on screen. Before that, the call just sets the page and the
    // buttons.
    if (!Visible()) return;
    TWinControl* first = nullptr;
    switch (page) {
    case 0:
        first = cbxDataName;
        break;
    case 1:
        first = lbxGroupFieldsAvailable;
        break;
    case 2:
        // Focus starts on the layout in use, with the vertical one as the fallback.
        first = rdbLayoutTabular->Checked() ? rdbLayoutTabular : rdbLayoutVertical;
        break;
    case 3:
        first = rdbLayoutStepped;
        break;
    case 4:
        first = lbxStyles;
        break;
    default:
        // When the description edit is hidden, focus goes to the first choice instead. The cast
        // gives both branches a common pointer type, which the conditional operator needs.
        first = edtDescription->Visible() ? static_cast<TWinControl*>(edtDescription) : rdbPreview;
    }
    // A disabled control cannot take the focus, so the focus then stays where it was.
    if (first && first->Enabled()) SetActiveControl(first->Widget());
}

void TppReportWizardDialog::FillList(TListBox* list, const std::vector<TppField*>& fields,
                                     int select) {
    TStrings* items = list->Items();
    // The list box repaints once after the whole refill and not for each row.
    items->BeginUpdate();
    items->Clear();
    // Each row carries its field as the attached object, so two fields with the same alias can
    // still be told apart.
    for (TppField* field : fields)
        items->AddObject(field->FieldAlias(), field);
    items->EndUpdate();
    for (int i = 0; i < items->Count(); ++i)
        list->SetSelected(i, false);
    // An index outside the list means no current row: with 3 rows, a select of 3 becomes -1.
    list->SetItemIndex(select >= 0 && select < items->Count() ? select : -1);
    // A multiple selection list keeps its marked rows apart from the current row, so both are set;
    // otherwise the row would be current but not marked.
    if (list->ItemIndex() >= 0 && list->MultiSelect()) list->SetSelected(list->ItemIndex(), true);
}

// Returns the row numbers in ascending order, or an empty vector when nothing is marked and there
// is no current row.
std::vector<int> TppReportWizardDialog::SelectedIndexes(const TListBox* list) {
    std::vector<int> indexes;
    const int count = list->Items()->Count();
    if (list->MultiSelect()) {
        for (int i = 0; i < count; ++i)
            if (list->Selected(i)) indexes.push_back(i);
    }
    // Covers single selection lists, and multiple selection lists with no marked row. The upper
    // bound keeps out an index beyond the present rows.
    if (indexes.empty() && list->ItemIndex() >= 0 && list->ItemIndex() < count)
        indexes.push_back(list->ItemIndex());
    return indexes;
}

// Reads the row counts of both lists, so call it after they have been refilled.
void TppReportWizardDialog::UpdateFieldButtons() {
    const bool available = lbxFieldsAvailable->Items()->Count() > 0;
    const bool selected = lbxFieldsSelected->Items()->Count() > 0;
    spbSelectField->SetEnabled(available);
    spbSelectAllFields->SetEnabled(available);
    spbDeselectField->SetEnabled(selected);
    spbDeselectAllFields->SetEnabled(selected);
    // A change of order needs at least two rows.
    spbMoveFieldUp->SetEnabled(lbxFieldsSelected->Items()->Count() > 1);
    spbMoveFieldDown->SetEnabled(lbxFieldsSelected->Items()->Count() > 1);
}

void TppReportWizardDialog::UpdateGroupButtons(int groupCount) {
    // Another group needs both a field to take and room below the limit. With kMaxGroups groups
    // the button is off even if fields remain.
    spbSelectGroupField->SetEnabled(lbxGroupFieldsAvailable->Items()->Count() > 0 &&
                                    groupCount < TppReportWizard::kMaxGroups);
    spbDeselectGroupField->SetEnabled(lbxGroupFieldsSelected->Items()->Count() > 0);
    spbMoveGroupUp->SetEnabled(groupCount > 1);
    spbMoveGroupDown->SetEnabled(groupCount > 1);
}

void TppReportWizardDialog::DrawGroupsPicture(const std::vector<TppField*>& groups,
                                              const std::vector<TppField*>& others) {
    TBitmap* bitmap = imgGroups->Picture()->Bitmap();
    // Each call starts from the base picture and draws the boxes and names over it, since the
    // number of groups may have changed.
    ppDrawMetaBitmap(&ppMetaBitmapClass<TppGroupsPageBitmap>, bitmap);
    TCanvas* canvas = bitmap->Canvas();
    // All boxes share this right edge, and the innermost one ends at this bottom. The gap is the
    // corner left out of the outermost box.
    constexpr int right = 224;
    constexpr int bottom = 254;
    constexpr int gap = 7;
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(clWhite);
    canvas->Font()->SetName(QStringLiteral("MS Sans Serif"));
    canvas->Font()->SetSize(8);
    canvas->Font()->SetStyle(TFontStyles{fsBold});
    canvas->Font()->SetColor(RGB(0, 0, 255));
    const int n = static_cast<int>(groups.size());
    // Each group level lies 7 further right and 30 further down than the one around it: level 0
    // starts at (16, 12) and level 1 at (23, 42).
    for (int i = 0; i < n; ++i) {
        const int x = 16 + 7 * i;
        const int y = 12 + 30 * i;
        // Only the outermost box has its upper right corner cut: its top line ends at 217 and its
        // right line starts 7 lower.
        const int cut = i == 0 ? gap : 0;
        // Open at the lower left, where the next level's box begins.
        ppMetaLine(canvas, x, y, right - cut, y, RGB(0, 0, 255));
        ppMetaLine(canvas, right, y + cut, right, y + 25, RGB(0, 0, 255));
        ppMetaLine(canvas, x, y, x, y + 25, RGB(0, 0, 255));
        canvas->Brush()->SetColor(clWhite);
        canvas->TextOut(x + 2, y + 2, groups[i]->FieldAlias());
    }
    // The black box for the remaining fields continues the same steps. With two groups it starts
    // at (30, 72); with none it is itself the outermost and gets the cut corner.
    const int left = 16 + 7 * n;
    const int top = 12 + 30 * n;
    const int cut = n == 0 ? gap : 0;
    ppMetaLine(canvas, left, top, right - cut, top, clBlack);
    ppMetaLine(canvas, right, top + cut, right, bottom, clBlack);
    ppMetaLine(canvas, left, top, left, bottom, clBlack);
    ppMetaLine(canvas, left, bottom, right, bottom, clBlack);
    canvas->Font()->SetStyle(TFontStyles{});
    canvas->Font()->SetColor(clBlack);
    canvas->Brush()->SetColor(clWhite);
    // Measured after the switch from bold to plain, as the names below are written in the plain
    // font.
    const int textHeight = canvas->TextHeight(QStringLiteral("W"));
    const int lineHeight = textHeight + 4;
    // Many groups leave little room, so the names are left out when not even one line fits. Text
    // 13 high needs a box at least 19 high.
    if (bottom - top >= textHeight + 6) {
        int x = left + 2;
        int y = top + 2;
        QString line;
        for (size_t i = 0; i < others.size(); ++i) {
            const QString alias = others[i]->FieldAlias() +
                                  (i + 1 < others.size() ? QStringLiteral(", ") : QString());
            const int width = canvas->TextWidth(alias);
            // Wraps only when the line already holds a name, so a name wider than the box is drawn
            // on its own line without a blank line before it.
            if (x > left + 2 && x + width > right - 2) {
                if (y + lineHeight >= bottom - lineHeight) break;
                x = left + 2;
                y += lineHeight;
            }
            canvas->TextOut(x, y, alias);
            x += width;
        }
    }
}

void TppReportWizardDialog::ShowLayout(int simpleLayout, int groupLayout) {
    QScopedValueRollback guard(updating_, true);
    // Layout 0 checks the vertical button, and any other value the tabular one.
    layoutButtons_[simpleLayout == 0 ? 0 : 1]->SetChecked(true);
    // The group page has buttons for 2 to 7 only. For other values its checked button stays as it
    // was, while the picture below is still drawn.
    if (groupLayout >= 2 && groupLayout < static_cast<int>(layoutButtons_.size()))
        layoutButtons_[groupLayout]->SetChecked(true);
    DrawPicture(imgSimpleLayout, ppLayoutBitmapClass(simpleLayout));
    DrawPicture(imgGroupLayout, ppLayoutBitmapClass(groupLayout));
}

// Sets both pages together, as they show one orientation: 0 is portrait and anything else
// landscape.
void TppReportWizardDialog::ShowOrientation(int orientation) {
    QScopedValueRollback guard(updating_, true);
    (orientation == 0 ? rdbSimplePortrait : rdbSimpleLandscape)->SetChecked(true);
    (orientation == 0 ? rdbGroupPortrait : rdbGroupLandscape)->SetChecked(true);
    DrawPicture(imgSimpleOrientation, ppOrientationBitmapClass(orientation));
    DrawPicture(imgGroupOrientation, ppOrientationBitmapClass(orientation));
}

void TppReportWizardDialog::ShowStyle(int style) {
    QScopedValueRollback guard(updating_, true);
    // The style number is used directly as the row, which holds because the rows follow
    // kStyleTexts.
    lbxStyles->SetItemIndex(style);
    DrawPicture(imgStyle, ppStyleBitmapClass(style));
}

void TppReportWizardDialog::ShowAdjust(bool adjust) {
    // When called from a check box handler, this keeps the other box's change from coming back as
    // a new user action, and the flag drops again on return.
    QScopedValueRollback guard(updating_, true);
    cbxSimpleAdjustField->SetChecked(adjust);
    cbxGroupAdjustField->SetChecked(adjust);
}
