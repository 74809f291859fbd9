// What replies may cost the host's memory: replies too large for memory are refused on every
// worker at once within a bound, each call still answered once; a reply below the cap whose
// records would cost too much is refused the same way, however few bytes it took on the wire; a
// large list still decodes to its records in a few times its size; and after a burst the process
// gives its memory back. Resident sizes are the kernel's (VmRSS, VmHWM); nothing here measures
// time.
#include "client_fixture.h"
#include "resident_memory.h"

#include <skyrest/event_type.h>
#include <skyrest/http/reply_limits.h>
#include <skyrest/records/cloud_files.h>
#include <skyrest/records/messages.h>
#include <skyrest/records/print_job_lists.h>
#include <skyrest/records/printer_list.h>
#include <skyrest/records/printer_requests.h>

#include <support/stand_in_cloud.h>
#include <tracekit/capture.h>

#include <support/test_task_pool.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <thread>

namespace {

using coretest::ClientTest;
using coretest::EventLog;
using namespace std::chrono_literals;

constexpr long kMiB = 1024;  // in KiB, as the kernel counts
// A reply body of this size or more is not kept in memory.
constexpr std::size_t kReplyCap = skyrest::http::kInMemoryReplyCap;
// The code word of a call whose reply was too large: libcurl's code 63, a transport code.
constexpr int kTooLarge = 0x08000000 | 63;
constexpr char kJson[] = "application/json; charset=UTF-8";

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizers' allocators keep freed memory back (quarantine) and shadow what is in use:
// their resident sizes say nothing of the library's own. The answers are still checked there.
constexpr bool kResidentSizesCount = false;
#else
constexpr bool kResidentSizesCount = true;
#endif

// Entry i of a print-task list, with values of the lengths the service's have (ids of eight
// digits, times in seconds, hashed keys, image URLs with a query) and each text its own.
std::string taskEntry(unsigned i) {
  std::string const n = std::to_string(10000000 + i);
  return R"({"id":)" + n + R"(,"taskid":)" + std::to_string(20000000 + i) +
         R"(,"user_id":1048576,"printer_id":73221,"gcode_id":)" + std::to_string(30000000 + i) +
         R"(,"model":3,"estimate":3600,"pause":0,"progress":)" + std::to_string(i % 100) +
         R"(,"print_status":1,"slice_status":2,"project_type":1,"create_time":1700000000,)"
         R"("end_time":1700003600,"reason":0,"machine_type":1,)"
         R"("img":"https://images.example.invalid/slicer/tasks/2024/)" + n +
         R"(/preview-512x512.png?width=512&quality=80","material":"PLA Basic",)"
         R"("localtask":"4f9c2b7e-1a3d-4c8e-9b6f-)" + n + R"(00","source":"slicer","key":"a94a8fe5ccb19ba6)" + n +
         R"(ba4c8e","type":"fdm","printer_name":"Workshop printer )" + std::to_string(i % 7) +
         R"(","machine_name":"VX-200 Pro","gcode_name":"bracket-assembly-part-)" + n + R"(.gcode"})";
}

// A page of the print-task list of at least bytes bytes; entries gives its count.
std::string taskListReply(std::size_t bytes, unsigned& entries) {
  std::string text = R"({"code":1,"msg":"ok","pageData":{"page":1,"page_count":1,"total":)";
  std::string items;
  entries = 0;
  while (text.size() + items.size() < bytes) {
    if (entries) items += ',';
    items += taskEntry(entries++);
  }
  return text + std::to_string(entries) + R"(},"data":[)" + items + "]}";
}

// Entry i of the printer list as the service sends it: the members a list shows, each text its
// own, the function ids of its type and its firmware state (about 320 bytes).
std::string printerEntry(unsigned i) {
  std::string const n = std::to_string(1000000 + i);
  return R"({"id":)" + n + R"(,"device_status":1,"status":1,)"
         R"("name":"Workshop printer )" + n + R"(","key":"a94a8fe5ccb19ba6)" + n + R"(","model":"VX-200 Pro",)"
         R"("img":"https://img.example.invalid/p/)" + n + R"(.png","type":"fdm","machine_mac":"aa:bb:cc:)" +
         n + R"(","type_function_ids":[1,2,3,4],"version":{"firmware_version":"1.2.3","target_version":"1.2.4"}})";
}

