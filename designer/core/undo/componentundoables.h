#pragma once
// Steps that depend on what a component on a band is: its bounds, its place in the band's
// z-order, its band, region and data pipeline, and its whole existence (creation and
// deletion of components, bands and groups, kept as a component stream). A task keeps those
// of the report's tree (KeptByTask); the others serve the registry of operation names.

#include "designer/core/undo/undoable.h"

#include <array>
#include <memory>
#include <utility>
#include <vector>

class TComponent;
class TMemoryStream;
class TppBand;
class TppComponent;
class TppDataPipelineList;

class TppSetBoundsUnDoable : public TppUndoable {
    RL_CLASS(TppSetBoundsUnDoable, TppUndoable)
public:
    TppSetBoundsUnDoable();
    void CaptureState(TObject* object) override;
    void Swap(TObject* object) override;
    bool Holds(TObject* object) const override;
    // Thousandths of a millimetre.
    int Left() const { return bounds_[0]; }
    int Top() const { return bounds_[1]; }
    int Width() const { return bounds_[2]; }
    int Height() const { return bounds_[3]; }

private:
    std::array<int, 4> bounds_{};
};

class TppMoveUnDoable : public TppSetBoundsUnDoable {
    RL_CLASS(TppMoveUnDoable, TppSetBoundsUnDoable)
public:
    TppMoveUnDoable();
    QString GetDescription() const override { return QStringLiteral("Move Object"); }
};

class TppResizeUnDoable : public TppSetBoundsUnDoable {
    RL_CLASS(TppResizeUnDoable, TppSetBoundsUnDoable)
public:
    TppResizeUnDoable();
    QString GetDescription() const override { return QStringLiteral("Resize Object"); }
};

class TppZOrderUnDoable : public TppUndoable {
    RL_CLASS(TppZOrderUnDoable, TppUndoable)
public:
    TppZOrderUnDoable();
    void CaptureState(TObject* object) override;
    void Swap(TObject* object) override;
    bool Holds(TObject* object) const override;
    bool KeptByTask() const override { return true; }

    // The band's objects in drawing order, then each region's children in its own order:
    // moving one object can move others along, so the step keeps them all.
    struct Order {
        std::vector<TppComponent*> Band;
        std::vector<std::pair<TppComponent*, std::vector<TppComponent*>>> Regions;
        bool operator==(const Order&) const = default;
    };

private:
    Order order_;
};

// The band, region or data pipeline of a component, kept by name.
class TppSetLinkUndoable : public TppUndoable {
    RL_CLASS(TppSetLinkUndoable, TppUndoable)
public:
    TppSetLinkUndoable();
    void CaptureState(TObject* object) override;
    void Swap(TObject* object) override;
    bool Holds(TObject* object) const override;
    const QString& LinkName() const { return name_; }

protected:
    virtual QString ReadLink(TComponent* component) const = 0;
    virtual void WriteLink(TComponent* component, const QString& name) const = 0;

private:
    QString name_;
};

// The band, with the component's place in the band's drawing order.
class TppSetBandUndoable : public TppSetLinkUndoable {
    RL_CLASS(TppSetBandUndoable, TppSetLinkUndoable)
public:
    TppSetBandUndoable();
    void CaptureState(TObject* object) override;
    void Swap(TObject* object) override;
    bool Holds(TObject* object) const override;
    bool KeptByTask() const override { return true; }

protected:
    QString ReadLink(TComponent* component) const override;
    void WriteLink(TComponent* component, const QString& name) const override;

private:
    int index_ = -1;
};

class TppSetRegionUndoable : public TppSetLinkUndoable {
    RL_CLASS(TppSetRegionUndoable, TppSetLinkUndoable)
public:
    TppSetRegionUndoable();
    bool KeptByTask() const override { return true; }

protected:
    QString ReadLink(TComponent* component) const override;
    void WriteLink(TComponent* component, const QString& name) const override;
};

class TppSetDataPipelineUndoable : public TppSetLinkUndoable {
    RL_CLASS(TppSetDataPipelineUndoable, TppSetLinkUndoable)
public:
    TppSetDataPipelineUndoable();

protected:
    QString ReadLink(TComponent* component) const override;
    void WriteLink(TComponent* component, const QString& name) const override;
};

// A created object: undone by saving and freeing it, redone by reading it back.
class TppComponentInstanceUndoable : public TppUndoable {
    RL_CLASS(TppComponentInstanceUndoable, TppUndoable)
public:
    TppComponentInstanceUndoable();
    void CaptureState(TObject* object) override;
    // Saves the object and frees it.
    void Swap(TObject* object) override;
    // The object when it exists is saved and freed; else it is read back.
    void Run(TppCustomReport* report) override;
    void RunSingle(TppCustomReport* report) override { Run(report); }
    bool KeptByTask() const override { return true; }

    void SaveComponent(TComponent* object);
    void RecreateComponent(TppCustomReport* report);
    bool HasStream() const { return stream_ != nullptr; }
    const QString& RegionName() const { return regionName_; }
    const QString& ReportName() const { return reportName_; }
    ~TppComponentInstanceUndoable() override;

protected:
    // Puts a read object back where it was: a component into its band (and region), with
    // its pipelines linked again; a band or group into its report.
    virtual void FixUpComponent(TComponent* object, TppCustomReport* report,
                                TppDataPipelineList* pipelines);

private:
    // Moves a component read back to the place it had among its band's objects.
    void PutBack(TppComponent* component, TppBand* band) const;

    std::unique_ptr<TMemoryStream> stream_;
    QString regionName_;
    QString reportName_;
    // A component's place in its band's drawing order: its index and the names of the
    // objects before and after it. A group's index among its report's groups.
    int index_ = -1;
    QString priorName_;
    QString nextName_;
};

// A deleted object: saved when recorded, before it is freed.
class TppComponentDestroyUndoable : public TppComponentInstanceUndoable {
    RL_CLASS(TppComponentDestroyUndoable, TppComponentInstanceUndoable)
public:
    TppComponentDestroyUndoable();
    void CaptureState(TObject* object) override;
};
