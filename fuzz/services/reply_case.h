#pragma once
// One reply envelope under the fuzzer: the bytes go through the envelope's real reply handler,
// the host copies the record inside the completion and frees the copy at once. Each service
// area lists its envelopes in a file of its own; replies_fuzz.cpp picks one by the first byte.

#include <skyrest/detail/impl/function_handler.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace replyfuzz {

using Case = void (*)(std::uint8_t const* data, std::size_t size);

template <typename T>
void hostCopy(T const& record, void (*copy)(T*), void (*release)(T*)) {
  T kept = record;
  copy(&kept);
  release(&kept);
}

template <typename T>
void hostCopy(std::vector<T> const& records, void (*copy)(T*), void (*release)(T*)) {
  for (auto const& r : records) hostCopy(r, copy, release);
}

template <typename R, typename Keep>
void handle(std::uint8_t const* data, std::size_t size, Keep keep) {
  auto* handler = new FunctionHandler<R>([&](int, R const& reply, CONTENT_TYPE_ID, IHeader*) { keep(reply); });
  // The handler deletes itself; the body is a copy without terminator, as the transport hands it.
  std::vector<char> body(data, data + size);
  handler->handler(200, body.empty() ? nullptr : body.data(), static_cast<unsigned int>(body.size()),
                   CONTENT_TYPE_JSON, nullptr);
}

// Each area's envelopes, in a fixed order (the seeds' first bytes name them).
std::span<Case const> serviceCases();
std::span<Case const> farmCases();
std::span<Case const> filesMessagesCases();
std::span<Case const> printJobCases();
std::span<Case const> printerCases();

}  // namespace replyfuzz
