// kelp-notes-host: the stand-in for the platform notes service on systems without it.
#include "hostcommands.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(KELP_VERSION));
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int status = kelp::host::runCommand(app.arguments().mid(1), out, err);
    out.flush();
    err.flush();
    return status;
}
