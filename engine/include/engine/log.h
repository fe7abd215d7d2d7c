#pragma once
// The debug log. Lines are kept in memory (tests read them back) and echoed to
// stdout; problems a player or maintainer must see also go to stderr.
#include <string>
#include <string_view>
#include <vector>

namespace engine::log {

// A developer event ("OK!", "Reset", an ad callback): debug log only.
void Info(std::string_view line);

// Something went wrong with a file or device: debug log and stderr.
void Problem(std::string_view line);

// Every line written since the last Clear(), in order, without prefixes.
const std::vector<std::string>& Lines();
void Clear();

// Echo to stdout/stderr on or off (tests turn it off to keep their output quiet).
void SetEcho(bool on);

}  // namespace engine::log
