// What the storage service sends back to an upload: any ETag value, and any lock reply whose
// fields then travel on in the confirm and unlock requests. No crash, no leak, and the
// requests written from whatever arrived are always valid JSON that reads back the same.

#include <skyrest/api/storage/storage_records.h>
#include <skyrest/detail/records/envelope.h>
#include <skyrest/transfer/transfer_etag.h>
#include <tracekit/capture.h>

#include <boost/json/parse.hpp>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void checkEtag(std::string const& value) {
  std::string const tag = skyrest::http::getEtag(HeaderMap{{"etag", value}});
  if (!tag.empty() && (tag.front() == '"' || tag.back() == '"')) std::abort();
  for (char c : tag)
    if (std::islower(static_cast<unsigned char>(c))) std::abort();
  if (tag.size() > value.size()) std::abort();
}

template <typename T>
void checkWrittenRequest(T const& request) {
  std::string const written = vl::json::object_to_json(request);
  boost::json::error_code code;
  auto const value = boost::json::parse(written, code);
  if (code) std::abort();
  T again{};
  if (!vl::json::load_from_json(again, value)) std::abort();
  if (vl::json::object_to_json(again) != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  velmorin::logger::testing::set_level(velmorin::logger::trace);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
  velmorin::logger::testing::start_capture();
  std::string const text(reinterpret_cast<char const*>(data), size);
  checkEtag(text);

  ResponseBase<FileLock> lock{};
  vl::json::load_from_json(lock, text.data(), text.size());
  FileConfirmationRequest const confirm{lock.data.id, lock.code, 0, lock.data.preSignUrl, lock.data.url};
  checkWrittenRequest(confirm);
  checkWrittenRequest(FileUnlockRequest{lock.data.id, 1});
  checkWrittenRequest(FileLockRequest{lock.code, static_cast<std::uint64_t>(lock.data.id), lock.msg});
  vl::json::free_memory(lock);
  return 0;
}
