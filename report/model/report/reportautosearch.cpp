// The report's auto-search criteria and the auto-search step before printing.

#include "platform/core/exceptions.h"
#include "platform/core/lists.h"
#include "platform/ui/application.h"
#include "report/foundation/dialogforms.h"
#include "report/foundation/errors.h"
#include "report/foundation/eventids.h"
#include "report/model/customengine.h"
#include "report/model/report/report.h"

#include <QScopeGuard>
#include <atomic>
#include <utility>

namespace {
// Null until ppSetAutoSearchFieldClass stores a class. Until then NewCriterion throws, so the
// class has to be installed before the first criterion is made. The atomic lets one thread install
// it while another reads it.
std::atomic<TClass> criterionClass{nullptr};

// Casts across to the interface, giving null for a null object or for a child that is no
// criterion. The scans below use that null as their filter.
IppAutoSearchCriterion* Criterion(TObject* object) {
    return dynamic_cast<IppAutoSearchCriterion*>(object);
}
} // namespace

void ppSetAutoSearchFieldClass(TClass cls) {
    criterionClass.store(cls);
}

TClass ppAutoSearchFieldClass() {
    return criterionClass.load();
}

// --- criteria -----------------------------------------------------------------------------------

int TppReport::AutoSearchFieldCount() const {
    // No separate list of criteria is kept: each call walks the children again, so the count
    // follows them as they come and go.
    int count = 0;
    for (int i = 0; i < GetChildCount(); ++i)
        if (Criterion(GetChild(i))) ++count;
    return count;
}

// The index counts criteria only, in child order. The && short-circuits, so index drops only at a
// criterion: with children band, A, band, B and index 1, A lowers it to 0 and B is returned. A
// negative or too large index ends in null.
TppRelative* TppReport::AutoSearchFields(int index) const {
    for (int i = 0; i < GetChildCount(); ++i)
        if (Criterion(GetChild(i)) && index-- == 0) return GetChild(i);
    return nullptr;
}

TppRelative* TppReport::NewCriterion() {
    TClass cls = ppAutoSearchFieldClass();
    if (!cls) throw EInvalidOperation(QStringLiteral("TppReport: no auto-search criterion class."));
    // The new object stays in the holder until both casts below have succeeded, so an object of an
    // unsuitable class does not outlive the exception. A report without an owner becomes the owner
    // itself.
    TOwned<TObject> made(cls->Create(Owner() ? Owner() : this));
    auto* criterion = dynamic_cast<TppRelative*>(made.get());
    if (!criterion || !Criterion(criterion))
        throw EInvalidOperation(
            QStringLiteral("TppReport: %1 is no auto-search criterion.").arg(cls->ClassName()));
    made.release();
    criterion->SetName(GetDefaultName(criterion));
    return criterion;
}

TppRelative* TppReport::CreateAutoSearchCriteria(const QString& dataPipelineName,
                                                 const QString& fieldName,
                                                 TppSearchOperatorType searchOperator,
                                                 const QString& expression, bool mandatory) {
    // The criterion is filled before it gets its parent, and the event goes out last, so a
    // subscriber receives a finished criterion that already belongs to the report.
    TppRelative* field = NewCriterion();
    IppAutoSearchCriterion* c = Criterion(field);
    c->SetDataPipelineName(dataPipelineName);
    c->SetFieldName(fieldName);
    c->SetSearchOperator(searchOperator);
    c->SetSearchExpression(expression);
    c->SetMandatory(mandatory);
    field->SetParent(this);
    TraParamList params;
    params.AppendParam(QStringLiteral("aAutoSearchField"), daClass, false, false, {},
                       field->ClassType());
    // The parameter is set from the address of this variable, so it must stay alive until the
    // event has been sent. It is a TObject* because a TppRelative** could not stand in for a
    // TObject**.
    TObject* arg = field;
    params.SetParamValueAddress(0, &arg);
    SendEventToSubscribers(this, ppevAutoSearchFieldCreate, &params);
    return field;
}

TppRelative* TppReport::CreateAutoSearchField(const QString& tableName, const QString& fieldName,
                                              const QString& fieldAlias, TppDataType dataType,
                                              TppSearchOperatorType searchOperator,
                                              const QString& expression, bool mandatory) {
    // Identifies the field by table, alias and data type instead of a data pipeline, and sends no
    // ppevAutoSearchFieldCreate event.
    TppRelative* field = NewCriterion();
    IppAutoSearchCriterion* c = Criterion(field);
    c->SetTableName(tableName);
    c->SetFieldName(fieldName);
    c->SetFieldAlias(fieldAlias);
    c->SetDataType(dataType);
    c->SetSearchOperator(searchOperator);
    c->SetSearchExpression(expression);
    c->SetMandatory(mandatory);
    field->SetParent(this);
    return field;
}

