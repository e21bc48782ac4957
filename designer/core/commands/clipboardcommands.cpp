// The designer window's Edit menu: cut, copy and paste of report components through the
// clipboard format "CF_PPDATA" (a component stream, with its byte count as text beside
// it), delete, select all and the z-order commands. While a text editor inside the window
// has the focus (the Edit toolbar's text box, a tool window's value editor or rename box,
// ...), cut, copy, paste, delete and select all act on its text instead, by the keys and
// the menu alike.

#include "designer/core/designertoolbars.h"
#include "designer/core/designerwindow.h"
#include "designer/core/undo/undomanager.h"
#include "designer/core/workspace/workspace.h"
#include "platform/core/classes.h"
#include "platform/core/streams.h"
#include "platform/streaming/filer.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/stdctrls.h"
#include "platform/ui/texteditors.h"
#include "report/foundation/errors.h"
#include "report/foundation/eventids.h"
#include "report/foundation/language.h"
#include "report/foundation/utils.h"
#include "report/model/bands/band.h"
#include "report/model/components/component.h"
#include "report/model/components/regionintf.h"
#include "report/model/data/pipelinelist.h"
#include "report/model/report/customreport.h"

#include <QApplication>
#include <QHash>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSet>
#include <QWidget>
#include <algorithm>
#include <iterator>

