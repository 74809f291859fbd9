// The user's printers as the cloud knows them: the printer list, the detail of the first one
// listed, and a remote print of the uploaded cloud file on it. The stand-in cloud plays the
// service; the printers' keys and nonces are credentials the host keeps but never shows.
#include "run.h"

#include "support/stand_in_cloud.h"

#include <skyrest/records/printer_requests.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace {

// Shared by the scripted route and the lookup of received requests in remotePrint, so both refer
// to the same path.
constexpr char kOrderPath[] = "/work/operation/sendOrder";
// The scripted order reply carries this id, and remotePrint expects it back in the event's taskID.
constexpr char kTaskId[] = "task-5521";
// Index 0 goes with printer 3101 and index 1 with 3102, here and in the nonces below.
char const* const kPrinterKeys[] = {"pk-3101-9d2e71c4", "pk-3102-03b8aa51"};
char const* const kPrinterNonces[] = {"nc-3101-44af", "nc-3102-e90c"};

using standin::jsonReply;

// A std::string must not be built from a null pointer, so a null text becomes an empty string.
std::string text(char const* value) { return value ? value : ""; }

// Sets up the routes for the three calls of this step group; it has to run before the first of
// them, because the replies come from these routes.
void scriptPrinters(Run& run) {
  // listPrinters checks this record's id, its name and the third of its function ids, so a change
  // here needs the same change there.
  nlohmann::json const workshop = {
      {"id", 3101}, {"name", "Workshop K2"}, {"model", "K2"}, {"device_status", 1}, {"machine_type", 1},
      {"key", kPrinterKeys[0]}, {"nonce", kPrinterNonces[0]}, {"type_function_ids", {1, 4, 7}},
      {"parameter", {{"curr_hotbed_temp", 24}, {"curr_nozzle_temp", 26}}}};
  // Unlike the first record, this one has no parameter object and only one function id, so the
  // list mixes records of different shape.
  nlohmann::json const office = {
      {"id", 3102}, {"name", "Office M1"}, {"model", "M1"}, {"device_status", 0}, {"machine_type", 1},
      {"key", kPrinterKeys[1]}, {"nonce", kPrinterNonces[1]}, {"type_function_ids", {1}}};
  nlohmann::json const list = {{"code", 1}, {"msg", "ok"}, {"data", {workshop, office}}};
  // printerDetail compares the id and size_z of this reply; the other values only appear in its
  // transcript line.
  nlohmann::json const detail = {
      {"code", 1},
      {"msg", "ok"},
      {"data",
       {{"id", 3101}, {"name", "Workshop K2"}, {"model", "K2"}, {"key", kPrinterKeys[0]}, {"device_status", 1},
        {"base", {{"print_count", 128}, {"firmware_version", "1.4.2"}}},
        {"machine_data", {{"size_x", 350}, {"size_y", 350}, {"size_z", 350}, {"name", "K2"}}},
        {"parameter", {{"curr_hotbed_temp", 24}, {"curr_nozzle_temp", 26}}},
        {"type_function_ids", {1, 4, 7}}}}};
  run.cloud.route("POST", "/work/printer/getPrinters", jsonReply(list.dump()));
  run.cloud.route("GET", "/v2/printer/info", jsonReply(detail.dump()));
  run.cloud.route("POST", kOrderPath,
                  jsonReply(R"({"code":1,"msg":"ok","data":{"msgid":"order-77","task_id":")" + std::string(kTaskId) + R"("}})"));
  // Keys and nonces are appended, so whatever earlier steps put into the list stays there.
  for (auto const& key : kPrinterKeys) run.secrets.emplace_back(key);
  for (auto const& nonce : kPrinterNonces) run.secrets.emplace_back(nonce);
}

