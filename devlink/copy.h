#pragma once
// Deep copies of records the host keeps. The host copies a record byte-wise during its handler
// call, then calls DepCopy_ on its copy, which replaces every string and array by one of its
// own. DepFree_ releases such a copy and leaves its pointers null, so a second call is harmless.
// A null record is ignored.

#include <devlink/event.h>
#include <devlink/export.h>
#include <devlink/report.h>

// Every record with its DepCopy_/DepFree_ pair: DepCopy_<name>(Type*) and DepFree_<name>(Type*).
#define DEVLINK_COPIED_RECORDS(Pair) \
  Pair(DevLinkEvent, DevLinkEvent) \
  Pair(PeripherieReponse, devlink::FDM::Report::PeripherieReponse) \
  Pair(LightResponse, devlink::FDM::Report::LightResponse) \
  Pair(NetworkQueryResponse, devlink::FDM::Report::NetworkQueryResponse) \
  Pair(SmartBoxResponse, devlink::FDM::Report::SmartBoxResponse) \
  Pair(OTAVersionResponse, devlink::FDM::Report::OTAVersionResponse) \
  Pair(AxisMoveResponse, devlink::FDM::Report::AxisMoveResponse) \
  Pair(TempatureResponse, devlink::FDM::Report::TempatureResponse) \
  Pair(PrintUpdateResponse, devlink::FDM::Report::PrintUpdateResponse) \
  Pair(PrintRetectResponse, devlink::FDM::Report::PrintRetectResponse) \
  Pair(PrintIgnoreResponse, devlink::FDM::Report::PrintIgnoreResponse) \
  Pair(PrintPrintingResponse, devlink::FDM::Report::PrintPrintingResponse) \
  Pair(PrintPreheatingResponse, devlink::FDM::Report::PrintPreheatingResponse) \
  Pair(PrintMonitoringResponse, devlink::FDM::Report::PrintMonitoringResponse) \
  Pair(PrintDownloadingResponse, devlink::FDM::Report::PrintDownloadingResponse) \
  Pair(ExtFilBoxResponse, devlink::FDM::Report::ExtFilBoxResponse) \
  Pair(PrintCommonResponse, devlink::FDM::Report::PrintCommonResponse) \
  Pair(OTAUpgradeResponse, devlink::FDM::Report::OTAUpgradeResponse) \
  Pair(FilamentTypeResponse, devlink::FDM::Report::FilamentTypeResponse) \
  Pair(ResinResponse, devlink::FDM::Report::ResinResponse) \
  Pair(FilterElementResponse, devlink::FDM::Report::FilterElementResponse) \
  Pair(MCBDryStatusResponse, devlink::FDM::Report::MCBDryStatusResponse) \
  Pair(InfoResponse, devlink::FDM::Report::InfoResponse) \
  Pair(AutoOpStatusResponse, devlink::FDM::Report::AutoOpStatusResponse) \
  Pair(FileResponse, devlink::FDM::Report::FileResponse) \
  Pair(MultiBoxInfoResponse, devlink::FDM::Report::MultiBoxInfoResponse)

#define DEVLINK_DECLARE_COPY_PAIR(Record, Type)  \
  DEVLINK_API void DepCopy_##Record(Type* record); \
  DEVLINK_API void DepFree_##Record(Type* record);

extern "C" {
DEVLINK_COPIED_RECORDS(DEVLINK_DECLARE_COPY_PAIR)
}  // extern "C"

#undef DEVLINK_DECLARE_COPY_PAIR

// The arrays of a multi-colour box report, for hosts that keep only the boxes or slots.
template <typename Element>
DEVLINK_API void DepCopy_(vl::json::ArrayWrapper<Element>& array);
template <typename Element>
DEVLINK_API void DepFree_(vl::json::ArrayWrapper<Element>& array);

extern template DEVLINK_API void DepCopy_(vl::json::ArrayWrapper<devlink::FDM::Report::detail::Slots>&);
extern template DEVLINK_API void DepFree_(vl::json::ArrayWrapper<devlink::FDM::Report::detail::Slots>&);
extern template DEVLINK_API void DepCopy_(vl::json::ArrayWrapper<devlink::FDM::Report::detail::multiColorBox>&);
extern template DEVLINK_API void DepFree_(vl::json::ArrayWrapper<devlink::FDM::Report::detail::multiColorBox>&);
