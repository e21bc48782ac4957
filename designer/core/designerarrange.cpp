// The arrange and format commands of the designer's toolbars, and the making of the toolbars.

#include "designer/core/designertoolbars.h"
#include "designer/core/designertools.h"
#include "designer/core/designerwindow.h"
#include "designer/core/fontsizes.h"
#include "designer/core/undo/undomanager.h"
#include "designer/core/workspace/arrange.h"
#include "designer/core/workspace/boundsrect.h"
#include "designer/core/workspace/selectionobject.h"
#include "platform/core/classcast.h"
#include "platform/core/object.h"
#include "platform/graphics/graphics.h"
#include "platform/ui/dialogs.h"
#include "report/components/shapes/customgraphic.h"
#include "report/components/shapes/line.h"
#include "report/foundation/borders.h"
#include "report/foundation/language.h"
#include "report/model/bands/band.h"
#include "report/model/components/component.h"
#include "report/model/report/customreport.h"

#include <QScopeGuard>
#include <QScopedValueRollback>

namespace {

// Null until ppSetDesignerToolbarsFactory is called. While it is null, EnsureToolbars returns
// without making anything, so the window works with toolbars_ null and its other methods test for
// that.
TppDesignerToolbarsFactory toolbarsFactory = nullptr;

} // namespace

void ppSetDesignerToolbarsFactory(TppDesignerToolbarsFactory factory) {
    toolbarsFactory = factory;
}

TppDesignerToolbarsFactory ppDesignerToolbarsFactory() {
    return toolbarsFactory;
}

// Finds the border by property name, so component classes that share no base with a border still
// take part. Gives null for a null component, for a class without a Border property, and for one
// whose Border is no object or an object of another class. Callers use the null to pass such
// components over.
TppBorder* ppBorderOf(TObject* component) {
    if (!component) return nullptr;
    const TPropInfo* prop = GetPropInfo(component, QStringLiteral("Border"));
    if (!prop || prop->Kind() != tkClass) return nullptr;
    return dynamic_cast<TppBorder*>(GetObjectProp(component, prop));
}

// One pass over the selection that keeps the first component of each kind, in selection order.
// Count is the size of the whole selection, including items that are no TppComponent and are
// skipped below.
TppToolbarSelection ppToolbarSelectionOf(const std::vector<TComponent*>& selection) {
    TppToolbarSelection s;
    s.Count = static_cast<int>(selection.size());
    for (TComponent* item : selection) {
        auto* c = ClassCast<TppComponent>(item);
        if (!c) continue;
        if (!s.Anchored) s.Anchored = c;
        if (c->HasFont()) {
            // Components with a font can only become Text, the others only Fill. A single fontless
            // component must have a colour to count as Fill, but in a selection of two or more the
            // first fontless one is taken whether it has one or not.
            if (!s.Text) s.Text = c;
        } else if (!s.Fill && (s.Count > 1 || c->HasColor())) {
            s.Fill = c;
        }
        // One component that can be fully justified is enough to set this for the whole selection.
        s.Justify = s.Justify || c->CanFullJustify();
        if (!s.Line && ClassCast<TppLine>(c)) s.Line = c;
        if (!s.Graphic && ClassCast<TppCustomGraphic>(c)) s.Graphic = c;
        if (!s.Bordered && ppBorderOf(c)) s.Bordered = c;
    }
    return s;
}

// --- making the toolbars -------------------------------------------------------------------------

void TppDesignerWindow::EnsureToolbars() {
    // Callers may ask for the toolbars again and again: once they exist, or while the factory is
    // still running and calls back into the window, this returns at once.
    if (InState(dsDestroying) || toolbars_ || creatingToolbars_ || !toolbarsFactory) return;
    // Without a widget nothing is made and nothing is remembered, so a later call tries again.
    if (!HasWidget()) return;
    // Set back on every way out, also when the factory throws or gives null, so that a later call
    // can try again.
    QScopedValueRollback creating(creatingToolbars_, true);
    toolbars_ = toolbarsFactory(this);
    if (!toolbars_) return;
    // The toolbars get the component list, their stored state, the shown report and the language
    // here because whatever was set on the window before they existed could not reach them.
    if (!shownComponents_.isEmpty()) toolbars_->UpdateComponentButtons(shownComponents_);
    toolbars_->LoadState();
    // The report tree and the data tree show the report of the selected tab.
    ForEachTool([this](IppDesignerTool* tool) { tool->ReportShown(currentReport_); });
    if (mainReport_) toolbars_->SetLanguage(mainReport_->Language());
    UpdateToolbarState();
    SyncTreeSelection();
}

