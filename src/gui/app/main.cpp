// Kelp's entry point: one running Kelp per user; a second launch brings the first one forward.
#include "kelpapplication.h"
#include "quitsignals.h"
#include "singleinstance.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kelp"));
    QApplication::setApplicationDisplayName(QStringLiteral("Kelp"));
    QApplication::setDesktopFileName(QStringLiteral(KELP_APP_ID));
    QApplication::setApplicationVersion(QStringLiteral(KELP_VERSION));

    // Before anything is claimed: from here on a SIGTERM is an ordinary quit.
    kelp::QuitSignals::install(&app);
    kelp::SingleInstance instance;
    switch (instance.claim()) {
    case kelp::SingleInstance::Role::secondary:
        if (instance.forward(QApplication::arguments().mid(1)))
            return 0;
        std::fprintf(stderr, "kelp: %s\n", qUtf8Printable(instance.problem()));
        return 1;
    case kelp::SingleInstance::Role::unguarded:
        std::fprintf(stderr, "kelp: %s Starting without it.\n", qUtf8Printable(instance.problem()));
        break;
    case kelp::SingleInstance::Role::primary:
        break;
    }

    kelp::KelpApplication kelp;
    if (!kelp.start())
        return 1;
    QObject::connect(&instance, &kelp::SingleInstance::activationRequested, &kelp,
                     [&kelp] { kelp.activate(); });
    return app.exec();
}