// A printer list of at least bytes bytes; entries gives its count.
std::string printerListReply(std::size_t bytes, unsigned& entries) {
  std::string text = R"({"code":1,"msg":"ok","data":[)";
  entries = 0;
  while (text.size() < bytes) {
    if (entries) text += ',';
    text += printerEntry(entries++);
  }
  return text + "]}";
}

// A list reply whose data holds element again and again, bytes long in all: what a hostile
// cloud sends, gzip-compressed to a few KB.
std::string repeatedList(std::string const& element, std::size_t bytes) {
  std::string text = R"({"code":1,"msg":"ok","pageData":{"page":1,"page_count":1,"total":1},"data":[)";
  std::string const tail = "]}";
  text.reserve(bytes);
  while (text.size() + element.size() + 1 + tail.size() <= bytes) {
    text += element;
    text += ',';
  }
  text.back() = ']';
  text += '}';
  return text;
}

// Checks every entry of a print-task list page where it is delivered, keeping nothing of it.
class TaskListLog : public EventLog {
 public:
  using EventLog::event;
  void event(PrintTaskResponse const* tasks, unsigned n, unsigned page, unsigned pageCount,
             unsigned total) override {
    unsigned wrong = 0;
    for (unsigned i = 0; i < n; ++i) {
      PrintTaskResponse const& t = tasks[i];
      std::string const n = std::to_string(10000000 + i);
      bool const same = t.id == 10000000 + i && t.taskid == 20000000 + i && t.progress == i % 100 &&
                        t.end_time == 1700003600 && text(t.gcode_name) == "bracket-assembly-part-" + n + ".gcode" &&
                        text(t.img).find("/tasks/2024/" + n + "/") != std::string::npos &&
                        text(t.key) == "a94a8fe5ccb19ba6" + n + "ba4c8e" && text(t.machine_name) == "VX-200 Pro";
      if (!same) ++wrong;
    }
    std::lock_guard lock(mutex_);
    pages_.push_back({n, wrong, page, pageCount, total});
    changed_.notify_all();
  }

  static std::string text(char const* member) { return member ? member : "(null)"; }

  struct Page {
    unsigned count, wrong, page, pageCount, total;
  };
  std::vector<Page> waitPages(std::size_t count, std::chrono::milliseconds wait = 60s) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, wait, [&] { return pages_.size() >= count; });
    return pages_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Page> pages_;
};

// Calls with a record reply, each with its own event type.
struct RecordCall {
  char const* name;
  EventType type;
  void (*call)(ICloudClient*);
};
RecordCall const kRecordCalls[] = {
    {"printTaskList", EventType::PrintTaskList, [](ICloudClient* c) { c->printTaskList(1, 1, 10, 0); }},
    {"printHistory", EventType::PrintHistory, [](ICloudClient* c) { c->printHistory(1, 1, 10); }},
    {"printDetail", EventType::PrintDetail, [](ICloudClient* c) { c->printDetail(1); }},
    {"projectInfo", EventType::ProjectInfo, [](ICloudClient* c) { c->projectInfo(1); }},
    {"sliceInfo", EventType::SliceInfo, [](ICloudClient* c) { c->sliceInfo(1); }},
    {"modelInfo", EventType::ModelInfo, [](ICloudClient* c) { c->modelInfo(1); }},
};

class ReplyMemory : public ClientTest {};

// What replies too large to keep may cost when workers of a pool are answered by them at once:
// each worker holds at most one body, below the cap, and the process a few MiB besides.
long boundFor(unsigned workers) { return static_cast<long>(workers) * static_cast<long>(kReplyCap >> 10) + 32 * kMiB; }

