/*
 * Records what a printer router delivers and gives tests a router wired to the recorder. A payload
 * goes from RouterFixture::push to PushMessage, the router calls one of the handler's overrides,
 * and add stores the method name with deep copies, so a test can read them once the callback's own
 * pointers are gone. The copies are kept without their type, so a reader has to name the record
 * type that fits the method.
 */
#pragma once
// A printer handler that keeps what it is given: the name of each method called, and deep
// copies of the event and record made the way a host keeps them (byte copy, then DepCopy_).

#include <devlink/devlink.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace devlink::testing {

// A host-side copy of a record, released with its DepFree_ function.
class KeptRecord {
 public:
  template <typename T>
  static KeptRecord keep(T const* record, void (*copy)(T*), void (*release)(T*)) {
    auto* kept = new T;
    // The byte copy alone would leave its pointers aimed at the source's texts, so copy has to run
    // on it before keep returns.
    std::memcpy(static_cast<void*>(kept), record, sizeof(T));
    copy(kept);
    KeptRecord result;
    // The pointer is typed void, so the deleter carries T: release frees what the record owns
    // while the struct still exists, then the struct goes. Copies of a KeptRecord share one record
    // and release it once.
    result.record_ = std::shared_ptr<void>(kept, [release](void* p) {
      release(static_cast<T*>(p));
      delete static_cast<T*>(p);
    });
    return result;
  }
  template <typename T>
  T const& as() const {
    // The cast is unchecked: T must be the type given to keep, and the record must not be empty,
    // as it is for onEvent.
    return *static_cast<T const*>(record_.get());
  }
  bool empty() const { return !record_; }

 private:
  std::shared_ptr<void> record_;
};

struct Delivery {
  std::string method;
  KeptRecord event;
  KeptRecord record;

  DevLinkEvent const& ev() const { return event.as<DevLinkEvent>(); }
  template <typename T>
  T const& report() const {
    return record.as<T>();
  }
};

class RecordingHandler : public DevLinkHandler {
 public:
  std::vector<Delivery> deliveries;
  std::function<void()> on_call;  // runs inside every method, e.g. to throw

  void onEvent(DevLinkEvent const& e) override { add("onEvent", e, KeptRecord{}); }

#define DEVLINK_RECORDING_METHOD(Method, Record)                                                     \
  void Method(DevLinkEvent const& e, FDM::Report::Record const* r) override {                        \
    add(#Method, e, KeptRecord::keep(r, &DepCopy_##Record, &DepFree_##Record));                       \
  }
  DEVLINK_RECORDING_METHOD(onReportPeripherie, PeripherieReponse)
  DEVLINK_RECORDING_METHOD(onReportLight, LightResponse)
  DEVLINK_RECORDING_METHOD(onReportOTAVersion, OTAVersionResponse)
  DEVLINK_RECORDING_METHOD(onReportAxisMove, AxisMoveResponse)
  DEVLINK_RECORDING_METHOD(onReportTempature, TempatureResponse)
  DEVLINK_RECORDING_METHOD(onReportPrintPrinting, PrintPrintingResponse)
  DEVLINK_RECORDING_METHOD(onReportPrintDownloading, PrintDownloadingResponse)
  DEVLINK_RECORDING_METHOD(onReportExtFilBox, ExtFilBoxResponse)
  DEVLINK_RECORDING_METHOD(onReportPrintCommon, PrintCommonResponse)
  DEVLINK_RECORDING_METHOD(onReportOTAUpgrade, OTAUpgradeResponse)
  DEVLINK_RECORDING_METHOD(onReportFilamentType, FilamentTypeResponse)
  DEVLINK_RECORDING_METHOD(onReportFilterElement, FilterElementResponse)
  DEVLINK_RECORDING_METHOD(onReportInfo, InfoResponse)
  DEVLINK_RECORDING_METHOD(onReportMultiBoxInfo, MultiBoxInfoResponse)
#undef DEVLINK_RECORDING_METHOD

  Delivery const& only() const {
    if (deliveries.size() != 1) throw std::runtime_error("expected exactly one delivery, got " + std::to_string(deliveries.size()));
    return deliveries.front();
  }

 private:
  void add(char const* method, DevLinkEvent const& e, KeptRecord record) {
    deliveries.push_back({method, KeptRecord::keep(&e, &DepCopy_DevLinkEvent, &DepFree_DevLinkEvent), std::move(record)});
    // Runs after the push_back, so a callback that throws still leaves its delivery recorded.
    if (on_call) on_call();
  }
};

// A router for printer type 1 over a handler, destroyed with the fixture.
struct RouterFixture {
  RecordingHandler handler;
  MachineMqttProtocol* router = CreateMachineInstance(1, &handler);
  // The router holds a pointer to handler, and this body runs before the members are destroyed, so
  // the handler outlives it.
  ~RouterFixture() { DestroyMachineInstance(router); }

  bool push(std::string const& payload, char const* topic = "velmorin/printer/public/K1/dev1/report") {
    return PushMessage(router, topic, payload.data(), static_cast<std::uint32_t>(payload.size()));
  }
};

}  // namespace devlink::testing
