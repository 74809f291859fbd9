// A host compiled against the public headers only: every slot of the interfaces is reached
// through a copy of the interface written down independently, in the documented order, so a
// declaration out of place in a header reaches the wrong operation and fails here.
#include <skyrest/cloud_api.h>
#include <skyrest/icontrl.h>

#include <support/stand_in_cloud.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

// The documented copies have external linkage: the compiler must not assume it sees every
// class derived from them.
namespace documented {

// Stands for argument structures whose contents don't matter here: the copies only pass pointers
// to it, and the tests pass null.
struct Opaque;

// Mirrors EventHandler with one pure virtual function for each slot, 0 to 33. A call through it
// picks the virtual table entry by position, so the order and the parameters of the declarations
// are what counts. Every slot has its own name, unlike the overloads of event, so a call names its
// slot without overload resolution. The reply pointers are all void const*, because a slot call
// doesn't depend on what they point to. A virtual destructor here would take up table entries and
// must not be added.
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
  // Each name starts with its slot number, so a gap or a swap can be seen by reading down the
  // list. A line inserted anywhere but at the end moves every slot after it.
  virtual BaseConfig* s00_config() = 0;
  virtual void s01_release() = 0;
  virtual void s02_dropAll() = 0;
  virtual void s03_checkNickname(char const*) = 0;
  virtual void s04_getCAPTCHA(char const*, int, char const*, char const*) = 0;
  virtual void s05_resetPassword(char const*, char const*, char const*, int) = 0;
  virtual void s06_registerUser(char const*, char const*, char const*, int, char const*) = 0;
  virtual void s07_updateUser(char const*, int) = 0;
  // The two logins are answered with the same EventType, 13, so if they changed places only the
  // request path would show it.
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
  // Ten arguments, which have to match the real declaration in number and type: caller and callee
  // agree on where each one lies only through the signature.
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
  // Both transfer slots return an untyped handle, which the rows of the call table cast to IContrl
  // in order to release it.
  virtual void* s46_uploadFile(char const*, char const*, unsigned, unsigned, int, int, char const*, int) = 0;
  virtual void* s47_downloadFile(char const*, char const*, char const*, unsigned, unsigned, long) = 0;
  virtual void s48_slicerConfigPreSign(char const**, unsigned long) = 0;
  virtual void s49_getSlicerConfig() = 0;
  virtual void s50_saveSlicerConfig(char const*) = 0;
  virtual void s51_getRegion() = 0;
  virtual void s52_clientReport(char const*, char const*, unsigned) = 0;
  virtual void s53_feedback(char const*, char const*) = 0;
  virtual void s54_countries(bool) = 0;
  // This query sits between two operations, so the call table goes from slot 54 to slot 56 and the
  // test reads this one by itself. The const has no effect on the position.
  virtual LoginState s55_loginState() const = 0;
  virtual void s56_reasons() = 0;
  // The call table ignores this result and judges the slot by its event, like the others.
  virtual bool s57_materialList(int) = 0;
  virtual void s58_engineLatestVersion() = 0;
  virtual void s59_getUpdateInfo(int) = 0;
  virtual EventType s60_event() const = 0;
};

// Mirrors the settings interface that config() returns. Its setters and getters are tried in
// pairs, so a slot out of place shows up as a text read back from the wrong setting.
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

// Mirrors only the virtual functions of CloudEvent. The data members, such as type, are left out
// because a slot call needs no more than the virtual table pointer at the start of the object.
class DocumentedEvent {
 public:
  virtual char const* s0_GetValue(char const*) const = 0;
  virtual int s1_KeyCount() const = 0;
  virtual char* s2_Keys() const = 0;
  virtual void s3_SetValue(char const*, char const*) = 0;
};

// Mirrors IHeader. Here release is the last slot, whereas in the client it is slot 1, so the
// position can't be carried over from one interface to another.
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

// Keeps each event's type as an int, to be compared with the numbers in the call table. It has no
// lock: in the test that counts events, InlinePool delivers them on the same thread that reads the
// vector.
struct Collector : EmptyEventHandler {
  std::vector<int> types;
  void event(CloudEvent const* e) override { types.push_back(static_cast<int>(e->type)); }
};

