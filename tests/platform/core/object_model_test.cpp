/*
 * Exercises run-time class information, published properties, events, component ownership and
 * collections through small sample classes. A sample class carries RL_CLASS in its body and lists
 * its published members in an RL_DEFINE_CLASS block; the tests then reach those members by name,
 * without calling the accessors directly. Objects are made with NewObject or through their class,
 * and are released by TOwned, by their owner or by Free. Destruction is traced through Log, which
 * writes to the vector that a live LogScope has installed.
 */
#include "platform/core/classes.h"
#include "platform/core/collection.h"
#include "platform/core/component.h"
#include "platform/core/exceptions.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

enum TShade {
    shLight,
    shMedium,
    shDark
};
enum TMark {
    mkBold,
    mkItalic,
    mkUnderline
};

// Null unless a LogScope is alive, so objects destroyed in the other tests leave no trace.
std::vector<QString>* gLog = nullptr;
void Log(const QString& s) {
    if (gLog) gLog->push_back(s);
}

} // namespace

// The names must stand in the order of the enumerators, because values are turned into text and
// back through them: shDark has the value 2 and is the third name.
RL_ENUM_TYPE(TShade, "shLight", "shMedium", "shDark");
RL_ENUM_TYPE(TMark, "mkBold", "mkItalic", "mkUnderline");
using TMarks = TSet<TMark>;

class TSample : public TComponent {
    RL_CLASS(TSample, TComponent)
public:
    explicit TSample(TComponent* owner) : TComponent(owner) {}
    int Width() const { return width_; }
    void SetWidth(int w) { width_ = w; }
    TShade Shade() const { return shade_; }
    void SetShade(TShade s) { shade_ = s; }
    TMarks Marks() const { return marks_; }
    void SetMarks(TMarks m) { marks_ = m; }
    QString Caption() const { return caption_; }
    void SetCaption(const QString& c) { caption_ = c; }
    bool Visible() const { return visible_; }
    void SetVisible(bool v) { visible_ = v; }
    bool IsCaptionStored() const { return caption_ != QStringLiteral("skip"); }
    TSample* Buddy() const { return buddy_; }
    // The old buddy is told to drop its notification before the pointer is overwritten, as
    // afterwards it could not be reached. The new one, if not null, must announce its destruction,
    // so that Notification can clear the link.
    void SetBuddy(TSample* b) {
        if (buddy_) buddy_->RemoveFreeNotification(this);
        buddy_ = b;
        if (b) b->FreeNotification(this);
    }
    TNotifyEvent OnClick() const { return onClick_; }
    void SetOnClick(TNotifyEvent e) { onClick_ = e; }
    void Click() {
        if (onClick_) onClick_(this);
    }

    // Clears the link when the buddy goes away; without this, Buddy would return a pointer to a
    // destroyed object, and the next SetBuddy would call through it.
    void Notification(TComponent* c, TOperation op) override {
        inherited::Notification(c, op);
        if (op == opRemove && c == buddy_) buddy_ = nullptr;
    }
    void BeforeDestruction() override {
        // The object must still be whole here: name, owner and class are intact.
        Log(QStringLiteral("destroy %1 (%2, owner %3)")
                .arg(Name(), ClassName(), Owner() ? Owner()->Name() : QStringLiteral("-")));
        inherited::BeforeDestruction();
    }
    void AfterConstruction() override { constructed_ = true; }
    // Set in AfterConstruction and not in the constructor, so a test can tell that creation
    // through the class also runs that later step.
    bool constructed_ = false;
    double ratio_ = 0;

private:
    // The initial values of width, shade and marks have to agree with the defaults published
    // below, or a fresh object would not count as having default values.
    int width_ = 65;
    TShade shade_ = shMedium;
    TMarks marks_{mkBold};
    QString caption_;
    bool visible_ = true;
    TSample* buddy_ = nullptr;
    TNotifyEvent onClick_;
};

