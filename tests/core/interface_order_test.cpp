// A host compiled against the public headers only: every slot of the interfaces is reached
// through a copy of the interface written down independently, in the documented order, so a
// declaration out of place in a header reaches the wrong operation and fails here.
#include <skyrest/cloud_api.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

// The documented copies have external linkage: the compiler must not assume it sees every
// class derived from them.
namespace documented {

struct Opaque;

class DocumentedHandler {
 public:
  virtual void s00(void const*) = 0;
  virtual void s01(void const*) = 0;
  virtual void s02(void const*) = 0;
  virtual void s03(void const*) = 0;
  virtual void s04(void const*) = 0;
  virtual void s05(void const*, unsigned) = 0;
  virtual void s06(void const*, unsigned) = 0;
  virtual void s07(void const*, unsigned) = 0;
  virtual void s08(void const*, unsigned, unsigned, unsigned, unsigned) = 0;
  virtual void s09(void const*, unsigned, unsigned, unsigned, unsigned) = 0;
  virtual void s10(void const*) = 0;
  virtual void s11(void const*) = 0;
  virtual void s12(void const*) = 0;
  virtual void s13(void const*) = 0;
  virtual void s14(void const*) = 0;
  virtual void s15(void const*) = 0;
  virtual void s16(void const*) = 0;
  virtual void s17(void const*, unsigned) = 0;
  virtual void s18(void const*, unsigned, unsigned, unsigned, unsigned) = 0;
  virtual void s19(void const*, unsigned, unsigned, unsigned, unsigned) = 0;
  virtual void s20(void const*) = 0;
  virtual void s21(void const*, unsigned) = 0;
  virtual void s22(void const*, unsigned) = 0;
  virtual void s23(void const*) = 0;
  virtual void s24(void const*, unsigned) = 0;
  virtual void s25(void const*, unsigned, int) = 0;
  virtual void s26(void const*) = 0;
  virtual void s27(void const*, unsigned) = 0;
  virtual void s28(void const*) = 0;
  virtual void s29(void const*) = 0;
  virtual void s30(void const*, unsigned, unsigned, unsigned, unsigned) = 0;
  virtual void s31(void const*) = 0;
  virtual void s32(void const*) = 0;
  virtual void s33(void const*) = 0;
};

// ICloudClient as documented, slot by slot.
class DocumentedClient {
 public:
  virtual BaseConfig* s00_config() = 0;
  virtual void s01_release() = 0;
  virtual void s02_dropAll() = 0;
  virtual void s03_checkNickname(char const*) = 0;
  virtual void s04_getCAPTCHA(char const*, int, char const*, char const*) = 0;
  virtual void s05_resetPassword(char const*, char const*, char const*, int) = 0;
  virtual void s06_registerUser(char const*, char const*, char const*, int, char const*) = 0;
  virtual void s07_updateUser(char const*, int) = 0;
  virtual void s08_login(char const*, char const*, int) = 0;
  virtual void s09_login(char const*) = 0;
  virtual void s10_accessToken(char const*) = 0;
  virtual void s11_logout() = 0;
  virtual void s12_sendToPrinters(int, int*, int) = 0;
  virtual void s13_getExternalShelves(unsigned) = 0;
  virtual void s14_getMultiColorBoxInfo(int) = 0;
  virtual void s15_printerList(Opaque const*) = 0;
  virtual void s16_addPrinter(char const*) = 0;
  virtual void s17_delPrinter(unsigned) = 0;
  virtual void s18_renamePrinter(unsigned, char const*) = 0;
  virtual void s19_printerDetail(unsigned) = 0;
  virtual void s20_printerStatus(unsigned, char const*) = 0;
  virtual void s21_printerTool(unsigned, unsigned, unsigned) = 0;
  virtual void s22_remotePrint(unsigned, unsigned long) = 0;
  virtual void s23_printTaskList(unsigned, int, int, int) = 0;
  virtual void s24_printHistory(unsigned, int, int) = 0;
  virtual void s25_printDetail(unsigned long) = 0;
  virtual void s26_projectInfo(unsigned long) = 0;
  virtual void s27_historyDelete(unsigned) = 0;
  virtual void s28_contrlPrinter(unsigned, unsigned, unsigned, char const*, int, char const*, int, Opaque*, unsigned,
                                 bool) = 0;
  virtual void s29_PrintOptions() = 0;
  virtual void s30_DeviceSave(char const*) = 0;
  virtual void s31_hasNewMessage() = 0;
  virtual void s32_setMessageReaded(unsigned) = 0;
  virtual void s33_getMessageCount() = 0;
  virtual void s34_getMessageList(int, int, int) = 0;
  virtual void s35_deleteMessage(unsigned*, unsigned) = 0;
  virtual void s36_requestBatchPrint(Opaque const*) = 0;
  virtual void s37_requestTaskList(int, int, int, int, int) = 0;
  virtual void s38_requestSlicerInfo(unsigned) = 0;
  virtual void s39_spaceInfo() = 0;
  virtual void s40_fileLists(int, int, int, int, int) = 0;
  virtual void s41_removeFile(int const*, int) = 0;
  virtual void s42_renameFile(int, char const*) = 0;
  virtual void s43_modelInfo(unsigned) = 0;
  virtual void s44_sliceStatus(unsigned) = 0;
  virtual void s45_sliceInfo(unsigned long) = 0;
  virtual void* s46_uploadFile(char const*, char const*, unsigned, unsigned, int, int, char const*, int) = 0;
  virtual void* s47_downloadFile(char const*, char const*, char const*, unsigned, unsigned, long) = 0;
  virtual void s48_slicerConfigPreSign(char const**, unsigned long) = 0;
  virtual void s49_getSlicerConfig() = 0;
  virtual void s50_saveSlicerConfig(char const*) = 0;
  virtual void s51_getRegion() = 0;
  virtual void s52_clientReport(char const*, char const*, unsigned) = 0;
  virtual void s53_feedback(char const*, char const*) = 0;
  virtual void s54_countries(bool) = 0;
  virtual LoginState s55_loginState() const = 0;
  virtual void s56_reasons() = 0;
  virtual bool s57_materialList(int) = 0;
  virtual void s58_engineLatestVersion() = 0;
  virtual void s59_getUpdateInfo(int) = 0;
  virtual EventType s60_event() const = 0;
};

class DocumentedConfig {
 public:
  virtual void s0_setLanguage(char const*) = 0;
  virtual void s1_setDevice(char const*) = 0;
  virtual char const* s2_device() const = 0;
  virtual char const* s3_pcid() const = 0;
  virtual void s4_setPCID(char const*) = 0;
  virtual void s5_updateToken(char const*, unsigned long) = 0;
  virtual char const* s6_getToken() const = 0;
};

class DocumentedEvent {
 public:
  virtual char const* s0_GetValue(char const*) const = 0;
  virtual int s1_KeyCount() const = 0;
  virtual char* s2_Keys() const = 0;
  virtual void s3_SetValue(char const*, char const*) = 0;
};

class DocumentedHeader {
 public:
  virtual bool s0_set(char const*, char const*) = 0;
  virtual bool s1_append(char const*, char const*) = 0;
  virtual char const* s2_serialize(char const*) = 0;
  virtual std::uint32_t s3_size() const = 0;
  virtual char const* s4_names() = 0;
  virtual void s5_release() = 0;
};

}  // namespace documented

