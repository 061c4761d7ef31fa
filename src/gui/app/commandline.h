#pragma once

#include <QString>
#include <QStringList>

namespace kelp::CommandLine {

// What the command line asks for: to run Kelp, or to print something and exit with a status.
struct Outcome {
    bool run = true;
    int exitCode = 0;
    QString standardOutput;
    QString standardError;
};

// Reads kelp's command line (the program name first): --help and --version print and exit 0; an
// unknown option is an error with the usage, exit status 2. The options Qt itself takes (-platform,
// -style, …) are accepted and left to it; file arguments are accepted and have no effect. Needs a
// QCoreApplication; reaches no display, so it runs before any window system is involved.
Outcome parse(const QStringList& arguments);

} // namespace kelp::CommandLine