// As many calls as the client's own pool has workers (one a core), all answered at once by a
// reply at the cap: one announced by its Content-Length (refused before its body is read), one
// without a length and one without end (both cut at the cap). Each call gets one event of its
// own type that says the reply was too large, the replies together stay within a bound, and
// afterwards the process is back within 16 MiB of where it was.
TEST_F(ReplyMemory, EveryWorkerAnsweredAtOnceByATooLargeReplyGetsOneEventAndStaysBounded) {
  struct Kind {
    char const* name;
    standin::Reply reply;
  } const kinds[] = {
      {"with Content-Length", {.contentType = kJson, .repeatCount = kReplyCap, .delayMs = 300}},
      {"without a length", {.contentType = kJson, .repeatCount = kReplyCap, .delayMs = 300, .noLength = true}},
      {"without end", {.contentType = kJson, .delayMs = 300, .endless = true}},
  };
  unsigned const workers = std::max(1u, std::thread::hardware_concurrency());
  client->updateToken("tok", 0);
  long const start = coretest::residentAfterTrimKiB();
  std::size_t answered = 0;
  for (auto const& kind : kinds) {
    SCOPED_TRACE(kind.name);
    cloud.reset();
    cloud.route("*", "/api/*", kind.reply);
    long const before = coretest::restartPeak();
    std::map<int, int> sent;
    for (unsigned i = 0; i < workers; ++i) {
      RecordCall const& c = kRecordCalls[i % std::size(kRecordCalls)];
      c.call(client);
      ++sent[static_cast<int>(c.type)];
    }
    auto events = log.waitFor(answered + workers, 60s);
    std::this_thread::sleep_for(200ms);  // a second answer would show by now
    events = log.events();
    long const growth = coretest::peakKiB() - before;
    ASSERT_EQ(events.size(), answered + workers);
    std::map<int, int> seen;
    for (std::size_t i = answered; i < events.size(); ++i) {
      EXPECT_EQ(events[i].isError, 1);
      EXPECT_EQ(events[i].code, kTooLarge) << std::hex << events[i].code;
      EXPECT_EQ(events[i].msg, "Maximum file size exceeded");
      ++seen[events[i].type];
    }
    EXPECT_EQ(seen, sent);
    answered = events.size();
    std::printf("[ figures  ] %u workers, replies %s: peak growth %ld MiB\n", workers, kind.name, growth / kMiB);
    if (kResidentSizesCount) EXPECT_LE(growth, boundFor(workers));
  }
  long const kept = coretest::residentAfterTrimKiB() - start;
  std::printf("[ figures  ] %ld MiB kept after\n", kept / kMiB);
  if (kResidentSizesCount) EXPECT_LE(kept, 16 * kMiB);
}

// A well-formed list page of 12 MiB, below the cap, reaches the host entry for entry, and its
// decoding takes at most four times its size at its peak.
TEST(LargeList, DecodesToTheSameRecordsWithinFourTimesItsSize) {
  standin::StandInCloud cloud;
  cloud_setPrefix(cloud.url("/api").c_str());
  TaskListLog log;
  ICloudClient* client = cloud_newCloudClient(&log, nullptr);
  ASSERT_NE(client, nullptr);
  client->config()->updateToken("tok", 0);
  unsigned entries = 0;
  std::size_t bytes = 0;
  {
    std::string const text = taskListReply(std::size_t{12} << 20, entries);
    bytes = text.size();
    cloud.route("GET", "/api/work/project/getProjects", standin::jsonReply(text));
  }
  long const before = coretest::restartPeak();
  client->printTaskList(1, 1, 10, 0);
  auto const pages = log.waitPages(1);
  long const growth = coretest::peakKiB() - before;
  ASSERT_EQ(pages.size(), 1u) << "events: " << log.events().size();
  EXPECT_EQ(pages[0].count, entries);
  EXPECT_EQ(pages[0].wrong, 0u);
  EXPECT_EQ(pages[0].page, 1u);
  EXPECT_EQ(pages[0].pageCount, 1u);
  EXPECT_EQ(pages[0].total, entries);
  EXPECT_TRUE(log.events().empty());
  client->release();
  long const after = coretest::residentAfterTrimKiB();
  std::printf("[ figures  ] list of %zu bytes, %u entries: peak growth %ld MiB, %.1f times its size; "
              "%ld MiB kept after\n", bytes, entries, growth / kMiB, growth * 1024.0 / static_cast<double>(bytes),
              (after - before) / kMiB);
  if (kResidentSizesCount) {
    EXPECT_LE(growth * 1024, static_cast<long>(4 * bytes));
    EXPECT_LE(after - before, 16 * kMiB);
  }
  cloud_setPrefix("");
}

