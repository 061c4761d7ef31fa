#pragma once

#include <QString>

namespace kelp::bench {

// Points HOME and the XDG folders at a temporary tree (removed at exit) so a benchmark never touches
// the real user's notes; returns the tree's root. Call first thing in main().
QString isolateEnvironment();

// Runs the benchmarks the command line selects; returns the program's exit status. Call after the
// application object exists.
int runBenchmarks(int& argc, char** argv);

} // namespace kelp::bench
