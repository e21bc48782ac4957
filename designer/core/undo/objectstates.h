#pragma once
// What an undo task gives back: the stored state of each object of a report's tree, as the
// component stream writes it with every value (TFiler::Everything), kept by the object's
// name. Given back, a state is read into its object as Open reads a new one, so no setter
// derives or refuses anything and the order of the objects does not matter.

#include <QByteArray>
#include <QString>
#include <unordered_map>
#include <vector>

class TComponent;
class TppCustomReport;

class TppObjectStates {
public:
    // Every object the report's stream holds: the report, its bands, groups, components,
    // sub-reports' child reports with theirs.
    static TppObjectStates Of(TppCustomReport* report);

    bool Empty() const { return order_.empty(); }
    int Count() const { return static_cast<int>(order_.size()); }
    bool Holds(const QString& name) const { return states_.count(name) > 0; }
    // The objects' names, in the order of the report's tree.
    const std::vector<QString>& Names() const { return order_; }
    // The states of these that other lacks or holds otherwise.
    TppObjectStates Unlike(const TppObjectStates& other) const;
    // These, with other's state where other has one.
    TppObjectStates Under(const TppObjectStates& other) const;

    // Reads each state that the object of its name among the report's owner's components
    // does not hold already into that object; then references resolve, pipelines are linked
    // by the names read and Loaded runs, and each object read shows anew. Answers the
    // objects read.
    std::vector<TComponent*> GiveBack(TppCustomReport* report) const;

private:
    void Add(const QString& name, QByteArray state);

    std::vector<QString> order_;
    std::unordered_map<QString, QByteArray> states_;
};
