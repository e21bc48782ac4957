#pragma once
// A report of many nested groups, for the test that counts the work of generating it and the
// benchmark that times it (no GoogleTest): every group breaks on the same field, is kept
// together and reprints its header on later pages; the details, a data-aware text each,
// fill a few A4 pages.

class TComponent;
class TppReport;

// groups nested groups over records records of the tests' in-memory pipeline, ten records
// to a group instance; report and pipeline owned by owner.
TppReport* MakeNestedGroupsReport(TComponent* owner, int groups, int records);
