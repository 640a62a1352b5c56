// A window manager for the tests that reports the frame it puts around a window only well after
// it has mapped and placed the window, and then moves and resizes nothing: as marco and other
// window managers may on a loaded machine. It draws no frame. It places each window as if inside
// a frame of kExtents (the frame where a window with north-west gravity asked to be, the window
// itself where one with static gravity did), gives each newly mapped window the focus, and
// writes WM_STATE. _NET_FRAME_EXTENTS follows DELAY_MS after a window's first mapping.
// Usage: calc87_late_frame_wm [DELAY_MS]; prints "managing" once it manages the screen.
#include <poll.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// left, right, top, bottom, as _NET_FRAME_EXTENTS has them
constexpr std::uint32_t kExtents[4] = {5, 5, 30, 5};
// ICCCM's WM_SIZE_HINTS: flags first, win_gravity last of its 18 fields.
constexpr std::uint32_t kWinGravityFlag = 1U << 9;
constexpr int kSizeHintsFields = 18;

xcb_connection_t* connection;
xcb_window_t root;

xcb_atom_t Atom(const char* name) {
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name),
            nullptr),
        &std::free);
    return reply != nullptr ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

void SetCardinals(xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                  const std::vector<std::uint32_t>& values) {
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, property, type, 32,
                        std::uint32_t(values.size()), values.data());
}

// Where the window itself goes, for a position it asks for: inside the frame, for north-west
// gravity (the default), the frame's corner being at that position.
bool NorthWestGravity(xcb_window_t window, xcb_atom_t normal_hints) {
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, window, normal_hints, XCB_ATOM_ANY,
                                                0, kSizeHintsFields),
                               nullptr),
        &std::free);
    if (reply == nullptr || reply->format != 32 ||
        xcb_get_property_value_length(reply.get()) < int(4 * kSizeHintsFields))
        return true;
    const auto* hints = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    constexpr std::uint32_t kStatic = 10;
    return (hints[0] & kWinGravityFlag) == 0 || hints[kSizeHintsFields - 1] != kStatic;
}

}  // namespace

