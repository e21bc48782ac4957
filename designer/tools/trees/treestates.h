#pragma once
// Keeps a tree's expanded and selected state across a rebuild, in six numbered slots.

#include <array>
#include <bitset>

class TTreeView;

class TppTreeStates {
public:
    static constexpr int kSlots = 6;
    static constexpr int kNodes = 299;

    explicit TppTreeStates(TTreeView* view = nullptr) : view_(view) {}

    TTreeView* View() const { return view_; }
    void SetView(TTreeView* view) { view_ = view; }

    // Slots outside 0..5 are ignored.
    void SaveState(int slot);
    // False when the slot was never saved or holds no selection.
    bool RestoreState(int slot);

private:
    struct Slot {
        bool valid = false;
        int selected = 0;
        std::bitset<kNodes> expanded;
    };
    TTreeView* view_;
    std::array<Slot, kSlots> slots_{};
};
