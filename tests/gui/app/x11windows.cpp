#include "x11windows.h"

// Xlib's macros (None, Bool, Status…) stay in this file.
#include <X11/Xlib.h>

#include <cstring>

namespace kelp::test {

int closeWindows(const QByteArray& display, const QByteArray& title) {
    ::Display* connection = XOpenDisplay(display.constData());
    if (!connection)
        return 0;
    const Atom protocols = XInternAtom(connection, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(connection, "WM_DELETE_WINDOW", False);
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    int asked = 0;
    if (XQueryTree(connection, XDefaultRootWindow(connection), &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count; ++i) {
            XWindowAttributes attributes{};
            char* name = nullptr;
            if (XGetWindowAttributes(connection, children[i], &attributes) &&
                attributes.map_state == IsViewable && XFetchName(connection, children[i], &name) && name &&
                std::strncmp(name, title.constData(), std::size_t(title.size())) == 0) {
                XEvent event{};
                event.xclient.type = ClientMessage;
                event.xclient.window = children[i];
                event.xclient.message_type = protocols;
                event.xclient.format = 32;
                event.xclient.data.l[0] = long(deleteWindow);
                event.xclient.data.l[1] = CurrentTime;
                XSendEvent(connection, children[i], False, NoEventMask, &event);
                ++asked;
            }
            if (name)
                XFree(name);
        }
        if (children)
            XFree(children);
    }
    XFlush(connection);
    XCloseDisplay(connection);
    return asked;
}

} // namespace kelp::test
