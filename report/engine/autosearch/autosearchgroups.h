#pragma once
// Auto-search criteria grouped by data pipeline, as the auto-search dialog shows them (one
// tab per group), and TppAutoSearchRTTI, which copies a report's criteria into groups and
// back through the report's IppAutoSearchProvider.

#include "report/foundation/relative.h"

#include <QString>
#include <vector>

class TList;
class TppAutoSearchField;
class TppDataPipeline;

class TppAutoSearchGroup : public TppRelative {
    RL_CLASS(TppAutoSearchGroup, TppRelative)
public:
    explicit TppAutoSearchGroup(TComponent* owner);

    const QString& Description() const { return description_; }
    void SetDescription(const QString& value) { description_ = value; }
    int TabOrder() const { return tabOrder_; }
    void SetTabOrder(int value) { tabOrder_ = value; }

    // Appends and links the criterion; its parent stays as it is.
    void AddField(TppAutoSearchField* field);
    // Description, tab order and a copy of every criterion (made here, freed here).
    void AssignGroup(const TppAutoSearchGroup* other);
    int FieldCount() const { return static_cast<int>(fields_.size()); }
    TppAutoSearchField* GetField(int index) const;
    // The pipeline of the first criterion.
    TppDataPipeline* GetDataPipeline() const;
    // Frees the criteria this group is the parent of and lets go of the others.
    void ReleaseFields();

    void Notify(TppCommunicator* communicator, int operation) override;
    void BeforeDestruction() override;

private:
    QString description_;
    int tabOrder_ = 0;
    std::vector<TppAutoSearchField*> fields_;
};

class TppAutoSearchGroups : public TppRelative {
    RL_CLASS(TppAutoSearchGroups, TppRelative)
public:
    explicit TppAutoSearchGroups(TComponent* owner);

    // Frees the groups, then files every criterion of the list (TppAutoSearchField*).
    void AddAutoSearchFields(const TList& fields);
    void AddField(TppAutoSearchField* field);
    int GroupCount() const { return GetChildCount(); }
    TppAutoSearchGroup* GetGroup(int index) const;
    int FindGroup(const QString& description) const;
    TppAutoSearchGroup* GetGroupFor(const QString& description);
    void FreeGroups();
    // Empties the list and appends every criterion, group by group.
    void GetAllFields(TList& list) const;

    // From other groups: a copy of each group.
    void Assign(TPersistent* source) override;
};

// Copies of a producer's criteria, by name, for background printing and report copies.
class TppAutoSearchRTTI {
public:
    static bool HasAutoSearchFields(TObject* producer);
    // The groups get copies of the producer's criteria (ownerless; AssignAutoSearchFields
    // frees them).
    static void GetAutoSearchGroups(TObject* producer, TppAutoSearchGroups* groups);
    // Writes the groups' criteria into the producer and frees them.
    static void AssignAutoSearchFields(TObject* producer, TppAutoSearchGroups* groups);
    static void CopyAutoSearchFields(TObject* producer, const TList& fields);
    static void CreateAutoSearchFields(TObject* producer, const TList& fields);
};

// Registers the criterion classes for streaming and by name, and gives reports the class.
void ppAutoSearchStartup();
void ppAutoSearchShutdown();
