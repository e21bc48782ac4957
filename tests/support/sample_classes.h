/*
 * Declares a small family of components whose properties cover many value types, so that storing
 * and loading can be tested on them. A root holds nodes, and a node carries simple values, a font,
 * a collection, a link, an event and a variant. Simple properties go straight between accessor and
 * field, while the font and the collection are copied into objects the node keeps. Nodes form a
 * tree of their own beside the ownership given by the constructor's owner argument.
 */
#pragma once
// Small described classes that exercise every kind of stored value: a window-like root
// with published handlers, tree nodes with a font sub-object, a collection, references,
// events, variants and defined values. Shared by the tests, the fuzz targets and the
// benchmark.

#include "platform/core/collection.h"
#include "platform/core/component.h"
#include "platform/core/variant.h"

#include <QByteArray>
#include <QStringList>
#include <vector>

enum TShade {
    shLight,
    shMedium,
    shDark
};
enum TStyleMark {
    smBold,
    smItalic,
    smUnderline,
    smStrike
};
// The strings stand in the order of the enumerators, so a new enumerator needs its name at the
// same place in this list.
RL_ENUM_TYPE(TShade, "shLight", "shMedium", "shDark");
RL_ENUM_TYPE(TStyleMark, "smBold", "smItalic", "smUnderline", "smStrike");
RL_SET_TYPE_NAME(TStyleMark, "TStyleMarks");
using TStyleMarks = TSet<TStyleMark>;

// A colour-like integer type with names for some values.
const TTypeInfo* SampleColorType();

// A nested value object rather than a component: it has no owner argument, and a node hands its
// contents over through Assign. A fresh font is Arial, size 10, with no style marks and colour 0.
class TSampleFont : public TPersistent {
    RL_CLASS(TSampleFont, TPersistent)
public:
    TSampleFont() = default;
    QString Name() const { return name_; }
    void SetName(const QString& v) { name_ = v; }
    int Size() const { return size_; }
    void SetSize(int v) { size_ = v; }
    TStyleMarks Style() const { return style_; }
    void SetStyle(TStyleMarks v) { style_ = v; }
    int Color() const { return color_; }
    void SetColor(int v) { color_ = v; }
    void Assign(TPersistent* source) override;

private:
    QString name_ = QStringLiteral("Arial");
    int size_ = 10;
    TStyleMarks style_;
    int color_ = 0;
};

// The constructor passes the collection on to the base class. Link holds a plain pointer to a
// component, so a stored item can refer to something outside its collection.
class TSampleItem : public TCollectionItem {
    RL_CLASS(TSampleItem, TCollectionItem)
public:
    explicit TSampleItem(TCollection* collection) : TCollectionItem(collection) {}
    QString Caption() const { return caption_; }
    void SetCaption(const QString& v) { caption_ = v; }
    int Value() const { return value_; }
    void SetValue(int v) { value_ = v; }
    TComponent* Link() const { return link_; }
    void SetLink(TComponent* v) { link_ = v; }

private:
    QString caption_;
    int value_ = 0;
    TComponent* link_ = nullptr;
};

class TSampleNode;

// The window: owns every node; nodes without a parent are its stored children.
class TSampleRoot : public TComponent {
    RL_CLASS(TSampleRoot, TComponent)
public:
    explicit TSampleRoot(TComponent* owner) : TComponent(owner) {}
    void GetChildren(const TGetChildProc& proc, TComponent* root) override;
    void ButtonClick(TObject* sender);
    void OtherClick(TObject* sender);
    QString Caption() const { return caption_; }
    void SetCaption(const QString& v) { caption_ = v; }
    TSampleNode* MainNode() const { return mainNode_; }
    // Keeps the pointer as given and leaves ownership and the node's parent untouched.
    void SetMainNode(TSampleNode* v) { mainNode_ = v; }
    int Clicks = 0;

private:
    QString caption_;
    TSampleNode* mainNode_ = nullptr;
};

