/*
 * Lets the user pick a label and previews a sheet of it in a sample report. Choices cascade: the
 * printer type fills the families, the family fills the labels, and the selected label is parsed
 * into definition_, applied to the sample and drawn by the viewer. labelShown_ and the OK button
 * change together, so a definition can be confirmed only after it has parsed. When the viewer is
 * busy, sampleBehind_ records that the drawing lags behind the selection, and the viewer's state
 * change event catches up later.
 */
#include "designer/dialogs/labelwizard/labelwizarddialog.h"

#include "designer/dialogs/common/wizardframe.h"
#include "designer/wizards/labels/labelregistry.h"
#include "platform/core/format.h"
#include "platform/core/lists.h"
#include "platform/graphics/colors.h"
#include "platform/graphics/graphics.h"
#include "platform/ui/buttons.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/graphiccontrols.h"
#include "platform/ui/stdctrls.h"
#include "report/components/shapes/shape.h"
#include "report/foundation/language.h"
#include "report/foundation/printersetup.h"
#include "report/foundation/settings.h"
#include "report/model/bands/detailband.h"
#include "report/model/report/report.h"
#include "report/preview/viewer.h"

#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>

RL_DEFINE_CLASS(TppLabelTemplateWizardDialog) {}

namespace {
constexpr int kLabelWizardCaption = 1119;
constexpr int kPrinterInformation = 1120;
constexpr int kDotMatrix = 1121;
constexpr int kLaser = 1122;
constexpr int kPaperTray = 221;
constexpr int kProducts = 1123;
constexpr int kLabelInformation = 1124;
// Language text numbers in the same order as the two arrays below and as captions_ and values_:
// one index stands for one row, so a change of order has to be made in all of them and in
// ShowInformation.
constexpr int kInformation[4] = {588, 184, 183, 219};

const char* const kInformationNames[4] = {"Type", "Height", "Width", "PaperSize"};
const char* const kInformationCaptions[4] = {"Type", "Height", "Width", "Paper Size"};

TLabel* MakeLabel(TComponent* owner, TWinControl* parent, const QString& name, const QString& text,
                  int left, int top) {
    auto* label = NewObject<TLabel>(owner);
    label->SetName(name);
    label->SetParent(parent);
    label->SetCaption(text);
    label->SetLeft(left);
    label->SetTop(top);
    return label;
}

// A group frame whose caption sits on its top line, opaque so that it hides the line.
TLabel* Group(TComponent* owner, TWinControl* parent, const QString& name, const QString& text,
              int left, int top, int width, int height, int captionTop) {
    ppPlaceControl<TBevel>(owner, parent, QStringLiteral("bvl") + name, left, top, width, height)
        ->SetShape(bsFrame);
    TLabel* caption =
        MakeLabel(owner, parent, QStringLiteral("lbl") + name, text, left + 6, captionTop);
    caption->SetTransparent(false);
    return caption;
}

// The labels of one sheet: rows that fit the printable height (each label but the last
// followed by the bottom offset) in every column.
int LabelsPerSheet(const TppLabelDefinition& d) {
    // n labels need n heights and n - 1 offsets, so one offset is added to the room before
    // dividing by the pitch. Paper 10.5 high with margins of 0.5 and 0.5, labels of 2 and an
    // offset of 0.5 give a room of 10 and a pitch of 2.5: 4 rows, where 9.5 / 2.5 would lose the
    // last one.
    const double pitch = double(d.LabelHeight) + d.BottomOffset;
    const double room = double(d.PaperHeight) - d.TopMargin - d.BottomMargin + d.BottomOffset;
    // The small addition keeps a quotient such as 9.99999999 from being floored to 9 by rounding
    // error. A pitch of zero or less gives one row, and the result stays within 1 to 1000.
    const int rows = pitch > 0 ? std::clamp(int(std::floor(room / pitch + 1e-6)), 1, 1000) : 1;
    return rows * std::max(d.ColumnCount, 1);
}

QString Number(double value) {
    // Seven significant digits drop the tail a float shows once widened to double: 2.6 held as a
    // float is about 2.5999999 and is still written as 2.6.
    return FloatToStrF(value, ffGeneral, 7, 0);
}
} // namespace

