// Kelp's entry point: the command line first, then one running Kelp per user; a second launch brings
// the first one forward.
#include "commandline.h"
#include "kelpapplication.h"
#include "quitsignals.h"
#include "singleinstance.h"
#include "windowactivation.h"

#include <QApplication>
#include <QLocale>
#include <QTranslator>

#include <cstdio>

namespace {

void setIdentity() {
    QCoreApplication::setApplicationName(QStringLiteral("kelp"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KELP_VERSION));
}

} // namespace

int main(int argc, char** argv) {
    // The launcher's token, before Qt spends it on a window of this process.
    const QString activationToken = kelp::WindowActivation::launcherToken();
    {
        // --help and --version need no display and no running Kelp.
        QCoreApplication reader(argc, argv);
        setIdentity();
        const kelp::CommandLine::Outcome outcome = kelp::CommandLine::parse(QCoreApplication::arguments());
        std::fputs(qUtf8Printable(outcome.standardOutput), stdout);
        std::fputs(qUtf8Printable(outcome.standardError), stderr);
        if (!outcome.run)
            return outcome.exitCode;
    }

    QApplication app(argc, argv);
    setIdentity();
#ifdef KELP_TRANSLATIONS
    // The desktop's language, when Kelp has a translation into it; else the texts as written.
    QTranslator translator;
    if (translator.load(QLocale(), QStringLiteral("kelp"), QStringLiteral("_"), QStringLiteral(":/i18n")))
        QCoreApplication::installTranslator(&translator);
#endif
    QApplication::setApplicationDisplayName(QStringLiteral("Kelp"));
    QApplication::setDesktopFileName(QStringLiteral(KELP_APP_ID));

    // Before anything is claimed: from here on a SIGTERM is an ordinary quit.
    kelp::QuitSignals::install(&app);
    kelp::SingleInstance instance;
    switch (instance.claim()) {
    case kelp::SingleInstance::Role::secondary:
        if (instance.forward(QApplication::arguments().mid(1), activationToken))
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
                     [&kelp](const QStringList&, const QString& token) { kelp.activate(token); });
    return app.exec();
}