TppRelative* TppReport::AutoSearchCriteriaByName(const QString& dataPipelineName,
                                                 const QString& fieldName) const {
    // When several criteria share both names, the first in child order is returned.
    for (int i = 0; i < AutoSearchFieldCount(); ++i) {
        TppRelative* field = AutoSearchFields(i);
        IppAutoSearchCriterion* c = Criterion(field);
        if (c->GetDataPipelineName().compare(dataPipelineName, Qt::CaseInsensitive) == 0 &&
            c->GetFieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return field;
    }
    return nullptr;
}

QString TppReport::AutoSearchDescription() const {
    QStringList parts;
    for (int i = 0; i < AutoSearchFieldCount(); ++i) {
        IppAutoSearchCriterion* c = Criterion(AutoSearchFields(i));
        // The flag is state on the criterion, so it must be set before Description() is asked;
        // this const method therefore changes its criteria.
        c->SetFirstField(i == 0);
        parts << c->Description();
    }
    return parts.join(QLatin1Char(' '));
}

void TppReport::GetAutoSearchDescriptionLines(TStrings* lines) const {
    if (!lines) return;
    lines->Clear();
    for (int i = 0; i < AutoSearchFieldCount(); ++i) {
        IppAutoSearchCriterion* c = Criterion(AutoSearchFields(i));
        // First means first line added, not first criterion: if criterion 0 has an empty
        // expression and is skipped, the count is still 0 and criterion 1 is flagged as first.
        c->SetFirstField(lines->Count() == 0);
        if (!c->GetSearchExpression().isEmpty()) lines->Add(c->Description());
    }
}

// --- the auto-search step -----------------------------------------------------------------------

void TppReport::DoOnGetAutoSearchValues() {
    Fire(OnGetAutoSearchValues, ppevGetAutoSearchValues);
}

void TppReport::FreeAutoSearchDialog() {
    // The member is cleared before the form is freed, so the destroy hook and any nested call find
    // no dialog left to handle.
    if (TppCustomAutoSearchDialog* dialog = std::exchange(autoSearchDialog_, nullptr))
        dialog->FreeForm();
}

void TppReport::AutoSearchDialogClosed(TObject*) {
    Fire(OnAutoSearchDialogClose, ppevAutoSearchDialogClose);
}

bool TppReport::RunAutoSearchStep() {
    inAutoSearchStep_ = true;
    // Runs on an exception too. The dialog lives until this point, so handlers of the values event
    // can still reach it through AutoSearchDialog().
    auto done = qScopeGuard([this] {
        FreeAutoSearchDialog();
        inAutoSearchStep_ = false;
    });
    const bool ok = DisplayAutoSearchDialog();
    TppCustomEngine* engine = Engine();
    // The event also fires when no dialog was shown, since DisplayAutoSearchDialog then answers
    // true. An engine that is already initialized or a report without criteria suppresses it.
    if (ok && !(engine && engine->InState(ppesInitialized)) && AutoSearchFieldCount() > 0)
        DoOnGetAutoSearchValues();
    return ok;
}

bool TppReport::DisplayAutoSearchDialog() {
    // Fired before ShowAutoSearchDialog() is read, so a handler can still influence whether the
    // dialog appears. With it off, true lets printing go on.
    Fire(BeforeAutoSearchDialogCreate, ppevBeforeAutoSearchDialogCreate);
    if (!ShowAutoSearchDialog()) return true;
    auto* dialog = ppCreateDialog<TppCustomAutoSearchDialog>(Application());
    if (!dialog)
        throw EPrintError(QStringLiteral("No dialog form is registered for %1.")
                              .arg(TppCustomAutoSearchDialog::StaticClass()->ClassName()));
    // An earlier dialog is freed only now, once the new one is known to exist.
    FreeAutoSearchDialog();
    autoSearchDialog_ = dialog;
    dialog->OnDestroyHook = TNotifyEvent::FromFunction(
        [this, dialog](TObject*) {
            // The comparison keeps a dialog that is destroyed late from clearing the pointer to
            // its successor.
            if (autoSearchDialog_ == dialog) autoSearchDialog_ = nullptr;
        },
        this);
    dialog->SetReport(this);
    dialog->AutoSearchReport = this;
    dialog->SetLanguageIndex(static_cast<TppLanguageType>(LanguageIndex()));
    Fire(AfterAutoSearchDialogCreate, ppevAfterAutoSearchDialogCreate);
    bool ok = true;
    if (AutoSearchFieldCount() > 0) {
        dialog->OnCloseHook = TNotifyEvent(this, &TppReport::AutoSearchDialogClosed);
        dialog->AddAutoSearchFields();
        dialog->CreateSearchPanels();
        ok = dialog->ShowModal() == mrOk;
        if (ok) {
            // Accepted values make earlier output stale, so the report and its engine are reset
            // before the values event goes out.
            Reset();
            if (Engine()) Engine()->Reset();
            // During the step RunAutoSearchStep decides on this event after the return; firing it
            // here as well would send it twice.
            if (!inAutoSearchStep_) DoOnGetAutoSearchValues();
        }
        // Shown during the step, the dialog stays for the step to free.
        if (inAutoSearchStep_) return ok;
    }
    // Reached on a direct call, or when there are no criteria and the dialog was never shown; ok
    // is then still true.
    FreeAutoSearchDialog();
    return ok;
}