namespace {

using namespace documented;

struct Collector : EmptyEventHandler {
  std::vector<int> types;
  std::vector<int> codes;
  void event(CloudEvent const* e) override {
    types.push_back(static_cast<int>(e->type));
    codes.push_back(e->code);
  }
};

TEST(InterfaceOrder, EveryClientSlotReachesItsOperation) {
  Collector collector;
  ICloudClient* client = cloud_newCloudClient(&collector, nullptr);
  ASSERT_NE(client, nullptr);
  auto* slots = reinterpret_cast<DocumentedClient*>(client);

  EXPECT_EQ(static_cast<void*>(slots->s00_config()), static_cast<void*>(client->config()));
  EXPECT_EQ(slots->s55_loginState(), LoginState::LoggedOut);
  EXPECT_EQ(slots->s60_event(), EventType::None);
  slots->s02_dropAll();

  slots->s03_checkNickname("n");
  slots->s04_getCAPTCHA("u", 1, "t", "r");
  slots->s05_resetPassword("u", "p", "c", 1);
  slots->s06_registerUser("u", "p", "n", 1, "c");
  slots->s07_updateUser("{}", 2);
  slots->s08_login("u", "p", 0);
  slots->s09_login("t");
  slots->s10_accessToken("c");
  slots->s11_logout();
  slots->s12_sendToPrinters(1, nullptr, 0);
  slots->s13_getExternalShelves(1);
  slots->s14_getMultiColorBoxInfo(1);
  slots->s15_printerList(nullptr);
  slots->s16_addPrinter("k");
  slots->s17_delPrinter(1);
  slots->s18_renamePrinter(1, "n");
  slots->s19_printerDetail(1);
  slots->s20_printerStatus(1, "gcode");
  slots->s21_printerTool(1, 2, 3);
  slots->s22_remotePrint(1, 2);
  slots->s23_printTaskList(1, 1, 10, 0);
  slots->s24_printHistory(1, 1, 10);
  slots->s25_printDetail(1);
  slots->s26_projectInfo(1);
  slots->s27_historyDelete(1);
  slots->s28_contrlPrinter(1, 2, 3, "d", 1, "a", 0, nullptr, 0, false);
  slots->s29_PrintOptions();
  slots->s30_DeviceSave("d");
  slots->s31_hasNewMessage();
  slots->s32_setMessageReaded(0);
  slots->s33_getMessageCount();
  slots->s34_getMessageList(1, 1, 10);
  slots->s35_deleteMessage(nullptr, 0);
  slots->s36_requestBatchPrint(nullptr);
  slots->s37_requestTaskList(1, 10, 0, 0, 0);
  slots->s38_requestSlicerInfo(1);
  slots->s39_spaceInfo();
  slots->s40_fileLists(1, 10, 0, 0, 0);
  slots->s41_removeFile(nullptr, 0);
  slots->s42_renameFile(1, "n");
  slots->s43_modelInfo(1);
  slots->s44_sliceStatus(1);
  slots->s45_sliceInfo(1);
  EXPECT_EQ(slots->s46_uploadFile("n", "/nonexistent", 1, 0, 0, 0, nullptr, 0), nullptr);
  EXPECT_EQ(slots->s47_downloadFile("u", "/tmp/x", "m", 1, 0, 0), nullptr);
  slots->s48_slicerConfigPreSign(nullptr, 0);
  slots->s49_getSlicerConfig();
  slots->s50_saveSlicerConfig("u");
  slots->s51_getRegion();
  slots->s52_clientReport("u", "b", 1);
  slots->s53_feedback("u", "c");
  slots->s54_countries(true);
  slots->s56_reasons();
  EXPECT_FALSE(slots->s57_materialList(1));
  slots->s58_engineLatestVersion();
  slots->s59_getUpdateInfo(1);

  // The EventType of each operation in slot order; these calls answer at once on this thread.
  std::vector<int> const expected = {15, 16, 17, 18, 43, 13, 13, 45, 14, 44, 44, 20, 19, 21, 22, 23, 39, 38, 58,
                                     24, 28, 29, 30, 40, 31, 27, 47, 48, 35, 34, 33, 32, 36, 54, 55, 56, 1,  4,
                                     3,  2,  11, 11, 10, 8,  9,  51, 52, 53, 42, 41, 25, 26, 37, 46, 49, 50};
  EXPECT_EQ(collector.types, expected);
  for (int code : collector.codes) EXPECT_EQ(code, 0x0BFFFFFF);  // -1: the request is not built
  slots->s01_release();
}

TEST(InterfaceOrder, ConfigEventAndHeaderSlots) {
  Collector collector;
  ICloudClient* client = cloud_newCloudClient(&collector, nullptr);
  auto* config = reinterpret_cast<DocumentedConfig*>(client->config());
  config->s0_setLanguage("EN");
  config->s1_setDevice("PC");
  EXPECT_STREQ(config->s2_device(), "pc");
  config->s4_setPCID("pcid-1");
  EXPECT_STREQ(config->s3_pcid(), "pcid-1");
  EXPECT_EQ(config->s6_getToken(), nullptr);
  config->s5_updateToken("tok", 0);
  EXPECT_STREQ(config->s6_getToken(), "tok");
  client->release();

  IHeader* header = cloud_newHeader();
  auto* h = reinterpret_cast<DocumentedHeader*>(header);
  EXPECT_TRUE(h->s1_append("A", "1"));
  EXPECT_TRUE(h->s0_set("B", "2"));
  EXPECT_EQ(h->s3_size(), 2u);
  EXPECT_STREQ(h->s2_serialize("A"), "1");
  EXPECT_STREQ(h->s4_names(), "A");
  h->s5_release();
}

// EventHandler as documented: the test implements the real interface and records which
// overload ran; calling each documented slot must land on the overload of that place.
struct Recorder : EventHandler {
  int last = -1;
  void event(CloudEvent const*) override { last = 0; }
  void event(UserInfoResponse const*) override { last = 1; }
  void event(RegionResponse const*) override { last = 2; }
  void event(LoginResponse const*) override { last = 3; }
  void event(GetExternalShelvesResponse const*) override { last = 4; }
  void event(PrinterResponse const*, unsigned) override { last = 5; }
  void event(MaterialResponse const*, unsigned) override { last = 6; }
  void event(CountryResponse const*, unsigned) override { last = 7; }
  void event(FileInfoResponse const*, unsigned, unsigned, unsigned, unsigned) override { last = 8; }
  void event(PrintHistoryResponse const*, unsigned, unsigned, unsigned, unsigned) override { last = 9; }
  void event(PrintProjectDetailResponse const*) override { last = 10; }
  void event(ProjectInfoResponse const*) override { last = 11; }
  void event(ModelInfoResponse const*) override { last = 12; }
  void event(GCodeInfoResponse const*) override { last = 13; }
  void event(ProgressResponse const*) override { last = 14; }
  void event(AddPrinterResponse const*) override { last = 15; }
  void event(PrinterDetailResponse const*) override { last = 16; }
  void event(MessageCountResponse const*, unsigned) override { last = 17; }
  void event(MessageListResponse const*, unsigned, unsigned, unsigned, unsigned) override { last = 18; }
  void event(PrintTaskResponse const*, unsigned, unsigned, unsigned, unsigned) override { last = 19; }
  void event(TokenResponse const*) override { last = 20; }
  void event(ReasonResponse const*, unsigned) override { last = 21; }
  void event(PrinterStatusResponse const*, unsigned) override { last = 22; }
  void event(SlicerConfigResponse const*) override { last = 23; }
  void event(SlicerConfigResponse const*, unsigned) override { last = 24; }
  void event(MultiBoxInfoResponse const*, unsigned, int) override { last = 25; }
  void event(AccessTokenResponse const*) override { last = 26; }
  void event(PrintOptionsResponse const*, unsigned) override { last = 27; }
  void event(EngineVersion const*) override { last = 28; }
  void event(UpdateResponse const*) override { last = 29; }
  void event(TaskListResponse const*, unsigned, unsigned, unsigned, unsigned) override { last = 30; }
  void event(SlicerFileInfoResponse const*) override { last = 31; }
  void event(SendFileToPrintersResponse const*) override { last = 32; }
  void event(PrinterToolResponse const*) override { last = 33; }
};


TEST(InterfaceOrder, EveryHandlerSlotReachesItsOverload) {
  Recorder recorder;
  auto* slots = reinterpret_cast<DocumentedHandler*>(static_cast<EventHandler*>(&recorder));
  using Call = void (*)(DocumentedHandler*);
  Call const calls[] = {
      [](DocumentedHandler* h) { h->s00(nullptr); },             [](DocumentedHandler* h) { h->s01(nullptr); },
      [](DocumentedHandler* h) { h->s02(nullptr); },             [](DocumentedHandler* h) { h->s03(nullptr); },
      [](DocumentedHandler* h) { h->s04(nullptr); },             [](DocumentedHandler* h) { h->s05(nullptr, 0); },
      [](DocumentedHandler* h) { h->s06(nullptr, 0); },          [](DocumentedHandler* h) { h->s07(nullptr, 0); },
      [](DocumentedHandler* h) { h->s08(nullptr, 0, 0, 0, 0); }, [](DocumentedHandler* h) { h->s09(nullptr, 0, 0, 0, 0); },
      [](DocumentedHandler* h) { h->s10(nullptr); },             [](DocumentedHandler* h) { h->s11(nullptr); },
      [](DocumentedHandler* h) { h->s12(nullptr); },             [](DocumentedHandler* h) { h->s13(nullptr); },
      [](DocumentedHandler* h) { h->s14(nullptr); },             [](DocumentedHandler* h) { h->s15(nullptr); },
      [](DocumentedHandler* h) { h->s16(nullptr); },             [](DocumentedHandler* h) { h->s17(nullptr, 0); },
      [](DocumentedHandler* h) { h->s18(nullptr, 0, 0, 0, 0); }, [](DocumentedHandler* h) { h->s19(nullptr, 0, 0, 0, 0); },
      [](DocumentedHandler* h) { h->s20(nullptr); },             [](DocumentedHandler* h) { h->s21(nullptr, 0); },
      [](DocumentedHandler* h) { h->s22(nullptr, 0); },          [](DocumentedHandler* h) { h->s23(nullptr); },
      [](DocumentedHandler* h) { h->s24(nullptr, 0); },          [](DocumentedHandler* h) { h->s25(nullptr, 0, 0); },
      [](DocumentedHandler* h) { h->s26(nullptr); },             [](DocumentedHandler* h) { h->s27(nullptr, 0); },
      [](DocumentedHandler* h) { h->s28(nullptr); },             [](DocumentedHandler* h) { h->s29(nullptr); },
      [](DocumentedHandler* h) { h->s30(nullptr, 0, 0, 0, 0); }, [](DocumentedHandler* h) { h->s31(nullptr); },
      [](DocumentedHandler* h) { h->s32(nullptr); },             [](DocumentedHandler* h) { h->s33(nullptr); },
  };
  for (int slot = 0; slot < 34; ++slot) {
    recorder.last = -1;
    calls[slot](slots);
    EXPECT_EQ(recorder.last, slot);
  }
}

TEST(InterfaceOrder, EventValueSlots) {
  struct Capture : EmptyEventHandler {
    void event(CloudEvent const* e) override {
      auto* slots = reinterpret_cast<DocumentedEvent*>(const_cast<CloudEvent*>(e));
      slots->s3_SetValue("k", "v");
      value = slots->s0_GetValue("k");
      count = slots->s1_KeyCount();
      char* keys = slots->s2_Keys();
      keysText = keys ? keys : "";
      cloud_freeMemory(keys);
    }
    std::string value, keysText;
    int count = -1;
  } capture;
  ICloudClient* client = cloud_newCloudClient(&capture, nullptr);
  client->reasons();
  client->release();
  EXPECT_EQ(capture.value, "v");
  EXPECT_EQ(capture.count, 1);
  EXPECT_EQ(capture.keysText, "k");
}

}  // namespace
