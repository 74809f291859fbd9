/*
 * Stores fields in a multimap, so append adds a further value while set first removes the old
 * ones. serialize and names return text held in the object, which their next call overwrites.
 */
#include <skyrest/detail/impl/header.h>

Header::Header() = default;
Header::~Header() = default;

bool Header::append(const char* name, const char* value) {
  if (!name || !value) return false;
  entries_.emplace(name, value);
  return true;
}

bool Header::set(const char* name, const char* value) {
  if (!name) return false;
  entries_.erase(name);
  return value ? append(name, value) : true;
}

const char* Header::serialize(const char* name) {
  joined_.clear();
  if (!name) return joined_.c_str();
  auto const [first, last] = entries_.equal_range(name);
  for (auto it = first; it != last; ++it) {
    if (it != first) joined_ += ',';
    joined_ += it->second;
  }
  return joined_.c_str();
}

std::uint32_t Header::size() const { return static_cast<std::uint32_t>(entries_.size()); }

const char* Header::names() {
  std::size_t length = 1;
  // Counts entries, not distinct names: A with two values and B with one give "A", "A", "B", each
  // NUL-terminated, plus a final NUL, 7 bytes in all.
  for (auto const& [name, value] : entries_) length += name.size() + 1;
  namesBlock_.assign(length, '\0');
  std::size_t at = 0;
  for (auto const& [name, value] : entries_) {
    namesBlock_.replace(at, name.size(), name);
    at += name.size() + 1;
  }
  return namesBlock_.c_str();
}

void Header::release() { delete this; }
