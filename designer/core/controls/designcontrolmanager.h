#pragma once
// TppDesignControlManager: makes, finds and frees the band strips and design controls of
// the report the designer window shows, and keeps the selection objects of the selected
// components so that every part reaches one list. It follows the report: bands and
// components that come and go get their controls made and freed.

#include "report/foundation/communicator.h"

#include "designer/core/workspace/erasefromends.h"

#include <cstddef>
#include <deque>
#include <unordered_map>
#include <utility>

class TppBand;
class TppBandControl;
class TppComponent;
class TppCustomReport;
class TppDesignControl;
class TppSelectionObject;

// A list that does not own its items, each found by the object it stands for.
template <class Key, class Item> class TppKeyedList {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    Item* Items(int index) const { return items_.at(static_cast<size_t>(index)).second; }
    Item* Find(const Key* key) const {
        ++lookups_;
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : it->second;
    }
    // Finds made so far: the designer's tests count them to see that a step's work grows
    // with the components, not with their square.
    std::size_t Lookups() const { return lookups_; }
    void Add(const Key* key, Item* item) {
        items_.emplace_back(key, item);
        index_[key] = item;
    }
    // False when the item was not listed.
    bool Remove(Item* item) {
        const Key* key = nullptr;
        if (!ppEraseFromEnds(items_, [item, &key](const std::pair<const Key*, Item*>& entry) {
                if (entry.second != item) return false;
                key = entry.first;
                return true;
            }))
            return false;
        auto found = index_.find(key);
        if (found != index_.end() && found->second == item) index_.erase(found);
        return true;
    }
    void Clear() {
        items_.clear();
        index_.clear();
    }

private:
    std::deque<std::pair<const Key*, Item*>> items_;
    std::unordered_map<const Key*, Item*> index_;
    mutable std::size_t lookups_ = 0;
};

using TppDesignControlCollection = TppKeyedList<TppComponent, TppDesignControl>;
using TppBandControlCollection = TppKeyedList<TppBand, TppBandControl>;
using TppSelectionObjectCollection = TppKeyedList<TppComponent, TppSelectionObject>;

class TppDesignControlManager : public TppCommunicator {
    RL_CLASS(TppDesignControlManager, TppCommunicator)
public:
    explicit TppDesignControlManager(TComponent* owner);

    TppCustomReport* Report() const { return report_; }
    // Frees the controls of the report before, makes those of the new one.
    void SetReport(TppCustomReport* report);

    void CreateControls();
    TppBandControl* CreateBandControl(TppBand* band);
    TppDesignControl* CreateDesignControl(TppComponent* component);
    void FreeControls();
    void FreeBandControl(TppBand* band);
    void FreeDesignControl(TppComponent* component);
    TppDesignControl* FindDesignControl(TppComponent* component) const;
    TppBandControl* FindBandControl(TppBand* band) const;

    TppDesignControlCollection& DesignControls() { return designControls_; }
    TppBandControlCollection& BandControls() { return bandControls_; }
    TppSelectionObjectCollection& SelectionObjects() { return selectionObjects_; }

    // A control or strip that goes, by whatever way, leaves the lists.
    void DesignControlFreed(TppDesignControl* control);
    void BandControlFreed(TppBandControl* control);

    void EventNotify(TppCommunicator* sender, int eventID, TraParamList* params) override;
    void NotifyDesigner(int message, int code, TObject* object) override;
    void Notify(TppCommunicator* communicator, int operation) override;
    void BeforeDestruction() override;

protected:
    ~TppDesignControlManager() override;

private:
    void FreeAllControls();

    TppCustomReport* report_ = nullptr;
    TppDesignControlCollection designControls_;
    TppBandControlCollection bandControls_;
    TppSelectionObjectCollection selectionObjects_;
};
