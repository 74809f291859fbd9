#pragma once
// The host's receiver of decoded cloud reports. The library calls these methods on the thread
// that pushed the message; everything they point to lives only during the call, so a host
// that keeps a report copies it inside the call. The declaration order is part of the
// interface: hosts built against it rely on the slot of every method.

#include <skypush/report/reports.h>
#include <skypush/skypush_constant.h>

#include <cstddef>

namespace Velmorin::SkyPush {

class SkyPushHandler {
 public:
  virtual void onEvent(SkyPushEvent const& event) = 0;
  virtual void onReportString(SkyPushEvent const& event, char const* text) = 0;
  // Keeps its slot; never called by the library.
  virtual void onReserved2(SkyPushEvent const&) {}
  virtual void onReportDouble(SkyPushEvent const& event, double value) = 0;
  virtual void onReportLight(SkyPushEvent const& event, Report::LightResponse const* report) = 0;
  virtual void onReportNetworkQuery(SkyPushEvent const& event,
                                    Report::NetworkQueryReport const* report) = 0;
  virtual void onReportFilterElement(SkyPushEvent const& event,
                                     Report::FilterElement const* report) = 0;
  virtual void onReportOTAUpgrade(SkyPushEvent const& event, Report::OTAUpgrade const* report) = 0;
  virtual void onReportResin(SkyPushEvent const& event, Report::ResinReport const* report) = 0;
  virtual void onReportSmartBox(SkyPushEvent const& event,
                                Report::SmartBoxReport const* report) = 0;
  virtual void onReportPrintDownloading(SkyPushEvent const& event,
                                        Report::PrintDownloading const* report) = 0;
  virtual void onReportPeripherie(SkyPushEvent const& event,
                                  Report::PeripherieReponse const* report) = 0;
  virtual void onReportPrintMonitoring(SkyPushEvent const& event,
                                       Report::PrintMonitoring const* report) = 0;
  virtual void onReportPrintPrinting(SkyPushEvent const& event,
                                     Report::PrintPrinting const* report) = 0;
  virtual void onReportPrintPreheating(SkyPushEvent const& event,
                                       Report::PrintPreheating const* report) = 0;
  virtual void onReportPrintIgnore(SkyPushEvent const& event,
                                   Report::PrintIgnore const* report) = 0;
  virtual void onReportPrintCommon(SkyPushEvent const& event,
                                   Report::PrintCommon const* report) = 0;
  virtual void onReportPrintUpdate(SkyPushEvent const& event,
                                   Report::PrintUpdate const* report) = 0;
  virtual void onReportTempature(SkyPushEvent const& event, Report::Tempature const* report) = 0;
  virtual void onReportAxisMove(SkyPushEvent const& event, Report::AxisMove const* report) = 0;
  virtual void onReportFilamentType(SkyPushEvent const& event,
                                    Report::FilamentType const* report) = 0;
  virtual void onReportExtFilBox(SkyPushEvent const& event, Report::ExtFilBox const* report) = 0;
  virtual void onReportOTAVersion(SkyPushEvent const& event,
                                  Report::OTAVersionReport const* report) = 0;
  virtual void onReportPrintRetect(SkyPushEvent const& event,
                                   Report::PrintRetect const* report) = 0;
  // Keeps its slot; never called by the library.
  virtual void onReserved24(SkyPushEvent const&) {}
  virtual void onReportLightList(SkyPushEvent const& event, Report::LightResponse const* lights,
                                 std::size_t count) = 0;
  virtual void onReportAutoOpStatusList(SkyPushEvent const& event,
                                        Report::AutoOpStatus const* operations,
                                        std::size_t count) = 0;
  virtual void onReportMultiBoxInfoList(SkyPushEvent const& event,
                                        Report::MultiBoxInfoResponse const* boxes,
                                        std::size_t count) = 0;

 protected:
  // The library never deletes the host's handler.
  ~SkyPushHandler() = default;
};

}  // namespace Velmorin::SkyPush
