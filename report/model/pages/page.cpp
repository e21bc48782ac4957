/*
 * Holds one generated page: its numbers and settings, its printer setup and the draw commands that
 * make up its content. Commands are children of the page, and the page keeps them again in a typed
 * list, with two side lists for those that can be clicked or updated. Adding and removing a
 * command keeps parent, page link, lists and ownership in step. Commands taken off for reuse wait
 * as spares, still owned by the page, until they are asked for again. Assign makes a deep copy,
 * which is how a group saves and restores a page for keep-together.
 */
#include "report/model/pages/page.h"

#include "platform/core/classcast.h"
#include "report/foundation/errors.h"
#include "report/foundation/language.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/printersetup.h"
#include "report/foundation/utils.h"
#include "report/model/devices/device.h"
#include "report/model/draw/drawcommand.h"

#include <algorithm>

RL_DEFINE_CLASS(TppPage) {
    b.Property("AbsolutePageNo", &TppPage::AbsolutePageNo, &TppPage::SetAbsolutePageNo);
    b.Property("AbsolutePageCount", &TppPage::AbsolutePageCount, &TppPage::SetAbsolutePageCount);
    b.Property("Calculation", &TppPage::Calculation, &TppPage::SetCalculation);
    // A default no colour has, so white is always written.
    b.Property("Color", &TppPage::Color, &TppPage::SetColor).Default(167772155);
    b.Property("ControlGroupBreakNo", &TppPage::ControlGroupBreakNo,
               &TppPage::SetControlGroupBreakNo);
    b.Property("DocumentName", &TppPage::DocumentName, &TppPage::SetDocumentName);
    b.Property("Final", &TppPage::Final, &TppPage::SetFinal);
    b.Property("FirstPage", &TppPage::FirstPage, &TppPage::SetFirstPage);
    b.Property("LanguageIndex", &TppPage::LanguageIndex, &TppPage::SetLanguageIndex);
    b.Property("LastPage", &TppPage::LastPage, &TppPage::SetLastPage);
    b.Property("PageNo", &TppPage::PageNo, &TppPage::SetPageNo);
    b.Property("PageCount", &TppPage::PageCount, &TppPage::SetPageCount);
    // A page with psOnePass is written without this property, so a new page has to start with that
    // value for reading to give back what was written.
    b.Property("PassSetting", &TppPage::PassSetting, &TppPage::SetPassSetting).Default(psOnePass);
    b.Property("PrintDateTime", &TppPage::PrintDateTime, &TppPage::SetPrintDateTime,
               TypeInfoTDateTime());
    b.Property("PrinterSetup", &TppPage::PrinterSetup, &TppPage::SetPrinterSetup);
    // Not stored, because the definition belongs to the printer setup, which is a property of its
    // own just above.
    b.Property("PageDef", &TppPage::GetPageDef).Stored(false);
}

// The printer setup is made with the page and lives until BeforeDestruction, so the other methods
// use it without a null check.
TppPage::TppPage(TComponent* owner)
    : TppRelative(owner), printerSetup_(new TppPrinterSetup(this)) {}

void TppPage::BeforeDestruction() {
    // Owned: they go with the other components.
    spares_.clear();
    // Goes through the setter so that the producer no longer keeps this page among those to be
    // told when it is freed.
    SetProducer(nullptr);
    // Frees the draw commands (the children).
    inherited::BeforeDestruction();
    // The side lists go after the inherited call, so they are still there while the commands are
    // being freed.
    clickables_.reset();
    updateables_.reset();
    FreeAndNil(printerSetup_);
}

TppPageDef* TppPage::GetPageDef() const {
    return printerSetup_->PageDef();
}

// Copies the contents and takes no ownership: the caller keeps its object. Null and the page's own
// setup change nothing.
void TppPage::SetPrinterSetup(TppPrinterSetup* value) {
    if (value && value != printerSetup_) printerSetup_->Assign(value);
}

// The producer is linked, not owned. Asking for its free notification lets Notification clear the
// pointer when the producer goes first; the early return keeps one producer from being asked
// twice.
void TppPage::SetProducer(TComponent* value) {
    if (producer_ == value) return;
    if (producer_) producer_->RemoveFreeNotification(this);
    producer_ = value;
    if (producer_) producer_->FreeNotification(this);
}

