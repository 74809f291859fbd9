// HttpClient::DownloadFile against a hostile server: the input is the server's answer to the
// HEAD and its answer to the GET. Whatever they are, a download reported done has really
// replaced the target with bytes of the expected MD5 and of the length the HEAD announced (the
// GET's, when the HEAD announced none); any other result leaves the target as it was; and no
// temporary file is ever left beside it.
//
// Input: one byte of flags, then the HEAD's answer, then "\r\n=====\r\n" and the GET's answer
// (without the marker both get the same bytes). Flags: 1 an MD5 is expected (that of the GET
// answer's bytes after its first empty line, so that a good answer matches), 2 given in upper
// case, 4 a file is at the target before the download.
#include "fuzz/support/loopback_server.h"

#include <skyrest/http/http_client.h>

#include <common/hex.h>
#include <common/md5.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kMarker = "\r\n=====\r\n";

// A folder of this process's own, removed when it ends normally.
char folderName[] = "/tmp/fuzz-download.XXXXXX";

fs::path const& folder() {
  static fs::path const path = [] {
    if (mkdtemp(folderName) == nullptr) std::abort();
    std::atexit([] {
      std::error_code error;
      fs::remove_all(folderName, error);
    });
    return fs::path(folderName);
  }();
  return path;
}

std::string md5Text(std::string_view bytes, bool upper) {
  cMd5 md;
  md.write(bytes.data(), bytes.size());
  char digest[16];
  md.sum(digest);
  std::string text(32, '\0');
  bin2hex(text.data(), digest, sizeof digest, upper ? "0123456789ABCDEF" : "0123456789abcdef");
  return text;
}

std::string contents(fs::path const& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

ino_t inodeOf(fs::path const& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

constexpr std::string_view kOldBytes = "the file that was here before";

// The length a plain answer announces: a status line of 200 and one Content-Length line
// of digits, in a head of printable CR LF lines without folding or a transfer coding. Nothing
// for any other answer, whose meaning is left to libcurl.
std::optional<std::uint64_t> announcedLength(std::string_view answer) {
  std::size_t const end = answer.find("\r\n\r\n");
  if (end == std::string_view::npos || answer.substr(0, 13) != "HTTP/1.1 200 ") return std::nullopt;
  std::string_view head = answer.substr(0, end + 2);
  std::optional<std::uint64_t> length;
  auto const printable = [](std::string_view line) {
    for (char c : line)
      if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e) return false;
    return true;
  };
  std::size_t const statusEnd = head.find("\r\n");
  if (!printable(head.substr(0, statusEnd))) return std::nullopt;
  head.remove_prefix(statusEnd + 2);
  while (!head.empty()) {
    std::size_t const eol = head.find("\r\n");
    std::string_view const line = head.substr(0, eol);
    head.remove_prefix(eol + 2);
    // Only a head libcurl cannot read otherwise: printable lines of a name and a value (it
    // takes a line with a NUL, or a lone LF, for the end of the head).
    if (line.empty() || line.front() == ' ' || line.front() == '\t' || line.find(':') == std::string_view::npos ||
        !printable(line))
      return std::nullopt;
    std::string lower(line.substr(0, line.find(':')));
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "transfer-encoding") return std::nullopt;
    if (lower != "content-length") continue;
    std::string_view const value = line.substr(lower.size() + 1);
    if (length || value.size() < 2 || value.size() > 12 || value[0] != ' ') return std::nullopt;
    std::uint64_t n = 0;
    for (char c : value.substr(1)) {
      if (c < '0' || c > '9') return std::nullopt;
      n = n * 10 + static_cast<std::uint64_t>(c - '0');
    }
    length = n;
  }
  return length;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
  if (size == 0) return 0;
  unsigned const flags = data[0];
  std::string_view const rest(reinterpret_cast<char const*>(data + 1), size - 1);
  std::size_t const split = rest.find(kMarker);
  std::string const headAnswer(rest.substr(0, split));
  std::string const getAnswer(split == std::string_view::npos ? rest : rest.substr(split + kMarker.size()));
  std::atomic<int> heads{0}, gets{0};
  fuzzpeer::Answering const answering([&](std::string_view request) {
    bool const head = request.substr(0, 5) == "HEAD ";
    ++(head ? heads : gets);
    return head ? headAnswer : getAnswer;
  });

  fs::path const target = folder() / "target.bin";
  std::error_code error;
  for (auto const& entry : fs::directory_iterator(folder())) fs::remove_all(entry.path(), error);
  bool const existed = (flags & 4) != 0;
  if (existed) std::ofstream(target, std::ios::binary) << kOldBytes;
  ino_t const before = inodeOf(target);

  std::string expected;
  if (flags & 1) {
    std::size_t const body = getAnswer.find("\r\n\r\n");
    expected = md5Text(body == std::string::npos ? std::string_view() : std::string_view(getAnswer).substr(body + 4),
                       (flags & 2) != 0);
  }
  HttpClient client;
  int const result = client.DownloadFile("http://files.invalid/f", target.string(), expected, 2,
                                         [](HttpClient::progress const&) { return 0; }, false, 16 << 10);

  // Nothing but the target may be in the folder afterwards.
  for (auto const& entry : fs::directory_iterator(folder()))
    if (entry.path() != target) __builtin_trap();
  if (result == 0) {
    if (heads < 1 || gets < 1) __builtin_trap();
    if (!fs::exists(target) || (existed && inodeOf(target) == before)) __builtin_trap();
    // Exactly the length announced, neither cut short nor longer.
    std::optional<std::uint64_t> length = announcedLength(headAnswer);
    if (!length) length = announcedLength(getAnswer);
    if (length && fs::file_size(target) != *length) __builtin_trap();
    if (!expected.empty()) {
      std::string got = md5Text(contents(target), true);
      for (char& c : expected) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (got != expected) __builtin_trap();
    }
  } else if (existed) {
    if (inodeOf(target) != before || contents(target) != kOldBytes) __builtin_trap();
  } else if (fs::exists(target)) {
    __builtin_trap();
  }
  return 0;
}
