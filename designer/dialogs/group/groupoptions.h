#pragma once
// TppGroupOptions: the group dialog's working copy of one group's settings, one per list
// entry. Group is the report's group the entry came from, none for an entry added in the
// dialog; Apply writes the settings into a group.

#include <QString>

class TppDataPipeline;
class TppGroup;

struct TppGroupOptions {
    QString BreakName;
    int BreakType = 0; // TppBreakType: 0 data field, 1 custom field
    TppDataPipeline* DataPipeline = nullptr;
    TppGroup* Group = nullptr;
    bool KeepTogether = true;
    bool NewColumn = false;
    float NewColumnThreshold = 0;
    bool NewPage = false;
    float NewPageThreshold = 0;
    bool ReprintOnSubsequentColumn = true;
    bool ReprintOnSubsequentPage = true;
    bool ResetPageNo = false;

    static TppGroupOptions FromGroup(TppGroup* group);
    // Only what differs is set: an unchanged absent pipeline keeps the name the group
    // stored for resolving it later.
    void Apply(TppGroup* group) const;
};
