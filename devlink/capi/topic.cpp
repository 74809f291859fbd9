/*
 * Builds an MQTT topic of one of two kinds, checking each part it inserts and then the whole
 * length, and hands the caller a malloc copy to release with MachFree.
 */
#include <devlink/devlink.h>

#include <common/topic_part.h>

#include <fmt/format.h>

#include <cstring>

extern "C" bool CreateTopic(char** out, char const* first, char const* second, char const* third, int kind) {
  if (!out || !first || !second || !third) return false;
  try {
    std::string topic;
    if (kind == 2) {
      if (!topicPartAllowed(first) || !topicPartAllowed(second) || !topicPartAllowed(third)) return false;
      topic = fmt::format("velmorin/velmorinCloud/v1/slicer/printer/{}/{}/{}", first, second, third);
    } else if (kind == 1) {
      // The third part is not used for this kind, so its content goes unchecked, though it must
      // still be non-null.
      if (!topicPartAllowed(first) || !topicPartAllowed(second)) return false;
      topic = fmt::format("velmorin/velmorinCloud/v1/printer/public/{}/{}/#", first, second);
    } else {
      return true;  // unknown kinds leave *out alone
    }
    // The parts have no length limit of their own, so only the finished topic can be measured.
    if (!topicLengthAllowed(topic)) return false;
    char* copy = ::strdup(topic.c_str());
    if (!copy) return false;
    *out = copy;
    return true;
  } catch (...) {
    return false;
  }
}