// Runs every job on the thread that queues it, so each call's answer has arrived by the time
// the call returns, whatever the operation's body does.
struct InlinePool final : ITaskPool {
  // The job is finished before true is returned, so an operation's answer reaches the handler
  // while the slot call is still on the stack.
  bool enqueue(std::function<void()> const& job) override {
    job();
    return true;
  }
  // Nothing is queued, so there is nothing to wait for, and the pool is a local of the test, so a
  // release must not delete it.
  void release() override {}
  void joinAll() override {}
};

// Nothing listens on this port of the loopback: every exchange fails at once.
constexpr char kClosedPrefix[] = "http://127.0.0.1:9/";

// Where the client report goes in the pass against the stand-in cloud.
std::string reportUrl = "http://127.0.0.1:9/report";
// A local file for the upload slot.
std::string localFile;

// One row of the call table. The call is a lambda without captures, held as a plain function
// pointer, so whatever changes between passes, such as reportUrl, has to be a global that the
// lambda reads when it runs.
struct SlotCall {
  const char* name;
  int type;          // the EventType its answer carries
  const char* path;  // where its request goes, when it sends one: calls sharing an EventType
                     // differ here
  void (*call)(DocumentedClient*);
};

// The operations in slot order, each with the EventType of its answer and the path of its
// request. Every answer is a failure (no token, a closed port, or the stand-in's 500), so that
// each one is an event.
const SlotCall kSlotCalls[] = {
    {"checkNickname", 15, "/user/public/check_nickname", [](DocumentedClient* c) { c->s03_checkNickname("n"); }},
    {"getCAPTCHA", 16, "/user/verification_code/newSend", [](DocumentedClient* c) { c->s04_getCAPTCHA("u", 1, "t", "r"); }},
    {"resetPassword", 17, "/user/public/passwordReset", [](DocumentedClient* c) { c->s05_resetPassword("u", "p", "c", 1); }},
    {"registerUser", 18, "/user/public/register", [](DocumentedClient* c) { c->s06_registerUser("u", "p", "n", 1, "c"); }},
    {"updateUser", 43, "/user/profile/userInfo", [](DocumentedClient* c) { c->s07_updateUser("{}", 2); }},
    {"login(password)", 13, "/user/public/login", [](DocumentedClient* c) { c->s08_login("u", "p", 0); }},
    {"login(token)", 13, "/v3/public/loginWithAccessToken", [](DocumentedClient* c) { c->s09_login("t"); }},
    {"accessToken", 45, "/v3/public/getoauthToken", [](DocumentedClient* c) { c->s10_accessToken("c"); }},
    {"logout", 14, "/user/public/logout", [](DocumentedClient* c) { c->s11_logout(); }},
    {"sendToPrinters", 44, "/v3/printer/sendFile", [](DocumentedClient* c) {
       static int printers[] = {7};
       c->s12_sendToPrinters(1, printers, 1);
     }},
    {"getExternalShelves", 44, "/v2/printer/getExternalShelves", [](DocumentedClient* c) { c->s13_getExternalShelves(1); }},
    {"getMultiColorBoxInfo", 20, "/v2/printer/getMultiColorBoxInfo", [](DocumentedClient* c) { c->s14_getMultiColorBoxInfo(1); }},
    {"printerList", 19, nullptr, [](DocumentedClient* c) { c->s15_printerList(nullptr); }},
    {"addPrinter", 21, "/work/work/addprinter", [](DocumentedClient* c) { c->s16_addPrinter("k"); }},
    {"delPrinter", 22, "/work/printer/unsetprinters", [](DocumentedClient* c) { c->s17_delPrinter(1); }},
    {"renamePrinter", 23, "/work/printer/info", [](DocumentedClient* c) { c->s18_renamePrinter(1, "n"); }},
    {"printerDetail", 39, "/v2/printer/info", [](DocumentedClient* c) { c->s19_printerDetail(1); }},
    {"printerStatus", 38, "/v2/printer/printersStatus", [](DocumentedClient* c) { c->s20_printerStatus(1, "gcode"); }},
    {"printerTool", 58, "/v2/printer/tool", [](DocumentedClient* c) { c->s21_printerTool(1, 2, 3); }},
    {"remotePrint", 24, "/work/operation/sendOrder", [](DocumentedClient* c) { c->s22_remotePrint(1, 2); }},
    {"printTaskList", 28, "/work/project/getProjects", [](DocumentedClient* c) { c->s23_printTaskList(1, 1, 10, 0); }},
    {"printHistory", 29, "/v2/project/printHistory", [](DocumentedClient* c) { c->s24_printHistory(1, 1, 10); }},
    {"printDetail", 30, "/work/project/report", [](DocumentedClient* c) { c->s25_printDetail(1); }},
    {"projectInfo", 40, "/v2/project/info", [](DocumentedClient* c) { c->s26_projectInfo(1); }},
    {"historyDelete", 31, "/work/project/unsetprojects", [](DocumentedClient* c) { c->s27_historyDelete(1); }},
    {"contrlPrinter", 27, "/work/operation/sendOrder", [](DocumentedClient* c) { c->s28_contrlPrinter(1, 2, 3, "d", 1, "a", 0, nullptr, 0, false); }},
    {"PrintOptions", 47, "/v2/device/getPrintOption", [](DocumentedClient* c) { c->s29_PrintOptions(); }},
    {"DeviceSave", 48, "/v2/device/save", [](DocumentedClient* c) { c->s30_DeviceSave("d"); }},
    {"hasNewMessage", 35, "/v2/message/hasNewMessage", [](DocumentedClient* c) { c->s31_hasNewMessage(); }},
    {"setMessageReaded", 34, "/v2/message/setRead", [](DocumentedClient* c) { c->s32_setMessageReaded(0); }},
    {"getMessageCount", 33, "/v2/message/getMessageCount", [](DocumentedClient* c) { c->s33_getMessageCount(); }},
    {"getMessageList", 32, "/v2/message/getMessages", [](DocumentedClient* c) { c->s34_getMessageList(1, 1, 10); }},
    {"deleteMessage", 36, "/v2/message/delete", [](DocumentedClient* c) { c->s35_deleteMessage(nullptr, 0); }},
    {"requestBatchPrint", 54, nullptr, [](DocumentedClient* c) { c->s36_requestBatchPrint(nullptr); }},
    {"requestTaskList", 55, "/farm/group/list", [](DocumentedClient* c) { c->s37_requestTaskList(1, 10, 0, 0, 0); }},
    {"requestSlicerInfo", 56, "/farm/file/info", [](DocumentedClient* c) { c->s38_requestSlicerInfo(1); }},
    {"spaceInfo", 1, "/work/index/getUserStore", [](DocumentedClient* c) { c->s39_spaceInfo(); }},
    {"fileLists", 4, "/work/index/userFiles", [](DocumentedClient* c) { c->s40_fileLists(1, 10, 0, 0, 0); }},
    {"removeFile", 3, "/work/index/delFiles", [](DocumentedClient* c) { c->s41_removeFile(nullptr, 0); }},
    {"renameFile", 2, "/work/index/renameFile", [](DocumentedClient* c) { c->s42_renameFile(1, "n"); }},
    {"modelInfo", 11, "/work/index/getModelFileInfo", [](DocumentedClient* c) { c->s43_modelInfo(1); }},
    {"sliceStatus", 11, "/work/index/getUploadStatus", [](DocumentedClient* c) { c->s44_sliceStatus(1); }},
    {"sliceInfo", 10, "/work/gcode/info", [](DocumentedClient* c) { c->s45_sliceInfo(1); }},
    // The transfer slots answer with a handle, and the transfer's first step with its event.
    {"uploadFile", 5, "/v2/cloud_storage/lockStorageSpace", [](DocumentedClient* c) {
       // The upload needs a file that exists: a missing one gives a null handle and no event,
       // which the test checks after the table.
       void* handle = c->s46_uploadFile("n", localFile.c_str(), 1, 0, 0, 0, nullptr, 0);
       EXPECT_NE(handle, nullptr);
       // EXPECT_NE records a failure but goes on, so the handle is tested again before it is used.
       // The row owns the handle and has to release it.
       if (handle) static_cast<IContrl*>(handle)->release();
     }},
    {"downloadFile", 9, "/file", [](DocumentedClient* c) {
       // The address is cut from reportUrl at its last slash, so "/report" becomes "/file" on
       // whichever server the current pass uses.
       std::string const url = reportUrl.substr(0, reportUrl.rfind('/')) + "/file";
       // The suffix keeps the download from writing over the file that the upload row reads;
       // TearDown removes both.
       void* handle = c->s47_downloadFile(url.c_str(), (localFile + ".back").c_str(), "m", 1, 5, 0);
       EXPECT_NE(handle, nullptr);
       if (handle) static_cast<IContrl*>(handle)->release();
     }},
    {"slicerConfigPreSign", 51, "/v2/cloud_storage/getPreSignUrlArrWithName", [](DocumentedClient* c) {
       // The number passed along with the array is its length, so a second name needs a 2 there.
       static char const* names[] = {"a.json"};
       c->s48_slicerConfigPreSign(names, 1);
     }},
    {"getSlicerConfig", 52, "/v3/user/getSlicerConfig", [](DocumentedClient* c) { c->s49_getSlicerConfig(); }},
    {"saveSlicerConfig", 53, "/v3/user/setSlicerConfig", [](DocumentedClient* c) { c->s50_saveSlicerConfig("u"); }},
    {"getRegion", 42, "/user/public/getIpAddress", [](DocumentedClient* c) { c->s51_getRegion(); }},
    {"clientReport", 41, "/report", [](DocumentedClient* c) { c->s52_clientReport(reportUrl.c_str(), "b", 1); }},
    {"feedback", 25, "/portal/index/feedback", [](DocumentedClient* c) { c->s53_feedback("u", "c"); }},
    {"countries", 26, "/portal/index/country_hot", [](DocumentedClient* c) { c->s54_countries(true); }},
    {"reasons", 37, "/portal/index/reason", [](DocumentedClient* c) { c->s56_reasons(); }},
    {"materialList", 46, "/v3/material/getTypeNameAndSkuListByVerNum", [](DocumentedClient* c) { c->s57_materialList(1); }},
    {"engineLatestVersion", 49, "/v3/engine/getLatestVersion", [](DocumentedClient* c) { c->s58_engineLatestVersion(); }},
    {"getUpdateInfo", 50, "/portal/index/get_version", [](DocumentedClient* c) { c->s59_getUpdateInfo(1); }},
};

