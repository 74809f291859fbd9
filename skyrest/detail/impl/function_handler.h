#pragma once
// The one reply object of every request: reads a JSON body into the call's envelope, hands it
// to the call's completion, releases what the read allocated and deletes itself.

#include <reflection/reader.h>
#include <reflection/release.h>
#include <skyrest/detail/impl/log.h>
#include <skyrest/detail/impl/res_handler.h>
#include <skyrest/detail/records/envelope.h>
#include <skyrest/export.h>
#include <skyrest/http/reply_body.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

class IHeader;

template <typename R, typename F = std::function<void(int status, R const& reply, CONTENT_TYPE_ID contentType,
                                                      IHeader* headers)>>
class FunctionHandler final : public ResHandler {
 public:
  explicit FunctionHandler(F completion) : completion_(std::move(completion)) {}

  void handler(int status, void* data, unsigned int length, CONTENT_TYPE_ID contentType,
               IHeader* headers) override {
    std::unique_ptr<FunctionHandler> const self(this);
    R reply{};
    struct Release {
      R& reply;
      ~Release() { vl::json::free_memory(reply); }
    } const release{reply};
    try {
      // The text may be the body a request job hands on: what the parser has passed of it goes
      // back to the system as the parse goes on.
      if (length != 0 && data && contentType == CONTENT_TYPE_JSON)
        vl::json::load_from_json(reply, static_cast<char const*>(data), length, &skyrest::http::HandingOn::parsed);
      if (completion_) completion_(status, reply, contentType, headers);
    } catch (std::exception const& e) {
      SKYREST_LOG_ERROR("reply completion failed: {}", e.what());
    } catch (...) {
      SKYREST_LOG_ERROR("reply completion failed");
    }
  }

  void discard() override { delete this; }

 private:
  friend struct std::default_delete<FunctionHandler>;
  ~FunctionHandler() = default;

  F completion_;
};

// The envelope of replies whose data is text or not used, read by the calls of every area. Its
// loader and handler are exported once (text_reply.cpp); the calls see only this declaration,
// so that no hidden copy of theirs can take the exported one's place.
extern template SKYREST_API void vl::json::load_from_json<ResponseBase<std::string>>(ResponseBase<std::string>&,
                                                                                     char const*,
                                                                                     std::size_t) noexcept;
extern template class SKYREST_API FunctionHandler<ResponseBase<std::string>>;