TppLabelTemplateWizardDialog::TppLabelTemplateWizardDialog(TComponent* owner) : TppForm(owner) {
    SetCaption(QStringLiteral("Label Templates"));
    TPanel* bottom = ppMakeWizardFrame(this);
    SetBorderIcons({});
    ok_ = ppPlaceControl<TButton>(this, bottom, QStringLiteral("btnOK"), 326, 19, 75, 23);
    ok_->SetCaption(QStringLiteral("OK"));
    // Setting the modal result is what ends ShowModal; the wizard goes on only when it gets mrOk.
    ok_->OnClick = TNotifyEvent::FromFunction([this](TObject*) { SetModalResult(mrOk); }, this);
    cancel_ = ppPlaceControl<TButton>(this, bottom, QStringLiteral("btnCancel"), 405, 19, 75, 23);
    cancel_->SetCaption(QStringLiteral("Cancel"));
    cancel_->OnClick =
        TNotifyEvent::FromFunction([this](TObject*) { SetModalResult(mrCancel); }, this);

    // The notebook with its one page, "Label Selection".
    notebook_ = NewObject<TPanel>(this);
    notebook_->SetName(QStringLiteral("nbkWizard"));
    notebook_->SetParentForm(this);
    notebook_->SetBevelOuter(bvNone);
    notebook_->SetAlign(alClient);
    MakeLabel(this, notebook_, QStringLiteral("lblPage2"), QStringLiteral("Page 2"), 442, 7)
        ->SetVisible(false);
    left_ = NewObject<TPanel>(this);
    left_->SetName(QStringLiteral("pnlLeft"));
    left_->SetParent(notebook_);
    left_->SetBevelOuter(bvNone);
    left_->SetWidth(233);
    left_->SetAlign(alLeft);

    printerCaption_ = Group(this, left_, QStringLiteral("Printer"),
                            QStringLiteral(" Printer information"), 9, 8, 214, 90, 2);
    dotMatrixButton_ =
        ppPlaceControl<TRadioButton>(this, left_, QStringLiteral("rbDotMatrix"), 19, 17, 190, 17);
    dotMatrixButton_->SetCaption(QStringLiteral("Dot matrix"));
    // The tags are the argument the shared click handler passes to SetPrinterType: 1 for dot
    // matrix, 0 for laser.
    dotMatrixButton_->SetTag(1);
    laserButton_ =
        ppPlaceControl<TRadioButton>(this, left_, QStringLiteral("rbLaser"), 19, 36, 190, 17);
    laserButton_->SetCaption(QStringLiteral("Laser and ink jet"));
    laserButton_->SetTag(0);
    // Checked before the click handler is attached, so nothing is loaded while the lists do not
    // exist yet. The SetPrinterType(0) call at the end of the constructor has to agree with this
    // choice.
    laserButton_->SetChecked(true);
    trayCaption_ = MakeLabel(this, left_, QStringLiteral("lblPaperTray"),
                             QStringLiteral("Paper Tray"), 19, 56);
    trays_ =
        ppPlaceControl<TComboBox>(this, left_, QStringLiteral("cbxPaperTray"), 19, 71, 190, 21);
    trays_->SetStyle(csDropDownList);

    productsCaption_ = Group(this, left_, QStringLiteral("Products"), QStringLiteral("Products"), 9,
                             108, 214, 113, 102);
    families_ =
        ppPlaceControl<TComboBox>(this, left_, QStringLiteral("cbxFamilies"), 20, 118, 190, 21);
    families_->SetStyle(csDropDownList);
    labels_ = ppPlaceControl<TListBox>(this, left_, QStringLiteral("lbxLabels"), 19, 145, 190, 69);

    informationCaption_ = Group(this, left_, QStringLiteral("Information"),
                                QStringLiteral(" Label information "), 9, 232, 214, 83, 225);
    for (int i = 0; i < 4; ++i) {
        const QString name = QLatin1String(kInformationNames[i]);
        // Rows are 18 apart: 241, 259, 277 and 295.
        const int top = 241 + 18 * i;
        captions_[i] = MakeLabel(this, left_, QStringLiteral("lbl") + name,
                                 QLatin1String(kInformationCaptions[i]), 19, top);
        values_[i] = MakeLabel(this, left_, QStringLiteral("lbl") + name + QStringLiteral("Value"),
                               {}, 105, top);
    }

    // Needed before the viewer, which is given the sample below, and before LoadPaperTrays, which
    // reads the bins from the sample's printer setup.
    CreateSampleReport();
    viewer_ = NewObject<TppViewer>(this);
    viewer_->SetName(QStringLiteral("vwrSample"));
    viewer_->SetParent(notebook_);
    viewer_->SetBevelOuter(bvNone);
    viewer_->SetAlign(alClient);
    viewer_->SetPageColor(clWindow);
    viewer_->SetZoomSetting(zsWholePage);
    viewer_->SetReport(sample_);

    for (TRadioButton* button : {dotMatrixButton_, laserButton_})
        button->OnClick = TNotifyEvent::FromFunction(
            [this](TObject* sender) {
                auto* radio = static_cast<TRadioButton*>(sender);
                // Acts for the button that is now checked; a click event from one that has lost
                // its check must not load the other printer type.
                if (radio->Checked()) SetPrinterType(static_cast<int>(radio->Tag()));
            },
            this);
    families_->OnClick = TNotifyEvent::FromFunction([this](TObject*) { LoadLabels(); }, this);
    labels_->OnClick = TNotifyEvent::FromFunction([this](TObject*) { ShowSelectedLabel(); }, this);
    // The viewer reports the end of a run before it stops being busy: catch up afterwards.
    viewer_->OnPrintStateChange = TNotifyEvent::FromFunction(
        [this](TObject*) {
            if (!sampleBehind_) return;
            // A zero timer runs on a later pass of the event loop. With the widget as its context,
            // the call is dropped if the window goes first.
            QTimer::singleShot(0, Widget(), [this] {
                // Both conditions are tested again because a click may have caught up, or started
                // another run, in the meantime. The current selection is read afresh, so several
                // clicks during one run lead to a single redraw of the last label.
                if (sampleBehind_ && !viewer_->Busy()) ShowSelectedLabel();
            });
        },
        this);

    // The first load comes last in the constructor: it runs the whole cascade and so needs the
    // lists, the OK button, the value labels, the sample, its shape and the viewer.
    SetLabelShown(false);
    SetPrinterType(0);
    LoadPaperTrays();
}