void TppPage::Notification(TComponent* component, TOperation operation) {
    // A command joins while its base is being made, before it is known as one: nothing
    // acts on a join, and telling every command of the page of each one made copying a
    // page quadratic.
    if (operation == opInsert && component && component->Owner() == this) return;
    if (component && component->Owner() == this &&
        component->InheritsFrom(TppDrawCommand::StaticClass())) {
        // Draw commands link to bands and report components, which tell them directly, and
        // never to one another: telling every command of each one that joins or leaves made
        // filling and clearing a page quadratic. Only the links across owners end here.
        if (operation == opRemove) {
            // This branch returns without the inherited call, so the link between page and command
            // has to be ended here.
            RemoveFreeNotification(component);
            if (!spares_.empty()) {
                // Searched from the end. The erase below needs a forward iterator: for a match at
                // index 2 the reverse iterator's base is index 3, and stepping on by one first
                // gives index 2, the element itself.
                auto it = std::find(spares_.rbegin(), spares_.rend(), component);
                if (it != spares_.rend()) spares_.erase(std::next(it).base());
            }
        }
        return;
    }
    inherited::Notification(component, operation);
    if (operation == opRemove && component == producer_) producer_ = nullptr;
}

void TppPage::Loaded() {
    inherited::Loaded();
    printerSetup_->Loaded();
}

// An index out of range gives null instead of an error: with three commands, 0 to 2 are valid and
// 3 returns null.
TppDrawCommand* TppPage::GetDrawCommand(int index) const {
    if (index < 0 || index >= GetDrawCommandCount()) return nullptr;
    return drawCommands_[static_cast<size_t>(index)];
}

// No list means no clickable commands: AddTo makes the list for its first entry, and RemoveFrom
// drops it with the last.
int TppPage::GetClickableCount() const {
    return clickables_ ? static_cast<int>(clickables_->size()) : 0;
}

TppDrawCommand* TppPage::GetClickable(int index) const {
    if (index < 0 || index >= GetClickableCount()) return nullptr;
    return (*clickables_)[static_cast<size_t>(index)];
}

// Works from the end, where the backward search in RemoveChild finds the command at once; from the
// front, each removal would search and shift the whole list.
void TppPage::FreeDrawCommands() {
    while (!drawCommands_.empty()) {
        TppDrawCommand* command = drawCommands_.back();
        // From here on the pointer is used just for comparing addresses, never to reach the freed
        // command.
        command->Free();
        // A command whose leaving was overridden away must not stop the loop.
        if (!drawCommands_.empty() && drawCommands_.back() == command) drawCommands_.pop_back();
    }
}

// Empties the page like FreeDrawCommands, but keeps commands that can be used again. A spare has
// no parent and no page, yet stays owned by this page, so it is freed with the page if nobody
// takes it.
void TppPage::RecycleDrawCommands() {
    while (!drawCommands_.empty()) {
        TppDrawCommand* command = drawCommands_.back();
        // Off the page but still owned.
        command->TppRelative::SetParent(nullptr);
        // The link is cleared by hand because RemoveDrawCommand would also end the ownership that
        // a spare depends on.
        command->page_ = nullptr;
        RemoveFrom(clickables_, command);
        RemoveFrom(updateables_, command);
        // Taking away the parent normally drops the command from the list through RemoveChild.
        // This covers the case where it did not, since the loop ends only when the list is empty.
        if (!drawCommands_.empty() && drawCommands_.back() == command) drawCommands_.pop_back();
        // ResetForReuse is asked only of commands this page owns. One that refuses, or that has
        // another owner, is freed.
        if (command->Owner() == this && command->ResetForReuse())
            spares_.push_back(command);
        else
            command->Free();
    }
}

// Hands out a spare of exactly this class, or null, in which case the caller has to make a new
// command. Recycling runs from the end of the page, so commands A, B, C are stored as C, B, A, and
// taking from the end gives A, B, C again. The spare is still owned by the page but not on it
// until it is added.
TppDrawCommand* TppPage::TakeSpareDrawCommand(TClass cls) {
    // Pages mostly repeat the order of their commands: look near the end only.
    const size_t reach = std::min<size_t>(spares_.size(), 8);
    for (size_t i = 0; i < reach; ++i) {
        // With 20 spares, i from 0 to 7 looks at indexes 19 down to 12. A matching spare further
        // down is not found.
        auto it = spares_.end() - 1 - static_cast<std::ptrdiff_t>(i);
        TppDrawCommand* command = *it;
        // Compares the class itself, so a spare of a derived class does not match.
        if (command->ClassType() != cls) continue;
        spares_.erase(it);
        return command;
    }
    return nullptr;
}

// --- children -------------------------------------------------------------------------------

void TppPage::AddChild(TppRelative* child) {
    inherited::AddChild(child);
    if (auto* command = ClassCast<TppDrawCommand>(child)) drawCommands_.push_back(command);
}

