#pragma once
// The page a report prints on and the columns laid out on it, kept whole: the column width
// follows the printable width and the column count, so the three come back together, in
// that order, whichever way the step runs.

#include "designer/core/undo/undoable.h"
#include "platform/core/object.h"

class TStringList;
class TppPrinterSetup;

class TppSetPageLayoutUndoable : public TppUndoable {
    RL_CLASS(TppSetPageLayoutUndoable, TppUndoable)
public:
    TppSetPageLayoutUndoable();
    void CaptureState(TObject* object) override;
    void Swap(TObject* object) override;
    bool Holds(TObject* object) const override;

protected:
    ~TppSetPageLayoutUndoable() override;

private:
    TOwned<TppPrinterSetup> setup_;
    int columns_ = 1;
    int columnWidth_ = 0;
    TOwned<TStringList> positions_;
};