TppLabelTemplateWizardDialog::~TppLabelTemplateWizardDialog() = default;

void TppLabelTemplateWizardDialog::CreateSampleReport() {
    sample_ = NewObject<TppReport>(this);
    sample_->SetName(QStringLiteral("rptSample"));
    // The figures below are in thousandths of a millimetre: 215900 is 215.9 mm, or 8.5 inches, and
    // a margin of 6350 is a quarter of an inch.
    sample_->SetUnits(utMMThousandths);
    sample_->SetAutoStop(false);
    // One page is enough, as the preview shows a single sheet.
    sample_->SetPageLimit(1);
    sample_->SetDeviceType(QStringLiteral("Screen"));
    sample_->OutlineSettings()->SetEnabled(false);
    sample_->TextSearchSettings()->SetEnabled(false);
    TppPrinterSetup* setup = sample_->PrinterSetup();
    setup->SetPrinterName(QStringLiteral("Default"));
    setup->SetBinName(QStringLiteral("Default"));
    setup->SetPaperName(QStringLiteral("Letter"));
    setup->SetPaperWidth(215900);
    setup->SetPaperHeight(279401);
    setup->SetMarginLeft(6350);
    setup->SetMarginTop(6350);
    setup->SetMarginRight(6350);
    setup->SetMarginBottom(6350);
    TppDetailBand* detail = sample_->DetailBand();
    detail->SetHeight(13229);
    // One shape, owned by the dialog, serves for every label: ShowSelectedLabel resizes it instead
    // of making a new one.
    shape_ = NewObject<TppShape>(this);
    shape_->SetName(QStringLiteral("Shape1"));
    shape_->SetBand(detail);
    shape_->SetBounds(529, 0, 13229, 13229);
}

