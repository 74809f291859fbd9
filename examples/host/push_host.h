/*
 * Receives decoded cloud reports as callbacks and lets the host wait for a temperature report.
 * onReportTempature is the one callback here that stores data; the other overrides drop their
 * payload and go to other(), which only counts. Callbacks change the fields through waiting_, and
 * the three getters read them through it as well, so new fields should follow the same path.
 */
#pragma once
// The host's SkyPushHandler for decoded cloud reports. Reports and their event live only during
// the call; the handler keeps the envelope's texts as strings and the temperature report as a
// plain copy (it holds no pointer). Any other report is only counted: this host asks for none.

#include "waiting.h"

#include <skypush/skypush_handler.h>

#include <optional>
#include <string>

// Owns its texts, so it can be moved into the handler and copied out after the callback has
// returned. onReportTempature fills it by position, so the order of the members matters: device,
// state and msgid are all strings, and swapping them would still compile.
struct KeptCloudReport {
  Velmorin::SkyPush::CloudEventType event{};
  Velmorin::SkyPush::CloudActionType action{};
  std::string device;
  std::string state;
  std::string msgid;
  // Stays value-initialised when the callback was given a null report, so its presence alone does
  // not prove that a report came with the event.
  Velmorin::SkyPush::Report::Tempature temperature{};
};

class PushHost final : public Velmorin::SkyPush::SkyPushHandler {
 public:
  using Event = Velmorin::SkyPush::SkyPushEvent;

  // Returns a copy of the first temperature report kept, or an empty optional if none is stored
  // when the wait ends.
  std::optional<KeptCloudReport> waitTemperature();
  // Counts temperature and other reports alike: two temperature reports and one light report give
  // 3 here and 1 from unexpected().
  int reports();
  int unexpected();

  void onReportTempature(Event const& event, Velmorin::SkyPush::Report::Tempature const* report) override;

  // These overrides ignore their payload pointers, so a null one does no harm.
  void onEvent(Event const& e) override { other(e); }
  void onReportString(Event const& e, char const*) override { other(e); }
  void onReportDouble(Event const& e, double) override { other(e); }
  void onReportLight(Event const& e, Velmorin::SkyPush::Report::LightResponse const*) override { other(e); }
  void onReportNetworkQuery(Event const& e, Velmorin::SkyPush::Report::NetworkQueryReport const*) override { other(e); }
  void onReportFilterElement(Event const& e, Velmorin::SkyPush::Report::FilterElement const*) override { other(e); }
  void onReportOTAUpgrade(Event const& e, Velmorin::SkyPush::Report::OTAUpgrade const*) override { other(e); }
  void onReportResin(Event const& e, Velmorin::SkyPush::Report::ResinReport const*) override { other(e); }
  void onReportSmartBox(Event const& e, Velmorin::SkyPush::Report::SmartBoxReport const*) override { other(e); }
  void onReportPrintDownloading(Event const& e, Velmorin::SkyPush::Report::PrintDownloading const*) override { other(e); }
  void onReportPeripherie(Event const& e, Velmorin::SkyPush::Report::PeripherieReponse const*) override { other(e); }
  void onReportPrintMonitoring(Event const& e, Velmorin::SkyPush::Report::PrintMonitoring const*) override { other(e); }
  void onReportPrintPrinting(Event const& e, Velmorin::SkyPush::Report::PrintPrinting const*) override { other(e); }
  void onReportPrintPreheating(Event const& e, Velmorin::SkyPush::Report::PrintPreheating const*) override { other(e); }
  void onReportPrintIgnore(Event const& e, Velmorin::SkyPush::Report::PrintIgnore const*) override { other(e); }
  void onReportPrintCommon(Event const& e, Velmorin::SkyPush::Report::PrintCommon const*) override { other(e); }
  void onReportPrintUpdate(Event const& e, Velmorin::SkyPush::Report::PrintUpdate const*) override { other(e); }
  void onReportAxisMove(Event const& e, Velmorin::SkyPush::Report::AxisMove const*) override { other(e); }
  void onReportFilamentType(Event const& e, Velmorin::SkyPush::Report::FilamentType const*) override { other(e); }
  void onReportExtFilBox(Event const& e, Velmorin::SkyPush::Report::ExtFilBox const*) override { other(e); }
  void onReportOTAVersion(Event const& e, Velmorin::SkyPush::Report::OTAVersionReport const*) override { other(e); }
  void onReportPrintRetect(Event const& e, Velmorin::SkyPush::Report::PrintRetect const*) override { other(e); }
  void onReportLightList(Event const& e, Velmorin::SkyPush::Report::LightResponse const*, std::size_t) override { other(e); }
  void onReportAutoOpStatusList(Event const& e, Velmorin::SkyPush::Report::AutoOpStatus const*, std::size_t) override {
    other(e);
  }
  void onReportMultiBoxInfoList(Event const& e, Velmorin::SkyPush::Report::MultiBoxInfoResponse const*,
                                std::size_t) override {
    other(e);
  }

 private:
  // Raises both counters in one update, so unexpected_ stays a part of reports_.
  void other(Event const&);

  Waiting waiting_;
  // Empty until the first temperature report arrives, and not replaced after that.
  std::optional<KeptCloudReport> temperature_;
  int reports_ = 0;
  int unexpected_ = 0;
};