RL_DEFINE_CLASS(TSample) {
    b.Property("Width", &TSample::Width, &TSample::SetWidth).Default(65);
    b.Property("Shade", &TSample::Shade, &TSample::SetShade).Default(shMedium);
    b.Property("Marks", &TSample::Marks, &TSample::SetMarks).Default(TMarks{mkBold});
    // The stored check is a method asked per object: a caption of "skip" counts as not stored,
    // other captions as stored.
    b.Property("Caption", &TSample::Caption, &TSample::SetCaption)
        .Stored(&TSample::IsCaptionStored);
    b.Property("Visible", &TSample::Visible, &TSample::SetVisible).Default(true);
    b.Property("Buddy", &TSample::Buddy, &TSample::SetBuddy);
    b.Property("OnClick", &TSample::OnClick, &TSample::SetOnClick);
    b.Field("Ratio", &TSample::ratio_);
}

class TSampleChild : public TSample {
    RL_CLASS(TSampleChild, TSample)
public:
    using TSample::TSample;
    int Extra() const { return 7; }
};

RL_DEFINE_CLASS(TSampleChild) {
    // Published with a getter alone, which makes the property read-only.
    b.Property("Extra", &TSampleChild::Extra);
    // Published again with another default: keeps its place in the list.
    b.Property("Width", &TSampleChild::Width, &TSampleChild::SetWidth).Default(100);
}

class TSampleForm : public TComponent {
    RL_CLASS(TSampleForm, TComponent)
public:
    explicit TSampleForm(TComponent* owner) : TComponent(owner) {}
    void ButtonClick(TObject* sender) { clicks.push_back(sender); }
    void OtherClick(TObject*) {}
    std::vector<TObject*> clicks;
};

RL_DEFINE_CLASS(TSampleForm) {
    b.Method("ButtonClick", &TSampleForm::ButtonClick);
    b.Method("OtherClick", &TSampleForm::OtherClick);
}

// Freed only by its owner, as forms are: the protected destructor must not make the class
// look abstract to the registry.
class TSampleOwnedForm : public TComponent {
    RL_CLASS(TSampleOwnedForm, TComponent)
public:
    explicit TSampleOwnedForm(TComponent* owner) : TComponent(owner) {}

protected:
    ~TSampleOwnedForm() override = default;
};
RL_DEFINE_CLASS(TSampleOwnedForm) {}

class TSampleItem : public TCollectionItem {
    RL_CLASS(TSampleItem, TCollectionItem)
public:
    using TCollectionItem::TCollectionItem;
    // Copies value from an item of the same class and leaves other sources to the base. Null also
    // takes the second path, because dynamic_cast of a null pointer gives null.
    // TCollection::Assign needs this to carry the values over.
    void Assign(TPersistent* source) override {
        if (auto* s = dynamic_cast<TSampleItem*>(source))
            value = s->value;
        else
            inherited::Assign(source);
    }
    int value = 0;
};
RL_DEFINE_CLASS(TSampleItem) {}

namespace {

QStringList Names(TClass cls) {
    QStringList out;
    for (const TPropInfo* p : cls->Properties())
        out << p->Name;
    return out;
}

// Use one scope at a time: the destructor sets the global pointer to null and does not restore an
// earlier one.
class LogScope {
public:
    LogScope() { gLog = &log; }
    ~LogScope() { gLog = nullptr; }
    std::vector<QString> log;
};

} // namespace

TEST(ClassInfo, PropertiesBaseFirstInDeclarationOrder) {
    EXPECT_EQ(Names(TSample::StaticClass()),
              QStringList({"Name", "Tag", "Width", "Shade", "Marks", "Caption", "Visible", "Buddy",
                           "OnClick", "Ratio"}));
    QStringList child = Names(TSampleChild::StaticClass());
    // Name and Tag come from the base and take 0 and 1, so Width stays at 2 although the child
    // publishes it again. The new property Extra goes to the end. The two defaults, 100 and 65,
    // stay separate per class.
    EXPECT_EQ(child.indexOf(QStringLiteral("Width")), 2);
    EXPECT_EQ(child.last(), QStringLiteral("Extra"));
    EXPECT_EQ(TSampleChild::StaticClass()->FindProperty(QStringLiteral("width"))->Default, 100);
    EXPECT_EQ(TSample::StaticClass()->FindProperty(QStringLiteral("WIDTH"))->Default, 65);
}