void TppPage::InsertChild(int index, TppRelative* child) {
    inherited::InsertChild(index, child);
    auto* command = dynamic_cast<TppDrawCommand*>(child);
    if (!command) return;
    // Keep the command list in the children's order.
    drawCommands_.clear();
    // The whole list is rebuilt because the index counts all children, not just commands. With
    // children X, A, B, where X is no command, inserting C at 2 puts it second among the commands,
    // giving A, C, B.
    for (int i = 0; i < GetChildCount(); ++i)
        if (auto* c = dynamic_cast<TppDrawCommand*>(GetChild(i))) drawCommands_.push_back(c);
}

void TppPage::RemoveChild(TppRelative* child) {
    inherited::RemoveChild(child);
    // Commands usually leave from the end (FreeDrawCommands).
    auto it = std::find(drawCommands_.rbegin(), drawCommands_.rend(), child);
    if (it != drawCommands_.rend()) drawCommands_.erase(std::next(it).base());
}

void TppPage::AddTo(std::unique_ptr<CommandList>& list, TppDrawCommand* command) {
    if (!list) list = std::make_unique<CommandList>();
    list->push_back(command);
}

// Removes every occurrence and frees an emptied list, so a null pointer and an empty list mean the
// same to callers.
void TppPage::RemoveFrom(std::unique_ptr<CommandList>& list, TppDrawCommand* command) {
    if (!list) return;
    list->erase(std::remove(list->begin(), list->end(), command), list->end());
    if (list->empty()) list.reset();
}

// Puts a command on this page and makes the page its owner. AddChild enters it in the command
// list; the side lists are filled here, from what the command says about itself at this moment.
void TppPage::AddDrawCommand(TppDrawCommand* drawCommand) {
    if (!drawCommand) return;
    // Checked before anything is changed, so when the error is thrown both the page and the
    // command are as they were.
    if (drawCommand->ClassName() == QLatin1String("TppOutlineDrawCommand") &&
        GetOutlineDrawCommand())
        throw EOutlineError(QStringLiteral(
            "TppPage.AddDrawCommand: Cannot add more than one draw outline command per page."));
    // The former page must let go first, or its lists would go on pointing to a command that now
    // belongs here.
    if (drawCommand->page_ && drawCommand->page_ != this)
        drawCommand->page_->RemoveDrawCommand(drawCommand);
    drawCommand->ReleaseParkedLinks();
    drawCommand->TppRelative::SetParent(this);
    drawCommand->page_ = this;
    if (drawCommand->IsUpdateable()) AddTo(updateables_, drawCommand);
    if (drawCommand->Clickable()) {
        AddTo(clickables_, drawCommand);
        drawCommand->SetClickable(true);
    }
    // A component has one owner, so the old one releases it before this page takes it. A reused
    // spare already belongs to the page and skips this.
    if (drawCommand->Owner() != this) {
        if (TComponent* old = drawCommand->Owner()) old->RemoveComponent(drawCommand);
        InsertComponent(drawCommand);
    }
}

// Takes the command off without freeing it. If this page owned it, it has no owner afterwards and
// the caller must free it or add it to another page.
void TppPage::RemoveDrawCommand(TppDrawCommand* drawCommand) {
    if (!drawCommand) return;
    if (drawCommand->Parent() == this) drawCommand->TppRelative::SetParent(nullptr);
    if (drawCommand->page_ == this) drawCommand->page_ = nullptr;
    // Whatever the command says now: a look-ahead command stops being updateable as it goes.
    RemoveFrom(clickables_, drawCommand);
    RemoveFrom(updateables_, drawCommand);
    // While the page is being destroyed the ownership is left alone, since the command is then
    // being freed along with the page.
    if (drawCommand->Owner() == this && !IsDestroying()) RemoveComponent(drawCommand);
}

void TppPage::UpdateDrawCommands(TppDevice* device) {
    if (!updateables_) return;
    // Loops over a copy, because a command may stop being updateable during Update; its removal
    // would change the list, or free it altogether, in the middle of the loop.
    CommandList commands = *updateables_;
    for (TppDrawCommand* command : commands)
        if (command->Update() && device) device->RedrawDrawCommand(command);
}

// Compares the class name, so this code needs no declaration of the outline command.
// AddDrawCommand relies on the result to allow one per page.
TppDrawCommand* TppPage::GetOutlineDrawCommand() const {
    for (TppDrawCommand* command : drawCommands_)
        if (command->ClassType()->ClassName() == QLatin1String("TppOutlineDrawCommand"))
            return command;
    return nullptr;
}

// --- copying -----------------------------------------------------------------------------------