// Most setters only store their value. SetFont and SetItems copy instead, and SetLink,
// SetParentNode and SetParentComponent have bodies outside the class, so look there before
// treating them as plain assignments.
class TSampleNode : public TComponent {
    RL_CLASS(TSampleNode, TComponent)
public:
    explicit TSampleNode(TComponent* owner);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& v) { caption_ = v; }
    int Width() const { return width_; }
    void SetWidth(int v) { width_ = v; }
    int Height() const { return height_; }
    void SetHeight(int v) { height_ = v; }
    TShade Shade() const { return shade_; }
    void SetShade(TShade v) { shade_ = v; }
    TStyleMarks Marks() const { return marks_; }
    void SetMarks(TStyleMarks v) { marks_ = v; }
    bool Flag() const { return flag_; }
    void SetFlag(bool v) { flag_ = v; }
    double Ratio() const { return ratio_; }
    void SetRatio(double v) { ratio_ = v; }
    float Scale() const { return scale_; }
    void SetScale(float v) { scale_ = v; }
    Currency Amount() const { return amount_; }
    void SetAmount(Currency v) { amount_ = v; }
    double When() const { return when_; }
    void SetWhen(double v) { when_ = v; }
    std::int64_t Big() const { return big_; }
    void SetBig(std::int64_t v) { big_ = v; }
    QChar Letter() const { return letter_; }
    void SetLetter(QChar v) { letter_ = v; }
    int Color() const { return color_; }
    void SetColor(int v) { color_ = v; }
    Variant Data() const { return data_; }
    void SetData(const Variant& v) { data_ = v; }
    QString Wide() const { return wide_; }
    void SetWide(const QString& v) { wide_ = v; }
    TSampleFont* Font() const { return font_; }
    // Copies the settings of v into the node's own font and does not keep v. The caller still
    // holds its object afterwards, and font_ has to exist before the first call.
    void SetFont(TSampleFont* v) { font_->Assign(v); }
    TCollection* Items() const { return items_; }
    // Works like SetFont: the node keeps its own collection object and takes over the contents of
    // v, so a pointer got earlier from Items stays the current one.
    void SetItems(TCollection* v) { items_->Assign(v); }
    TComponent* Link() const { return link_; }
    void SetLink(TComponent* v);
    TNotifyEvent OnClick() const { return onClick_; }
    void SetOnClick(TNotifyEvent v) { onClick_ = v; }
    // Has neither a field nor a setter, which gives a property whose value cannot change.
    QString ReadOnlyText() const { return QStringLiteral("fixed"); }

    // Defined values: "Extra" (an integer, when not 0), "Blob" (binary, when not empty),
    // and "OldName" accepted on reading only.
    int Extra = 0;
    QByteArray Blob;
    QString OldName;

    TSampleNode* ParentNode() const { return parent_; }
    void SetParentNode(TSampleNode* parent);
    // Returns the live vector, not a copy. Take a copy before a loop that reparents nodes, because
    // a change to the vector can invalidate its iterators.
    const std::vector<TSampleNode*>& Children() const { return children_; }

    // True even while parent_ is null, so ask ParentNode, not this, whether a node sits at the top
    // level.
    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* parent) override;
    void GetChildren(const TGetChildProc& proc, TComponent* root) override;
    void DefineProperties(TFiler* filer) override;
    void Notification(TComponent* component, TOperation operation) override;
    void Loaded() override;
    void BeforeDestruction() override;

private:
    QString caption_;
    int width_ = 0;
    int height_ = 0;
    TShade shade_ = shLight;
    // Starts with smBold set, so an empty set differs from the initial state; letter_ likewise
    // starts at 'A' instead of a null character.
    TStyleMarks marks_{smBold};
    bool flag_ = false;
    double ratio_ = 0;
    float scale_ = 0;
    Currency amount_;
    double when_ = 0;
    std::int64_t big_ = 0;
    QChar letter_ = QLatin1Char('A');
    int color_ = 0;
    Variant data_;
    QString wide_;
    // This pointer and items_ have no initialiser, so the constructor must set both before SetFont
    // or SetItems dereferences them.
    TSampleFont* font_;
    TCollection* items_;
    TComponent* link_ = nullptr;
    TNotifyEvent onClick_;
    TSampleNode* parent_ = nullptr;
    std::vector<TSampleNode*> children_;
};

// Names of nodes in the order Loaded reached them, when set.
extern QStringList* gLoadedLog;

void RegisterSampleClasses();
