#pragma once
// Text from data files, scripts or the settings store, made safe for one line of a terminal or a
// log: control characters, C1 controls and bytes that are not UTF-8 become escapes (\n, \x1b),
// backslashes double, and long text is cut with "…".
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// The escaped form of `text`; past `maxBytes` of output it is cut and ends in "…" (0 = no limit).
std::string printable(std::string_view text, std::size_t maxBytes = 0);
/// printable() in single quotes, cut at 60 bytes: for names and values inside messages.
std::string quoteText(std::string_view text, std::size_t maxBytes = 60);
/// For text that may already hold escapes: escaped only when it has control characters, and cut
/// past `maxBytes`.
std::string safeLine(std::string_view text, std::size_t maxBytes);
/// True when `text` holds a control character, a C1 control or bytes that are not UTF-8: what
/// could split a line or steer a terminal.
bool hasControlCharacters(std::string_view text);

}  // namespace engine