// Prepares what the rows of the call table share: a prefix that no server answers and a small
// local file. The test switches the prefix for its second pass, and TearDown empties it again so
// that later tests start without one.
class InterfaceOrderClient : public ::testing::Test {
 protected:
  void SetUp() override {
    cloud_setPrefix(kClosedPrefix);
    // The process id keeps test processes that run at the same time from using one another's file.
    localFile = ::testing::TempDir() + "slot-order-" + std::to_string(::getpid());
    // The temporary stream closes at the end of this statement, so the file is complete before any
    // upload opens it.
    std::ofstream(localFile) << "bytes";
  }
  void TearDown() override {
    cloud_setPrefix("");
    std::remove(localFile.c_str());
    // The download may have left no file behind; remove then just fails, and its result is
    // ignored.
    std::remove((localFile + ".back").c_str());
  }
};

// Each slot, called through the documented copy, answers with its own operation's EventType;
// against the stand-in cloud with a token held, each request goes to its own operation's path,
// which tells apart the operations that share an EventType.
TEST_F(InterfaceOrderClient, EveryClientSlotReachesItsOperation) {
  standin::StandInCloud cloud;
  cloud.route("*", "/*", standin::Reply{.status = 500, .body = "down"});
  for (bool live : {false, true}) {
    SCOPED_TRACE(live ? "stand-in cloud, token held" : "closed port, no token");
    // The count of requests already seen starts at 0 in each pass, which relies on the record
    // being empty here.
    cloud.reset();
    cloud.route("*", "/*", standin::Reply{.status = 500, .body = "down"});
    cloud_setPrefix(live ? cloud.url("/").c_str() : kClosedPrefix);
    // The client report and the download take a full URL and don't go through the prefix, so their
    // address has to be switched for each pass too.
    reportUrl = live ? cloud.url("/report") : std::string(kClosedPrefix) + "report";
    // The handler and the pool are declared before the client is made and stay alive until it is
    // released, because the client calls into both.
    Collector collector;
    InlinePool pool;
    ICloudClient* client = cloud_newCloudClient(&collector, &pool);
    ASSERT_NE(client, nullptr);
    // With a token held, operations that would otherwise fail early get as far as sending a
    // request, and only then is there a path to compare.
    if (live) client->config()->updateToken("tok", 0);
    // The pointer keeps its value: the cast only makes the compiler pick table entries by the
    // documented order instead of the header's. It relies on the platform's C++ ABI laying out
    // virtual functions in the order they are declared.
    auto* slots = reinterpret_cast<DocumentedClient*>(client);

    // These slots return a value, so they are compared directly and have no row in the call table.
    EXPECT_EQ(static_cast<void*>(slots->s00_config()), static_cast<void*>(client->config()));
    // A token alone doesn't count as a login: the state is LoggedOut in the second pass too.
    EXPECT_EQ(slots->s55_loginState(), LoginState::LoggedOut);
    EXPECT_EQ(slots->s60_event(), EventType::None);
    // This slot returns nothing, and no transfer is under way, so the call shows only that it can
    // be reached in this state.
    slots->s02_dropAll();

    // Index of the first request not yet looked at. The record grows through the whole pass: if it
    // holds 4 requests before a row and 5 after it, just index 4 belongs to that row.
    std::size_t seen = 0;
    for (auto const& slot : kSlotCalls) {
      // Cleared before each call, so what is in the vector afterwards was sent by this row alone.
      collector.types.clear();
      slot.call(slots);
      // An empty vector would pass the loop below without a check, so the test ends here if a slot
      // stays silent.
      ASSERT_FALSE(collector.types.empty()) << slot.name << " sent no event";
      // One call may send more than one event, and each has to carry the type of its row.
      for (int type : collector.types) EXPECT_EQ(type, slot.type) << slot.name;
      if (!live) continue;
      auto const requests = cloud.requests();
      // A row that sends no request passes this loop. For a row with a null path, any request at
      // all fails, since no target equals "(none)".
      for (std::size_t i = seen; i < requests.size(); ++i) {
        // Only the path is compared: the target is cut at the question mark, and when there is
        // none, find returns npos and substr keeps the whole target.
        std::string const path = requests[i].target.substr(0, requests[i].target.find('?'));
        EXPECT_EQ(path, slot.path ? slot.path : "(none)") << slot.name;
      }
      seen = requests.size();
    }

    // A missing local file is answered by the null handle alone.
    collector.types.clear();
    EXPECT_EQ(slots->s46_uploadFile("n", "/nonexistent/file", 1, 0, 0, 0, nullptr, 0), nullptr);
    EXPECT_TRUE(collector.types.empty());
    // Releasing through the copy covers slot 1 as well. It has to be the last call of the pass,
    // since neither pointer may be used afterwards.
    slots->s01_release();
  }
  cloud_setPrefix("");
}