void TppLabelTemplateWizardDialog::WindowCreated() {
    inherited::WindowCreated();
    // Tests and the accessibility tree find the controls by their component names.
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* control = dynamic_cast<TWinControl*>(Components(i)))
            control->Widget()->setObjectName(control->Name());
}

void TppLabelTemplateWizardDialog::SetLanguage() {
    // Without a wizard the captions set in the constructor stay, so SetWizard has to be called
    // before this.
    if (!wizard_) return;
    SetCaption(ppGetLanguageText(kLabelWizardCaption));
    printerCaption_->SetCaption(ppGetLanguageText(kPrinterInformation));
    dotMatrixButton_->SetCaption(ppGetLanguageText(kDotMatrix));
    laserButton_->SetCaption(ppGetLanguageText(kLaser));
    trayCaption_->SetCaption(ppGetLanguageText(kPaperTray));
    productsCaption_->SetCaption(ppGetLanguageText(kProducts));
    informationCaption_->SetCaption(ppGetLanguageText(kLabelInformation));
    for (int i = 0; i < 4; ++i)
        captions_[i]->SetCaption(ppGetLanguageText(kInformation[i]));
    cancel_->SetCaption(ppGetLanguageText(ppTextCancel));
    ok_->SetCaption(ppGetLanguageText(ppTextOK));
}

void TppLabelTemplateWizardDialog::ShowFirstPage() {
    notebook_->SetVisible(true);
}

void TppLabelTemplateWizardDialog::LoadPaperTrays() {
    TStrings* items = trays_->Items();
    sample_->PrinterSetup()->GetBinNames(items);
    // The first tray is the default, or no selection at all when the printer reports none.
    trays_->SetItemIndex(items->Count() > 0 ? 0 : -1);
    // There is no break, so the last match wins: with Default, Manual Feed and Manual Envelope the
    // index ends at 2. The comparison is case-sensitive.
    for (int i = 0; i < items->Count(); ++i)
        if (items->Get(i).contains(QLatin1String("Manual"))) trays_->SetItemIndex(i);
}

QString TppLabelTemplateWizardDialog::GetPaperTray() const {
    const int index = trays_->ItemIndex();
    // With no tray selected the result is an empty string, which the wizard passes on as the bin
    // name.
    return index >= 0 ? trays_->Items()->Get(index) : QString();
}

void TppLabelTemplateWizardDialog::SetPrinterType(int tag) {
    // Set before the lists are filled, because LoadLabels reads it to fetch the entries for the
    // same printer type. A tag other than 1 counts as laser.
    dotMatrix_ = tag == 1;
    TStrings* items = families_->Items();
    ppGetLabelSets(dotMatrix_, items);
    // Falls back to the first family when the preferred one is absent, and to -1 for an empty
    // list, which makes LoadLabels clear the labels.
    int selected = items->Count() > 0 ? 0 : -1;
    for (int i = 0; i < items->Count(); ++i)
        if (items->Get(i).compare(QLatin1String("Avery Standard"), Qt::CaseInsensitive) == 0) {
            selected = i;
            break;
        }
    families_->SetItemIndex(selected);
    LoadLabels();
}

