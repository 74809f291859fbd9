// The cloud file list and message-centre envelopes.
#include "reply_case.h"

#include <skyrest/api/messages/message_replies.h>
#include <skyrest/api/storage/file_list_records.h>

namespace replyfuzz {

// These are entries 15 to 18 of allCases, after thirteen service and two farm ones. First byte 15
// picks the file list, and so does 52, since 52 % 37 is 15.
std::span<Case const> filesMessagesCases() {
  // NewMessage gets an empty callback: its reply still goes through the handler, but no host copy
  // is made.
  static Case const cases[] = {
      [](std::uint8_t const* d, std::size_t n) { handle<ResponseBase<std::vector<FileInfoResponse>>>(d, n, [](auto const& r) { hostCopy(r.data, cloudCopyFileInfoResponse, cloudFreeFileInfoResponse); }); },
      [](std::uint8_t const* d, std::size_t n) { handle<ResponseBase<std::vector<MessageListResponse>>>(d, n, [](auto const& r) { hostCopy(r.data, cloudCopyMessageListResponse, cloudFreeMessageListResponse); }); },
      [](std::uint8_t const* d, std::size_t n) { handle<ResponseBase<std::vector<MessageCountResponse>>>(d, n, [](auto const& r) { hostCopy(r.data, cloudCopyMessageCountResponse, cloudFreeMessageCountResponse); }); },
      [](std::uint8_t const* d, std::size_t n) { handle<ResponseBase<NewMessage>>(d, n, [](auto const&) {}); },
  };
  return cases;
}

}  // namespace replyfuzz
