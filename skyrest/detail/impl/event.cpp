/*
 * Keeps an event's named texts in a map that the first SetValue with a key creates; until then the
 * readers answer null or zero.
 */
#include <skyrest/detail/impl/event.h>

#include <cstdlib>
#include <cstring>

Event::Event() = default;
Event::~Event() = default;

const char* Event::GetValue(const char* key) const {
  if (!key || !values_) return nullptr;
  auto const found = values_->find(key);
  return found == values_->end() ? nullptr : found->second.c_str();
}

int Event::KeyCount() const { return values_ ? static_cast<int>(values_->size()) : 0; }

char* Event::Keys() const {
  if (!values_ || values_->empty()) return nullptr;
  // Each key takes its length plus a NUL, and one more NUL ends the list: "id" and "url" need 1 +
  // 3 + 4 = 8 bytes. The caller must free() the block.
  std::size_t size = 1;
  for (auto const& [key, value] : *values_) size += key.size() + 1;
  auto* block = static_cast<char*>(std::malloc(size));
  if (!block) return nullptr;
  char* at = block;
  for (auto const& [key, value] : *values_) {
    std::memcpy(at, key.c_str(), key.size() + 1);
    at += key.size() + 1;
  }
  *at = '\0';
  return block;
}

void Event::SetValue(const char* key, const char* value) {
  if (!key) return;
  if (!values_) values_ = std::make_unique<std::map<std::string, std::string>>();
  if (value) {
    (*values_)[key] = value;
  } else {
    values_->erase(key);
  }
}