int main(int argc, char** argv) {
    const auto delay = std::chrono::milliseconds(argc > 1 ? std::atoi(argv[1]) : 1000);
    connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        std::fprintf(stderr, "late_frame_wm: no X server\n");
        return 1;
    }
    root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const std::uint32_t root_mask =
        XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    if (std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(
            xcb_request_check(connection, xcb_change_window_attributes_checked(
                                              connection, root, XCB_CW_EVENT_MASK, &root_mask)),
            &std::free);
        error != nullptr) {
        std::fprintf(stderr, "late_frame_wm: another window manager is running\n");
        return 1;
    }

    const xcb_atom_t frame_extents = Atom("_NET_FRAME_EXTENTS");
    const xcb_atom_t wm_state = Atom("WM_STATE");
    const xcb_atom_t normal_hints = Atom("WM_NORMAL_HINTS");
    const xcb_atom_t supported = Atom("_NET_SUPPORTED");
    const xcb_atom_t check = Atom("_NET_SUPPORTING_WM_CHECK");
    const xcb_atom_t wm_name = Atom("_NET_WM_NAME");
    const xcb_atom_t utf8 = Atom("UTF8_STRING");

    // What a client reads to know which window manager runs, and that it reports frames.
    const xcb_window_t check_window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, check_window, root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    SetCardinals(check_window, check, XCB_ATOM_WINDOW, {check_window});
    const std::string name = "late-frame";
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, check_window, wm_name, utf8, 8,
                        std::uint32_t(name.size()), name.data());
    SetCardinals(root, supported, XCB_ATOM_ATOM, {supported, check, frame_extents});
    SetCardinals(root, check, XCB_ATOM_WINDOW, {check_window});
    xcb_flush(connection);
    std::printf("managing\n");
    std::fflush(stdout);

    // Windows placed inside their frame, and those whose frame has been reported or will be.
    std::set<xcb_window_t> placed;
    std::set<xcb_window_t> framed;
    std::map<xcb_window_t, Clock::time_point> extents_due;
    pollfd fd{xcb_get_file_descriptor(connection), POLLIN, 0};
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            switch (event->response_type & ~0x80) {
                case XCB_CONFIGURE_REQUEST: {
                    const auto* request = reinterpret_cast<xcb_configure_request_event_t*>(event);
                    const bool inside = NorthWestGravity(request->window, normal_hints);
                    std::vector<std::uint32_t> values;
                    const std::uint16_t mask = request->value_mask;
                    if (mask & XCB_CONFIG_WINDOW_X)
                        values.push_back(std::uint32_t(request->x + (inside ? kExtents[0] : 0)));
                    if (mask & XCB_CONFIG_WINDOW_Y)
                        values.push_back(std::uint32_t(request->y + (inside ? kExtents[2] : 0)));
                    if (mask & XCB_CONFIG_WINDOW_WIDTH) values.push_back(request->width);
                    if (mask & XCB_CONFIG_WINDOW_HEIGHT) values.push_back(request->height);
                    if (mask & XCB_CONFIG_WINDOW_BORDER_WIDTH)
                        values.push_back(request->border_width);
                    if (mask & XCB_CONFIG_WINDOW_SIBLING) values.push_back(request->sibling);
                    if (mask & XCB_CONFIG_WINDOW_STACK_MODE) values.push_back(request->stack_mode);
                    if (mask & (XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y))
                        placed.insert(request->window);
                    xcb_configure_window(connection, request->window, mask, values.data());
                    break;
                }
                case XCB_MAP_REQUEST: {
                    const xcb_window_t window =
                        reinterpret_cast<xcb_map_request_event_t*>(event)->window;
                    if (placed.insert(window).second) {
                        const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)>
                            geometry(xcb_get_geometry_reply(
                                         connection, xcb_get_geometry(connection, window), nullptr),
                                     &std::free);
                        if (geometry != nullptr && NorthWestGravity(window, normal_hints)) {
                            const std::uint32_t position[2] = {
                                std::uint32_t(geometry->x + std::int32_t(kExtents[0])),
                                std::uint32_t(geometry->y + std::int32_t(kExtents[2]))};
                            xcb_configure_window(connection, window,
                                                 XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y,
                                                 position);
                        }
                    }
                    if (framed.insert(window).second)
                        extents_due.emplace(window, Clock::now() + delay);
                    SetCardinals(window, wm_state, wm_state, {1, XCB_NONE});  // Normal
                    xcb_map_window(connection, window);
                    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_POINTER_ROOT, window,
                                        XCB_CURRENT_TIME);
                    break;
                }
                case XCB_UNMAP_NOTIFY: {
                    const auto* unmap = reinterpret_cast<xcb_unmap_notify_event_t*>(event);
                    if (placed.count(unmap->window) != 0)
                        SetCardinals(unmap->window, wm_state, wm_state, {0, XCB_NONE});
                    break;
                }
                case XCB_DESTROY_NOTIFY: {
                    const xcb_window_t window =
                        reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window;
                    placed.erase(window);
                    framed.erase(window);
                    extents_due.erase(window);
                    break;
                }
                default:  // errors too: a window may be gone before its request is handled
                    break;
            }
            std::free(event);
        }
        if (xcb_connection_has_error(connection) != 0) return 0;

        const Clock::time_point now = Clock::now();
        int timeout_ms = -1;
        for (auto due = extents_due.begin(); due != extents_due.end();) {
            if (due->second <= now) {
                SetCardinals(due->first, frame_extents, XCB_ATOM_CARDINAL,
                             {kExtents[0], kExtents[1], kExtents[2], kExtents[3]});
                due = extents_due.erase(due);
                continue;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(due->second - now).count();
            if (timeout_ms < 0 || left + 1 < timeout_ms) timeout_ms = int(left + 1);
            ++due;
        }
        xcb_flush(connection);
        poll(&fd, 1, timeout_ms);
    }
}
