/*
 * Builds the fixtures that pipeline and field tests share, and registers their classes for the
 * whole test run. Make puts a test pipeline on the form; ToText and ReadForm then carry that form
 * through the text stream and back, while ReadStoredMainWindow reads a stored form and gathers its
 * read errors. TEventLog writes events, notify operations and handler names into one list, so a
 * test can check their order across all three. Walk traverses a pipeline and returns one field as
 * text.
 */
#include "pipeline_fixtures.h"

#include "platform/core/classes.h"
#include "platform/core/streams.h"
#include "platform/streaming/componentstream.h"
#include "platform/streaming/filer.h"
#include "platform/streaming/textform.h"
#include "report/foundation/eventids.h"
#include "report/model/data/datastartup.h"
#include "report/model/data/field.h"
#include "resources/forms/storedforms.h"

RL_DEFINE_CLASS(TPipelineForm) {
    b.Method("PipelineOpened", &TPipelineForm::PipelineOpened);
    b.Method("PipelineClosed", &TPipelineForm::PipelineClosed);
}
RL_DEFINE_CLASS(TEventLog) {}
RL_DEFINE_CLASS(TTestDataView) {
    b.Property("SQL", &TTestDataView::SQL);
}

// Counts by the same cast and child order that GetDataPipeline uses, so indexes from 0 to count -
// 1 reach each pipeline once.
int TTestDataView::GetDataPipelineCount() const {
    int count = 0;
    for (int i = 0; i < GetChildCount(); ++i)
        if (dynamic_cast<TppDataPipeline*>(GetChild(i))) ++count;
    return count;
}

// The index drops only when a child is a pipeline, because the cast is tested first. With children
// pipeline, other, pipeline and index 1, the first lowers it to 0, the second is passed over and
// the third is returned. An index out of range gives null.
TppDataPipeline* TTestDataView::GetDataPipeline(int index) const {
    for (int i = 0; i < GetChildCount(); ++i)
        if (auto* p = dynamic_cast<TppDataPipeline*>(GetChild(i)); p && index-- == 0) return p;
    return nullptr;
}

void TPipelineForm::GetChildren(const TGetChildProc& proc, TComponent*) {
    // Objects with a parent of their own are streamed inside it.
    for (TComponent* c : ComponentList())
        if (!c->HasParent() || !c->GetParentComponent()) proc(c);
}

TEventLog::TEventLog(TComponent* owner) : TppCommunicator(owner) {
    EventMask().set();
}

void TEventLog::EventNotify(TppCommunicator* sender, int eventID, TraParamList* params) {
    entries << Event(eventID);
    inherited::EventNotify(sender, eventID, params);
}

// Removal is left out of the entries but still reaches the inherited method.
void TEventLog::Notify(TppCommunicator* communicator, int operation) {
    if (operation != ppopRemove) entries << Operation(operation);
    inherited::Notify(communicator, operation);
}

// The handlers keep a pointer to this log, so it must outlive their use. They also keep the bare
// name pointer, which holds because each name is a string literal.
void TEventLog::Watch(TppDataPipeline* p) {
    p->AddEventSubscriber(this);
    auto log = [this](const char* name) {
        return TNotifyEvent::FromFunction(
            [this, name](TObject*) { entries << QString::fromLatin1(name); });
    };
    p->SetBeforeOpen(log("BeforeOpen"));
    p->SetAfterOpen(log("AfterOpen"));
    p->SetBeforeClose(log("BeforeClose"));
    p->SetAfterClose(log("AfterClose"));
    p->SetOnRecordPositionChange(log("OnRecordPositionChange"));
    p->SetOnMasterRecordPositionChange(log("OnMasterRecordPositionChange"));
    p->SetOnTraversal(log("OnTraversal"));
    p->SetOnGotoBookmark(TppGotoBookmarkEvent::FromFunction(
        [this](TObject*, TppBookmark) { entries << QStringLiteral("OnGotoBookmark"); }));
    p->SetOnDataChange(log("OnDataChange"));
    p->SetOnFirst(log("OnFirst"));
    p->SetOnNext(log("OnNext"));
    p->SetOnPrior(log("OnPrior"));
    p->SetOnLast(log("OnLast"));
}

TppTestPipeline* DataTest::Make(const char* name, std::vector<FieldSpec> fields,
                                std::vector<TppTestPipeline::Row> rows, bool open) {
    auto* p = NewObject<TppTestPipeline>(form.get());
    p->SetName(QString::fromLatin1(name));
    for (const FieldSpec& f : fields)
        p->AddField(QString::fromLatin1(f.name), f.type);
    p->SetRecords(std::move(rows));
    if (open) p->Open();
    return p;
}

QStringList Walk(TppDataPipeline* pipeline, const QString& field) {
    QStringList values;
    pipeline->First();
    while (!pipeline->GetEOF() && values.size() < 100) {
        values << VarToStr(pipeline->GetFieldValue(field));
        pipeline->Next();
    }
    return values;
}

QByteArray ToText(TComponent* root) {
    TMemoryStream stream;
    WriteComponentToStream(stream, root, sfText);
    return stream.Bytes();
}

TOwned<TPipelineForm> ReadForm(const QByteArray& text) {
    TOwned<TPipelineForm> form(NewObject<TPipelineForm>(nullptr));
    TBytesStream stream(text);
    ReadComponentFromStream(stream, form.get(), sfText);
    return form;
}

TOwned<TPipelineForm> ReadStoredMainWindow(QStringList& skipped) {
    // The root's class name is replaced in the text before conversion, so that it matches the
    // TPipelineForm created below.
    QByteArray text = StoredFormText(QStringLiteral("TFORM1"));
    text.replace("object Form1: TForm1", "object Form1: TPipelineForm");
    TBytesStream input(text);
    TMemoryStream binary;
    ObjectTextToBinary(input, binary);
    // The conversion leaves the position at the end of what it wrote; the reader has to start from
    // the beginning.
    binary.SetPosition(0);
    TOwned<TPipelineForm> form(NewObject<TPipelineForm>(nullptr));
    TReader reader(binary);
    // Must be set before ReadRootComponent. Marking the error as handled lets reading go on, so
    // one pass collects the messages in the order they occur.
    reader.OnError = [&skipped](TReader&, const QString& message, bool& handled) {
        skipped << message;
        handled = true;
    };
    reader.ReadRootComponent(form.get());
    return form;
}

namespace {
class DataEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        ppDataStartup();
        RegisterClasses({TppTestPipeline::StaticClass(), TPipelineForm::StaticClass()});
    }
    void TearDown() override {
        UnRegisterClass(TPipelineForm::StaticClass());
        UnRegisterClass(TppTestPipeline::StaticClass());
        ppDataShutdown();
    }
};
// The initializer runs before main, which puts the environment in place before the tests start.
// GoogleTest takes ownership of the object, so it must not be deleted here.
[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(new DataEnvironment);
} // namespace
