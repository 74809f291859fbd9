#pragma once
// The envelope every cloud message carries, and its translation into the host's SkyPushEvent.

#include <skypush/skypush_constant.h>

#include <boost/json/fwd.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace Velmorin::SkyPush {

// The texts point into the parsed message, which outlives the envelope during routing.
struct CloudEventPack {
  std::string_view type;
  std::string_view msgid;
  std::string_view action;
  std::string_view msg;
  std::string_view state;
  std::uint64_t timestamp = 0;
  std::int64_t code = 0;

  // Number of characters of "velmorin/velmorinCloud/v1/printer/public/": the device is looked
  // for behind them.
  static constexpr std::size_t devicePrefixLength = 41;

  // Fills the event (its texts are fresh heap copies in one block, see releaseEvent); false,
  // with nothing allocated, when the type or the action is not in the vocabulary.
  bool toEvent(SkyPushEvent& event, const char* topic) const;
  // The same, with the texts placed in room when they fit there (the caller keeps room for as
  // long as the event); otherwise in a heap block. releaseEvent with the same room frees only
  // the heap block.
  bool toEvent(SkyPushEvent& event, const char* topic, std::span<char> room) const;

  // The segment that follows the first '/' at or after the prefix, up to the next '/', as a
  // heap text; null when the topic is shorter or the segment is not closed by a '/'.
  static void getDevice(char*& device, const char* topic);
  // The same segment within the topic; nothing in the same cases.
  static std::optional<std::string_view> deviceOf(const char* topic);
};

// Reads the members by their keys. A value that is not an object leaves every member at its
// default; a member of the wrong kind or range stays at its default and is logged.
void readEnvelope(boost::json::value const& message, CloudEventPack& envelope);
// The same, also giving the message's member "data" in the same walk (null when it has none).
void readEnvelope(boost::json::value const& message, CloudEventPack& envelope, boost::json::value const*& data);

// Frees the texts toEvent made and nulls them; safe to call twice.
void releaseEvent(SkyPushEvent& event) noexcept;
// The same for an event whose texts toEvent may have placed in room.
void releaseEvent(SkyPushEvent& event, std::span<char const> room) noexcept;

}  // namespace Velmorin::SkyPush