// The list, read into the host's copies; the first printer listed, or nothing when the step failed.
std::optional<int> listPrinters(Run& run) {
  char const* const step = "printer list";
  // The filter is read while the call writes its request; the host may drop it on return.
  PrinterFilter filter{};
  filter.page = 1;
  filter.limit = 20;
  run.client->printerList(&filter);
  auto const listed = run.cloudHost.waitPrinters();
  // The comma operator reports the failure first and then makes std::nullopt the returned value,
  // which tells printers() to skip the remaining steps.
  if (!listed) return run.transcript.fail(step, run.cloudHost.failure(EventType::PrinterList)), std::nullopt;
  // Exactly two printers are scripted; this check also guarantees that front() below is not called
  // on an empty list.
  if (listed->size() != 2)
    return run.transcript.fail(step, fmt::format("{} printers where the stand-in lists 2", listed->size())), std::nullopt;
  PrinterResponse const& first = listed->front();
  // The count is tested before data[2] is read, and the || chain stops at the first mismatch. With
  // a count of 3 the valid indexes are 0 to 2, and the scripted ids 1, 4, 7 put 7 at index 2.
  if (first.id != 3101 || text(first.name) != "Workshop K2" || first.type_function_ids.count != 3 ||
      first.type_function_ids.data[2] != 7)
    return run.transcript.fail(step, "the first printer was decoded or copied wrongly"), std::nullopt;
  // The separator is written only once names has content, giving: 3101 "Workshop K2" K2 (status
  // 1), 3102 "Office M1" M1 (status 0).
  std::string names;
  for (auto const& p : *listed)
    names += fmt::format("{}{} \"{}\" {} (status {})", names.empty() ? "" : ", ", p.id, text(p.name), text(p.model),
                         p.device_status);
  run.transcript.ok(step, fmt::format("{} printers: {}", listed->size(), names));
  return first.id;
}

void printerDetail(Run& run, int printerId) {
  char const* const step = "printer detail";
  run.client->printerDetail(static_cast<unsigned int>(printerId));
  auto const detail = run.cloudHost.waitPrinterDetail();
  if (!detail) return run.transcript.fail(step, run.cloudHost.failure(EventType::PrinterDetail));
  // Exactly one request must have arrived, with the id in its query: for printer 3101 the target
  // is /v2/printer/info?id=3101. A second request to this path would fail the step too.
  auto const asked = run.cloud.requestsTo("/v2/printer/info");
  if (asked.size() != 1 || asked.front().target != fmt::format("/v2/printer/info?id={}", printerId))
    return run.transcript.fail(step, "the stand-in was not asked for the listed printer");
  if (detail->id != printerId || detail->machine_data.size_z != 350)
    return run.transcript.fail(step, "the detail was decoded wrongly");
  run.transcript.ok(step, fmt::format("{} \"{}\": {} x {} x {} mm, firmware {}, {} prints, nozzle {} C, bed {} C",
                                      detail->id, text(detail->name), detail->machine_data.size_x,
                                      detail->machine_data.size_y, detail->machine_data.size_z,
                                      text(detail->base.firmware_version), detail->base.print_count,
                                      detail->parameter.curr_nozzle_temp, detail->parameter.curr_hotbed_temp));
}

void remotePrint(Run& run, int printerId) {
  char const* const step = "remote print";
  if (run.cloudFileId == 0) return run.transcript.skip(step, "needs the uploaded file");
  run.client->remotePrint(static_cast<unsigned int>(printerId), static_cast<unsigned long>(run.cloudFileId));
  auto const order = run.cloudHost.takeEvent(EventType::RemotePrint);
  // Two failures are told apart here: no event at all, and an event that reports an error, which
  // is described in the transcript.
  if (!order || order->isError) return run.transcript.fail(step, order ? describe(*order) : "no answer");
  auto const sent = run.cloud.requestsTo(kOrderPath);
  // The event does not show which printer was addressed, so the request body is searched for it,
  // for example printer_id=3101.
  if (sent.size() != 1 || sent.front().body.find(fmt::format("printer_id={}", printerId)) == std::string::npos)
    return run.transcript.fail(step, "the stand-in received no print order for the listed printer");
  if (order->value("taskID") != kTaskId)
    return run.transcript.fail(step, "the event carries another task: " + order->value("taskID"));
  run.transcript.ok(step, fmt::format("cloud file {} on printer {}: message {}, task {}", run.cloudFileId, printerId,
                                      order->value("msgID"), order->value("taskID")));
}

}  // namespace

// Runs the printer steps in their needed order: routes first, then the list, whose first id feeds
// the detail and the remote print.
void printers(Run& run) {
  scriptPrinters(run);
  auto const printer = listPrinters(run);
  if (!printer) {
    // Both dependent steps get a skip line of their own, so they still appear in the transcript
    // and in its skipped count.
    for (char const* step : {"printer detail", "remote print"}) run.transcript.skip(step, "needs the printer list");
    return;
  }
  printerDetail(run, *printer);
  remotePrint(run, *printer);
}
