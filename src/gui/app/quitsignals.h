#pragma once

class QObject;

namespace kelp::QuitSignals {

// Makes SIGTERM (the session ending, a service manager stopping Kelp), SIGINT and SIGHUP an ordinary
// quit: the signal handler only writes to a pipe, and the event loop then ends the application, so
// pending notes are written as at any quit. Call once, after the application object exists; the
// notifier lives as a child of `context`. False when the pipe or the handlers could not be set up.
bool install(QObject* context);

} // namespace kelp::QuitSignals
