#pragma once

#include <QStringList>
#include <QTextStream>

namespace kelp::host {

// kelp-notes-host's command line: the script runner's two forms (-l JavaScript <script> <ops> <result>,
// and -e lines) and the subcommands a person or a test uses to act on the service. Returns the exit
// status; the store is HostStore::defaultFolder().
int runCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);

} // namespace kelp::host
