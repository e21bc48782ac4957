// Forms on a real X server without a window manager: the name of the window manager as the
// root window and the manager's own check window tell it, asked once per connection.

#include "platform/ui/forms.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>
#include <xcb/xcb.h>

namespace {

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    auto* reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

xcb_window_t Root(xcb_connection_t* c) {
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

void SetWindowProperty(xcb_connection_t* c, xcb_window_t on, const char* name, xcb_window_t to) {
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, on, Atom(c, name), XCB_ATOM_WINDOW, 32, 1, &to);
}

xcb_window_t NewWindow(xcb_connection_t* c) {
    const xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, 0, window, Root(c), 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    return window;
}

// Each case asks on a connection of its own; the connections stay open to the end, so that
// none is taken for another that got its address.
class WindowManagerName : public ::testing::Test {
protected:
    void SetUp() override {
        setup = xcb_connect(nullptr, nullptr);
        ASSERT_FALSE(xcb_connection_has_error(setup));
    }
    void TearDown() override {
        xcb_delete_property(setup, Root(setup), Atom(setup, "_NET_SUPPORTING_WM_CHECK"));
        xcb_flush(setup);
        for (xcb_connection_t* c : asked)
            xcb_disconnect(c);
        xcb_disconnect(setup);
    }
    QString AskAnew() {
        Sync();
        xcb_connection_t* c = xcb_connect(nullptr, nullptr);
        asked.push_back(c);
        return ppRunningWindowManager(c);
    }
    // The changes made on the setting-up connection have reached the server.
    void Sync() {
        std::free(xcb_get_input_focus_reply(setup, xcb_get_input_focus(setup), nullptr));
    }

    xcb_connection_t* setup = nullptr;
    std::vector<xcb_connection_t*> asked;
};

TEST_F(WindowManagerName, IsTheCheckWindowsOwnOnlyWhenItPointsBackToItself) {
    const xcb_window_t root = Root(setup);
    const xcb_window_t manager = NewWindow(setup);
    const xcb_atom_t utf8 = Atom(setup, "UTF8_STRING");
    xcb_change_property(setup, XCB_PROP_MODE_REPLACE, manager, Atom(setup, "_NET_WM_NAME"), utf8, 8,
                        7, "Fakebox");

    // None named.
    xcb_delete_property(setup, root, Atom(setup, "_NET_SUPPORTING_WM_CHECK"));
    EXPECT_EQ(AskAnew(), "");

    // A manager whose check window names itself.
    SetWindowProperty(setup, root, "_NET_SUPPORTING_WM_CHECK", manager);
    SetWindowProperty(setup, manager, "_NET_SUPPORTING_WM_CHECK", manager);
    EXPECT_EQ(AskAnew(), "Fakebox");
    xcb_connection_t* running = asked.back();

    // Left behind: the window the root names points elsewhere (another took its number).
    SetWindowProperty(setup, manager, "_NET_SUPPORTING_WM_CHECK", root);
    EXPECT_EQ(AskAnew(), "");
    // The connection that asked before keeps its answer: the server is asked once.
    EXPECT_EQ(ppRunningWindowManager(running), "Fakebox");

    // Left behind: the window the root names is gone.
    const xcb_window_t gone = NewWindow(setup);
    SetWindowProperty(setup, root, "_NET_SUPPORTING_WM_CHECK", gone);
    xcb_destroy_window(setup, gone);
    EXPECT_EQ(AskAnew(), "");
}

} // namespace