// Counts the records the list overloads deliver; the printers are checked against printerEntry.
class RecordCounter : public EventLog {
 public:
  using EventLog::event;
  void event(PrinterResponse const* printers, unsigned n) override {
    for (unsigned i = 0; i < n; ++i) {
      PrinterResponse const& p = printers[i];
      std::string const id = std::to_string(1000000 + i);
      bool const same = p.id == static_cast<int>(1000000 + i) && TaskListLog::text(p.name) == "Workshop printer " + id &&
                        TaskListLog::text(p.key) == "a94a8fe5ccb19ba6" + id && p.type_function_ids.count == 4 &&
                        p.type_function_ids.data[3] == 4 && TaskListLog::text(p.version.target_version) == "1.2.4";
      if (!same) ++wrong;
    }
    delivered(n);
  }
  void event(FileInfoResponse const*, unsigned n, unsigned, unsigned, unsigned) override { delivered(n); }
  void event(MessageListResponse const*, unsigned n, unsigned, unsigned, unsigned) override { delivered(n); }

  void event(CloudEvent const* e) override {
    EventLog::event(e);
    ++answers;
  }

  // Whether there were at least count answers (events and lists) within the wait.
  bool waitAnswers(unsigned long count, std::chrono::milliseconds wait = 120s) {
    auto const end = std::chrono::steady_clock::now() + wait;
    while (answers < count && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(10ms);
    return answers >= count;
  }

  std::atomic<unsigned long> records{0}, lists{0}, wrong{0}, answers{0};

 private:
  void delivered(unsigned n) {
    records += n;
    ++lists;
    ++answers;
  }
};

// A stand-in cloud as the configured prefix, and a client with a token on the given pool (its
// own when null) that reports to log; the client and the prefix go with it.
template <typename Log>
struct Session {
  explicit Session(ITaskPool* pool = nullptr) {
    cloud_setPrefix(cloud.url("/api").c_str());
    client = cloud_newCloudClient(&log, pool);
    if (client) client->config()->updateToken("tok", 0);
  }
  ~Session() {
    if (client) client->release();
    cloud_setPrefix("");
  }
  Session(Session const&) = delete;
  Session& operator=(Session const&) = delete;

