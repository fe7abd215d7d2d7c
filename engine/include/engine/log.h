#pragma once
// The debug log. Lines are kept in memory (tests read them back); developer
// events are echoed to stdout only when asked for (--dev, --verbose), while
// problems a player or maintainer must see always go to stderr.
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
// Whether developer events are echoed too; off unless turned on.
void SetInfoEcho(bool on);

}  // namespace engine::log