void TppPage::Assign(TPersistent* source) {
    auto* other = dynamic_cast<TppPage*>(source);
    if (!other) {
        // The code below uses the source without a further check, so it depends on AssignError not
        // returning.
        AssignError(source);
    }
    // Without this, assigning a page to itself would free its commands before they could be
    // copied.
    if (other == this) return;
    absolutePageNo_ = other->absolutePageNo_;
    absolutePageCount_ = other->absolutePageCount_;
    calculation_ = other->calculation_;
    color_ = other->color_;
    controlGroupBreakNo_ = other->controlGroupBreakNo_;
    documentName_ = other->documentName_;
    final_ = other->final_;
    firstPage_ = other->firstPage_;
    languageIndex_ = other->languageIndex_;
    lastPage_ = other->lastPage_;
    passSetting_ = other->passSetting_;
    pageCount_ = other->pageCount_;
    pageNo_ = other->pageNo_;
    printDateTime_ = other->printDateTime_;
    // Both pages then refer to the same producer, each with its own free notification, whereas the
    // printer setup on the next line is copied by content.
    SetProducer(other->producer_);
    printerSetup_->Assign(other->printerSetup_);
    FreeDrawCommands();
    for (TppDrawCommand* command : other->drawCommands_) {
        // Each copy has the class of its original and is owned by this page. It receives its
        // contents before it joins, because a command is sorted into the clickable and updateable
        // lists by what it says when it is added.
        auto* copy = static_cast<TppDrawCommand*>(command->ClassType()->Create(this));
        copy->Assign(command);
        copy->SetPage(this);
    }
}

// Frees the commands and resets the numbers, the document name and several flags. Colour, pass
// setting, printer setup and producer stay, so the page can be filled again under the same
// settings.
void TppPage::Clear() {
    FreeDrawCommands();
    absolutePageNo_ = 0;
    absolutePageCount_ = 0;
    calculation_ = false;
    controlGroupBreakNo_ = 0;
    documentName_.clear();
    final_ = false;
    languageIndex_ = 0;
    lastPage_ = false;
    pageCount_ = 0;
    pageNo_ = 0;
}

// For page 3 of 12 this gives language text 18, 3, text 16 and 12, separated by spaces.
QString TppPage::GetDescription() const {
    return ppGetLanguageText(18) + QLatin1Char(' ') + QString::number(absolutePageNo_) +
           QLatin1Char(' ') + ppGetLanguageText(16) + QLatin1Char(' ') +
           QString::number(absolutePageCount_);
}

QString TppPage::GetShortDescription() const {
    return ppGetLanguageText(18) + QLatin1Char(' ') + QString::number(absolutePageNo_);
}

// --- TraTppPageRTTI
// -------------------------------------------------------------------------------

RL_DEFINE_CLASS(TraTppPageRTTI) {}

TClass TraTppPageRTTI::DescribedClass() const {
    return TppPage::StaticClass();
}

// Makes RemoveDrawCommand known as a method that can be called by name. The same name is tested in
// GetParams and CallMethod, and all three must agree.
bool TraTppPageRTTI::GetPropDescription(TClass cls, const QString& name,
                                        TraPropDescription& desc) const {
    if (raSameName(name, "RemoveDrawCommand")) {
        InitMethodParams(desc, QStringLiteral("RemoveDrawCommand"), true);
        return true;
    }
    return inherited::GetPropDescription(cls, name, desc);
}

std::unique_ptr<TraParamList> TraTppPageRTTI::GetParams(const QString& name) const {
    if (raSameName(name, "RemoveDrawCommand")) {
        auto list = std::make_unique<TraParamList>();
        list->AppendParam(QStringLiteral("aDrawCommand"), daClass, false, false, {},
                          TObject::StaticClass());
        return list;
    }
    return inherited::GetParams(name);
}

// Another object or method name goes to the base class, while a call to RemoveDrawCommand without
// a parameter fails with false.
bool TraTppPageRTTI::CallMethod(TObject* obj, const QString& name, TraParamList* params) const {
    auto* page = dynamic_cast<TppPage*>(obj);
    if (!page || !raSameName(name, "RemoveDrawCommand"))
        return inherited::CallMethod(obj, name, params);
    if (!params || params->Count() < 1) return false;
    TraValue value;
    params->ReadParamValue(0, value);
    // Gives null when the value holds something other than an object. Together with the cast
    // below, anything that is no draw command becomes null, which RemoveDrawCommand ignores; the
    // call still returns true.
    const auto* o = std::get_if<TObject*>(&value);
    page->RemoveDrawCommand(o ? dynamic_cast<TppDrawCommand*>(*o) : nullptr);
    return true;
}
