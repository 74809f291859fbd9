#pragma once
// Reads reply text as a reply handler does, lets the host copy what it would be handed (the
// record, or every element of a list) with the record's cloudCopy function, and releases the
// reply before the test looks: whatever a check reads lives in the host's copies alone, so a
// copy that still points into the reply shows under AddressSanitizer.

#include "printer_host.h"
#include "service/load_reply.h"

#include <string_view>
#include <type_traits>
#include <vector>

namespace printertest {

template <typename T>
struct element_of {
  using type = T;
};
template <typename T>
struct element_of<std::vector<T>> {
  using type = T;
};

// Data is the reply's data type: one record, or a std::vector of them.
template <typename Data>
class HostCopy {
 public:
  using Record = typename element_of<Data>::type;

  explicit HostCopy(std::string_view text) {
    LoadedReply<Data> const reply(text);
    code = reply.reply.code;
    if constexpr (std::is_same_v<Data, Record>) {
      keep(reply.data());
    } else {
      for (auto const& r : reply.data()) keep(r);
    }
  }
  ~HostCopy() {
    for (auto& r : items) servicetest::RecordCopy<Record>::release(r);
  }
  HostCopy(HostCopy const&) = delete;
  HostCopy& operator=(HostCopy const&) = delete;

  Record const& operator[](std::size_t i) const { return items.at(i); }
  std::size_t size() const { return items.size(); }

  int code = 0;
  std::vector<Record> items;

 private:
  void keep(Record const& r) {
    items.push_back(r);
    servicetest::RecordCopy<Record>::copy(items.back());
  }
};

inline std::uint32_t word(PackedColor c) { return static_cast<std::uint32_t>(c); }

}  // namespace printertest
