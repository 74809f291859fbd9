#pragma once
// The host's printer handler. The order of the virtual methods is part of the interface: host
// and library must agree on it, so none may be added, removed or moved, and there is no virtual
// destructor (the library never deletes the handler).

#include <devlink/event.h>
#include <devlink/report.h>

namespace devlink {

class DevLinkHandler {
 public:
  using Event = DevLinkEvent;
  template <typename T>
  using R = T const*;

  virtual void onEvent(Event const&) {}
  // Keep the later methods at their places; the library never calls these.
  virtual void onReserved1(Event const&, void const*) {}
  virtual void onReserved2(Event const&, void const*) {}
  virtual void onReserved3(Event const&, void const*) {}
  virtual void onReportPeripherie(Event const&, R<FDM::Report::PeripherieReponse>) {}
  virtual void onReportLight(Event const&, R<FDM::Report::LightResponse>) {}
  virtual void onReportNetworkQuery(Event const&, R<FDM::Report::NetworkQueryResponse>) {}
  virtual void onReportSmartBox(Event const&, R<FDM::Report::SmartBoxResponse>) {}
  virtual void onReportOTAVersion(Event const&, R<FDM::Report::OTAVersionResponse>) {}
  virtual void onReportAxisMove(Event const&, R<FDM::Report::AxisMoveResponse>) {}
  virtual void onReportTempature(Event const&, R<FDM::Report::TempatureResponse>) {}
  virtual void onReportPrintUpdate(Event const&, R<FDM::Report::PrintUpdateResponse>) {}
  virtual void onReportPrintRetect(Event const&, R<FDM::Report::PrintRetectResponse>) {}
  virtual void onReportPrintIgnore(Event const&, R<FDM::Report::PrintIgnoreResponse>) {}
  virtual void onReportPrintPrinting(Event const&, R<FDM::Report::PrintPrintingResponse>) {}
  virtual void onReportPrintPreheating(Event const&, R<FDM::Report::PrintPreheatingResponse>) {}
  virtual void onReportPrintMonitoring(Event const&, R<FDM::Report::PrintMonitoringResponse>) {}
  virtual void onReportPrintDownloading(Event const&, R<FDM::Report::PrintDownloadingResponse>) {}
  virtual void onReportExtFilBox(Event const&, R<FDM::Report::ExtFilBoxResponse>) {}
  virtual void onReportPrintCommon(Event const&, R<FDM::Report::PrintCommonResponse>) {}
  virtual void onReportOTAUpgrade(Event const&, R<FDM::Report::OTAUpgradeResponse>) {}
  virtual void onReportFilamentType(Event const&, R<FDM::Report::FilamentTypeResponse>) {}
  virtual void onReportResin(Event const&, R<FDM::Report::ResinResponse>) {}
  virtual void onReportFilterElement(Event const&, R<FDM::Report::FilterElementResponse>) {}
  virtual void onReportMCBDryStatus(Event const&, R<FDM::Report::MCBDryStatusResponse>) {}
  virtual void onReportInfo(Event const&, R<FDM::Report::InfoResponse>) {}
  virtual void onReportMultiBoxInfo(Event const&, R<FDM::Report::MultiBoxInfoResponse>) {}

 protected:
  DevLinkHandler() = default;
  DevLinkHandler(DevLinkHandler const&) = default;
  DevLinkHandler& operator=(DevLinkHandler const&) = default;
  ~DevLinkHandler() = default;
};

}  // namespace devlink
