#pragma once
// Runs the vxc executable as a user starts it from a shell and gathers what it printed.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/AtomicFile.h"

namespace vxc::testing {

struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Each argument is quoted; the two outputs go to files in `folder`. `noInput` gives the run
// /dev/null as its standard input, so it never sees a terminal.
inline Outcome RunVxc(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
                      bool noInput) {
    std::string command = std::string("'") + VXC_APP_PATH + "'";
    for (const auto& argument : arguments) command += " '" + argument + "'";
    if (noInput) command += " </dev/null";
    command += " >'" + (folder / "out").string() + "' 2>'" + (folder / "err").string() + "'";
    const int status = std::system(command.c_str());
    Outcome run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = engine::ReadWholeFile(folder / "out").value_or("");
    run.err = engine::ReadWholeFile(folder / "err").value_or("");
    return run;
}

}  // namespace vxc::testing
