/*
 * Parses JSON and reports failures with a line number. A plain bracket scan comes first, and text
 * within the depth limit goes on to the nlohmann parser. When that throws, a second pass with
 * StopProbe recovers the byte offset, which lineAt turns into a line.
 */
#include "engine/core/JsonText.h"

#include "engine/core/Printable.h"

namespace engine {

namespace {

using json = nlohmann::json;

// Counts newlines before the offset, starting at 1: for "a\nb" and byte 2 the answer is 2. An
// offset past the end gives the last line.
std::size_t lineAt(std::string_view text, std::size_t byte) {
  std::size_t line = 1;
  for (std::size_t i = 0; i < text.size() && i < byte; ++i)
    if (text[i] == '\n') ++line;
  return line;
}

/// The line where brackets first go deeper than maxDepth (outside strings), or 0.
std::size_t lineTooDeep(std::string_view text, int maxDepth) {
  // Bracket kinds are not matched here; that is left to the parser. With maxDepth 2, the third
  // bracket of "[[[" ends the scan.
  int depth = 0;
  bool inString = false;
  std::size_t line = 1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') ++line;
    if (inString) {
      // Skips the escaped character, so \" does not end the string.
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return line;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return 0;
}

/// Finds where the parser stopped: the library's own position, for every kind of error it raises
/// (a number out of range carries none in its exception).
struct StopProbe : json::json_sax_t {
  std::size_t at = 0;
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
    at = position;
    // Returning false stops the parse, while the other callbacks return true to keep it going
    // until the error is reached.
    return false;
  }
};

}  // namespace

json parseJsonText(std::string_view text, int maxDepth) {
  if (std::size_t line = lineTooDeep(text, maxDepth))
    throw JsonTextError(line, "nested deeper than " + std::to_string(maxDepth) + " levels (line " + std::to_string(line) + ")");
  try {
    return json::parse(text);
  } catch (const json::exception& e) {
    StopProbe probe;
    json::sax_parse(text, &probe);
    const std::size_t line = lineAt(text, probe.at);
    std::string msg = e.what();
    // Drop the library's "[json.exception.parse_error.101] " tag; keep its description.
    if (auto tag = msg.find("] "); msg.rfind("[json.exception.", 0) == 0 && tag != std::string::npos) msg = msg.substr(tag + 2);
    // The library's message can quote the input, so it is escaped and cut before it enters the
    // one-line error.
    throw JsonTextError(line, "bad JSON near line " + std::to_string(line) + ": " + printable(msg, 160));
  }
}

}  // namespace engine