// --- arranging -----------------------------------------------------------------------------------

std::vector<TComponent*> TppDesignerWindow::ArrangedSelection() const {
    // Keeps the order of selection_, so the front item is the first selected component that has a
    // selection object. The arranging methods call BoundsRect on each item's selection object
    // without a null test and rely on this filter for it.
    std::vector<TComponent*> items;
    for (TComponent* c : selection_)
        if (SelectionObjectOf(c)) items.push_back(c);
    return items;
}

// Gives components[i] the rectangle outlines[i], so both lists must have the same order and
// outlines must not be the shorter one. Everything happens in one undo task and one change batch,
// which makes the whole arrangement a single step for the user.
void TppDesignerWindow::ApplyOutlines(const std::vector<TComponent*>& components,
                                      const std::vector<TppScreenBounds>& outlines, bool takeBand) {
    undoManager_->BeginTask();
    BeginChangeBatch();
    // Closes in the reverse order of opening, also when a setter throws. The selection bounds and
    // the views are brought up to date last, when the components have their final places.
    auto done = qScopeGuard([this] {
        EndChangeBatch();
        undoManager_->EndTask();
        UpdateSelectionBounds();
        RefreshViews();
    });
    for (size_t i = 0; i < components.size(); ++i) {
        auto* component = ClassCast<TppComponent>(components[i]);
        TppSelectionObject* selected = SelectionObjectOf(component);
        if (!component || !selected) continue;
        // A component already in place is left alone: neither its band nor its bounds are touched.
        if (selected->BoundsRect()->Bounds() == outlines[i]) continue;
        selected->BoundsRect()->SetBounds(outlines[i]);
        // The rectangle has been moved by now, so BandOfRect finds the band at the new place and
        // not at the old one. The band is settled before ApplyBounds runs.
        if (takeBand) {
            if (TppBand* band = BandOfRect(selected->BoundsRect());
                band && band != component->Band()) {
                component->SetBand(band);
                // The band change may give the component a new selection object.
                selected = SelectionObjectOf(component);
                if (!selected) continue;
                selected->BoundsRect()->SetBounds(outlines[i]);
            }
        }
        selected->ApplyBounds();
    }
}

// Spacing commands go to SpaceSelection. The rest must lie between acLefts and acCentreDownInBand,
// so a new align command has to get a value inside that range to be let through.
void TppDesignerWindow::AlignSelection(int command) {
    EnsureToolbars();
    if (command == acSpaceAcross || command == acSpaceDown) {
        SpaceSelection(command);
        return;
    }
    if (command < acLefts || command > acCentreDownInBand) return;
    const std::vector<TComponent*> items = ArrangedSelection();
    if (items.empty()) return;
    std::vector<TppScreenBounds> outlines;
    for (TComponent* c : items)
        outlines.push_back(SelectionObjectOf(c)->BoundsRect()->Bounds());
    TppScreenBounds band;
    // The band of the first arranged component is the frame for the whole selection, also for
    // components on other bands. Its left edge is 0 and its top is where the band stands in the
    // layout. Without a band the rectangle keeps its default value.
    if (TppBand* ref = static_cast<TppComponent*>(items.front())->Band())
        band = {0, BandTopOf(ref), ref->spWidth(), ref->spHeight()};
    // These three move components up or down to a common line, which may lie in another band, so
    // the components may change bands. All other align commands, centring in the band included,
    // leave each component in its band.
    const bool takeBand = command == acTops || command == acMiddles || command == acBottoms;
    ApplyOutlines(items, ppAlignOutlines(command, outlines, band), takeBand);
}

void TppDesignerWindow::SpaceSelection(int command) {
    if (command != acSpaceAcross && command != acSpaceDown) return;
    // Only components with a selection object take part, and only they are counted.
    const std::vector<TComponent*> items = ArrangedSelection();
    // Two components have a single gap between them, so there is nothing to even out.
    if (items.size() < 3) return;
    std::vector<TppScreenBounds> outlines;
    for (TComponent* c : items)
        outlines.push_back(SelectionObjectOf(c)->BoundsRect()->Bounds());
    ApplyOutlines(items, ppSpaceOutlines(command == acSpaceAcross, outlines),
                  command == acSpaceDown);
}

