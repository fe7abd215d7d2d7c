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

// At most the first maxChars characters of a text taken from the input (a
// name, a path, a script line), then "…" if anything was cut: a message
// quoting a 64 KB string would bury the one line it is there to show.
// Cuts between UTF-8 characters, never inside one.
std::string Excerpt(std::string_view text, size_t maxChars = 60);

// Echo on or off (tests turn it off to keep their output quiet).
void SetEcho(bool on);
// Where echoed lines go: by default developer events to stdout as
// "[log] LINE" and problems to stderr as "escape: LINE". A platform sends
// them to its own log instead (engine::UsePlatformLog); nullptr: the default.
using Writer = void (*)(bool problem, std::string_view line);
void SetWriter(Writer writer);
// The default writer, for a platform's log to print as a terminal expects.
void WriteToTerminal(bool problem, std::string_view line);
// Whether developer events are echoed too; off unless turned on.
void SetInfoEcho(bool on);

}  // namespace engine::log