  standin::StandInCloud cloud;
  Log log;
  ICloudClient* client = nullptr;
};

// Lines of warnings and errors among the captured ones.
std::size_t warningLines(std::vector<velmorin::logger::testing::record> const& records) {
  return std::count_if(records.begin(), records.end(),
                       [](auto const& r) { return r.level >= velmorin::logger::level_enum::warn; });
}

// A list page just below the cap, as the cloud may send it.
constexpr std::size_t kPageAtTheCap = (std::size_t{159} << 20) / 10;

// Replies below the cap whose data is one tiny element again and again, gzip-compressed as a
// hostile cloud would send them (16 KB on the wire): read as the reading rules say, every element
// would be a full record, millions of them. Each call is answered as a reply too large to keep
// (one error event of its own type, no record) with one log line, and costs at most 128 MiB.
TEST(ReplyShape, AListOfTinyElementsIsRefusedAsTooLargeWithinTheBound) {
  struct Case {
    char const* name;
    EventType type;
    void (*call)(ICloudClient*);
    char const* element;
  } const cases[] = {
      {"printerList of 0", EventType::PrinterList, [](ICloudClient* c) { PrinterFilter const f{}; c->printerList(&f); }, "0"},
      {"printerList of {}", EventType::PrinterList, [](ICloudClient* c) { PrinterFilter const f{}; c->printerList(&f); }, "{}"},
      {"fileLists of 0", EventType::FileList, [](ICloudClient* c) { c->fileLists(1, 10, 0, 0, 0); }, "0"},
      {"getMessageList of 0", EventType::MessageList, [](ICloudClient* c) { c->getMessageList(0, 1, 10); }, "0"},
  };
  Session<RecordCounter> session;
  ASSERT_NE(session.client, nullptr);
  auto& [cloud, log, client] = session;
  for (auto const& c : cases) {
    SCOPED_TRACE(c.name);
    standin::Reply reply = standin::jsonReply(repeatedList(c.element, kPageAtTheCap));
    reply.gzip = true;
    cloud.route("*", "/api/*", reply);
    std::size_t const seen = log.events().size();
    velmorin::logger::testing::scoped_capture const capture(velmorin::logger::level_enum::warn);
    long const before = coretest::restartPeak();
    c.call(client);
    log.waitAnswers(seen + 1);
    std::this_thread::sleep_for(200ms);  // a second answer would show by now
    long const growth = coretest::peakKiB() - before;
    std::printf("[ figures  ] %s, %zu bytes gzip-compressed: peak growth %ld MiB\n", c.name, kPageAtTheCap,
                growth / kMiB);
    auto const events = log.events();
    EXPECT_EQ(log.lists, 0u);
    EXPECT_EQ(log.answers, seen + 1);
    ASSERT_EQ(events.size(), seen + 1);
    EXPECT_EQ(events.back().type, static_cast<int>(c.type));
    EXPECT_EQ(events.back().isError, 1);
    EXPECT_EQ(events.back().code, kTooLarge) << std::hex << events.back().code;
    EXPECT_EQ(events.back().msg, "Maximum file size exceeded");
    EXPECT_EQ(warningLines(capture.records()), 1u);
    if (kResidentSizesCount) EXPECT_LE(growth, 128 * kMiB);
  }
}

// A printer list just below the cap as the service sends it (about 52,000 printers) reaches the
// host printer for printer, within what one reply may cost.
TEST(LargeList, APrinterListAtTheCapDecodesWithinTheBound) {
  Session<RecordCounter> session;
  ASSERT_NE(session.client, nullptr);
  auto& [cloud, log, client] = session;
  unsigned entries = 0;
  cloud.route("*", "/api/*", standin::jsonReply(printerListReply(kPageAtTheCap, entries)));
  long const before = coretest::restartPeak();
  PrinterFilter const filter{};
  client->printerList(&filter);
  ASSERT_TRUE(log.waitAnswers(1));
  long const growth = coretest::peakKiB() - before;
  for (auto const& e : log.events()) ADD_FAILURE() << "event " << e.type << " code " << std::hex << e.code;
  EXPECT_EQ(log.lists, 1u);
  EXPECT_EQ(log.records, entries);
  EXPECT_EQ(log.wrong, 0u);
  std::printf("[ figures  ] printer list of %zu bytes, %u printers: peak growth %ld MiB\n", kPageAtTheCap, entries,
              growth / kMiB);
  if (kResidentSizesCount) EXPECT_LE(growth, 128 * kMiB);
}

// Sixteen host workers each decode a list of 1.3 MB at once; once malloc has given back what it
// holds free, the process is within 16 MiB of where it was before.
TEST(ReplyBurst, LeavesTheProcessWhereItWas) {
  constexpr int kWorkers = 16;
  standin::StandInCloud cloud;
  cloud_setPrefix(cloud.url("/api").c_str());
  standin::TestTaskPool pool(kWorkers);
  TaskListLog log;
  ICloudClient* client = cloud_newCloudClient(&log, &pool);
  ASSERT_NE(client, nullptr);
  client->config()->updateToken("tok", 0);
  // The server waits before it answers, so that every worker has a call of its own.
  auto const serve = [&](std::size_t bytes) {
    unsigned entries = 0;
    standin::Reply reply = standin::jsonReply(taskListReply(bytes, entries));
    reply.delayMs = 200;
    cloud.route("GET", "/api/work/project/getProjects", reply);
  };
  auto const round = [&](std::size_t done) {
    for (int i = 0; i < kWorkers; ++i) client->printTaskList(1, 1, 10, 0);
    return log.waitPages(done + kWorkers).size() - done;
  };
  // Every worker has made its first exchange and decoded a small list before the count starts.
  serve(1000);
  ASSERT_EQ(round(0), static_cast<std::size_t>(kWorkers));
  serve(1300000);
  long const before = coretest::restartPeak();
  ASSERT_EQ(round(kWorkers), static_cast<std::size_t>(kWorkers));
  long const peak = coretest::peakKiB() - before;
  pool.waitIdle();
  long const after = coretest::residentAfterTrimKiB();
  for (auto const& page : log.waitPages(2 * kWorkers)) EXPECT_EQ(page.wrong, 0u);
  std::printf("[ figures  ] %d workers, a list of 1.3 MB each: peak growth %ld MiB, %ld MiB kept after\n",
              kWorkers, peak / kMiB, (after - before) / kMiB);
  if (kResidentSizesCount) EXPECT_LE(after - before, 16 * kMiB);
  client->release();
  pool.release();
  cloud_setPrefix("");
}

}  // namespace

