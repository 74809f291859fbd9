/*
 * Builds the MQTT-style topic text for publishing or subscribing from caller-supplied parts and
 * hands it back as a heap-allocated C string.
 */
#include <skypush/credentials.h>

#include <common/topic_part.h>

#include <fmt/format.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace Velmorin::SkyPush {

// On any false return *out is left untouched, because it is written last.
bool CreateTopic(char** out, const char* first, const char* second, const char* third, int kind) {
  if (out == nullptr || first == nullptr || second == nullptr || third == nullptr) return false;
  try {
    std::string topic;
    switch (kind) {
      case TOPIC_PUBLISH:
        if (!topicPartAllowed(first) || !topicPartAllowed(second) || !topicPartAllowed(third)) return false;
        topic = fmt::format("velmorin/velmorinCloud/v1/slicer/printer/{}/{}/{}", first, second, third);
        break;
      case TOPIC_SUBSCRIBE:
        // The subscribe topic has no place for third, so its content goes unchecked, though it
        // must still be non-null.
        if (!topicPartAllowed(first) || !topicPartAllowed(second)) return false;
        topic = fmt::format("velmorin/velmorinCloud/v1/+/public/{}/{}/#", first, second);
        break;
      default:
        return true;
    }
    if (!topicLengthAllowed(topic)) return false;
    // The buffer comes from malloc, so it is released with free, not delete.
    auto* copy = static_cast<char*>(std::malloc(topic.size() + 1));
    if (copy == nullptr) return false;
    std::memcpy(copy, topic.c_str(), topic.size() + 1);
    *out = copy;
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace Velmorin::SkyPush
