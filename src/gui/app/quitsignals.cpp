/*
 * Turns termination signals into an event-loop exit through a socket pair connected to itself. The
 * handler writes one byte to one end, and a QSocketNotifier on the other end, run by the event
 * loop, drains it and exits the application.
 */
#include "quitsignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace kelp::QuitSignals {
namespace {

int pipeEnds[2] = {-1, -1};

void onSignal(int number) {
    const int savedErrno = errno;
    const char byte = char(number);
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[0], &byte, 1);
    errno = savedErrno;
}

} // namespace

bool install(QObject* context) {
    // A second call finds the pair open and changes nothing.
    if (pipeEnds[0] >= 0)
        return true;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, pipeEnds) != 0)
        return false;
    auto* notifier = new QSocketNotifier(pipeEnds[1], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [] {
        char drained[16];
        while (::read(pipeEnds[1], drained, sizeof drained) > 0) {
        }
        // exit, not quit: it also ends a modal dialog's loop that may be running when the signal comes.
        QCoreApplication::exit(0);
    });

    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    bool ok = true;
    for (const int number : {SIGTERM, SIGINT, SIGHUP})
        ok = ::sigaction(number, &action, nullptr) == 0 && ok;
    return ok;
}

} // namespace kelp::QuitSignals