namespace {

// Every worker of a pool of 15, then of 32, answered at once by a printer list at the cap as the
// service sends it: together they stay within 512 MiB, every call is answered once with all its
// printers, and once client and pool are released the process is back within 16 MiB of where it
// started.
TEST(ReplyBurst, EveryWorkerAnsweredAtOnceByAListAtTheCapStaysWithinTheBound) {
  // Under the sanitizers, which read many times slower, smaller pages (still large replies):
  // the last of 32 waiting replies would otherwise wait longer than the server keeps it.
  std::size_t const page = kResidentSizesCount ? kPageAtTheCap : std::size_t{2} << 20;
  unsigned entries = 0;
  standin::Reply reply = standin::jsonReply(printerListReply(page, entries));
  reply.delayMs = 300;  // every worker has a call of its own before the first answer leaves
  for (int workers : {15, 32}) {
    SCOPED_TRACE(workers);
    long const start = coretest::residentAfterTrimKiB();
    long peak = 0;
    {
      standin::TestTaskPool pool(workers);
      Session<RecordCounter> session(&pool);
      ASSERT_NE(session.client, nullptr);
      auto& [cloud, log, client] = session;
      cloud.route("*", "/api/*", reply);
      long const before = coretest::restartPeak();
      PrinterFilter const filter{};
      for (int i = 0; i < workers; ++i) client->printerList(&filter);
      log.waitAnswers(workers, 300s);
      std::this_thread::sleep_for(300ms);  // a second answer would show by now
      peak = coretest::peakKiB() - before;
      EXPECT_EQ(log.answers, static_cast<unsigned long>(workers));
      EXPECT_EQ(log.lists, static_cast<unsigned long>(workers));
      EXPECT_EQ(log.records, static_cast<unsigned long>(workers) * entries);
      EXPECT_EQ(log.wrong, 0u);
      for (auto const& e : log.events()) ADD_FAILURE() << "event " << e.type << " code " << std::hex << e.code;
    }
    long const kept = coretest::residentAfterTrimKiB() - start;
    std::printf("[ figures  ] %d workers, a printer list of %zu bytes each: peak growth %ld MiB, %ld MiB kept after\n",
                workers, page, peak / kMiB, kept / kMiB);
    if (kResidentSizesCount) {
      EXPECT_LE(peak, 512 * kMiB);
      EXPECT_LE(kept, 16 * kMiB);
    }
  }
}

// Large replies whose bodies come slowly hold their places for longer than a stall, but they
// still receive: a reply waiting for a place waits for them, and every call gets its records.
TEST(ReplyBurst, AReplyWaitsForLargeRepliesThatAreSlowToArrive) {
  constexpr int kCalls = 4;  // one more than the large replies a process holds at once
  standin::TestTaskPool pool(kCalls);
  Session<RecordCounter> session(&pool);
  ASSERT_NE(session.client, nullptr);
  auto& [cloud, log, client] = session;
  unsigned entries = 0;
  standin::Reply reply = standin::jsonReply(printerListReply(std::size_t{2} << 20, entries));
  reply.trickleBytes = 64 << 10;  // a body takes over 6 s
  reply.trickleMs = 200;
  cloud.route("*", "/api/*", reply);
  PrinterFilter const filter{};
  for (int i = 0; i < kCalls; ++i) client->printerList(&filter);
  EXPECT_TRUE(log.waitAnswers(kCalls, 120s));
  pool.waitIdle();
  EXPECT_EQ(log.lists, static_cast<unsigned long>(kCalls));
  EXPECT_EQ(log.records, static_cast<unsigned long>(kCalls) * entries);
  for (auto const& e : log.events()) ADD_FAILURE() << "event " << e.type << " code " << std::hex << e.code;
}

// Handlers of large lists that wait, each until another call has been answered, as a host that
// waits inside a handler for another call's answer does. The large replies a process holds at
// once are held by them; a further large reply waits for memory they hold, and is refused as too
// large to keep once nothing has moved for a while, which answers the waiting handlers; a small
// reply meanwhile is answered at once.
class WaitingHost : public RecordCounter {
 public:
  using RecordCounter::event;
  void event(PrinterResponse const* printers, unsigned n) override {
    RecordCounter::event(printers, n);
    std::unique_lock lock(mutex_);
    ++waiting_;
    changed_.notify_all();
    changed_.wait_for(lock, 120s, [&] { return refused_; });
    --waiting_;
  }
  void event(MessageListResponse const* messages, unsigned n, unsigned page, unsigned pages, unsigned total) override {
    RecordCounter::event(messages, n, page, pages, total);
    std::lock_guard lock(mutex_);
    smallWhileHeld_ = waiting_ == held_ && !refused_;
  }
  void event(CloudEvent const* e) override {
    RecordCounter::event(e);
    std::lock_guard lock(mutex_);
    refused_ = true;
    changed_.notify_all();
  }