TEST(InterfaceOrder, ConfigEventAndHeaderSlots) {
  Collector collector;
  ICloudClient* client = cloud_newCloudClient(&collector, nullptr);
  // Values are written through one slot and read back through another, so two slots that changed
  // places give a wrong text or a null.
  auto* config = reinterpret_cast<DocumentedConfig*>(client->config());
  config->s0_setLanguage("EN");
  config->s1_setDevice("PC");
  // The device text comes back in lower case, so "PC" is compared with "pc".
  EXPECT_STREQ(config->s2_device(), "pc");
  config->s4_setPCID("pcid-1");
  EXPECT_STREQ(config->s3_pcid(), "pcid-1");
  // Without a token the getter gives null, not an empty text, so this check has to come before
  // slot 5 stores one.
  EXPECT_EQ(config->s6_getToken(), nullptr);
  config->s5_updateToken("tok", 0);
  EXPECT_STREQ(config->s6_getToken(), "tok");
  // The settings were obtained from the client and have no release slot of their own, so config
  // isn't used past this point.
  client->release();

  IHeader* header = cloud_newHeader();
  auto* h = reinterpret_cast<DocumentedHeader*>(header);
  EXPECT_TRUE(h->s1_append("A", "1"));
  // Setting a name that isn't there yet adds it, so with A already appended the size becomes 2.
  EXPECT_TRUE(h->s0_set("B", "2"));
  EXPECT_EQ(h->s3_size(), 2u);
  EXPECT_STREQ(h->s2_serialize("A"), "1");
  // The names block holds A and then B, each ended by a NUL; compared as one C string, it shows
  // only the first.
  EXPECT_STREQ(h->s4_names(), "A");
  h->s5_release();
}

