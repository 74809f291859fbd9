#pragma once
// The last step of every route: read the report record, hand it to the host, release it.

#include <devlink/detail/read_json.h>
#include <devlink/detail/record_memory.h>
#include <devlink/event.h>
#include <devlink/handler.h>
#include <devlink/report.h>

#include <nlohmann/json.hpp>

namespace devlink::detail {

template <typename T>
struct report_method;

#define DEVLINK_REPORT_METHOD(Record, Method)                              \
  template <>                                                              \
  struct report_method<FDM::Report::Record> {                              \
    static constexpr auto value = &DevLinkHandler::Method;                 \
  };
DEVLINK_REPORT_METHOD(PeripherieReponse, onReportPeripherie)
DEVLINK_REPORT_METHOD(LightResponse, onReportLight)
DEVLINK_REPORT_METHOD(OTAVersionResponse, onReportOTAVersion)
DEVLINK_REPORT_METHOD(AxisMoveResponse, onReportAxisMove)
DEVLINK_REPORT_METHOD(TempatureResponse, onReportTempature)
DEVLINK_REPORT_METHOD(PrintPrintingResponse, onReportPrintPrinting)
DEVLINK_REPORT_METHOD(PrintDownloadingResponse, onReportPrintDownloading)
DEVLINK_REPORT_METHOD(ExtFilBoxResponse, onReportExtFilBox)
DEVLINK_REPORT_METHOD(PrintCommonResponse, onReportPrintCommon)
DEVLINK_REPORT_METHOD(OTAUpgradeResponse, onReportOTAUpgrade)
DEVLINK_REPORT_METHOD(FilamentTypeResponse, onReportFilamentType)
DEVLINK_REPORT_METHOD(FilterElementResponse, onReportFilterElement)
DEVLINK_REPORT_METHOD(InfoResponse, onReportInfo)
DEVLINK_REPORT_METHOD(MultiBoxInfoResponse, onReportMultiBoxInfo)
#undef DEVLINK_REPORT_METHOD

// Releases a record's heap parts when the scope ends, also when the host's method throws.
template <typename T>
class ReleaseOnExit {
 public:
  explicit ReleaseOnExit(T& record) : record_(record) {}
  ~ReleaseOnExit() { release(record_); }
  ReleaseOnExit(ReleaseOnExit const&) = delete;
  ReleaseOnExit& operator=(ReleaseOnExit const&) = delete;

 private:
  T& record_;
};

// False, without a call of the host, when a member has a value of the wrong kind.
template <typename T>
bool decode(nlohmann::json& data, DevLinkEvent const& event, DevLinkHandler* handler) {
  T record{};
  if (!vl::json::load_from_json(record, data)) return false;
  ReleaseOnExit<T> const releaser(record);
  (handler->*report_method<T>::value)(event, &record);
  return true;
}

// The event-only route: the message's body is not looked at.
template <>
inline bool decode<void>(nlohmann::json&, DevLinkEvent const& event, DevLinkHandler* handler) {
  handler->onEvent(event);
  return true;
}

}  // namespace devlink::detail
