// What the cloud knows about the files behind a print: the G-code information of a slice, the
// processing state of an uploaded file and the information of a model file.
#include <skyrest/api/call_pattern.h>
#include <skyrest/api/print_jobs/print_job_replies.h>
#include <skyrest/detail/impl/global_config.h>
#include <skyrest/detail/impl/query_builder.h>
#include <skyrest/detail/impl/send_helpers.h>

#include <memory>
#include <string>

using skyrest::call::deliverRecord;
using skyrest::call::kGet;
using skyrest::call::kPost;

// This call composes its URL, query included, and sends no body.
void CloudClient::sliceInfo(unsigned long id) {
  std::string const url =
      globalConfig()->catUrl(static_cast<unsigned int>(UrlIndex::GcodeInfo)) + '?' + make_query("id", id);
  skyrest::call::sendForRecordTo<ResponseBase<GCodeInfoResponse>>(
      this, url, kGet, EventType::SliceInfo, CONTENT_TYPE_FORM, true, deliverRecord<GCodeInfoResponse>);
}

// Every outcome is one event; only a success carries the state as values.
void CloudClient::sliceStatus(unsigned int id) {
  using Reply = ResponseBase<SliceStatus>;
  SendRequesetOnlySendEventCustom<Reply>(
      this, UrlIndex::GetUploadStatus, EventType::ModelInfo, make_query("id", id), true, CONTENT_TYPE_FORM,
      [](Reply const& reply, std::unique_ptr<CloudEvent>& event) {
        if (!event || event->isError) return;
        event->SetValue("status", std::to_string(reply.data.status).c_str());
        event->SetValue("gcode_id", std::to_string(reply.data.gcode_id).c_str());
        event->SetValue("id", std::to_string(reply.data.id).c_str());
      });
}

void CloudClient::modelInfo(unsigned int id) {
  skyrest::call::sendForRecord<ResponseBase<ModelInfoResponse>>(this, UrlIndex::GetModelFileInfo, kPost,
                                                                EventType::ModelInfo, make_query("id", id),
                                                                CONTENT_TYPE_FORM, true,
                                                                deliverRecord<ModelInfoResponse>);
}
