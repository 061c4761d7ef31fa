/*
 * Finds windows on an X display and acts on them directly through Xlib, independent of Qt. Each
 * public function opens its own connection to the named display and walks the root window's direct
 * children through forEachWindow. It keeps only viewable windows whose name starts with the given
 * bytes, then closes the connection before returning. windowProperty reads one property from the
 * first matching window that has it. closeWindows sends each match the client message that a
 * window manager's close button sends.
 */
#include "x11windows.h"

// Xlib's macros (None, Bool, Status…) stay in this file.
#include <X11/Xlib.h>

#include <cstring>

namespace kelp::test {

namespace {

// Calls `act` with every mapped top-level window whose title starts with `title`.
template <typename Act> void forEachWindow(::Display* connection, const QByteArray& title, Act act) {
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    // XQueryTree failing leaves act uncalled, so callers see no windows.
    unsigned int count = 0;
    if (!XQueryTree(connection, XDefaultRootWindow(connection), &root, &parent, &children, &count))
        return;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes{};
        char* name = nullptr;
        // Short-circuiting means the name is fetched only for viewable windows. Only title.size()
        // bytes are compared, so this is a prefix match, and an empty title matches every named
        // window.
        if (XGetWindowAttributes(connection, children[i], &attributes) &&
            attributes.map_state == IsViewable && XFetchName(connection, children[i], &name) && name &&
            std::strncmp(name, title.constData(), std::size_t(title.size())) == 0)
            act(children[i]);
        // XFetchName allocates the name, so it is freed whether or not the window matched.
        if (name)
            XFree(name);
    }
    if (children)
        XFree(children);
}

} // namespace

QByteArray windowProperty(const QByteArray& display, const QByteArray& title, const char* property) {
    ::Display* connection = XOpenDisplay(display.constData());
    if (!connection)
        return {};
    QByteArray value;
    // Passing False creates the atom if the server does not know it yet.
    const Atom name = XInternAtom(connection, property, False);
    forEachWindow(connection, title, [&](::Window window) {
        // Once a value has been found, later windows are skipped. A matching window without the
        // property lets the search go on.
        if (!value.isEmpty())
            return;
        Atom type = 0;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        // Asks for up to 1024 32-bit units from offset 0 without deleting the property. A missing
        // property yields no data and leaves value empty.
        if (XGetWindowProperty(connection, window, name, 0, 1024, False, AnyPropertyType, &type, &format,
                               &items, &after, &data) == Success &&
            data) {
            // items counts elements of the returned format, which equals the byte count for 8-bit
            // text.
            value = QByteArray(reinterpret_cast<const char*>(data), int(items));
            XFree(data);
        }
    });
    XCloseDisplay(connection);
    return value;
}

int closeWindows(const QByteArray& display, const QByteArray& title) {
    ::Display* connection = XOpenDisplay(display.constData());
    if (!connection)
        return 0;
    const Atom protocols = XInternAtom(connection, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(connection, "WM_DELETE_WINDOW", False);
    int asked = 0;
    forEachWindow(connection, title, [&](::Window window) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = protocols;
        event.xclient.format = 32;
        // Following the WM_PROTOCOLS convention, the first data word names the protocol
        // (WM_DELETE_WINDOW) and the second is the timestamp.
        event.xclient.data.l[0] = long(deleteWindow);
        event.xclient.data.l[1] = CurrentTime;
        // With no event mask, the event goes to the client that created the window, so the
        // application itself decides whether to close.
        XSendEvent(connection, window, False, NoEventMask, &event);
        ++asked;
    });
    // Flushing pushes the queued client messages to the server before the connection is closed.
    XFlush(connection);
    XCloseDisplay(connection);
    // This counts windows that were asked, not windows that actually closed.
    return asked;
}

} // namespace kelp::test