// Takes commands 0 to 3 and needs at least two components, since one alone has no other size to be
// matched with. Components keep their bands.
void TppDesignerWindow::SizeSelection(int command) {
    const std::vector<TComponent*> items = ArrangedSelection();
    if (items.size() < 2 || command < 0 || command > 3) return;
    std::vector<TppScreenBounds> outlines;
    for (TComponent* c : items)
        outlines.push_back(SelectionObjectOf(c)->BoundsRect()->Bounds());
    ApplyOutlines(items, ppSizeOutlines(command, outlines), false);
}

// Commands 0 to 3 move up, down, left and right by one. This sets the components' positions
// directly instead of going through outlines, so selected components without a selection object
// move too.
void TppDesignerWindow::NudgeSelection(int command) {
    if (selection_.empty() || command < 0 || command > 3) return;
    undoManager_->BeginTask();
    BeginChangeBatch();
    auto done = qScopeGuard([this] {
        EndChangeBatch();
        undoManager_->EndTask();
        UpdateSelectionBounds();
        RefreshViews();
    });
    // Loops over a copy, because a setter that changes selection_ would otherwise break the
    // iteration.
    for (TComponent* item : std::vector<TComponent*>(selection_)) {
        auto* c = dynamic_cast<TppComponent*>(item);
        if (!c) continue;
        if (command == 0) c->SetSpTop(c->GetSpTop() - 1);
        if (command == 1) c->SetSpTop(c->GetSpTop() + 1);
        if (command == 2) c->SetSpLeft(c->GetSpLeft() - 1);
        if (command == 3) c->SetSpLeft(c->GetSpLeft() + 1);
    }
}

// --- font and text -------------------------------------------------------------------------------

namespace {

// Each selected component that passes, in one undo task of the window.
template <class Fn>
void ForSelected(TppUndoManager* undo, const std::vector<TComponent*>& selection, Fn&& fn) {
    // The task is ended by the guard also when fn throws. It is opened even when no selected
    // component passes the cast.
    undo->BeginTask();
    auto done = qScopeGuard([undo] { undo->EndTask(); });
    for (TComponent* item : std::vector<TComponent*>(selection))
        if (auto* c = ClassCast<TppComponent>(item)) fn(c);
}

} // namespace

// Changes the component's own font in place. PropertyChanging must come first, while the old style
// is still there to be read, and PropertyChanged after the new one is set. The other styles stay:
// adding bold to an italic font gives both.
void TppDesignerWindow::AddFontStyle(TFontStyle style) {
    ForSelected(undoManager_, selection_, [style](TppComponent* c) {
        if (!c->HasFont()) return;
        c->PropertyChanging(QStringLiteral("Font.Style"));
        TFontStyles styles = c->Font()->Style();
        styles.Include(style);
        c->Font()->SetStyle(styles);
        c->PropertyChanged();
    });
}

void TppDesignerWindow::RemoveFontStyle(TFontStyle style) {
    ForSelected(undoManager_, selection_, [style](TppComponent* c) {
        if (!c->HasFont()) return;
        c->PropertyChanging(QStringLiteral("Font.Style"));
        TFontStyles styles = c->Font()->Style();
        styles.Exclude(style);
        c->Font()->SetStyle(styles);
        c->PropertyChanged();
    });
}

// The style is added only when the button is down and the default font lacks it; in every other
// case it is removed. With an italic default font, pressing bold makes the default bold and italic
// and adds bold to the selection; a second call with down still true takes bold away again.
void TppDesignerWindow::FontStyleClick(TFontStyle style, bool down) {
    TFontStyles styles = defaultFont_->Style();
    if (!down || styles.Contains(style)) {
        styles.Exclude(style);
        defaultFont_->SetStyle(styles);
        RemoveFontStyle(style);
    } else {
        styles.Include(style);
        defaultFont_->SetStyle(styles);
        AddFontStyle(style);
    }
}

// The default font changes even when nothing is selected. Each component gets a copy of its own
// font with only charset and name replaced, so size and style stay as they are. The copy is freed
// at the end of each round.
void TppDesignerWindow::ApplyFontName(TFont* font) {
    if (!font) return;
    defaultFont_->SetCharset(font->Charset());
    defaultFont_->SetName(font->Name());
    ForSelected(undoManager_, selection_, [font](TppComponent* c) {
        if (!c->HasFont()) return;
        TOwned<TFont> copy(NewObject<TFont>());
        copy->Assign(c->Font());
        copy->SetCharset(font->Charset());
        copy->SetName(font->Name());
        c->SetFont(copy.get());
    });
}