TEST(ClassInfo, LookupIgnoresCaseAndGivesDeclaredSpelling) {
    const TPropInfo* p = GetPropInfo(TSample::StaticClass(), QStringLiteral("cApTiOn"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Name, QStringLiteral("Caption"));
    EXPECT_EQ(GetPropInfo(TSample::StaticClass(), QStringLiteral("Nope")), nullptr);
    EXPECT_TRUE(TSampleChild::StaticClass()->InheritsFrom(TComponent::StaticClass()));
    EXPECT_FALSE(TSample::StaticClass()->InheritsFrom(TSampleChild::StaticClass()));
    EXPECT_EQ(TSampleChild::StaticClass()->ClassParent(), TSample::StaticClass());
}

TEST(ClassInfo, KindsAndTypeInfo) {
    // A bool property is reported as an enumeration named Boolean, and a set names its element
    // type. The null check inside the loop has to stop the test, since the following lines read
    // through the pointer.
    struct Case {
        const char* prop;
        TTypeKind kind;
        const char* type;
    } cases[] = {
        {"Width", tkInteger, "Integer"},
        {"Shade", tkEnumeration, "TShade"},
        {"Marks", tkSet, "set of TMark"},
        {"Caption", tkLString, "String"},
        {"Visible", tkEnumeration, "Boolean"},
        {"Buddy", tkClass, "TSample"},
        {"OnClick", tkMethod, "TMethod"},
        {"Ratio", tkFloat, "Double"},
        {"Tag", tkInt64, "Int64"},
    };
    for (const Case& c : cases) {
        const TPropInfo* p = GetPropInfo(TSample::StaticClass(), QString::fromLatin1(c.prop));
        ASSERT_NE(p, nullptr) << c.prop;
        EXPECT_EQ(p->Kind(), c.kind) << c.prop;
        EXPECT_EQ(p->PropType->TypeName(), QString::fromLatin1(c.type)) << c.prop;
    }
}

TEST(ClassInfo, GenericAccessAndDefaults) {
    TOwned<TSample> s(NewObject<TSample>(nullptr));
    TClass cls = TSample::StaticClass();
    auto prop = [&](const char* n) { return cls->FindProperty(QString::fromLatin1(n)); };

    EXPECT_TRUE(IsDefaultPropValue(s.get(), prop("Width")));
    SetOrdProp(s.get(), prop("Width"), 12);
    EXPECT_EQ(s->Width(), 12);
    EXPECT_FALSE(IsDefaultPropValue(s.get(), prop("Width")));

    EXPECT_EQ(GetEnumProp(s.get(), prop("Shade")), QStringLiteral("shMedium"));
    // Enumeration names match without regard to case, and an unknown name raises instead of
    // leaving the value silently unchanged.
    SetEnumProp(s.get(), prop("Shade"), QStringLiteral("SHDARK"));
    EXPECT_EQ(s->Shade(), shDark);
    EXPECT_THROW(SetEnumProp(s.get(), prop("Shade"), QStringLiteral("shNone")),
                 EPropertyConvertError);

    EXPECT_TRUE(IsDefaultPropValue(s.get(), prop("Marks")));
    // Set members map to bits by their enumerator value: mkItalic gives 2 and mkUnderline 4, so
    // the property reads as 6. In the other direction mkBold and mkUnderline give 1 + 4 = 5, and
    // the blank after the comma is accepted.
    s->SetMarks(TMarks{mkItalic, mkUnderline});
    EXPECT_EQ(SetToString(prop("Marks")->PropType,
                          static_cast<std::uint32_t>(GetOrdProp(s.get(), prop("Marks")))),
              QStringLiteral("[mkItalic,mkUnderline]"));
    EXPECT_EQ(StringToSet(prop("Marks")->PropType, QStringLiteral("[mkBold, mkUnderline]")), 5u);

    SetFloatProp(s.get(), prop("Ratio"), 2.5);
    EXPECT_EQ(s->ratio_, 2.5);

    s->SetCaption(QStringLiteral("skip"));
    EXPECT_FALSE(prop("Caption")->IsStored(s.get()));
    s->SetCaption(QStringLiteral("keep"));
    EXPECT_TRUE(prop("Caption")->IsStored(s.get()));
    EXPECT_FALSE(prop("Name")->IsStored(s.get()));
    EXPECT_TRUE(TSampleChild::StaticClass()->FindProperty(QStringLiteral("Extra"))->IsReadOnly());
}

TEST(ClassInfo, VirtualConstructorAndRegistry) {
    RegisterClasses({TSample::StaticClass(), TSampleChild::StaticClass()});
    TClass cls = FindClass(QStringLiteral("tsamplechild"));
    EXPECT_EQ(cls, TSampleChild::StaticClass());

    TOwned<TComponent> owner(NewObject<TComponent>(nullptr));
    // The class is known only at run time here, yet the object comes out as a TSampleChild. The
    // owner passed in will free it, so the test does not.
    TObject* obj = cls->Create(owner.get());
    auto* child = dynamic_cast<TSampleChild*>(obj);
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(child->constructed_);
    EXPECT_EQ(child->Owner(), owner.get());
    EXPECT_EQ(child->ClassName(), QStringLiteral("TSampleChild"));

    // Once unregistered, the class is still usable through StaticClass but no longer found by
    // name. GetClass answers with null, whereas FindClass raises, and FAIL is reached only if it
    // does not.
    UnRegisterClass(TSampleChild::StaticClass());
    EXPECT_EQ(GetClass(QStringLiteral("TSampleChild")), nullptr);
    try {
        FindClass(QStringLiteral("TSampleChild"));
        FAIL();
    } catch (const EClassNotFound& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Class TSampleChild not found"));
    }
    // Elsewhere in these tests a TCollection is made with an item class; the general Create call
    // cannot make one and raises.
    EXPECT_THROW(TCollection::StaticClass()->Create(nullptr), EInvalidOperation);
    // Undoes the registration made above, so that later tests do not find the class by name.
    UnRegisterClass(TSample::StaticClass());

    TObject* form = TSampleOwnedForm::StaticClass()->Create(owner.get());
    ASSERT_NE(dynamic_cast<TSampleOwnedForm*>(form), nullptr);
    EXPECT_EQ(static_cast<TComponent*>(form)->Owner(), owner.get());
}

TEST(Events, BindByNameCompareAndName) {
    TOwned<TSampleForm> form(NewObject<TSampleForm>(nullptr));
    auto* button = NewObject<TSample>(form.get());
    TClass formClass = form->ClassType();

    // The name is matched without regard to case, and the result joins the method to this form
    // instance. The button then calls it with itself as sender, which the form records in clicks.
    TMethod m = formClass->MethodAddress(form.get(), QStringLiteral("buttonclick"));
    ASSERT_TRUE(m.Assigned());
    SetMethodProp(button, button->ClassType()->FindProperty(QStringLiteral("OnClick")), m);
    button->Click();
    ASSERT_EQ(form->clicks.size(), 1u);
    EXPECT_EQ(form->clicks[0], button);

    // A handler bound in code is named after the published method it is.
    TNotifyEvent direct(form.get(), &TSampleForm::ButtonClick);
    EXPECT_EQ(formClass->MethodName(direct.Method()), QStringLiteral("ButtonClick"));
    EXPECT_TRUE(direct == button->OnClick());
    EXPECT_FALSE(direct == TNotifyEvent(form.get(), &TSampleForm::OtherClick));
    // A lambda is not a published method, so it has no name to report even though it is given the
    // form as its object. Events are equal when both are empty or both are bound to the same
    // handler.
    auto lambda = TNotifyEvent::FromFunction([](TObject*) {}, form.get());
    EXPECT_EQ(formClass->MethodName(lambda.Method()), QString());
    EXPECT_TRUE(lambda == lambda);
    EXPECT_FALSE(TNotifyEvent() == lambda);
    EXPECT_TRUE(TNotifyEvent() == TNotifyEvent());
}

TEST(ComponentNames, ValidationAndUniqueness) {
    TOwned<TComponent> owner(NewObject<TComponent>(nullptr));
    auto* a = NewObject<TSample>(owner.get());
    auto* b = NewObject<TSample>(owner.get());
    a->SetName(QStringLiteral("ppLabel1"));

    // The first two names break the identifier rules: one begins with a digit, the other contains
    // a blank. The last two clash with ppLabel1, as uniqueness ignores case, and the message
    // repeats the name as it was asked for.
    struct Case {
        const char* name;
        const char* error;
    } cases[] = {
        {"1abc", "'1abc' is not a valid component name"},
        {"a b", "'a b' is not a valid component name"},
        {"PPLABEL1", "A component named PPLABEL1 already exists"},
        {"ppLabel1", "A component named ppLabel1 already exists"},
    };
    for (const Case& c : cases) {
        try {
            b->SetName(QString::fromLatin1(c.name));
            ADD_FAILURE() << c.name;
        } catch (const EComponentError& e) {
            EXPECT_EQ(e.Message(), QString::fromLatin1(c.error));
        }
        // A refused name must not stick; the component stays unnamed.
        EXPECT_EQ(b->Name(), QString());
    }
    b->SetName(QStringLiteral("_ok9"));
    a->SetName(QStringLiteral("PPLABEL1")); // its own name in another case
    EXPECT_EQ(owner->FindComponent(QStringLiteral("pplabel1")), a);
    EXPECT_EQ(owner->FindComponent(QStringLiteral("")), nullptr);
    // The lookup follows renames, moves to another owner and frees.
    b->SetName(QStringLiteral("Renamed"));
    EXPECT_EQ(owner->FindComponent(QStringLiteral("_ok9")), nullptr);
    EXPECT_EQ(owner->FindComponent(QStringLiteral("RENAMED")), b);
    TOwned<TComponent> other(NewObject<TComponent>(nullptr));
    // Taken out of one owner before it is put into the other, so that both lookups can be checked:
    // the old owner no longer finds the name, the new one does.
    owner->RemoveComponent(b);
    other->InsertComponent(b);
    EXPECT_EQ(owner->FindComponent(QStringLiteral("Renamed")), nullptr);
    EXPECT_EQ(other->FindComponent(QStringLiteral("renamed")), b);
    b->Free();
    EXPECT_EQ(other->FindComponent(QStringLiteral("renamed")), nullptr);
    EXPECT_TRUE(IsValidIdent(QStringLiteral("_")));
    EXPECT_FALSE(IsValidIdent(QStringLiteral("é")));
}

TEST(ComponentLifetime, OwnerFreesOwnedLastFirstWhileWhole) {
    LogScope scope;
    // The form's own line comes first in the log because BeforeDestruction runs while its
    // components still exist. C was created last and goes first, followed by B and A.
    auto* owner = NewObject<TSample>(nullptr);
    owner->SetName(QStringLiteral("Form"));
    for (const char* n : {"A", "B", "C"})
        NewObject<TSample>(owner)->SetName(QString::fromLatin1(n));
    owner->Free();
    // Owned components leave their owner just before they go, last one first.
    EXPECT_EQ(scope.log, (std::vector<QString>{
                             "destroy Form (TSample, owner -)", "destroy C (TSample, owner -)",
                             "destroy B (TSample, owner -)", "destroy A (TSample, owner -)"}));
}

TEST(ComponentLifetime, FreeNotificationClearsReferences) {
    TOwned<TComponent> formA(NewObject<TComponent>(nullptr));
    TOwned<TComponent> formB(NewObject<TComponent>(nullptr));
    auto* here = NewObject<TSample>(formA.get());
    auto* there = NewObject<TSample>(formB.get());
    auto* sibling = NewObject<TSample>(formA.get());

    here->SetBuddy(there);   // across owners: through free notification
    sibling->SetBuddy(here); // same owner: the owner tells its components
    there->Free();
    EXPECT_EQ(here->Buddy(), nullptr);
    here->Free();
    EXPECT_EQ(sibling->Buddy(), nullptr);
    // The freed component has also left its owner's list, so just the sibling remains.
    EXPECT_EQ(formA->ComponentCount(), 1);
}

// A receiver that frees another linked object while it is being told.
class TChainSample : public TSample {
    RL_CLASS(TChainSample, TSample)
public:
    using TSample::TSample;
    TSample* victim = nullptr;
    void Notification(TComponent* c, TOperation op) override {
        inherited::Notification(c, op);
        // Skipped when the victim itself is the one going away. The pointer is cleared before Free
        // because freeing sends out further notifications, and one that came back here would
        // otherwise free the same object twice.
        if (op == opRemove && victim && c != victim) {
            TSample* v = victim;
            victim = nullptr;
            v->Free();
        }
    }
    void SetVictim(TSample* v) {
        victim = v;
        v->FreeNotification(this);
    }
};
RL_DEFINE_CLASS(TChainSample) {}

TEST(ComponentLifetime, ReceiverFreesAnotherLinkedObjectDuringNotification) {
    TOwned<TComponent> formA(NewObject<TComponent>(nullptr));
    TOwned<TComponent> formB(NewObject<TComponent>(nullptr));
    auto* watcher = NewObject<TChainSample>(formA.get());
    auto* watched = NewObject<TSample>(formB.get());
    auto* victim = NewObject<TSample>(formB.get());
    // Both the watcher and, through SetBuddy, the victim are now on the list of objects that
    // watched has to tell. The watcher frees the victim during that round, so the list shrinks
    // while it is being worked through, and the victim must not be told after it is gone.
    watched->FreeNotification(watcher);
    watcher->victim = victim;
    victim->SetBuddy(watched);
    watched->Free(); // the watcher frees victim, which also watched the freed object
    EXPECT_EQ(formB->ComponentCount(), 0);
    EXPECT_EQ(watcher->victim, nullptr);
}

TEST(Persistent, AssignErrorNamesBothClasses) {
    TOwned<TSample> a(NewObject<TSample>(nullptr));
    TOwned<TCollection> coll(NewObject<TCollection>(TSampleItem::StaticClass()));
    // The message names the source class first and the target second, with nil in place of a class
    // when the source is null.
    try {
        a->Assign(coll.get());
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot assign a TCollection to a TSample"));
    }
    try {
        a->Assign(nullptr);
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot assign a nil to a TSample"));
    }
}

TEST(Collection, AddDeleteAssignAndIndex) {
    TOwned<TCollection> a(NewObject<TCollection>(TSampleItem::StaticClass()));
    TOwned<TCollection> b(NewObject<TCollection>(TSampleItem::StaticClass()));
    for (int v : {1, 2, 3})
        static_cast<TSampleItem*>(a->Add())->value = v;
    EXPECT_EQ(a->Count(), 3);
    // Moving the last item to the front turns 1, 2, 3 into 3, 1, 2, and Delete(1) leaves 3, 2. The
    // item added to the second collection must disappear in Assign, which replaces and does not
    // append.
    a->Items(2)->SetIndex(0);
    EXPECT_EQ(static_cast<TSampleItem*>(a->Items(0))->value, 3);
    EXPECT_EQ(a->Items(0)->Index(), 0);
    a->Delete(1);
    b->Add();
    b->Assign(a.get());
    ASSERT_EQ(b->Count(), 2);
    EXPECT_EQ(static_cast<TSampleItem*>(b->Items(0))->value, 3);
    EXPECT_EQ(static_cast<TSampleItem*>(b->Items(1))->value, 2);
    EXPECT_THROW(b->Items(2), EListError);
    // An item freed directly takes itself out of its collection, so no dangling entry stays
    // behind.
    a->Items(0)->Free();
    EXPECT_EQ(a->Count(), 1);
}
