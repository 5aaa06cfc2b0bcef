#pragma once
// Other programs run as tools (the build's speech synthesizer): found by
// name on the search path, given their arguments as they are, without a
// shell, so no argument can turn into a command.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace grostan {

struct ProgramFailure {
    size_t index = 0;    // which command
    std::string reason;  // "cannot start: ..." or how it ended
};

// Starts every command at once (each a program name and its arguments) and
// waits for all of them; the first that could not start or did not end with
// status 0, if any.
std::optional<ProgramFailure> RunProgramsAndWait(const std::vector<std::vector<std::string>>& commands);

}  // namespace grostan
