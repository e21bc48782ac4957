/*
 * Defines a small component tree that exercises the streaming code with many kinds of property.
 * TSampleRoot lists its top nodes, and each TSampleNode lists its own children, so a walk from the
 * root meets a nested node through its parent. Nodes also carry a font, a collection of items, a
 * link to another component and hand-written stream entries. Font and items belong to the node and
 * are released in BeforeDestruction, whereas the link is only watched through free notification.
 */
#include "tests/support/sample_classes.h"

#include "platform/core/classes.h"
#include "platform/core/streams.h"
#include "platform/streaming/filer.h"

#include <algorithm>

// Not owned. While it is null, loading is not recorded; a test that points it at a list must reset
// it before that list goes away.
QStringList* gLoadedLog = nullptr;

// Created on the first call and then shared by the Color properties of font and node. The two
// functions are inverses: 0xFFFFFF becomes clWhite and clWhite becomes 0xFFFFFF. A value or name
// outside the two known colors returns false and leaves the output alone.
const TTypeInfo* SampleColorType() {
    static const TTypeInfo* info = MakeIdentIntTypeInfo(
        "TSampleColor",
        [](std::int64_t v, QString& name) {
            if (v == 0)
                name = QStringLiteral("clBlack");
            else if (v == 0xFFFFFF)
                name = QStringLiteral("clWhite");
            else
                return false;
            return true;
        },
        [](const QString& name, std::int64_t& v) {
            // Names match in any case, so "CLBLACK" also gives 0.
            if (name.compare(QLatin1String("clBlack"), Qt::CaseInsensitive) == 0)
                v = 0;
            else if (name.compare(QLatin1String("clWhite"), Qt::CaseInsensitive) == 0)
                v = 0xFFFFFF;
            else
                return false;
            return true;
        });
    return info;
}

RL_DEFINE_CLASS(TSampleFont) {
    b.Property("Name", &TSampleFont::Name, &TSampleFont::SetName);
    b.Property("Size", &TSampleFont::Size, &TSampleFont::SetSize).Default(10);
    b.Property("Style", &TSampleFont::Style, &TSampleFont::SetStyle).Default(TStyleMarks{});
    b.Property("Color", &TSampleFont::Color, &TSampleFont::SetColor, SampleColorType()).Default(0);
}

void TSampleFont::Assign(TPersistent* source) {
    if (auto* f = dynamic_cast<TSampleFont*>(source)) {
        name_ = f->name_;
        size_ = f->size_;
        style_ = f->style_;
        color_ = f->color_;
        return;
    }
    // Reached when the source is null or not a TSampleFont; the base class decides what happens
    // then.
    TPersistent::Assign(source);
}

RL_DEFINE_CLASS(TSampleItem) {
    b.Property("Caption", &TSampleItem::Caption, &TSampleItem::SetCaption);
    b.Property("Value", &TSampleItem::Value, &TSampleItem::SetValue).Default(0);
    b.Property("Link", &TSampleItem::Link, &TSampleItem::SetLink);
}

RL_DEFINE_CLASS(TSampleRoot) {
    b.Property("Caption", &TSampleRoot::Caption, &TSampleRoot::SetCaption);
    b.Property("MainNode", &TSampleRoot::MainNode, &TSampleRoot::SetMainNode);
    // Published by name so that an OnClick value in a stream can refer to them.
    b.Method("ButtonClick", &TSampleRoot::ButtonClick);
    b.Method("OtherClick", &TSampleRoot::OtherClick);
}

void TSampleRoot::GetChildren(const TGetChildProc& proc, TComponent*) {
    for (TComponent* c : ComponentList()) {
        auto* node = dynamic_cast<TSampleNode*>(c);
        // Nested nodes are left to their parent's GetChildren. Listing them here too would pass
        // them on twice.
        if (node && !node->ParentNode()) proc(node);
    }
}

void TSampleRoot::ButtonClick(TObject*) {
    ++Clicks;
}

void TSampleRoot::OtherClick(TObject*) {
    // Adds 10 where ButtonClick adds 1, so the total shows which handler ran: one ButtonClick and
    // two OtherClick calls give 21.
    Clicks += 10;
}

