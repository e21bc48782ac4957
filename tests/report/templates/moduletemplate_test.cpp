// The module template: the same load cycle for a module object of a report.

#include "pipeline_fixtures.h"
#include "platform/core/classes.h"
#include "platform/core/streams.h"
#include "report/foundation/relative.h"
#include "report/templates/moduletemplate.h"

namespace {

// The smallest module that can hold children; it serves both as the module and as its contents.
class TTestModule : public TppRelative {
    RL_CLASS(TTestModule, TppRelative)
public:
    explicit TTestModule(TComponent* owner) : TppRelative(owner) {}
};

} // namespace

RL_DEFINE_CLASS(TTestModule) {}

namespace {

QStringList ChildNames(TppRelative* parent) {
    QStringList names;
    for (int i = 0; i < parent->GetChildCount(); ++i)
        names << parent->GetChild(i)->Name();
    return names;
}

class ModuleTemplate : public DataTest {
protected:
    void SetUp() override {
        // Registered before anything is loaded, since the reader creates components from the class
        // names in the stream.
        RegisterClass(TTestModule::StaticClass());
        module = NewObject<TTestModule>(form.get());
        module->SetName(QStringLiteral("Module1"));
        for (const char* name : {"Query1", "Query2"}) {
            // The form owns the children while the module is only their parent; loading has to
            // restore both relations.
            auto* child = NewObject<TTestModule>(form.get());
            child->SetName(QLatin1String(name));
            child->SetParent(module);
        }
        storage = new TppReportModuleTemplate(module);
    }
    void TearDown() override {
        // The template goes before the form that owns its module, and the class is unregistered
        // once no object of it is left.
        FreeAndNil(storage);
        form.reset();
        UnRegisterClass(TTestModule::StaticClass());
    }

    TTestModule* module = nullptr;
    TppReportModuleTemplate* storage = nullptr;
};

TEST_F(ModuleTemplate, IsKnownToTheStreamAndLoadsTheModulesContents) {
    EXPECT_EQ(GetClass(QStringLiteral("TppReportModuleTemplate")),
              TppReportModuleTemplate::StaticClass());
    TMemoryStream stream;
    storage->SaveToStream(stream);
    // The module now holds Query1 and Query3. Loading has to bring Query2 back and remove Query3,
    // not merely add to what is there.
    module->GetChild(1)->Free();
    auto* extra = NewObject<TTestModule>(form.get());
    extra->SetName(QStringLiteral("Query3"));
    extra->SetParent(module);
    // Saving left the stream at its end, so it is set back before reading.
    stream.SetPosition(0);
    storage->LoadFromStream(stream);
    EXPECT_EQ(ChildNames(module), (QStringList{"Query1", "Query2"}));
    EXPECT_EQ(form->FindComponent(QStringLiteral("Query2"))->Owner(), form.get());
    EXPECT_EQ(form->FindComponent(QStringLiteral("Query3")), nullptr);

    // New empties the module but keeps the module itself.
    storage->New();
    EXPECT_EQ(module->GetChildCount(), 0);
    EXPECT_EQ(form->FindComponent(QStringLiteral("Module1")), module);
}

} // namespace
