#include "designer/core/dialogsession.h"

#include "designer/core/designeredits.h"
#include "designer/core/designerwindow.h"
#include "designer/core/undo/undomanager.h"
#include "platform/core/lists.h"
#include "platform/core/streams.h"
#include "platform/streaming/filer.h"
#include "report/model/bands/band.h"
#include "report/model/groups/group.h"
#include "report/model/report/customreport.h"

#include <QByteArray>
#include <QScopeGuard>
#include <utility>

namespace {

// The modified marks of every report of the layout, put back as they were unless dismissed.
class TKeepLayoutMarks {
public:
    explicit TKeepLayoutMarks(TppCustomReport* report) {
        TppCustomReport* main = report->GetMainReport() ? report->GetMainReport() : report;
        marks_.emplace_back(main, main->Modified());
        TStringList children;
        main->GetChildReports(&children);
        for (int i = 0; i < children.Count(); ++i)
            if (auto* child = dynamic_cast<TppCustomReport*>(children.Objects(i)))
                marks_.emplace_back(child, child->Modified());
    }
    TKeepLayoutMarks(const TKeepLayoutMarks&) = delete;
    TKeepLayoutMarks& operator=(const TKeepLayoutMarks&) = delete;
    // The deepest first: a child's mark passes on to its parent.
    ~TKeepLayoutMarks() {
        for (auto it = marks_.rbegin(); it != marks_.rend(); ++it)
            it->first->SetModified(it->second);
    }
    void Dismiss() { marks_.clear(); }

private:
    std::vector<std::pair<TppCustomReport*, bool>> marks_;
};

// The layout the report belongs to as a template stores it.
QByteArray StoredLayout(TppCustomReport* report) {
    TppCustomReport* main = report->GetMainReport() ? report->GetMainReport() : report;
    TMemoryStream stream;
    TWriter writer(stream);
    writer.SetRoot(main->Owner() ? main->Owner() : main);
    writer.WriteSignature();
    writer.WriteComponent(main);
    writer.WriteListEnd();
    writer.FlushBuffer();
    return stream.Bytes();
}

// session inside an edit of each object of also from index on, all within one task.
bool InEditsOf(const std::vector<TComponent*>& also, size_t index,
               const std::function<bool()>& session) {
    if (index == also.size()) return session();
    bool kept = true;
    ppEditAsUser(also[index], [&] { kept = InEditsOf(also, index + 1, session); });
    return kept;
}

} // namespace

bool ppEditInDialog(TppCustomReport* report, const std::vector<TComponent*>& also,
                    const std::function<bool()>& session) {
    auto* window = report ? dynamic_cast<TppDesignerWindow*>(report->ReportDesigner()) : nullptr;
    TppUndoManager* undo = window ? window->UndoManager() : nullptr;
    if (!undo) return session();
    TKeepLayoutMarks marks(report);
    const QByteArray before = StoredLayout(report);
    // The setters mark what they set, also a value set to what it was: the layout as it is
    // stored decides, also after a failure or a Cancel that could not give everything back.
    auto mark = qScopeGuard([&] {
        // A layout that cannot be written now counts as changed: closing asks then.
        bool same = false;
        try {
            same = StoredLayout(report) == before;
        } catch (...) {
        }
        if (same) return;
        marks.Dismiss();
        report->SetModified(true);
        window->Modified();
    });
    return ppEditOrCancel(report, [&] { return InEditsOf(also, 0, session); });
}

std::vector<TComponent*> ppBandsAndGroups(TppCustomReport* report) {
    std::vector<TComponent*> parts;
    for (int i = 0; i < report->BandCount(); ++i)
        parts.push_back(report->Bands(i));
    for (int i = 0; i < report->GroupCount(); ++i)
        parts.push_back(report->Groups(i));
    return parts;
}
