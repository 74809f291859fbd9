// PushMessage on arbitrary bytes, through a router made by CreateInstance with the real route
// tables and report decoders. The first byte picks the family ('L' LCD, anything else FDM); then
// an optional topic tail ending in '\n' (the part after the printers' prefix), then the payload,
// pushed twice so the duplicate filter sees a repeat. The host reads every member of every
// report it is handed: texts to their end, arrays to their count.
#include <skypush/skypush.h>
#include <skypush/skypush_handler.h>

#include <reflection/member_kinds.h>
#include <tracekit/capture.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

using namespace Velmorin::SkyPush;

namespace {

volatile std::size_t g_sink;

void touchBytes(void const* data, std::size_t size) {
  unsigned char const* bytes = static_cast<unsigned char const*>(data);
  std::size_t sum = 0;
  for (std::size_t i = 0; i < size; ++i) sum += bytes[i];
  g_sink = g_sink + sum;
}

void touchText(char const* text) {
  if (text) g_sink = g_sink + std::strlen(text);
}

template <typename T>
void touch(T const& value) {
  if constexpr (std::is_same_v<T, char*> || std::is_same_v<T, char const*>) {
    touchText(value);
  } else if constexpr (vl::json::is_array_wrapper<T>) {
    // A delivered array holds as many elements as it claims.
    if (value.count > 0 && value.data == nullptr) __builtin_trap();
    for (std::uint64_t i = 0; i < value.count; ++i) touch(value.data[i]);
  } else if constexpr (vl::json::described_record<T>) {
    vl::json::for_each_member<T>([&](auto member) { touch(value.*member.pointer); });
  } else {
    static_assert(std::is_trivially_copyable_v<T>);
    touchBytes(&value, sizeof value);
  }
}

void touch(SkyPushEvent const& e) {
  touchBytes(&e, offsetof(SkyPushEvent, msg));
  touchText(e.msg);
  touchText(e.topic);
  touchText(e.msgid);
  touchText(e.state);
  touchText(e.device);
}

template <typename T>
void touchList(T const* records, std::size_t count) {
  if (count > 0 && records == nullptr) __builtin_trap();
  for (std::size_t i = 0; i < count; ++i) touch(records[i]);
}

class ReadingHandler final : public SkyPushHandler {
 public:
  void onEvent(SkyPushEvent const& e) override { touch(e); }
  void onReportString(SkyPushEvent const& e, char const* text) override {
    touch(e);
    touchText(text);
  }
  void onReportDouble(SkyPushEvent const& e, double value) override {
    touch(e);
    touchBytes(&value, sizeof value);
  }
#define READ_REPORT(method, Record)                                    \
  void method(SkyPushEvent const& e, Report::Record const* r) override { \
    touch(e);                                                            \
    if (r == nullptr) __builtin_trap();                                  \
    touch(*r);                                                           \
  }
  READ_REPORT(onReportLight, LightResponse)
  READ_REPORT(onReportNetworkQuery, NetworkQueryReport)
  READ_REPORT(onReportFilterElement, FilterElement)
  READ_REPORT(onReportOTAUpgrade, OTAUpgrade)
  READ_REPORT(onReportResin, ResinReport)
  READ_REPORT(onReportSmartBox, SmartBoxReport)
  READ_REPORT(onReportPrintDownloading, PrintDownloading)
  READ_REPORT(onReportPeripherie, PeripherieReponse)
  READ_REPORT(onReportPrintMonitoring, PrintMonitoring)
  READ_REPORT(onReportPrintPrinting, PrintPrinting)
  READ_REPORT(onReportPrintPreheating, PrintPreheating)
  READ_REPORT(onReportPrintIgnore, PrintIgnore)
  READ_REPORT(onReportPrintCommon, PrintCommon)
  READ_REPORT(onReportPrintUpdate, PrintUpdate)
  READ_REPORT(onReportTempature, Tempature)
  READ_REPORT(onReportAxisMove, AxisMove)
  READ_REPORT(onReportFilamentType, FilamentType)
  READ_REPORT(onReportExtFilBox, ExtFilBox)
  READ_REPORT(onReportOTAVersion, OTAVersionReport)
  READ_REPORT(onReportPrintRetect, PrintRetect)
#undef READ_REPORT
  void onReportLightList(SkyPushEvent const& e, Report::LightResponse const* lights, std::size_t count) override {
    touch(e);
    touchList(lights, count);
  }
  void onReportAutoOpStatusList(SkyPushEvent const& e, Report::AutoOpStatus const* operations,
                                std::size_t count) override {
    touch(e);
    touchList(operations, count);
  }
  void onReportMultiBoxInfoList(SkyPushEvent const& e, Report::MultiBoxInfoResponse const* boxes,
                                std::size_t count) override {
    touch(e);
    touchList(boxes, count);
  }
};

// A router per input, made and released as a host does: the duplicate filter starts empty, so
// an input's first push goes through and its second is the repeat, whatever came before.
struct Router {
  explicit Router(PrinterType type) : router(CreateInstance(type, &handler)) {
    if (router == nullptr) __builtin_trap();
  }
  ~Router() { DestroyInstance(router); }
  static ReadingHandler handler;
  HandlerRouter* const router;
};
ReadingHandler Router::handler;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  bool const lcd = data[0] == 'L';
  auto const* bytes = reinterpret_cast<const char*>(data + 1);
  size -= 1;
  // Every eighth input runs with every line formatted (kept in memory, then dropped); the rest
  // with logging off, for speed.
  static unsigned count = 0;
  bool const logging = ++count % 8 == 0;
  velmorin::logger::testing::set_level(logging ? velmorin::logger::trace : velmorin::logger::off);
  if (logging) velmorin::logger::testing::start_capture();
  std::string topic = "velmorin/velmorinCloud/v1/printer/public/M1/D1/report";
  if (auto const* newline = static_cast<const char*>(std::memchr(bytes, '\n', size < 80 ? size : 80))) {
    topic = "velmorin/velmorinCloud/v1/printer/public/" + std::string(bytes, newline);
    size -= static_cast<std::size_t>(newline + 1 - bytes);
    bytes = newline + 1;
  }
  // A heap copy of exactly the payload: any read past its end is seen.
  auto* payload = new char[size ? size : 1];
  std::memcpy(payload, bytes, size);
  {
    Router const family(lcd ? LCD : FDM);
    PushMessage(family.router, topic.c_str(), payload, static_cast<std::uint32_t>(size));
    PushMessage(family.router, topic.c_str(), payload, static_cast<std::uint32_t>(size));
  }
  delete[] payload;
  if (logging) velmorin::logger::testing::stop_capture();
  return 0;
}