void TppLabelTemplateWizardDialog::LoadLabels() {
    // What is shown belongs to the list being replaced.
    SetLabelShown(false);
    TStrings* items = labels_->Items();
    const int family = families_->ItemIndex();
    if (family >= 0)
        ppGetLabelEntries(families_->Items()->Get(family), dotMatrix_, items);
    else
        items->Clear();
    // With no label to select, ShowSelectedLabel returns at its first check and OK stays disabled.
    if (items->Count() > 0) labels_->SetItemIndex(0);
    ShowSelectedLabel();
}

void TppLabelTemplateWizardDialog::SetLabelShown(bool value) {
    labelShown_ = value;
    ok_->SetEnabled(value);
    // Only false touches the value labels; for true, ShowInformation fills them, so the order of
    // those two calls does not matter.
    if (!value)
        for (TLabel* label : values_)
            label->SetCaption({});
}

void TppLabelTemplateWizardDialog::ShowSelectedLabel() {
    const int family = families_->ItemIndex();
    const int index = labels_->ItemIndex();
    if (family < 0 || index < 0) return;
    // Each list item carries its label set, and the list index doubles as the entry's index in
    // that set. The list box must therefore keep the order in which the entries were loaded;
    // sorting it would pick the wrong label.
    auto* set = static_cast<TppLabelSet*>(labels_->Items()->GetObject(index));
    // Parsed into a local, so a failure leaves definition_ at the last label that did parse.
    TppLabelDefinition parsed;
    QString error;
    if (!TppLabelSet::ParseEntry(set, index, parsed, &error)) {
        // The tables were checked when they loaded; a label that still does not parse is
        // not offered for OK.
        SetLabelShown(false);
        // Must follow SetLabelShown(false), which blanks this label along with the others.
        values_[0]->SetCaption(error);
        return;
    }
    definition_ = std::move(parsed);
    // OK takes the label the list shows even while the sample is still being drawn; the
    // sample takes it once its run has ended.
    if (viewer_->Busy()) {
        SetLabelShown(true);
        sampleBehind_ = true;
        return;
    }
    // Cleared before RegenerateReport below: otherwise the end of that run would be taken for a
    // pending label and start yet another one.
    sampleBehind_ = false;
    TppLabelSet::ApplyDefinition(definition_, sample_);
    // The definition's sizes are used unconverted, so they fit only once ApplyDefinition has
    // prepared the sample for this label.
    shape_->SetWidth(definition_.LabelWidth);
    shape_->SetHeight(definition_.LabelHeight);
    // Without data the engine prints the detail band for one record: the sample asks for
    // one band a label so that the whole sheet shows.
    sample_->DetailBand()->SetBandsPerRecord(LabelsPerSheet(definition_));
    SetLabelShown(true);
    ShowInformation();
    viewer_->RegenerateReport();
}

void TppLabelTemplateWizardDialog::ShowInformation() {
    // A size of 2.5 reads 2.5" in inches and 2.5mm in millimetres; other units get no suffix.
    const QString suffix = definition_.Unit == utInches        ? QStringLiteral("\"")
                           : definition_.Unit == utMillimeters ? QStringLiteral("mm")
                                                               : QString();
    values_[0]->SetCaption(definition_.Category);
    values_[1]->SetCaption(Number(definition_.LabelHeight) + suffix);
    values_[2]->SetCaption(Number(definition_.LabelWidth) + suffix);
    // The paper comes from the sample and not from the definition, so this has to run after
    // ApplyDefinition.
    TppPrinterSetup* setup = sample_->PrinterSetup();
    const QString paper = setup->PaperName();
    // A custom paper has no telling name, so its size is shown instead: 4 by 6 becomes (4 x 6), in
    // the setup's own unit and without a suffix.
    values_[3]->SetCaption(paper.compare(QLatin1String("Custom"), Qt::CaseInsensitive) == 0
                               ? QStringLiteral("(") + Number(setup->PaperWidth()) +
                                     QStringLiteral(" x ") + Number(setup->PaperHeight()) +
                                     QStringLiteral(")")
                               : paper);
}
