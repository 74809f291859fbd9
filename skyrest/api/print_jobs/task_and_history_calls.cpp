// A printer's print tasks and print history, one page at a time, and the removal of one
// history entry.
#include <skyrest/api/call_pattern.h>
#include <skyrest/api/print_jobs/print_job_replies.h>
#include <skyrest/detail/impl/query_builder.h>
#include <skyrest/detail/impl/send_helpers.h>

#include <string>
#include <vector>

using skyrest::call::deliverPage;
using skyrest::call::kGet;
using skyrest::call::sendForRecord;

// The two list calls send a GET and pass the reply's vector to deliverPage, while the removal
// posts nothing back but an event. Paging values go to the service as given, with no range check
// here.
void CloudClient::printTaskList(unsigned int printerId, int page, int limit, int printStatus) {
  using Reply = ResponseBase<std::vector<PrintTaskResponse>>;
  // Names and values alternate, in another order than the parameters: printer 9, page 2, limit 20,
  // status 1 become limit=20, page=2, print_status=1, printer_id=9.
  sendForRecord<Reply>(this, UrlIndex::GetProjects, kGet, EventType::PrintTaskList,
                       make_query("limit", limit, "page", page, "print_status", printStatus, "printer_id",
                                  printerId),
                       CONTENT_TYPE_FORM, true, deliverPage<PrintTaskResponse>);
}

void CloudClient::printHistory(unsigned int printerId, int page, int limit) {
  using Reply = ResponseBase<std::vector<PrintHistoryResponse>>;
  sendForRecord<Reply>(this, UrlIndex::PrintHistory, kGet, EventType::PrintHistory,
                       make_query("limit", limit, "page", page, "printer_id", printerId), CONTENT_TYPE_FORM,
                       true, deliverPage<PrintHistoryResponse>);
}

void CloudClient::historyDelete(unsigned int id) {
  // The id goes out as a number in the JSON body and is also handed over as text beside it.
  SendRequesetOnlySendEvent<ResponseBase<std::string>>(
      this, UrlIndex::UnsetProjects, EventType::HistoryDelete,
      skyrest::call::jsonBody(DeleteHistory{id, false}), true, CONTENT_TYPE_JSON, {{"id", std::to_string(id)}});
}
