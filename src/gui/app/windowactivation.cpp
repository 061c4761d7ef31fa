/*
 * Brings Kelp's window to the front on behalf of a launch, using the token that launch carried.
 * launcherToken() reads the token from the environment. bringForward() shows, unminimises and
 * raises the window. On Wayland it then puts the token back in XDG_ACTIVATION_TOKEN for Qt to
 * present. On X11 it stamps the window with the startup id, asks the window manager to activate it
 * at the launch time from startupTime(), and ends the launch feedback over Qt's own xcb
 * connection.
 */
#include "windowactivation.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace kelp::WindowActivation {
namespace {

// Interns an atom by name with a blocking round trip to the server, giving XCB_ATOM_NONE when no
// reply comes. The reply is heap memory from xcb and is freed here.
xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return result;
}

xcb_window_t rootOf(xcb_connection_t* connection, xcb_window_t window) {
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
    const xcb_window_t root = tree ? tree->root : xcb_window_t(XCB_WINDOW_NONE);
    std::free(tree);
    return root;
}

// Tells the desktop that the launch `startupId` is complete, so its busy cursor and launch feedback
// end: the startup-notification "remove" message, in 20-byte pieces to the root window.
void endLaunchFeedback(xcb_connection_t* connection, xcb_window_t root, xcb_window_t sender,
                       const QString& startupId) {
    // Quotes and backslashes in the id get a backslash in front, so the quoted value ends where
    // intended.
    QByteArray message = "remove: ID=\"";
    for (const QChar c : startupId) {
        if (c == u'"' || c == u'\\')
            message += '\\';
        message += QString(c).toUtf8();
    }
    message += '"';
    // The terminating NUL is sent as part of the message, so the receiver can tell where it ends
    // inside the last 20-byte piece.
    message += '\0';
    xcb_atom_t type = atom(connection, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = atom(connection, "_NET_STARTUP_INFO");
    // A 45-byte message goes out as three events carrying bytes 0–19, 20–39 and 40–44, with the
    // rest of the last one zero from the value-initialised event. Only the first event has the
    // BEGIN type.
    for (qsizetype sent = 0; sent < message.size(); sent += 20) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 8;
        event.window = sender;
        event.type = type;
        std::memcpy(event.data.data8, message.constData() + sent,
                    std::size_t(std::min<qsizetype>(20, message.size() - sent)));
        xcb_send_event(connection, 0, root, XCB_EVENT_MASK_PROPERTY_CHANGE,
                       reinterpret_cast<const char*>(&event));
        type = more;
    }
}

// On X11 the window manager lets a window take the focus when the request carries the time of the
// user's action that launched it, which the startup id holds.
void activateOnX11(QWidget* window, const QString& startupId) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t* connection = x11->connection();
    const auto id = xcb_window_t(window->winId());
    const xcb_window_t root = rootOf(connection, id);
    if (root == XCB_WINDOW_NONE)
        return;
    const QByteArray bytes = startupId.toUtf8();
    // Putting the startup id on the window lets the window manager match the window to its launch.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atom(connection, "_NET_STARTUP_ID"),
                        atom(connection, "UTF8_STRING"), 8, uint32_t(bytes.size()), bytes.constData());
    // Without a launch time no activation request is sent, but the property and the end of the
    // feedback still are.
    if (const unsigned long time = startupTime(startupId)) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = id;
        event.type = atom(connection, "_NET_ACTIVE_WINDOW");
        event.data.data32[0] = 1; // the request comes from an application
        // The time field is 32 bits wide. startupTime() never returns a value above 0xFFFFFFFF, so
        // the cast loses nothing.
        event.data.data32[1] = uint32_t(time);
        event.data.data32[2] = XCB_WINDOW_NONE;
        xcb_send_event(connection, 0, root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&event));
    }
    endLaunchFeedback(connection, root, id, startupId);
    // xcb buffers its requests; flushing sends them now.
    xcb_flush(connection);
}

} // namespace

QString launcherToken() {
    const QString wayland = qEnvironmentVariable("XDG_ACTIVATION_TOKEN");
    // Wayland's token wins when both variables are set, and an empty one counts as absent.
    return wayland.isEmpty() ? qEnvironmentVariable("DESKTOP_STARTUP_ID") : wayland;
}

unsigned long startupTime(const QString& startupId) {
    // Only digits at the very end, after _TIME, count: "kelp-1_TIME12345" gives 12345, and
    // "x_TIME12a" gives 0.
    static const QRegularExpression time(QStringLiteral("_TIME([0-9]+)$"));
    const QRegularExpressionMatch match = time.match(startupId);
    bool ok = false;
    const unsigned long value = match.hasMatch() ? match.captured(1).toULong(&ok) : 0;
    // A number that toULong cannot convert, or one beyond the 32-bit X time range, gives 0, the
    // same as no time.
    return ok && value <= 0xFFFFFFFFul ? value : 0;
}

void bringForward(QWidget* window, const QString& token) {
    window->show();
    // Only the minimised flag is cleared, so a maximised or full-screen window keeps that state.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->raise();
    if (!token.isEmpty()) {
        // Qt's Wayland plugin presents this token with its next activation request, then clears it.
        if (QGuiApplication::platformName().startsWith(QStringLiteral("wayland")))
            qputenv("XDG_ACTIVATION_TOKEN", token.toUtf8());
        else if (QGuiApplication::platformName() == QStringLiteral("xcb"))
            activateOnX11(window, token);
    }
    // Activation comes after the token is in place, so Qt's activation request on Wayland can
    // present it.
    window->activateWindow();
}

} // namespace kelp::WindowActivation
