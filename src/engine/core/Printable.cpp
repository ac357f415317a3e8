/*
 * Copies printable ASCII and the multi-byte sequences accepted by utf8Length, and escapes the
 * remaining bytes one at a time. hasControlCharacters makes the same decisions without building
 * output, except that it accepts a backslash, which printable doubles.
 */
#include "engine/core/Printable.h"

namespace engine {

namespace {

/// Length of the valid UTF-8 sequence at s[i] that is not a control (C1) character, or 0.
std::size_t utf8Length(std::string_view s, std::size_t i) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  std::size_t n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
  // A sequence cut off by the end of the text gets 0, so E2 82 at the end comes out as \xe2\x82.
  // Past this test, reading b(i + 1) is within bounds.
  if (n == 0 || i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k)
    if ((b(i + k) & 0xC0) != 0x80) return 0;
  const unsigned char c1 = b(i + 1);
  if (n == 2 && c == 0xC2 && c1 < 0xA0) return 0;        // U+0080..U+009F: C1 controls (CSI is U+009B)
  if (n == 3 && c == 0xE0 && c1 < 0xA0) return 0;        // overlong
  if (n == 3 && c == 0xED && c1 >= 0xA0) return 0;       // surrogates
  if (n == 4 && c == 0xF0 && c1 < 0x90) return 0;        // overlong
  if (n == 4 && c == 0xF4 && c1 >= 0x90) return 0;       // past U+10FFFF
  return n;
}

void escapeByte(std::string& out, unsigned char c) {
  switch (c) {
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    case '\\': out += "\\\\"; return;
    default: {
      static const char* hex = "0123456789abcdef";
      out += "\\x";
      // High digit first: 0x1b gives 1, then 11, which is 'b'.
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
}

}  // namespace

std::string printable(std::string_view text, std::size_t maxBytes) {
  std::string out;
  out.reserve(text.size() < 256 ? text.size() : 256);
  for (std::size_t i = 0; i < text.size();) {
    // Checked before each piece, so the result can run past the limit: with maxBytes 3, "ab", a
    // newline and more text give four bytes, then the ellipsis.
    if (maxBytes && out.size() >= maxBytes) {
      out += "…";
      break;
    }
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7f && c != '\\') {
      out += static_cast<char>(c);
      ++i;
    } else if (std::size_t n = c >= 0x80 ? utf8Length(text, i) : 0) {
      out.append(text.substr(i, n));
      i += n;
    } else {
      escapeByte(out, c);
      ++i;
    }
  }
  return out;
}

std::string quoteText(std::string_view text, std::size_t maxBytes) { return "'" + printable(text, maxBytes) + "'"; }

std::string safeLine(std::string_view text, std::size_t maxBytes) {
  // Text without control characters skips printable(), which would double the backslashes of
  // escapes it already holds.
  if (hasControlCharacters(text)) return printable(text, maxBytes);
  if (text.size() <= maxBytes) return std::string(text);
  // Cut on a character boundary.
  std::size_t end = maxBytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  // Here text[end] is the first byte dropped. For "aé" and a limit of 2 that is the second byte of
  // é, so end falls back to 1 and the result is "a…".
  return std::string(text.substr(0, end)) + "…";
}

bool hasControlCharacters(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7f) {
      ++i;
    } else if (std::size_t n = c >= 0x80 ? utf8Length(text, i) : 0) {
      i += n;
    } else {
      return true;
    }
  }
  return false;
}

}  // namespace engine
