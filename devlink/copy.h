#pragma once
// Deep copies of records the host keeps. The host copies a record byte-wise during its handler
// call, then calls DepCopy_ on its copy, which replaces every string and array by one of its
// own. DepFree_ releases such a copy and leaves its pointers null, so a second call is harmless.
// A null record is ignored.

#include <devlink/event.h>
#include <devlink/export.h>
#include <devlink/report.h>

#define DEVLINK_COPY_PAIR(Record, Type) \
  DEVLINK_API void DepCopy_##Record(Type* record); \
  DEVLINK_API void DepFree_##Record(Type* record);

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

// The arrays of a multi-colour box report, for hosts that keep only the boxes or slots.
template <typename Element>
DEVLINK_API void DepCopy_(vl::json::ArrayWrapper<Element>& array);
template <typename Element>
DEVLINK_API void DepFree_(vl::json::ArrayWrapper<Element>& array);

extern template DEVLINK_API void DepCopy_(vl::json::ArrayWrapper<devlink::FDM::Report::detail::Slots>&);
extern template DEVLINK_API void DepFree_(vl::json::ArrayWrapper<devlink::FDM::Report::detail::Slots>&);
extern template DEVLINK_API void DepCopy_(vl::json::ArrayWrapper<devlink::FDM::Report::detail::multiColorBox>&);
extern template DEVLINK_API void DepFree_(vl::json::ArrayWrapper<devlink::FDM::Report::detail::multiColorBox>&);
