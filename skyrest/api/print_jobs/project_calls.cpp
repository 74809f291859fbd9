// The report of one print and the live information of one project.
#include <skyrest/api/call_pattern.h>
#include <skyrest/api/print_jobs/print_job_replies.h>
#include <skyrest/detail/impl/query_builder.h>

using skyrest::call::deliverRecord;
using skyrest::call::kGet;
using skyrest::call::sendForRecord;

// Both calls send a GET whose only pair is the id and pass the reply's data to the host as one
// record. They differ in endpoint, event type and record.
void CloudClient::printDetail(unsigned long id) {
  sendForRecord<ResponseBase<PrintProjectDetailResponse>>(this, UrlIndex::ProjectReport, kGet,
                                                          EventType::PrintDetail, make_query("id", id),
                                                          CONTENT_TYPE_FORM, true,
                                                          deliverRecord<PrintProjectDetailResponse>);
}

void CloudClient::projectInfo(unsigned long id) {
  // The envelope's inner type and deliverRecord's argument name the same record, so changing one
  // means changing the other.
  sendForRecord<ResponseBase<ProjectInfoResponse>>(this, UrlIndex::ProjectInfoV2, kGet, EventType::ProjectInfo,
                                                   make_query("id", id), CONTENT_TYPE_FORM, true,
                                                   deliverRecord<ProjectInfoResponse>);
}