RL_DEFINE_CLASS(TSampleNode) {
    b.Property("Caption", &TSampleNode::Caption, &TSampleNode::SetCaption);
    b.Property("Width", &TSampleNode::Width, &TSampleNode::SetWidth).Default(0);
    b.Property("Height", &TSampleNode::Height, &TSampleNode::SetHeight);
    b.Property("Shade", &TSampleNode::Shade, &TSampleNode::SetShade).Default(shLight);
    b.Property("Marks", &TSampleNode::Marks, &TSampleNode::SetMarks).Default(TStyleMarks{smBold});
    b.Property("Flag", &TSampleNode::Flag, &TSampleNode::SetFlag).Default(false);
    b.Property("Ratio", &TSampleNode::Ratio, &TSampleNode::SetRatio, TypeInfoExtended());
    b.Property("Scale", &TSampleNode::Scale, &TSampleNode::SetScale);
    b.Property("Amount", &TSampleNode::Amount, &TSampleNode::SetAmount);
    b.Property("When", &TSampleNode::When, &TSampleNode::SetWhen, TypeInfoTDateTime());
    b.Property("Big", &TSampleNode::Big, &TSampleNode::SetBig);
    b.Property("Letter", &TSampleNode::Letter, &TSampleNode::SetLetter).Default(QChar(u'A'));
    b.Property("Color", &TSampleNode::Color, &TSampleNode::SetColor, SampleColorType()).Default(0);
    b.Property("Data", &TSampleNode::Data, &TSampleNode::SetData);
    b.Property("Wide", &TSampleNode::Wide, &TSampleNode::SetWide, TypeInfoWideString());
    b.Property("Font", &TSampleNode::Font, &TSampleNode::SetFont);
    b.Property("Items", &TSampleNode::Items, &TSampleNode::SetItems);
    b.Property("Link", &TSampleNode::Link, &TSampleNode::SetLink);
    b.Property("OnClick", &TSampleNode::OnClick, &TSampleNode::SetOnClick);
    // Has a getter and no setter, which gives the tests a read-only property.
    b.Property("ReadOnlyText", &TSampleNode::ReadOnlyText);
}

// Neither object is created by the stream; both exist before any property is read.
TSampleNode::TSampleNode(TComponent* owner)
    : TComponent(owner), font_(NewObject<TSampleFont>()),
      items_(NewObject<TCollection>(TSampleItem::StaticClass(), this)) {}

// Moves the free notification from the old target to the new one, so the node is told when the
// component it links to is destroyed.
void TSampleNode::SetLink(TComponent* v) {
    if (link_ == v) return;
    if (link_) link_->RemoveFreeNotification(this);
    link_ = v;
    if (link_) link_->FreeNotification(this);
}

void TSampleNode::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    // Without this the link would point at a destroyed component. The field is cleared directly,
    // since the target is already going away.
    if (operation == opRemove && component == link_) link_ = nullptr;
}

// Removes the node from its old parent's list, then appends it to the new one. Setting the same
// parent again moves the node to the end: a in [a, b] gives [b, a]. Null leaves it without a
// parent.
void TSampleNode::SetParentNode(TSampleNode* parent) {
    if (parent_) {
        auto& list = parent_->children_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
}

TComponent* TSampleNode::GetParentComponent() const {
    return parent_;
}

void TSampleNode::SetParentComponent(TComponent* parent) {
    // A parent of another class is ignored, and the node keeps the parent it had.
    if (auto* node = dynamic_cast<TSampleNode*>(parent)) SetParentNode(node);
}

void TSampleNode::GetChildren(const TGetChildProc& proc, TComponent*) {
    for (TSampleNode* c : children_)
        proc(c);
}

void TSampleNode::DefineProperties(TFiler* filer) {
    TComponent::DefineProperties(filer);
    // The last argument says whether there is anything to write: an Extra of 0 or an empty Blob is
    // left out of the stream.
    filer->DefineProperty(
        QStringLiteral("Extra"), [this](TReader& r) { Extra = r.ReadIntegerOrFloat(); },
        [this](TWriter& w) { w.WriteInteger(static_cast<std::int32_t>(Extra)); }, Extra != 0);
    filer->DefineBinaryProperty(
        QStringLiteral("Blob"), [this](TStream& s) { Blob = s.ReadByteArray(s.Size()); },
        [this](TStream& s) { s.WriteByteArray(Blob); }, !Blob.isEmpty());
    // Can be read but is never written, as it has no writer and its condition is false. This is
    // how a property that has been dropped can still be loaded.
    filer->DefineProperty(
        QStringLiteral("OldName"), [this](TReader& r) { OldName = r.ReadString(); }, nullptr,
        false);
}

void TSampleNode::Loaded() {
    TComponent::Loaded();
    // Appended in the order the Loaded calls arrive, which lets a test check that order.
    if (gLoadedLog) gLoadedLog->append(Name());
}

// The loop ends because each freed child runs this same method and takes itself out of children_
// through SetParentNode(nullptr). Without that step it would free the same child again. The node
// then leaves its own parent and drops its link before the base class runs.
void TSampleNode::BeforeDestruction() {
    // Children go with their parent, last first.
    while (!children_.empty())
        children_.back()->Free();
    SetParentNode(nullptr);
    SetLink(nullptr);
    items_->Free();
    items_ = nullptr;
    font_->Free();
    font_ = nullptr;
    TComponent::BeforeDestruction();
}

void RegisterSampleClasses() {
    // Font and item classes are not needed here: the constructor creates the font and hands the
    // item class to the collection.
    RegisterClasses({TSampleRoot::StaticClass(), TSampleNode::StaticClass()});
}