  bool waitForWaiting(int count) {
    std::unique_lock lock(mutex_);
    held_ = count;
    return changed_.wait_for(lock, 120s, [&] { return waiting_ == count; });
  }
  bool smallWhileHeld() {
    std::lock_guard lock(mutex_);
    return smallWhileHeld_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int waiting_ = 0;
  int held_ = -1;
  bool refused_ = false;
  bool smallWhileHeld_ = false;
};

TEST(ReplyBurst, HandlersThatWaitForAnotherAnswerCannotStallTheOthersForEver) {
  constexpr int kHolders = 3;  // the large replies a process holds at once
  standin::TestTaskPool pool(8);
  Session<WaitingHost> session(&pool);
  ASSERT_NE(session.client, nullptr);
  auto& [cloud, host, client] = session;
  unsigned entries = 0;
  cloud.route("*", "/api/work/printer/getPrinters", standin::jsonReply(printerListReply(std::size_t{2} << 20, entries)));
  cloud.route("*", "/api/v2/message/getMessages",
              standin::jsonReply(R"({"code":1,"msg":"ok","pageData":{"page":1,"page_count":1,"total":1},"data":[{}]})"));
  PrinterFilter const filter{};
  for (int i = 0; i < kHolders; ++i) client->printerList(&filter);
  ASSERT_TRUE(host.waitForWaiting(kHolders));
  client->printerList(&filter);
  client->getMessageList(0, 1, 10);
  EXPECT_TRUE(host.waitAnswers(kHolders + 2, 120s));
  pool.waitIdle();
  EXPECT_TRUE(host.smallWhileHeld());
  EXPECT_EQ(host.lists, static_cast<unsigned long>(kHolders + 1));
  auto const events = host.events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, static_cast<int>(EventType::PrinterList));
  EXPECT_EQ(events[0].code, kTooLarge) << std::hex << events[0].code;
  EXPECT_EQ(host.answers, static_cast<unsigned long>(kHolders + 2));
}

}  // namespace
