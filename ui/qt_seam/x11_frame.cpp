/*
 * Watches the program's top-level windows being reparented into window-manager frames and asks for
 * each frame's structure events. On every frame ConfigureNotify it asks the server where the inner
 * window now is and passes any difference to Qt as a geometry change. frames_ maps frame id to
 * inner window id, filled on ReparentNotify and emptied on DestroyNotify.
 */
#include "ui/qt_seam/x11_frame.h"

#include <qpa/qwindowsysteminterface.h>
#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>
#include <cstdlib>
#include <memory>

#include "ui/qt_seam/qt_version.h"
#include "ui/qt_seam/x11_connection.h"

namespace calc87 {

namespace {

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// Tells Qt where the X server has the window, if that is not where Qt thinks it is.
void FollowFrame(xcb_connection_t* connection, quint32 id) {
    QWindow* window = TopLevelOf(id);
    if (window == nullptr) return;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // The window's own origin translated to the root gives its position on screen, however deep
    // the frames nest.
    const ReplyPtr<xcb_translate_coordinates_reply_t> reply(
        xcb_translate_coordinates_reply(
            connection, xcb_translate_coordinates(connection, id, root, 0, 0), nullptr),
        &std::free);
    if (reply == nullptr) return;
    const QPoint position(reply->dst_x, reply->dst_y);
    // Only a real move is reported, with the size Qt already has.
    if (position != window->geometry().topLeft())
        QWindowSystemInterface::handleGeometryChange(window,
                                                     QRect(position, window->geometry().size()));
}

}  // namespace

X11FramePosition::X11FramePosition() : connection_(X11Connection()) {
    if (connection_ != nullptr) QCoreApplication::instance()->installNativeEventFilter(this);
}

X11FramePosition::~X11FramePosition() {
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool X11FramePosition::nativeEventFilter(const QByteArray& event_type, void* message,
                                         qintptr* /*result*/) {
    if (event_type != "xcb_generic_event_t") return false;
    xcb_connection_t* connection = connection_;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & ~0x80) {
        case XCB_REPARENT_NOTIFY: {
            const auto* reparent = static_cast<const xcb_reparent_notify_event_t*>(message);
            if (TopLevelOf(reparent->window) == nullptr) break;
            // The frame's moves reach this program from now on, besides the window manager.
            const quint32 mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
            // Sets STRUCTURE_NOTIFY as this program's event mask on the frame; X keeps event masks
            // per client, so the window manager's own selection stays as it was.
            xcb_change_window_attributes(connection, reparent->parent, XCB_CW_EVENT_MASK, &mask);
            // Keyed by frame, since the frame's ConfigureNotify names the frame; a later reparent
            // into the same frame replaces the entry.
            frames_.insert(reparent->parent, reparent->window);
            FollowFrame(connection, reparent->window);
            break;
        }
        case XCB_CONFIGURE_NOTIFY: {
            const auto* configure = static_cast<const xcb_configure_notify_event_t*>(message);
            if (const auto frame = frames_.constFind(configure->window);
                frame != frames_.constEnd())
                FollowFrame(connection, *frame);
            break;
        }
        case XCB_DESTROY_NOTIFY:
            // Keeps the table from holding destroyed frames; a window that is not a key removes
            // nothing.
            frames_.remove(static_cast<const xcb_destroy_notify_event_t*>(message)->window);
            break;
        default:
            break;
    }
    return false;
}

bool FrameReported(const QWindow& window) {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr || window.handle() == nullptr) return true;
    const xcb_atom_t atom = X11Atom(connection, "_NET_FRAME_EXTENTS");
    // Asks for four CARDINALs from offset 0; only exactly 16 bytes of 32-bit data count, so an
    // absent property or one of another type gives false.
    const ReplyPtr<xcb_get_property_reply_t> extents(
        xcb_get_property_reply(
            connection,
            xcb_get_property(connection, 0, window.winId(), atom, XCB_ATOM_CARDINAL, 0, 4),
            nullptr),
        &std::free);
    // left, right, top, bottom
    return extents != nullptr && extents->format == 32 &&
           xcb_get_property_value_length(extents.get()) == 4 * 4;
}

}  // namespace calc87
