#pragma once
// The one reply object of every request: reads a JSON body into the call's envelope, hands it
// to the call's completion, releases what the read allocated and deletes itself. A body whose
// read would build more than a reply may hold (reply_limits.h) reaches the completion as a reply
// too large to keep: no record, the status of one that passed the cap.
// The records live only during the completion (the host copies what it keeps): their texts and
// arrays come from an arena of the reply's own and go back with it as one, so that a burst of
// large replies leaves nothing in the workers' heaps. The envelope read is always a
// ResponseBase<T>. Replies are decoded on the pool's workers, one after the other, so the
// engine's parse block kept per thread (reply_arena.h, at most 256 KiB) is kept once per worker.

#include <reflection/read_budget.h>
#include <reflection/reader.h>
#include <reflection/record_arena.h>
#include <skyrest/detail/impl/log.h>
#include <skyrest/detail/impl/res_handler.h>
#include <skyrest/detail/records/envelope.h>
#include <skyrest/export.h>
#include <skyrest/http/reply_body.h>
#include <skyrest/http/reply_limits.h>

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
    // Goes after the reply, whose lists and strings are its own.
    vl::json::record_arena arena(length);
    R reply{};
    try {
      if (length != 0 && data && contentType == CONTENT_TYPE_JSON && !read(reply, arena, data, length))
        status = skyrest::http::kReplyTooLarge;
      if (completion_) completion_(status, reply, contentType, headers);
    } catch (std::exception const& e) {
      SKYREST_LOG_ERROR("reply completion failed: {}", e.what());
    } catch (...) {
      SKYREST_LOG_ERROR("reply completion failed");
    }
  }

  void discard() override { delete this; }

 private:
  // False when the read would have passed the reply's budget; the reply is then fresh. The body
  // counts in while it is held: what the parser has passed of it goes back to the system as the
  // parse goes on.
  static bool read(R& reply, vl::json::record_arena& arena, void* data, unsigned int length) {
    bool exceeded = false;
    {
      vl::json::read_budget budget(skyrest::http::kReplyReadBudget, length);
      vl::json::record_arena::reading const reading(arena);
      vl::json::load_from_json(reply, static_cast<char const*>(data), length, &parsed);
      exceeded = budget.exceeded();
    }
    if (!exceeded) return true;
    reply = R{};
    return false;
  }

  static void parsed(char const* text, std::size_t passed) {
    vl::json::detail::credit(skyrest::http::HandingOn::parsed(text, passed));
  }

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
