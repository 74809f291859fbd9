// One sliced file sent to several farm printers in one request. Unlike the other calls that
// answer every reply with an event, this one gives a server code of a 200 reply the category
// by its size, as any other code: a success carries 0x08000001.
#include <skyrest/api/call_pattern.h>
#include <skyrest/detail/records/farm_batch_print.h>

#include <memory>
#include <string>

void CloudClient::requestBatchPrint(BatchPrintTask const* task) {
  using namespace skyrest::call;
  if (!task || !arraysAddressed(*task)) {
    refuse(this, EventType::BatchPrint);
    return;
  }
  using Reply = ResponseBase<std::string>;
  skyrest::send_detail::send<Reply>(
      this, UrlIndex::CreateBulkTask, kPost, jsonBody(*task), true, CONTENT_TYPE_JSON,
      [this](int status, Reply const& reply, CONTENT_TYPE_ID, IHeader*) {
        bool const answered = status == skyrest::send_detail::kHttpOk;
        int const code = answered ? reply.code : status;
        char const* const text = answered ? reply.msg.c_str() : StatusText(status);
        std::unique_ptr<CloudEvent> const event(
            mkEvent(answered && reply.code == 1 ? 0 : 1, EventType::BatchPrint, skyrest::codeWord(code), text));
        sendEventToHandler(event.get());
      });
}
