#pragma once
// Values generated from a table by name, each the first time it is asked for and never again, from
// any thread: a thread asking for one that another is making waits for it, while different
// entries are made side by side (a start-up thread paints ahead of the first frame this way).
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>

namespace engine::window {

template <class Value>
class MadeOnce {
 public:
  /// `table` entries have a `name`; the first entry of a name wins.
  template <class Table>
  explicit MadeOnce(const Table& table) : slots_(std::make_unique<Slot[]>(table.size())) {
    for (size_t i = 0; i < table.size(); ++i) index_.emplace(table[i].name, i);
  }

  /// nullptr for a name the table lacks; else the value `make(index)` returned the one time.
  template <class Make>
  const Value* Get(std::string_view name, Make make) {
    auto it = index_.find(name);
    if (it == index_.end()) return nullptr;
    Slot& s = slots_[it->second];
    std::call_once(s.once, [&] { s.value = std::make_unique<Value>(make(it->second)); });
    return s.value.get();
  }

 private:
  struct Slot {
    std::once_flag once;
    std::unique_ptr<Value> value;
  };
  std::map<std::string_view, size_t, std::less<>> index_;  // fixed after construction
  std::unique_ptr<Slot[]> slots_;
};

}  // namespace engine::window
