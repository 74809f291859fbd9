// The host's deep copies of records it keeps, all generated from the record descriptions.
#include <devlink/copy.h>
#include <devlink/detail/record_memory.h>

namespace {

template <typename T>
void copy_record(T* record) noexcept {
  if (!record) return;
  try {
    devlink::detail::deep_copy(*record);
  } catch (...) {
    // Out of memory: the strings and arrays copied so far are the host's, the rest still borrowed.
  }
}

template <typename T>
void free_record(T* record) noexcept {
  if (record) devlink::detail::release(*record);
}

}  // namespace

#define DEVLINK_COPY_PAIR(Record, Type)                               \
  void DepCopy_##Record(Type* record) { copy_record(record); }        \
  void DepFree_##Record(Type* record) { free_record(record); }

extern "C" {

DEVLINK_COPY_PAIR(DevLinkEvent, DevLinkEvent)
DEVLINK_COPY_PAIR(PeripherieReponse, devlink::FDM::Report::PeripherieReponse)
DEVLINK_COPY_PAIR(LightResponse, devlink::FDM::Report::LightResponse)
DEVLINK_COPY_PAIR(NetworkQueryResponse, devlink::FDM::Report::NetworkQueryResponse)
DEVLINK_COPY_PAIR(SmartBoxResponse, devlink::FDM::Report::SmartBoxResponse)
DEVLINK_COPY_PAIR(OTAVersionResponse, devlink::FDM::Report::OTAVersionResponse)
DEVLINK_COPY_PAIR(AxisMoveResponse, devlink::FDM::Report::AxisMoveResponse)
DEVLINK_COPY_PAIR(TempatureResponse, devlink::FDM::Report::TempatureResponse)
DEVLINK_COPY_PAIR(PrintUpdateResponse, devlink::FDM::Report::PrintUpdateResponse)
DEVLINK_COPY_PAIR(PrintRetectResponse, devlink::FDM::Report::PrintRetectResponse)
DEVLINK_COPY_PAIR(PrintIgnoreResponse, devlink::FDM::Report::PrintIgnoreResponse)
DEVLINK_COPY_PAIR(PrintPrintingResponse, devlink::FDM::Report::PrintPrintingResponse)
DEVLINK_COPY_PAIR(PrintPreheatingResponse, devlink::FDM::Report::PrintPreheatingResponse)
DEVLINK_COPY_PAIR(PrintMonitoringResponse, devlink::FDM::Report::PrintMonitoringResponse)
DEVLINK_COPY_PAIR(PrintDownloadingResponse, devlink::FDM::Report::PrintDownloadingResponse)
DEVLINK_COPY_PAIR(ExtFilBoxResponse, devlink::FDM::Report::ExtFilBoxResponse)
DEVLINK_COPY_PAIR(PrintCommonResponse, devlink::FDM::Report::PrintCommonResponse)
DEVLINK_COPY_PAIR(OTAUpgradeResponse, devlink::FDM::Report::OTAUpgradeResponse)
DEVLINK_COPY_PAIR(FilamentTypeResponse, devlink::FDM::Report::FilamentTypeResponse)
DEVLINK_COPY_PAIR(ResinResponse, devlink::FDM::Report::ResinResponse)
DEVLINK_COPY_PAIR(FilterElementResponse, devlink::FDM::Report::FilterElementResponse)
DEVLINK_COPY_PAIR(MCBDryStatusResponse, devlink::FDM::Report::MCBDryStatusResponse)
DEVLINK_COPY_PAIR(InfoResponse, devlink::FDM::Report::InfoResponse)
DEVLINK_COPY_PAIR(AutoOpStatusResponse, devlink::FDM::Report::AutoOpStatusResponse)
DEVLINK_COPY_PAIR(FileResponse, devlink::FDM::Report::FileResponse)
DEVLINK_COPY_PAIR(MultiBoxInfoResponse, devlink::FDM::Report::MultiBoxInfoResponse)

}  // extern "C"

#undef DEVLINK_COPY_PAIR

template <typename Element>
void DepCopy_(vl::json::ArrayWrapper<Element>& array) {
  try {
    devlink::detail::deep_copy(array);
  } catch (...) {
  }
}

template <typename Element>
void DepFree_(vl::json::ArrayWrapper<Element>& array) {
  devlink::detail::release(array);
}

template void DepCopy_(vl::json::ArrayWrapper<devlink::FDM::Report::detail::Slots>&);
template void DepFree_(vl::json::ArrayWrapper<devlink::FDM::Report::detail::Slots>&);
template void DepCopy_(vl::json::ArrayWrapper<devlink::FDM::Report::detail::multiColorBox>&);
template void DepFree_(vl::json::ArrayWrapper<devlink::FDM::Report::detail::multiColorBox>&);
