#pragma once

namespace dr {

/// The `dragrace` command line: play (the default), sim, save dump. Returns the exit code.
int RunCommandLine(int argc, char** argv);

}  // namespace dr
