#pragma once
// What the designer window tells the tools that follow its design: the report tree, the
// data tree, the object inspector and the floating tool windows. The window calls them
// from its designer messages, its pages and its showing and hiding; a tool answers only
// what it shows (every call does nothing unless overridden).

#include <vector>

class TObject;
class TppBand;
class TppComponent;
class TppCustomReport;

class IppDesignerTool {
public:
    virtual ~IppDesignerTool() = default;

    // The report on the workspace now: the main report or a child report; none while the
    // window takes its controls down (a load, a new report, the report going).
    virtual void ReportShown(TppCustomReport* /*report*/) {}
    // A child report came or went with its sub-report.
    virtual void ReportAdded(TppCustomReport* /*report*/) {}
    virtual void ReportRemoved(TppCustomReport* /*report*/) {}
    // A band or component came (also back with undo) or goes.
    virtual void ObjectAdded(TObject* /*object*/) {}
    virtual void ObjectRemoved(TObject* /*object*/) {}
    // An object's name, order or settings changed; none: something of the design changed.
    virtual void ObjectChanged(TObject* /*object*/) {}
    // The first selected component, else the current band, else none (the report itself).
    virtual void SelectionChanged(TObject* /*object*/) {}
    virtual void DesignPageEntered() {}
    virtual void DesignPageLeft() {}
    // The window closed (it is kept for the next showing) or shows again.
    virtual void DesignerHidden() {}
    virtual void DesignerShown() {}

    // Fields dragged from the tool onto the workspace: whether source is the tool's, and the
    // components it makes for them on band at (x, y) (workspace pixels, y from the band's
    // top), each appended to made.
    virtual bool IsDropSource(TObject* /*source*/) const { return false; }
    virtual void CreateDroppedFields(TppBand* /*band*/, int /*x*/, int /*y*/,
                                     std::vector<TppComponent*>& /*made*/) {}
};
