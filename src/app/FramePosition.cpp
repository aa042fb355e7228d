#include "app/FramePosition.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <class Reply> using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

// A window manager nests the window in its frame, which may itself lie in
// further windows of the manager's; deeper than this is no real desktop.
constexpr int deepestNesting = 16;

} // namespace

std::optional<QPoint> framePositionOnServer(const QWidget& window) {
    const auto* x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !window.internalWinId())
        return std::nullopt;
    xcb_connection_t* connection = x11->connection();
    if (!connection || xcb_connection_has_error(connection))
        return std::nullopt;

    // Up from the window to the child of the root window that holds it: the
    // manager's frame, or the window itself when nothing manages it.
    auto outermost = static_cast<xcb_window_t>(window.internalWinId());
    for (int depth = 0; depth < deepestNesting; ++depth) {
        const ReplyPtr<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection, xcb_query_tree(connection, outermost), nullptr));
        if (!tree)
            return std::nullopt;
        if (tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE)
            break;
        outermost = tree->parent;
    }
    const ReplyPtr<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, outermost), nullptr));
    if (!geometry)
        return std::nullopt;
    return QPoint(geometry->x, geometry->y);
}
