// Any bytes through PushMessage: no crash, leak or undefined behaviour, and every delivered
// record's texts readable and its arrays as long as they claim.
#include <devlink/devlink.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

using namespace devlink::FDM::Report;

// Volatile, so the compiler must perform each store and cannot drop the reads that feed it.
volatile std::size_t g_sink;

// strlen walks to the terminator, so a text left unterminated would be read past its end, where a
// sanitizer can report it; a null text is accepted.
void touch(char const* text) {
  if (text) g_sink = g_sink + std::strlen(text);
}

class TouchingHandler : public devlink::DevLinkHandler {
 public:
  void onEvent(DevLinkEvent const& e) override { touch_event(e); }
  void onReportPrintCommon(DevLinkEvent const& e, PrintCommonResponse const* r) override {
    touch_event(e);
    touch(r->taskid);
  }
  void onReportInfo(DevLinkEvent const& e, InfoResponse const* r) override {
    touch_event(e);
    touch(r->model);
    touch(r->urls.rtspUrl);
    touch(r->project.taskid);
  }
  void onReportExtFilBox(DevLinkEvent const& e, ExtFilBoxResponse const* r) override {
    touch_event(e);
    touch(r->type);
    for (std::uint64_t i = 0; i < r->color.count; ++i) g_sink = g_sink + static_cast<std::size_t>(r->color.data[i]);
  }
  void onReportMultiBoxInfo(DevLinkEvent const& e, MultiBoxInfoResponse const* r) override {
    touch_event(e);
    // A host copy exercises the deep copy and release on whatever the decoder built.
    MultiBoxInfoResponse kept;
    // The bytewise copy leaves kept holding the same pointers as r. DepCopy must come before
    // DepFree, or the release would act on memory that belongs to the report.
    std::memcpy(static_cast<void*>(&kept), r, sizeof kept);
    DepCopy_MultiBoxInfoResponse(&kept);
    for (std::uint64_t b = 0; b < kept.multi_color_box.count; ++b) {
      auto const& box = kept.multi_color_box.data[b];
      touch(box.task_id);
      for (std::uint64_t s = 0; s < box.slots.count; ++s) {
        touch(box.slots.data[s].sku);
        for (std::uint64_t c = 0; c < box.slots.data[s].color_group.count; ++c)
          g_sink = g_sink + static_cast<std::size_t>(box.slots.data[s].color_group.data[c][3]);
      }
    }
    DepFree_MultiBoxInfoResponse(&kept);
  }

 private:
  static void touch_event(DevLinkEvent const& e) {
    touch(e.msg);
    touch(e.topic);
    touch(e.msgid);
    touch(e.state);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
  static TouchingHandler handler;
  // Handler and router are made once and kept for all inputs, so whatever the router remembers
  // carries over from one input to the next. The handler is static because the router is given its
  // address.
  static MachineMqttProtocol* router = CreateMachineInstance(1, &handler);
  // The topic stays fixed and only the payload varies, passed with its length because the input
  // has no terminator.
  PushMessage(router, "velmorin/velmorinCloud/v1/printer/public/K1/dev1/report", reinterpret_cast<char const*>(data),
              static_cast<std::uint32_t>(size));
  return 0;
}
