/*
 * Builds the main window from its stored form and moves the receipt layout between the report's
 * template and the file at templatePath_. AfterConstruction reads the form and caches pointers to
 * its parts, and Notification clears them again as parts go away. Loading and saving both run
 * through WithReceiptTemplate, while opening a file and closing the window first pass
 * QuerySaveLayout.
 */
#include "app/form1.h"

#include "designer/core/designer.h"
#include "platform/core/exceptions.h"
#include "platform/core/format.h"
#include "platform/core/streams.h"
#include "platform/storage/paths.h"
#include "platform/streaming/filer.h"
#include "platform/ui/buttons.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/extctrls.h"
#include "report/foundation/language.h"
#include "report/model/report/report.h"
#include "report/templates/template.h"
#include "resources/forms/storedforms.h"

#include <QFileInfo>
#include <QScopeGuard>

RL_DEFINE_CLASS(TForm1) {
    b.Method("FormCreate", &TForm1::FormCreate);
    b.Method("Button1Click", &TForm1::Button1Click);
    b.Method("Button2Click", &TForm1::Button2Click);
}

namespace {

constexpr int kSaveChangesTo = 357; // "Save changes to <filename> ?"

// The cast gives null both for a missing name and for a part of another class, so one error covers
// the two cases.
template <class T> void StoredPart(TComponent* form, const char* name, T*& slot) {
    slot = dynamic_cast<T*>(form->FindComponent(QLatin1String(name)));
    if (!slot)
        throw EComponentError(
            QStringLiteral("The stored form %1 holds no %2 of class %3")
                .arg(form->ClassName(), QLatin1String(name), T::StaticClass()->ClassName()));
}

} // namespace

TForm1::TForm1(TComponent* owner) : TForm(owner) {}

TForm1::~TForm1() = default;

// The form is read first, so the parts are already found when the inherited step runs.
void TForm1::AfterConstruction() {
    ReadStoredForm();
    inherited::AfterConstruction();
}

void TForm1::ReadStoredForm() {
    TBytesStream stream(StoredFormBinary(QStringLiteral("TFORM1")));
    TReader reader(stream);
    reader.ReadRootComponent(this);
    FindParts();
}

void TForm1::FindParts() {
    StoredPart(this, "Panel1", panel1_);
    StoredPart(this, "Button1", button1_);
    StoredPart(this, "Button2", button2_);
    StoredPart(this, "rptReceipt", rptReceipt_);
    StoredPart(this, "ppDesigner1", ppDesigner1_);
    StoredPart(this, "ppReportOriginal", ppReportOriginal_);
}

// Clears the pointer to a part that is being removed, which is what the null checks in the other
// methods rely on.
void TForm1::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    if (operation != opRemove) return;
    if (component == panel1_) panel1_ = nullptr;
    if (component == button1_) button1_ = nullptr;
    if (component == button2_) button2_ = nullptr;
    if (component == rptReceipt_) rptReceipt_ = nullptr;
    if (component == ppDesigner1_) ppDesigner1_ = nullptr;
    if (component == ppReportOriginal_) ppReportOriginal_ = nullptr;
}

void TForm1::FormCreate(TObject*) {
    templatePath_ = QStringLiteral(".\\Vantorin.rtm");
}

// Throws when the report is gone, has no template or has one of another class. The path is set on
// each call, so a load and a save use the same file.
TppTemplate* TForm1::ReceiptTemplate() {
    auto* tmpl = rptReceipt_ ? dynamic_cast<TppTemplate*>(rptReceipt_->Template()) : nullptr;
    if (!tmpl) throw EComponentError(QStringLiteral("The receipt layout has no template"));
    // Through the template's setter, so the report and an open designer learn the name.
    tmpl->SetFileName(templatePath_);
    return tmpl;
}

void TForm1::Button1Click(TObject*) {
    // Without a file there is nothing to load, so no question is asked and the designer opens on
    // the current layout.
    if (QFileInfo(MapPathSeparators(templatePath_)).isFile()) {
        // Loading would drop edits that were never saved.
        if (!QuerySaveLayout()) return;
        WithReceiptTemplate([](TppTemplate* tmpl) { tmpl->LoadFromFile(); });
    }
    if (ppDesigner1_) ppDesigner1_->ShowModal();
}

void TForm1::Button2Click(TObject*) {
    WithReceiptTemplate([](TppTemplate* tmpl) { tmpl->Save(); });
}

// The mark is read before ReceiptTemplate, because naming the file can already change it. If that
// call or act throws, the guard puts the old mark back: an unmodified layout whose load fails is
// unmodified again. On success the guard is dismissed and the mark stays as act left it.
void TForm1::WithReceiptTemplate(const std::function<void(TppTemplate*)>& act) {
    const bool modified = rptReceipt_ && rptReceipt_->Modified();
    auto keepMark = qScopeGuard([this, modified] {
        if (rptReceipt_) rptReceipt_->SetModified(modified);
    });
    act(ReceiptTemplate());
    keepMark.dismiss();
}

bool TForm1::QuerySaveLayout() {
    if (!rptReceipt_ || !rptReceipt_->Modified()) return true;
    const QString question =
        Format(ppPlaceholdersToFormat(ppGetLanguageText(kSaveChangesTo)), {templatePath_});
    switch (MessageDlg(question, mtConfirmation, mbYesNoCancel)) {
    case mrYes:
        // A failed save throws past the return, so the caller neither loads nor closes.
        Button2Click(this);
        return true;
    case mrNo:
        return true;
    default:
        return false;
    }
}

// When the inherited check refuses, the question is not asked.
bool TForm1::CloseQuery() {
    return inherited::CloseQuery() && QuerySaveLayout();
}