// Parses the typed text first and touches the default font and the selection only when that gives
// a size. Answers whether the size was accepted; a refusal without a text is silent.
bool TppDesignerWindow::ApplyFontSize(const QString& text) {
    QString refusal;
    const std::optional<int> size = ppTypedFontSize(text, &refusal);
    if (!size) {
        // A refused size changes nothing: the box shows the size before again.
        if (toolbars_) toolbars_->ShowFontSize(defaultFont_->Size());
        if (!refusal.isEmpty()) MessageDlg(refusal, mtWarning, TMsgDlgButtons{mbOK});
        return false;
    }
    defaultFont_->SetSize(*size);
    ForSelected(undoManager_, selection_, [applied = *size](TppComponent* c) {
        if (!c->HasFont()) return;
        c->PropertyChanging(QStringLiteral("Font.Size"));
        c->Font()->SetSize(applied);
        c->PropertyChanged();
    });
    return true;
}

// The range test comes first because ApplyTextAlignment casts the stored number to
// TppTextAlignment unchecked. The value must be stored before the call, which reads it from there.
void TppDesignerWindow::SetDefaultAlignment(int value) {
    if (value < 0 || value > 3) return;
    defaultAlignment_ = value;
    ApplyTextAlignment();
}

void TppDesignerWindow::ApplyTextAlignment() {
    ForSelected(undoManager_, selection_, [this](TppComponent* c) {
        if (c->HasFont()) c->SetTextAlignment(static_cast<TppTextAlignment>(defaultAlignment_));
    });
}

// textComponents picks which half of the selection takes the colour: those with a font or those
// without. With textComponents and fontColor false and toBorder true, a shape gets a new
// background, while a label keeps its own and only its border, if it has one, changes.
void TppDesignerWindow::ApplyColor(TColor color, bool clear, bool toBorder, bool textComponents,
                                   bool fontColor) {
    ForSelected(undoManager_, selection_, [&](TppComponent* c) {
        if (c->HasFont() == textComponents) {
            if (fontColor)
                c->SetFontColor(color, clear);
            else
                c->SetBackgroundColor(color, clear);
        }
        // The line colour reaches every border, also those of text components.
        if (toBorder)
            if (TppBorder* border = ppBorderOf(c)) border->SetColor(color);
    });
}

// The refresh lock is taken before the undo task opens and released after it has ended. A line
// takes weight and style; any other component with a border takes the weight only, and the style
// is ignored.
void TppDesignerWindow::ApplyLineWeight(float thickness, TppLineStyleType style) {
    BeginRefreshLock();
    auto unlock = qScopeGuard([this] { EndRefreshLock(); });
    ForSelected(undoManager_, selection_, [&](TppComponent* c) {
        if (auto* line = dynamic_cast<TppLine*>(c)) {
            line->SetWeight(thickness);
            line->SetStyle(style);
        } else if (TppBorder* border = ppBorderOf(c)) {
            border->SetWeight(thickness);
        }
    });
}

void TppDesignerWindow::ApplyLineStyle(TPenStyle style) {
    BeginRefreshLock();
    auto unlock = qScopeGuard([this] { EndRefreshLock(); });
    ForSelected(undoManager_, selection_, [&](TppComponent* c) {
        if (auto* graphic = dynamic_cast<TppCustomGraphic*>(c)) {
            // The pen is changed in place, so the change is announced around it by hand. A border
            // is handed the style without that.
            c->PropertyChanging(QStringLiteral("Pen.Style"));
            graphic->Pen()->SetStyle(style);
            c->PropertyChanged();
        } else if (TppBorder* border = ppBorderOf(c)) {
            border->SetStyle(style);
        }
    });
}

// Replaces the anchors of every selected component as a whole instead of merging them with what it
// had. The refresh lock spans the loop.
void TppDesignerWindow::ApplyAnchors(TppAnchors anchors) {
    BeginRefreshLock();
    auto unlock = qScopeGuard([this] { EndRefreshLock(); });
    for (TComponent* item : std::vector<TComponent*>(selection_))
        if (auto* c = dynamic_cast<TppComponent*>(item)) c->SetAnchors(anchors);
}

// The given set replaces each border's positions as a whole, so a side left out of it is switched
// off. Components without a border are passed over.
void TppDesignerWindow::ApplyBorderPositions(TppBorderPositions positions) {
    BeginRefreshLock();
    auto unlock = qScopeGuard([this] { EndRefreshLock(); });
    ForSelected(undoManager_, selection_, [&](TppComponent* c) {
        if (TppBorder* border = ppBorderOf(c)) border->SetBorderPositions(positions);
    });
}
