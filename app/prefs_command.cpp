#include "prefs_command.h"

#include <charconv>
#include <optional>
#include <string_view>

#include "engine/core/Printable.h"
#include "engine/prefs/PrefsStore.h"
#include "progress/SavedProgress.h"

namespace {

constexpr const char* kUsage = "usage: corvane prefs list | get KEY | set KEY VALUE | reset [--data-dir DIR]";

int usageError(std::ostream& err, const std::string& problem) {
  err << "prefs: " << problem << "; " << kUsage << '\n';
  return 2;
}

/// The whole text must be a decimal int32: "12abc", " 5" and "2147483648" are refused, not cut.
std::optional<int> parseInt32(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

std::size_t expectedWords(std::string_view command) {
  if (command == "list" || command == "reset") return 1;
  if (command == "get") return 2;
  if (command == "set") return 3;
  return 0;
}

}  // namespace

int runPrefsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::optional<std::string> dataDir;
  std::vector<std::string> words;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--data-dir") {
      if (i + 1 == args.size()) return usageError(err, "--data-dir needs a directory");
      if (dataDir) return usageError(err, "--data-dir given twice");
      dataDir = args[++i];
    } else if (a.starts_with("--")) {
      return usageError(err, "unknown option " + engine::quoteText(a));
    } else {
      words.push_back(a);  // "-5" is a value, not an option
    }
  }
  if (words.empty()) return usageError(err, "missing command");
  const std::string& command = words[0];
  const std::size_t expected = expectedWords(command);
  if (expected == 0) return usageError(err, "unknown command " + engine::quoteText(command));
  if (words.size() != expected) return usageError(err, "wrong number of arguments for " + engine::quoteText(command));

  std::optional<int> value;
  if (command == "set") {
    value = parseInt32(words[2]);
    if (!value) {
      err << "prefs: VALUE " << engine::quoteText(words[2]) << " is not a whole number from -2147483648 to 2147483647\n";
      return 2;
    }
  }

  engine::PrefsStore store(dataDir ? *dataDir : engine::PrefsStore::defaultDataDir(),
                           [&err](const std::string& line) { err << engine::printable(line) << '\n'; });
  // The store has already said why; an in-memory store would report changes it then forgets.
  if (!store.persistent()) return 1;

  if (command == "list") {
    // Stored keys first, then the game's keys that still read as their default, so a fresh
    // installation shows what the game will see.
    // One line a key: a key holding a newline or a terminal escape is shown escaped.
    for (const auto& [key, v] : store.list()) out << engine::printable(key) << '=' << v << '\n';
    for (const progress::Key& k : progress::kFixedKeys)
      if (!store.hasKey(k.name)) out << k.name << '=' << k.defaultValue << " (default)\n";
    out << progress::kOwnedPrefix << "N=" << progress::kOwnedDefault << " (default for every aircraft N not listed)\n";
    out << progress::kAmmoPrefix << "N=" << progress::kAmmoDefault << " (default for every aircraft N not listed)\n";
  } else if (command == "get") {
    const std::string& key = words[1];
    if (!store.hasKey(key)) {
      err << "prefs: no key " << engine::quoteText(key) << "\n";
      return 1;
    }
    out << store.getInt(key, 0) << '\n';
  } else if (command == "set") {
    store.setInt(words[1], *value);
    if (!store.persistent()) return 1;  // the write failed and only reached memory
  } else {
    store.deleteAll();
    if (!store.persistent()) return 1;
  }
  return 0;
}
