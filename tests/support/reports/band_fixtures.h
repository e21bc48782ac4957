#pragma once
// Band generation under test: components derived from the printable bases (a fixed-size box,
// a memo of numbered lines that stretches and overflows, a text that takes part in text
// saving) and an engine that lays the report's bands out page after page the way the
// generator does, saving and restoring the page-state cache, and keeps each page's draw
// commands as text ("Name left,top,width,height" in thousandths of a millimetre; commands
// without text show their class name).

#include "report_fixtures.h"
#include "tests/support/test_groups.h"

#include "report/model/bands/customband.h"
#include "report/model/cache/cachemanager.h"
#include "report/model/components/stretchable.h"

#include <QStringList>
#include <functional>
#include <vector>

// A component of fixed size: it prints at its place in its parent, the band or a region
// (moved by a partial continuation, by the growth above it when anchored to the bottom,
// and stretched to the parent's position with StretchWithParent); in a parent of dynamic
// height it does not start below the page bottom.
class TtsBox : public TppComponent {
    RL_CLASS(TtsBox, TppComponent)
public:
    explicit TtsBox(TComponent* owner);
    void Generate() override;

protected:
    void FillDrawCommand(TppDrawCommand* command) override;
    void WriteCacheFields(TppCacheRecord& record) const override;
    void ReadCacheFields(const TppCacheRecord& record) override;
};

// A memo of Lines lines of LineHeight each: it places as many as fit below its top and
// continues with the rest on the next page.
class TtsMemo : public TppStretchable {
    RL_CLASS(TtsMemo, TppStretchable)
public:
    explicit TtsMemo(TComponent* owner);
    void GenerateContent() override;

    int Lines() const { return lines; }
    void SetLines(int value) { lines = value; }
    int LineHeight() const { return lineHeight; }
    void SetLineHeight(int value) { lineHeight = value; }

    int lines = 0;
    int lineHeight = 4000;
    // The next line to place.
    int nextLine = 0;

protected:
    void FillDrawCommand(TppDrawCommand* command) override;
    void WriteCacheFields(TppCacheRecord& record) const override;
    void ReadCacheFields(const TppCacheRecord& record) override;
};

// A text that takes part in text-file saving at its stored order.
class TtsSaveText : public TtsBox, public IppSaveText {
    RL_CLASS(TtsSaveText, TtsBox)
public:
    explicit TtsSaveText(TComponent* owner) : TtsBox(owner) {}
    bool GetSave() const override { return save; }
    int GetStoredSaveOrder() const override { return saveOrder; }
    void MoveSaveOrder(int newOrder) override { saveOrder = newOrder; }
    void SetSave(bool value) { save = value; }
    int SaveOrder() const { return saveOrder; }
    void SetSaveOrder(int value) { saveOrder = value; }
    bool save = true;
    int saveOrder = -1;
};

// Lays the report's bands out on pages of the given geometry; every band kind is due.
class TLayoutEngine : public TTestEngine {
    RL_CLASS(TLayoutEngine, TTestEngine)
public:
    explicit TLayoutEngine(TComponent* report);

    bool IsNextPage() override { return true; }
    int GetPageBottom() override { return pageBottom; }

    // Initialises the bands and the cache and generates pages until every band is done
    // (at most maxPages); answers the pages' draw commands.
    std::vector<QStringList> Run(int maxPages = 20);
    // Generates the page again from the state cached after the page before.
    QStringList Regenerate(int pageNo);

    int pageTop = 10000;
    int pageBottom = 200000;
    int left = 10000;
    int right = 200000;
    int bandIndex = 0;
    TppCacheManager* cache;
    // Sees each page when it is complete, before the next one starts.
    std::function<void(TppPage* page)> pageDone;

protected:
    void WriteCacheFields(TppCacheRecord& record) const override;
    void ReadCacheFields(const TppCacheRecord& record) override;

private:
    QStringList GeneratePage(int pageNo);
};

// Each draw command of the page as "Text left,top,width,height" (the text of a text command,
// a memo's lines on the page joined by "|", else the command's class name), in page order.
QStringList DrawCommandTexts(TppPage* page);

// A report with the layout engine and the given bands, in print order.
class BandTest : public DataTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // The engine class the report makes, and the report made in SetUp.
    virtual TClass EngineClass() const { return TLayoutEngine::StaticClass(); }
    virtual TtsReport* NewReport();

    TtsBand* AddBand(TClass cls, const char* name, int height,
                     TppPrintHeightType printHeight = phStatic);
    TtsBox* AddBox(TppBand* band, const char* name, int left, int top, int width, int height);
    TtsMemo* AddMemo(TppBand* band, const char* name, int top, int lines, int lineHeight = 4000);
    TLayoutEngine* Engine() const { return static_cast<TLayoutEngine*>(report->Engine()); }

    TtsReport* report = nullptr;

private:
    TClass previousEngineClass_ = nullptr;
};

void RegisterBandTestClasses();
void UnregisterBandTestClasses();