namespace {

constexpr int kCascadeStep = 8;
// Deeper nesting than any layout has: a stream nested further is refused before it is read.
constexpr int kMaxPasteDepth = 64;

TClipboardFormat PasteFormat() {
    return RegisterClipboardFormat(QStringLiteral("CF_PPDATA"));
}

// "The clipboard's report components cannot be pasted: <message>.", why being a library text.
[[noreturn]] void RefusePaste(const QString& why) {
    throw EDesignError(ppFormatLanguageText(1226, {why}));
}

// One object record and its children, read without making anything: top objects must be
// report components, the objects inside them report objects, of classes registered here.
void CheckRecord(TReader& reader, int depth) {
    if (depth > kMaxPasteDepth) RefusePaste(ppGetLanguageText(1227));
    int flags = 0, childPos = 0;
    reader.ReadPrefix(flags, childPos);
    if (flags & (ffInherited | ffInline)) RefusePaste(ppGetLanguageText(1228));
    const QString className = reader.ReadStr();
    reader.ReadStr();
    TClass cls = GetClass(className);
    const TClass base = depth == 0 ? TppComponent::StaticClass() : TppCommunicator::StaticClass();
    if (!cls || cls->IsAbstract() || !cls->InheritsFrom(base))
        RefusePaste(ppFormatLanguageText(1229, {className}));
    while (!reader.EndOfList()) {
        reader.ReadStr();
        reader.SkipValue();
    }
    reader.ReadListEnd();
    while (!reader.EndOfList())
        CheckRecord(reader, depth + 1);
    reader.ReadListEnd();
}

void CheckPasteStream(TStream& stream) {
    stream.Seek(0, soBeginning);
    auto rewind = qScopeGuard([&stream] { stream.Seek(0, soBeginning); });
    try {
        TReader reader(stream, 1024);
        while (!reader.EndOfList()) {
            reader.ReadSignature();
            CheckRecord(reader, 0);
        }
        reader.ReadListEnd();
    } catch (const EDesignError&) {
        throw;
    } catch (const Exception& e) {
        RefusePaste(e.Message());
    }
}

// The components band by band in each band's drawing order. Undo reads deleted components
// back newest first: recorded in this order, each finds the one drawn after it back already
// and takes its place before it, in whatever order they were selected.
std::vector<TComponent*> InDrawingOrder(const std::vector<TComponent*>& components,
                                        TppCustomReport* report) {
    std::vector<std::pair<std::pair<int, int>, TComponent*>> keyed;
    keyed.reserve(components.size());
    for (TComponent* item : components) {
        auto* component = dynamic_cast<TppComponent*>(item);
        TppBand* band = component ? component->Band() : nullptr;
        const int bandIndex = band && report ? report->IndexOfBand(band) : -1;
        keyed.push_back({{bandIndex, band ? band->IndexOfObject(component) : -1}, item});
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<TComponent*> ordered;
    ordered.reserve(keyed.size());
    for (const auto& entry : keyed)
        ordered.push_back(entry.second);
    return ordered;
}

} // namespace

// --- writing and reading -------------------------------------------------------------------------

void TppDesignerWindow::WriteSelectionToStream(TMemoryStream& stream) {
    if (!currentReport_) return;
    stream.Clear();
    TWriter writer(stream, 1024);
    writer.SetRoot(currentReport_->Owner());
    bool first = true;
    for (TComponent* item : selection_) {
        auto* component = dynamic_cast<TppComponent*>(item);
        if (!component) continue;
        if (component->Region() && selection_.contains(component->Region())) continue;
        component->IncludeDesignState(pppcWriting);
        auto unmark = qScopeGuard([component] { component->ExcludeDesignState(pppcWriting); });
        if (first) {
            pasteOrigin_ = Point(component->GetSpLeft(), component->GetSpTop());
            cascadePoint_ = pasteOrigin_;
            first = false;
        }
        writer.WriteSignature();
        writer.WriteComponent(component);
    }
    writer.WriteListEnd();
    writer.FlushBuffer();
}

void TppDesignerWindow::ReadComponentsFromStream(TStream& stream) {
    if (!currentReport_) return;
    if (currentReport_->BandCount() == 0) RefusePaste(ppGetLanguageText(1230));
    CheckPasteStream(stream);
    BeginRefreshLock();
    auto unlock = qScopeGuard([this] { EndRefreshLock(); });
    ClearSelection(false);
    TOwned<TppDataPipelineList> pipelines(NewObject<TppDataPipelineList>(currentReport_));
    const QScopedValueRollback list(pastePipelines_, pipelines.get());
    TComponent* root = currentReport_->Owner();
    TReader reader(stream, 1024);
    // A clash is renamed as the report names a new component (its class without "T" and
    // the first free number); the names in use are gathered once for the whole paste.
    QSet<QString> names;
    for (TComponent* c : root ? root->ComponentList() : std::vector<TComponent*>())
        names.insert(c->Name().toLower());
    QHash<QString, int> nextNumber;
    reader.OnSetName = [root, &names, &nextNumber](TReader& r, TComponent* component,
                                                   QString& name) {
        if (r.Root() != root || !root || !names.contains(name.toLower())) {
            names.insert(name.toLower());
            return;
        }
        if (auto* communicator = dynamic_cast<TppCommunicator*>(component))
            communicator->IncludeDesignState(pppcPasting);
        const QString base = ppClassNameWithoutT(component);
        int& n = nextNumber[base.toLower()];
        do
            ++n;
        while (names.contains((base + QString::number(n)).toLower()));
        name = base + QString::number(n);
        names.insert(name.toLower());
    };
    // Event handlers of another form are dropped.
    reader.OnFindMethod = [](TReader&, const QString&, TMethod&, bool& error) { error = false; };
    // Placed once read whole: a component still loading gets no design control.
    std::vector<TComponent*> read;
    reader.ReadComponents(root, nullptr,
                          [&read](TComponent* component) { read.push_back(component); });
    std::vector<std::pair<TppBand*, std::vector<TppComponent*>>> regions;
    for (TComponent* component : read)
        PlacePastedComponent(component, regions);
    for (TComponent* component : selection_)
        if (auto* communicator = dynamic_cast<TppCommunicator*>(component))
            communicator->ExcludeDesignState(pppcPasting);
    Modified();
}

void TppDesignerWindow::PlacePastedComponent(
    TComponent* item, std::vector<std::pair<TppBand*, std::vector<TppComponent*>>>& regions) {
    auto* component = dynamic_cast<TppComponent*>(item);
    if (!currentReport_ || !component) return;
    const QString shortName = component->ClassName().mid(3);
    if (!shortName.isEmpty() && component->Caption().contains(shortName))
        component->SetCaption(component->GetUserName());
    TppBand* band = currentReport_->GetBand(component->BandType(), component->GroupNo());
    if (!band && currentReport_->BandCount() > 0) band = currentReport_->Bands(0);
    if (!band) RefusePaste(ppGetLanguageText(1230));
    component->SetBand(band);
    if (component->IsDataAware() && pastePipelines_)
        component->ResolvePipelineReferences(pastePipelines_);
    if (selection_.empty()) {
        const bool atOrigin =
            component->GetSpLeft() == pasteOrigin_.X && component->GetSpTop() == pasteOrigin_.Y;
        pasteOffset_ = atOrigin ? Point(cascadePoint_.X - pasteOrigin_.X + kCascadeStep,
                                        cascadePoint_.Y - pasteOrigin_.Y + kCascadeStep)
                                : Point(0, 0);
    }
    int left = component->GetSpLeft() + pasteOffset_.X;
    if (left + component->GetSpWidth() > workspace_->Width())
        left = workspace_->Width() - component->GetSpWidth();
    int top = component->GetSpTop() + pasteOffset_.Y;
    if (top + component->GetSpHeight() > band->spHeight())
        top = band->spHeight() - component->GetSpHeight();
    component->SetSpLeft(std::max(left, 0));
    component->SetSpTop(std::max(top, 0));
    // Reading a band's regions for each of a thousand pasted components made the paste
    // quadratic; a pasted region joins the list it would be read in.
    auto known = std::find_if(regions.begin(), regions.end(),
                              [band](const auto& entry) { return entry.first == band; });
    if (known == regions.end()) {
        regions.emplace_back(band, RegionsOf(band));
        known = std::prev(regions.end());
    } else if (dynamic_cast<IppRegion*>(component)) {
        known->second.push_back(component);
    }
    const TPoint corner = Point(component->GetSpLeft(), BandTopOf(band) + component->GetSpTop());
    component->SetRegion(RegionAmong(known->second, band, corner, component));
    AddSelection(component);
    cascadePoint_ = Point(cascadePoint_.X + kCascadeStep, cascadePoint_.Y + kCascadeStep);
}

// --- clipboard -----------------------------------------------------------------------------------

void TppDesignerWindow::PutStreamOnClipboard(TMemoryStream& stream) {
    TClipboard* clipboard = Clipboard();
    clipboard->Open();
    auto close = qScopeGuard([clipboard] { clipboard->Close(); });
    clipboard->Clear();
    clipboard->SetBuffer(PasteFormat(), stream.Bytes());
    clipboard->SetAsText(QString::number(stream.Size()));
}

void TppDesignerWindow::GetStreamFromClipboard(TMemoryStream& stream) {
    stream.Clear();
    TClipboard* clipboard = Clipboard();
    clipboard->Open();
    auto close = qScopeGuard([clipboard] { clipboard->Close(); });
    if (!clipboard->HasFormat(PasteFormat())) return;
    // The count comes from another format than the block: it may only shorten it.
    const QByteArray block = clipboard->GetBuffer(PasteFormat());
    bool ok = false;
    const qint64 count = clipboard->AsText().trimmed().toLongLong(&ok);
    if (!ok || count < 1 || count > block.size()) RefusePaste(ppGetLanguageText(1231));
    stream.Write(block.constData(), count);
    stream.Seek(0, soBeginning);
}

void TppDesignerWindow::CopySelection() {
    TMemoryStream stream;
    WriteSelectionToStream(stream);
    PutStreamOnClipboard(stream);
}

void TppDesignerWindow::PasteFromClipboard() {
    if (!CheckNotFrameInstance()) return;
    TMemoryStream stream;
    GetStreamFromClipboard(stream);
    if (stream.Size() == 0) RefusePaste(ppGetLanguageText(1232));
    ReadComponentsFromStream(stream);
}

void TppDesignerWindow::UpdatePasteItem() {
    if (TMenuItem* paste = FindMenuItem(QStringLiteral("mniEditPaste")))
        paste->SetEnabled(Clipboard()->HasFormat(ActiveTextEditor() ? CF_TEXT : PasteFormat()));
}

namespace {

// The widget lies in the window or in a window that belongs to it, however far down: a
// floating tool window, or an editor's own window inside one.
bool InWindowOf(QWidget* widget, QWidget* window) {
    if (!widget || !window) return false;
    for (QWidget* top = widget->window(); top;
         top = top->parentWidget() ? top->parentWidget()->window() : nullptr)
        if (top == window) return true;
    return false;
}

} // namespace

QWidget* TppDesignerWindow::ActiveTextEditor() const {
    // While the focus moves, the control it moves to; else the control that has it, when
    // that lies inside this window or one of its tool windows, docked or floating (the one
    // the window saw last may be gone since).
    QWidget* focus = FocusingControl();
    if (!focus && HasWidget()) {
        QWidget* now = QApplication::focusWidget();
        if (InWindowOf(now, const_cast<TppDesignerWindow*>(this)->Widget())) focus = now;
    }
    if (!focus || !focus->isVisible()) return nullptr;
    // The hidden edit only takes the workspace's keys.
    if (hiddenEdit_ && hiddenEdit_->HandleAllocated() && focus == hiddenEdit_->Widget())
        return nullptr;
    return IsTextEditor(focus) ? focus : nullptr;
}

namespace {

// The command on the text of the focused editor instead of the components; false without
// one.
bool OnFocusedText(TppDesignerWindow* window, TTextCommand command) {
    QWidget* editor = window->ActiveTextEditor();
    if (!editor) return false;
    RunTextCommand(editor, command);
    if (command == TTextCommand::Cut || command == TTextCommand::Copy) window->UpdatePasteItem();
    return true;
}

} // namespace

// --- deleting ------------------------------------------------------------------------------------

bool TppDesignerWindow::CheckSelectionDeletable() {
    for (TComponent* component : selection_)
        if (component->ComponentState().Contains(csAncestor)) {
            MessageDlg(ppGetLanguageText(ppTextAncestorComponent), mtWarning, TMsgDlgButtons{mbOK});
            return false;
        }
    return true;
}

void TppDesignerWindow::DropRegionCoveredFromSelection() {
    for (TComponent* item : std::vector<TComponent*>(selection_)) {
        auto* component = dynamic_cast<TppComponent*>(item);
        if (component && component->Region() && selection_.contains(component->Region()))
            RemoveFromSelection(component);
    }
}

void TppDesignerWindow::DeleteSelection() {
    if (!CheckSelectionDeletable() || !currentReport_) return;
    IncludeState(dsDeleting);
    auto clearFlag = qScopeGuard([this] { ExcludeState(dsDeleting); });
    DropRegionCoveredFromSelection();
    // One task with what the deletion takes along (a group's break on a deleted text, a
    // memo shifting with a deleted one).
    RecordAsOneTask([this] {
        for (TComponent* component : InDrawingOrder(selection_, currentReport_))
            undoManager_->RecordOperation(QStringLiteral("DestroyComponent"), component);
        const bool recording = undoManager_->Active();
        undoManager_->SetActive(false);
        auto undoOn = qScopeGuard([this, recording] { undoManager_->SetActive(recording); });
        const std::vector<TComponent*> doomed(selection_);
        for (auto it = doomed.rbegin(); it != doomed.rend(); ++it)
            (*it)->Free();
        return true;
    });
    ClearSelection(false);
    ExcludeState(dsDeleting);
    clearFlag.dismiss();
    Modified();
    RefreshViews();
}

// --- commands ------------------------------------------------------------------------------------

void TppDesignerWindow::EditCutClick(TObject*) {
    if (OnFocusedText(this, TTextCommand::Cut)) return;
    RunCommand([this] {
        if (selection_.empty()) return;
        CopySelection();
        // A region takes its children along: recording them too would restore them twice.
        DropRegionCoveredFromSelection();
        RecordAsOneTask([this] {
            for (TComponent* component : InDrawingOrder(selection_, currentReport_))
                undoManager_->RecordOperation(QStringLiteral("CutComponent"), component);
            // Recorded above as cut, not again as deleted.
            undoManager_->SetActive(false);
            auto undoOn = qScopeGuard([this] { undoManager_->SetActive(true); });
            DeleteSelection();
            return true;
        });
        UpdatePasteItem();
    });
}

void TppDesignerWindow::EditCopyClick(TObject*) {
    if (OnFocusedText(this, TTextCommand::Copy)) return;
    RunCommand([this] {
        if (selection_.empty()) return;
        CopySelection();
        UpdatePasteItem();
    });
}

void TppDesignerWindow::EditPasteClick(TObject*) {
    if (OnFocusedText(this, TTextCommand::Paste)) return;
    RunCommand([this] {
        undoManager_->SetActive(false);
        // What was read is undone in one step, also when the paste stopped part way; a
        // paste refused at once leaves the old selection, which it did not make.
        const std::vector<TComponent*> before(selection_);
        auto record = qScopeGuard([this, before] {
            undoManager_->SetActive(true);
            std::vector<TComponent*> pasted;
            for (TComponent* component : selection_)
                if (std::find(before.begin(), before.end(), component) == before.end())
                    pasted.push_back(component);
            if (pasted.empty()) return;
            undoManager_->BeginTask();
            for (TComponent* component : pasted)
                undoManager_->RecordOperation(QStringLiteral("PasteComponent"), component);
            undoManager_->EndTask();
        });
        PasteFromClipboard();
    });
    RefreshViews();
}

void TppDesignerWindow::EditDeleteClick(TObject*) {
    if (OnFocusedText(this, TTextCommand::Delete)) return;
    RunCommand([this] { DeleteSelection(); });
}

void TppDesignerWindow::EditSelectAllClick(TObject*) {
    if (!currentReport_) return;
    if (OnFocusedText(this, TTextCommand::SelectAll)) return;
    RunCommand([this] {
        BeginRefreshLock();
        auto unlock = qScopeGuard([this] { EndRefreshLock(); });
        ClearSelection(false);
        for (int b = 0; b < currentReport_->BandCount(); ++b) {
            TppBand* band = currentReport_->Bands(b);
            for (int i = 0; i < band->GetObjectCount(); ++i)
                AddSelection(band->GetObjects(i));
        }
    });
    RefreshViews();
}

void TppDesignerWindow::ZOrderSelection(bool toFront) {
    if (selection_.empty()) return;
    RunCommand([this, toFront] {
        undoManager_->BeginTask();
        auto endTask = qScopeGuard([this] { undoManager_->EndTask(); });
        for (TComponent* item : std::vector<TComponent*>(selection_)) {
            auto* component = dynamic_cast<TppComponent*>(item);
            if (!component) continue;
            if (toFront)
                component->BringToFront();
            else
                component->SendToBack();
            AddSelection(component);
        }
        ShowSelection(true);
        Modified();
    });
}

void TppDesignerWindow::EditBringToFrontClick(TObject*) {
    ZOrderSelection(true);
}

void TppDesignerWindow::EditSendToBackClick(TObject*) {
    ZOrderSelection(false);
}
