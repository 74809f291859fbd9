/*
 * Parsing happens in the constructor and the release in the destructor, so a test may read the
 * data only while its LoadedReply lives; the separate counter tells how many captured log records
 * have exactly one given level.
 */
#pragma once
// Reads reply text into a fresh envelope, as a reply handler does, and releases it after.

#include <reflection/reflection.h>
#include <skyrest/detail/records/envelope.h>
#include <tracekit/capture.h>

#include <algorithm>
#include <string_view>
#include <vector>

template <typename T>
struct LoadedReply {
  ResponseBase<T> reply{};
  explicit LoadedReply(std::string_view text) {
    vl::json::load_from_json(reply, text.data(), text.size());
  }
  ~LoadedReply() { vl::json::free_memory(reply.data); }
  // A copy could share pointers with the first object, and both destructors would then free them.
  LoadedReply(LoadedReply const&) = delete;
  LoadedReply& operator=(LoadedReply const&) = delete;
  T const& data() const { return reply.data; }
};

inline long count_level(std::vector<velmorin::logger::testing::record> const& records,
                        velmorin::logger::level_enum level) {
  return std::count_if(records.begin(), records.end(),
                       [&](auto const& r) { return r.level == level; });
}