// EventHandler as documented: the test implements the real interface and records which
// overload ran; calling each documented slot must land on the overload of that place.
struct Recorder : EventHandler {
  // The slot number of the overload that ran last, or -1 when none has run since it was reset.
  int last = -1;
  // Each overload stores its documented position, so these numbers have to stay in step with
  // DocumentedHandler. Matching the arguments alone would not reveal a swap, since many slots take
  // the same ones.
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
  // This overload and the next take the same reply type and differ only in the extra unsigned, so
  // slot 23 gets the pointer alone and slot 24 gets the pointer and a number.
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
  // The static_cast first yields the address of the EventHandler part of the object; casting
  // straight from Recorder would skip any adjustment that conversion needs.
  auto* slots = reinterpret_cast<DocumentedHandler*>(static_cast<EventHandler*>(&recorder));
  using Call = void (*)(DocumentedHandler*);
  // The place of a lambda in this array is the slot it calls, read from left to right and then
  // down. Null and 0 are enough as arguments because Recorder doesn't look at them.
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
  // The bound equals the number of slots and of table rows. A new slot needs a declaration in the
  // copy, an overload in Recorder, a row above and a higher bound here.
  for (int slot = 0; slot < 34; ++slot) {
    // Resetting to -1 lets a failure message tell a call that reached no overload from one that
    // reached the wrong one.
    recorder.last = -1;
    calls[slot](slots);
    EXPECT_EQ(recorder.last, slot);
  }
}

