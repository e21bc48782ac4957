#pragma once
// The modified marks of a report and of the reports above it, which its own marks, put back
// as they were when it goes: for work on a report that leaves it as it was.

#include <utility>
#include <vector>

#include "report/model/report/customreport.h"

class TppKeepModifiedMarks {
public:
    explicit TppKeepModifiedMarks(TppCustomReport* report) {
        for (TppCustomReport* r = report; r; r = r->ParentReport())
            marks_.emplace_back(r, r->Modified());
    }
    TppKeepModifiedMarks(const TppKeepModifiedMarks&) = delete;
    TppKeepModifiedMarks& operator=(const TppKeepModifiedMarks&) = delete;
    // The report first, its parents after: a child's mark passes on to its parent.
    ~TppKeepModifiedMarks() {
        for (const auto& [report, modified] : marks_)
            report->SetModified(modified);
    }
    // The work changed the report after all: its marks stay.
    void Dismiss() { marks_.clear(); }

private:
    std::vector<std::pair<TppCustomReport*, bool>> marks_;
};
