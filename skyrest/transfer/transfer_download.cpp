// HttpClient::DownloadFile: a HEAD to see that the URL answers and how long the file is, then a
// GET into the local file with the MD5 of the bytes computed on the way, alongside the network.
// The file never fills its file system (see DiskRoom), whatever length the server announces or
// leaves out.
#include <skyrest/http/http_client.h>
#include <skyrest/transfer/scoped_setting.h>
#include <skyrest/transfer/transfer_room.h>
#include <skyrest/transfer/transfer_sink.h>
#include <skyrest/transfer/transfer_target.h>
#include <skyrest/transfer/transfer_tls_close.h>

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>

namespace {

constexpr int kCannotWrite = -1;
constexpr int kMd5Mismatch = -1000;
constexpr int kHttpOk = 200;
constexpr int kNoStatus = CURLE_WEIRD_SERVER_REPLY;  // 8: an answer without an HTTP status
constexpr int kCutShort = CURLE_PARTIAL_FILE;        // 18: fewer bytes than the HEAD announced
constexpr int kTooLong = CURLE_FILESIZE_EXCEEDED;    // 63: more bytes than the HEAD announced
constexpr int kCutOff = CURLE_RECV_ERROR;            // 56: a TLS connection ended without its close
// 23, what a full disk gives too: the file would eat into its file system's reserve.
constexpr int kNoRoom = CURLE_WRITE_ERROR;
// The bounds libcurl accepts for its receive buffer.
constexpr long kMinBuffer = 1024;
constexpr long kMaxBuffer = 10 * 1024 * 1024;

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// libcurl ends an exchange without error also when the answer had no HTTP status at all (a
// status line it cannot read is taken for an HTTP/0.9 body): that is no success either.
int failureOf(int result) { return result == 0 ? kNoStatus : result; }

}  // namespace

int HttpClient::DownloadFile(std::string const& url, std::string const& localPath, std::string const& md5,
                             long timeout, ProgressFunction const& function, bool, long bufferSize) {
  try {
    long const buffer = std::clamp(bufferSize, kMinBuffer, kMaxBuffer);
    skyrest::http::DownloadTarget target(localPath);
    if (!target.isOpen()) return kCannotWrite;
    skyrest::http::DiskRoom room(target.partialFd());
    // The file is the bytes the server stores, which its MD5 and its announced length describe:
    // no content encoding is asked for or decoded, so a small compressed answer cannot become a
    // huge file.
    skyrest::http::ScopedSetting<bool> const storedBytes(compression, false);

    if (!SetUrl(url, timeout * 1000)) return kCannotWrite;
    int const head = Request({}, HEAD, true, nullptr, 0, nullptr, false);
    if (head != kHttpOk) return failureOf(head);
    curl_off_t announced = -1;  // -1: the HEAD gave no length
    if (curl_easy_getinfo(handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) != CURLE_OK) announced = -1;
    // A length that cannot fit into what is free is not fetched at all.
    if (announced >= 0 && !room.announce(static_cast<std::uint64_t>(announced))) return kNoRoom;

    if (!SetUrl(url, 0)) return kCannotWrite;
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 100L);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, 60L);
    curl_easy_setopt(handle, CURLOPT_BUFFERSIZE, buffer);
    // Without a length from the HEAD, the GET's own bounds the body: libcurl ends the body there,
    // fails with 18 when it is cut short, and refuses one longer than what is free before any
    // of it arrives, with its 63 (0 would mean no limit: the first block finds no room then).
    bool const getLengthLimited = announced < 0 && room.limited() && room.free() > 0;
    if (getLengthLimited)
      curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(room.free()));
    std::function<void()> const releaseProgress = SetProgress(function, false);
    skyrest::http::TlsCloseWatch const tlsClose(handle, this);
    std::string const expected = upper(md5);
    std::uint64_t const limit =
        announced >= 0 ? static_cast<std::uint64_t>(announced) : std::numeric_limits<std::uint64_t>::max();
    int result;
    bool cutOff = false;
    std::string received;
    std::uint64_t receivedBytes = 0;
    bool tooLong = false;
    bool noRoom = false;
    {
      skyrest::http::DigestingSink sink(target.stream(), !expected.empty(), limit, &room);
      // Once the GET's head is in, a length it announces bounds the file as the HEAD's would;
      // only a body of unknown length is held to the reserve. libcurl has refused a length
      // beyond what was free when the GET began; one that no longer fits beside what other
      // downloads announced meanwhile is refused here. Asked on the receiving thread, inside
      // the exchange, before the first block.
      if (getLengthLimited)
        sink.beforeFirstByte([this, &room] {
          curl_off_t length = -1;
          if (curl_easy_getinfo(handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length >= 0)
            return room.announce(static_cast<std::uint64_t>(length));
          return true;
        });
      std::ostream body(&sink);
      skyrest::http::ScopedSetting<int32_t> const fileBody(countedBody, CURLINFO_DATA_IN);
      result = Request({}, GET, true, nullptr, 0, &body, false);
      received = sink.md5();
      receivedBytes = sink.accepted();
      tooLong = sink.overran();
      noRoom = sink.outOfRoom() || (getLengthLimited && result == CURLE_FILESIZE_EXCEEDED);
      cutOff = tlsClose.cutBody();
    }
    releaseProgress();

    // A stop by the host is reported as such, whatever arrived before it.
    if (result == CURLE_ABORTED_BY_CALLBACK) return result;
    // A file cut off for want of room cannot match its MD5: the cause is what the host learns.
    if (noRoom) return kNoRoom;
    if (!expected.empty() && expected != received) return kMd5Mismatch;
    if (tooLong) return kTooLong;
    if (result != kHttpOk) return failureOf(result);
    // A body cut short on a connection the server closes ends without an error of libcurl's.
    if (announced >= 0 && receivedBytes != static_cast<std::uint64_t>(announced)) return kCutShort;
    // Nor does one that only its connection ends, when that connection is cut; over TLS the cut
    // shows (no length tells it otherwise).
    if (announced < 0 && cutOff) return kCutOff;
    return target.commit() ? 0 : kCannotWrite;
  } catch (...) {
    return kCannotWrite;
  }
}