TEST(InterfaceOrder, EventValueSlots) {
  // The slots are tried inside the handler, on the event the client passes in, and the results are
  // copied out to be compared once the client is gone.
  struct Capture : EmptyEventHandler {
    void event(CloudEvent const* e) override {
      // The handler receives a const event, but slot 3 stores a value, so const has to be cast
      // away first.
      auto* slots = reinterpret_cast<DocumentedEvent*>(const_cast<CloudEvent*>(e));
      slots->s3_SetValue("k", "v");
      value = slots->s0_GetValue("k");
      count = slots->s1_KeyCount();
      char* keys = slots->s2_Keys();
      // Read as a C string, the block gives its first key, and a count of 1 makes that the whole
      // list. The text is copied before the block is freed on the next line.
      keysText = keys ? keys : "";
      cloud_freeMemory(keys);
    }
    std::string value, keysText;
    // A count is never negative, so -1 shows that the handler didn't run.
    int count = -1;
  } capture;
  // logout without a token is answered on the calling thread.
  ICloudClient* client = cloud_newCloudClient(&capture, nullptr);
  // The answer has arrived by the time this returns, so the client can be released at once and the
  // checks need no wait.
  client->logout();
  client->release();
  EXPECT_EQ(capture.value, "v");
  // The count of 1 also shows that the event carried no values of its own before slot 3 added one.
  EXPECT_EQ(capture.count, 1);
  EXPECT_EQ(capture.keysText, "k");
}

}  // namespace
