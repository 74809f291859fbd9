// Printer discovery against stand-in printers in network namespaces the test makes itself.
#include "netns.h"
#include "no_new_threads.h"

#include <devscout/address.h>
#include <devscout/search.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using clock_type = std::chrono::steady_clock;

namespace {

struct Found {
  std::string id;
  std::string model;
  std::string location;
  // Orders by the three fields together, so a multiset counts two reports as equal just when id,
  // model and location agree.
  bool operator<(Found const& other) const {
    return std::tie(id, model, location) < std::tie(other.id, other.model, other.location);
  }
  bool operator==(Found const& other) const = default;
};

// What the search reported, collected from whichever threads it calls on.
class Results {
 public:
  // This and search_from_callback are read without the lock on the search's threads, so set them
  // before the search starts.
  std::chrono::milliseconds printer_call_time{0};
  bool search_from_callback = false;

  // Matches the C-style callback of search_devices; user must point to a Results that outlives the
  // search.
  static void callback(void* user, const char* id, const char* model, const char* location, int done) {
    static_cast<Results*>(user)->take(id, model, location, done);
  }

  bool wait_done(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Tests the stored count rather than the signal, so a final call that came before this wait is
    // not missed. False means the limit passed first.
    return cv_.wait_for(lock, limit, [this] { return finals_ > 0; });
  }

  std::multiset<Found> printers() {
    std::lock_guard<std::mutex> lock(mutex_);
    return printers_;
  }
  int finals() {
    std::lock_guard<std::mutex> lock(mutex_);
    return finals_;
  }
  // Broken callback rules are stored as text here, so the test thread can assert on them instead
  // of the thread that made the call.
  std::vector<std::string> faults() {
    std::lock_guard<std::mutex> lock(mutex_);
    return faults_;
  }
  std::vector<int> searches_from_callback() {
    std::lock_guard<std::mutex> lock(mutex_);
    return nested_;
  }
  clock_type::time_point done_at() {
    std::lock_guard<std::mutex> lock(mutex_);
    return done_at_;
  }

 private:
  // Checks the callback's contract while recording: a final call carries no texts and comes once
  // the printer calls have returned, and no printer call follows it. The lock is dropped in the
  // middle of a printer call, otherwise a final call that came too early would wait for the lock
  // and its overlap would go unseen.
  void take(const char* id, const char* model, const char* location, int done) {
    if (done != 0) {
      std::lock_guard<std::mutex> lock(mutex_);
      if (id != nullptr || model != nullptr || location != nullptr) faults_.push_back("final call with texts");
      if (in_flight_ != 0) faults_.push_back("final call while a printer call runs");
      ++finals_;
      done_at_ = clock_type::now();
      cv_.notify_all();
      return;
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (finals_ != 0) faults_.push_back("printer call after the final call");
      if (id == nullptr || model == nullptr || location == nullptr) {
        faults_.push_back("printer call with a null text");
        return;
      }
      printers_.insert(Found{id, model, location});
      // Raised under the same lock as the insert and lowered after the sleep, so a final call
      // arriving in between finds it above zero.
      ++in_flight_;
    }
    // Stays -1 when no nested search was asked for, and then nothing is added to nested_.
    int nested = -1;
    if (search_from_callback) nested = search_devices("", 1, 100, nullptr, &Results::callback);
    // Long enough that a final call not waiting for this one would overlap it.
    std::this_thread::sleep_for(printer_call_time);
    std::lock_guard<std::mutex> lock(mutex_);
    if (nested != -1) nested_.push_back(nested);
    --in_flight_;
  }

  // Guards the members below it, which the callback threads write and the test thread reads.
  std::mutex mutex_;
  std::condition_variable cv_;
  std::multiset<Found> printers_;
  std::vector<std::string> faults_;
  std::vector<int> nested_;
  int in_flight_ = 0;
  int finals_ = 0;
  clock_type::time_point done_at_{};
};

std::string printer_reply(std::string const& st, std::string const& location, std::string const& usn) {
  // The closing empty line ends the head; a reply cut before it is one the search drops.
  return "HTTP/1.1 200 OK\r\nCACHE-CONTROL: max-age=1800\r\nST: " + st + "\r\nUSN: " + usn +
         "\r\nLOCATION: " + location + "\r\n\r\n";
}

std::string json_text(std::string const& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      // Room for the backslash, the u, four hex digits and the terminator: seven bytes.
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

struct Reply {
  std::string from;
  std::string text;
};

class DiscoveryTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string why;
    // The lab is shared by the whole suite and owned through a raw static pointer that
    // TearDownTestSuite deletes. When it cannot be made the pointer stays null and why_ keeps the
    // reason for SetUp.
    lab_ = NetworkLab::make(why).release();
    if (lab_ == nullptr) why_ = why;
  }
  static void TearDownTestSuite() {
    delete lab_;
    lab_ = nullptr;
  }

  void SetUp() override {
    if (lab_ == nullptr) {
      // On a machine that sets CI to "true" a missing lab is a failure, so the suite cannot drop
      // out there unnoticed. Elsewhere the tests are skipped.
      if (const char* ci = std::getenv("CI"); ci != nullptr && std::string(ci) == "true") {
        FAIL() << why_;
      }
      GTEST_SKIP() << why_;
    }
    // Process id and test name keep runs in parallel from sharing files.
    dir_ = "/tmp/devscout-discovery-" + std::to_string(getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::system(("rm -rf " + dir_ + " && mkdir -p " + dir_).c_str());
  }
  void TearDown() override {
    // The responder writes its record into dir_, so it is stopped before the directory is removed.
    responder_.reset();
    // TearDown also runs after a skipped or failed SetUp, when dir_ is still empty.
    if (!dir_.empty()) std::system(("rm -rf " + dir_).c_str());
  }

  // Starts the stand-in printers; false (with a test failure) when they do not come up.
  bool serve(std::vector<Reply> const& replies, std::string const& flood = "") {
    std::ostringstream config;
    config << "{\"listen\": [\"10.99.0.2\", \"10.98.0.2\"], \"record\": " << json_text(requests_path())
           << ", \"replies\": [";
    for (std::size_t i = 0; i < replies.size(); ++i) {
      config << (i ? ", " : "") << "{\"from\": " << json_text(replies[i].from)
             << ", \"text\": " << json_text(replies[i].text) << "}";
    }
    config << "]";
    // The flood of eight seconds outlasts the searches tested against it, so a search that waited
    // for silence would be noticeably late.
    if (!flood.empty()) config << ", \"flood\": {\"from\": \"10.99.0.2\", \"seconds\": 8, \"text\": " << json_text(flood) << "}";
    config << "}";
    std::string const path = dir_ + "/responder.json";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the responder starts to read it.
    std::ofstream(path) << config.str();
    responder_ = std::make_unique<NamespaceProcess>(lab_->responder(), SSDP_RESPONDER, path);
    // ASSERT_TRUE would need a function returning void, so the failure is recorded here and the
    // bool lets the caller stop.
    EXPECT_TRUE(responder_->ready()) << "the stand-in printer did not start";
    return responder_->ready();
  }

  std::string requests_path() const { return dir_ + "/requests"; }

  std::vector<std::string> requests() const {
    std::ifstream in(requests_path(), std::ios::binary);
    std::string const all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> out;
    std::size_t start = 0;
    // The record ends each request with a NUL byte, since the requests themselves contain line
    // breaks. Text after the last NUL is left out: A, NUL, B, NUL, C gives A and B.
    for (std::size_t end; (end = all.find('\0', start)) != std::string::npos; start = end + 1) {
      out.push_back(all.substr(start, end - start));
    }
    return out;
  }

  // A search from the searcher namespace; the test thread stays there until it returns.
  int search(const char* filter, int repeat, int timeout, Results& results, std::chrono::milliseconds limit = 10s) {
    EnterNamespace inside(lab_->searcher());
    EXPECT_TRUE(inside.entered());
    if (!inside.entered()) return -1;
    // Never search anywhere but the private network.
    unsigned* list = nullptr;
    unsigned long count = 0;
    EXPECT_TRUE(getAllIPAdress(&list, &count));
    std::set<std::string> addresses;
    for (unsigned long i = 0; i < count; ++i) addresses.insert(ntoa(list[i]));
    EXPECT_EQ(addresses, (std::set<std::string>{"10.99.0.1", "10.98.0.1"}));
    // Leaves before a datagram is sent; the EXPECT above records the failure but does not stop the
    // function.
    if (addresses != std::set<std::string>{"10.99.0.1", "10.98.0.1"}) return -1;

    started_ = clock_type::now();
    int const result = search_devices(filter, repeat, timeout, &results, &Results::callback);
    if (result == search_started) {
      // wait_done comes first because it has a limit and can report an overrun.
      // wait_search_devices then blocks until the search is over, so the caller's results cannot
      // go out of scope while callbacks still use them.
      EXPECT_TRUE(results.wait_done(limit)) << "the search did not end";
      wait_search_devices();
    }
    return result;
  }

  // Runs from just before search_devices to the final call, so it means something only after that
  // call has come; until then done_at is the clock's epoch.
  std::chrono::milliseconds took(Results& results) const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(results.done_at() - started_);
  }

  static NetworkLab* lab_;
  static std::string why_;
  std::string dir_;
  std::unique_ptr<NamespaceProcess> responder_;
  clock_type::time_point started_{};
};

NetworkLab* DiscoveryTest::lab_ = nullptr;
std::string DiscoveryTest::why_;

// The search target that a search for "X1" asks for and accepts in replies.
std::string const st_x1 = "vl:3dprinter:X1";

}  // namespace

// Covers both sources of an id: the first printer is known by its cn, while ctrlType=lan makes the
// second one known by its USN. The model is read from "modelId =", with the space before the
// equals sign.
TEST_F(DiscoveryTest, FindsEveryPrinterThenEndsWithOneFinalCall) {
  ASSERT_TRUE(serve({
      {"10.99.0.2", printer_reply(st_x1, "http://10.99.0.2:80/info?modelId =M1&cn=SN-A", "uuid:a")},
      {"10.99.0.3", printer_reply(st_x1, "http://10.99.0.3/info?modelId =M2&cn=SN-B&ctrlType=lan", "uuid:b")},
  }));
  Results results;
  // Keeps a printer call running for a good part of the 500 ms search, which gives an early final
  // call a chance to overlap it and be recorded as a fault.
  results.printer_call_time = 300ms;
  results.search_from_callback = true;
  ASSERT_EQ(search("X1", 1, 500, results), search_started);

  std::multiset<Found> const expected = {
      {"SN-A", "M1", "http://10.99.0.2:80/info?modelId =M1&cn=SN-A"},
      {"uuid:b", "M2", "http://10.99.0.3/info?modelId =M2&cn=SN-B&ctrlType=lan"},
  };
  EXPECT_EQ(results.printers(), expected);
  EXPECT_EQ(results.finals(), 1);
  EXPECT_TRUE(results.faults().empty()) << results.faults().front();
  // A search started from a callback finds the running one.
  EXPECT_EQ(results.searches_from_callback(), (std::vector<int>{search_already_running, search_already_running}));

  // One request from each local address, the filter in its search target.
  std::string const request =
      "M-SEARCH * HTTP/1.1\r\nHost: 239.255.255.250:1900\r\nST: vl:3dprinter:X1\r\nMan: \"ssdp:discover\"\r\n"
      "MX: 5\r\n\r\n";
  // The filter X1 adds two bytes to the 99 of a request without one.
  EXPECT_EQ(request.size(), 101u);
  EXPECT_EQ(requests(), (std::vector<std::string>{request, request}));
}

TEST_F(DiscoveryTest, SearchesEveryLocalAddressAtOnce) {
  ASSERT_TRUE(serve({
      {"10.99.0.2", printer_reply(st_x1, "http://10.99.0.2/?cn=ONE", "uuid:1")},
      {"10.98.0.2", printer_reply(st_x1, "http://10.98.0.2/?cn=TWO", "uuid:2")},
  }));
  Results results;
  // Two passes make each printer answer twice, and the search does not merge the repeats, so the
  // expected multiset holds both entries twice.
  ASSERT_EQ(search("X1", 2, 400, results), search_started);
  // Both links searched side by side: two passes of 400 ms each, not four.
  EXPECT_LT(took(results), 800ms + 1500ms);
  std::multiset<Found> const expected = {
      {"ONE", "", "http://10.99.0.2/?cn=ONE"}, {"ONE", "", "http://10.99.0.2/?cn=ONE"},
      {"TWO", "", "http://10.98.0.2/?cn=TWO"}, {"TWO", "", "http://10.98.0.2/?cn=TWO"},
  };
  EXPECT_EQ(results.printers(), expected);
  EXPECT_EQ(results.finals(), 1);
}

TEST_F(DiscoveryTest, ALaterAddressQueryLeavesARunningSearchAlone) {
  ASSERT_TRUE(serve({
      {"10.99.0.2", printer_reply(st_x1, "http://10.99.0.2/?cn=ONE", "uuid:1")},
      {"10.98.0.2", printer_reply(st_x1, "http://10.98.0.2/?cn=TWO", "uuid:2")},
  }));
  EnterNamespace inside(lab_->searcher());
  ASSERT_TRUE(inside.entered());
  Results results;
  // Calls search_devices directly, because the search helper would not return until the search was
  // over and the address query has to fall inside it.
  ASSERT_EQ(search_devices("X1", 1, 400, &results, &Results::callback), search_started);
  {
    // Refills the library's address list, here with nothing, while the search starts up.
    EnterNamespace lonely(lab_->lonely());
    ASSERT_TRUE(lonely.entered());
    unsigned* list = nullptr;
    unsigned long count = 0;
    EXPECT_FALSE(getAllIPAdress(&list, &count));
  }
  // Both printers can be found only if the running search works from its own copy of the
  // addresses, not from the list the query has just emptied.
  ASSERT_TRUE(results.wait_done(10s));
  wait_search_devices();
  std::multiset<Found> const expected = {{"ONE", "", "http://10.99.0.2/?cn=ONE"}, {"TWO", "", "http://10.98.0.2/?cn=TWO"}};
  EXPECT_EQ(results.printers(), expected);
}

TEST_F(DiscoveryTest, DropsRepliesItMustNotBelieve) {
  std::string const good = "http://10.99.0.2/?modelId =M&cn=GOOD";
  ASSERT_TRUE(serve({
      {"10.99.0.2", printer_reply(st_x1, good, "uuid:good")},
      {"10.99.0.2", printer_reply("vl:3dprinter:X2", "http://10.99.0.2/?cn=OTHER-MODEL", "uuid:x2")},
      {"10.99.0.2", printer_reply("upnp:rootdevice", "http://10.99.0.2/?cn=NOT-A-PRINTER", "uuid:r")},
      {"10.99.0.2", "HTTP/1.1 404 Not Found\r\nST: vl:3dprinter:X1\r\nLOCATION: http://10.99.0.2/?cn=404\r\n\r\n"},
      {"10.99.0.2", printer_reply(st_x1, "http://10.99.0.77/?cn=SPOOFED", "uuid:spoof")},
      {"10.99.0.3", printer_reply(st_x1, "http://10.99.0.2/?cn=SPOOFED-NEIGHBOUR", "uuid:spoof2")},
      // The sender's address after user information: a reader may go to the host before it.
      {"10.99.0.2", printer_reply(st_x1, "http://10.99.0.77\\@10.99.0.2/?cn=USERINFO", "uuid:userinfo")},
      {"10.99.0.2", printer_reply(st_x1, "https://10.99.0.2/?cn=HTTPS", "uuid:https")},
      {"10.99.0.2", printer_reply(st_x1, "http://10.99.0.2:0/?cn=PORT-0", "uuid:port0")},
      {"10.99.0.2", printer_reply(st_x1, "http://10.99.0.2:65536/?cn=PORT-HIGH", "uuid:porthigh")},
      {"10.99.0.2", "HTTP/1.1 200 OK\r\nSt: vl:3dprinter:X1\r\nLocation: http://10.99.0.2/?cn=CASE\r\n\r\n"},
      {"10.99.0.2", "HTTP/1.1 200 OK\r\nST: vl:3dprinter:X1\r\nLOCATION: http://10.99.0.2/?cn=CUT"},
      {"10.99.0.2", printer_reply(st_x1, "http://10.99.0.2/?modelId =N", "uuid:no-cn")},
      // Longer than the receive buffer: the head within its first 1400 bytes still counts...
      {"10.99.0.3", printer_reply(st_x1, "http://10.99.0.3/?cn=LONG-BODY", "uuid:l") + std::string(1500, 'b')},
      // ...a head that only ends beyond them does not.
      {"10.99.0.3", "HTTP/1.1 200 OK\r\nST: vl:3dprinter:X1\r\nLOCATION: http://10.99.0.3/?cn=LONG-HEAD\r\nX-PAD: " +
                        std::string(1400, 'p') + "\r\n\r\n"},
  }));
  Results results;
  ASSERT_EQ(search("X1", 1, 400, results), search_started);
  // Without a cn the printer is still reported, under its USN.
  std::multiset<Found> const expected = {{"GOOD", "M", good},
                                         {"uuid:no-cn", "N", "http://10.99.0.2/?modelId =N"},
                                         {"LONG-BODY", "", "http://10.99.0.3/?cn=LONG-BODY"}};
  // The whole set is compared, so a reply wrongly let through fails the test as surely as a good
  // one that is lost.
  EXPECT_EQ(results.printers(), expected);
  EXPECT_EQ(results.finals(), 1);
}

TEST_F(DiscoveryTest, NoFilterSearchesForEveryPrinter) {
  ASSERT_TRUE(serve({
      {"10.99.0.2", printer_reply("vl:3dprinter:ANY", "http://10.99.0.2/", "uuid:any")},
  }));
  Results results;
  ASSERT_EQ(search(nullptr, 1, 300, results), search_started);
  EXPECT_EQ(results.printers(), (std::multiset<Found>{{"uuid:any", "", "http://10.99.0.2/"}}));
  std::vector<std::string> const sent = requests();
  ASSERT_FALSE(sent.empty());
  // A null filter leaves the bare "vl:3dprinter:" prefix as target, two bytes shorter than the
  // request for X1.
  EXPECT_EQ(sent.front().size(), 99u);
  EXPECT_NE(sent.front().find("\r\nST: vl:3dprinter:\r\n"), std::string::npos);
}

TEST_F(DiscoveryTest, OneSearchAtATime) {
  ASSERT_TRUE(serve({}));
  EnterNamespace inside(lab_->searcher());
  ASSERT_TRUE(inside.entered());
  Results first;
  ASSERT_EQ(search_devices("", 1, 400, &first, &Results::callback), search_started);
  Results second;
  // The refusal comes at once and second's callback is not used, which is why its count of final
  // calls stays 0 below.
  EXPECT_EQ(search_devices("", 1, 400, &second, &Results::callback), search_already_running);
  wait_search_devices();
  // The final call has come before the wait ends.
  EXPECT_EQ(first.finals(), 1);
  EXPECT_EQ(second.finals(), 0);

  Results third;
  // Starting again right after the wait shows that the running flag is already clear when
  // wait_search_devices returns.
  ASSERT_EQ(search_devices("", 1, 100, &third, &Results::callback), search_started);
  wait_search_devices();
  EXPECT_EQ(third.finals(), 1);
}

TEST_F(DiscoveryTest, WaitingForASearchSleeps) {
  ASSERT_TRUE(serve({}));
  EnterNamespace inside(lab_->searcher());
  ASSERT_TRUE(inside.entered());
  Results results;
  ASSERT_EQ(search_devices("", 2, 500, &results, &Results::callback), search_started);
  std::clock_t const cpu_before = std::clock();
  auto const wall_before = clock_type::now();
  wait_search_devices();
  double const cpu = double(std::clock() - cpu_before) / CLOCKS_PER_SEC;
  double const wall = std::chrono::duration<double>(clock_type::now() - wall_before).count();
  // Two passes of 500 ms should take about a second. A much shorter wait would mean that the
  // search was hardly running, and the processor time below would prove nothing.
  ASSERT_GT(wall, 0.8);
  // std::clock counts the whole process; the search's own threads use a little of it, a
  // spinning wait would use a whole core.
  EXPECT_LT(cpu, wall * 0.5);
}

TEST_F(DiscoveryTest, TimeOutsBoundTheSearch) {
  struct Case {
    int repeat;
    int timeout;
    std::chrono::milliseconds at_least;
    std::chrono::milliseconds at_most;  // passes, plus the pool's idle time and some slack
  };
  ASSERT_TRUE(serve({{"10.99.0.2", printer_reply(st_x1, "http://10.99.0.2/?cn=P", "uuid:p")}}));
  // The first row has to last its two passes of 300 ms. A timeout or repeat of zero or less is not
  // refused: the search starts, ends soon and still makes its one final call.
  for (Case const& c : {Case{2, 300, 600ms, 3000ms}, Case{1, 0, 0ms, 2500ms}, Case{1, -20, 0ms, 2500ms},
                        Case{0, 500, 0ms, 2500ms}, Case{-4, 500, 0ms, 2500ms}}) {
    Results results;
    ASSERT_EQ(search("X1", c.repeat, c.timeout, results), search_started);
    EXPECT_GE(took(results), c.at_least) << c.repeat << " x " << c.timeout;
    EXPECT_LE(took(results), c.at_most) << c.repeat << " x " << c.timeout;
    EXPECT_EQ(results.finals(), 1);
  }
}

TEST_F(DiscoveryTest, AFloodOfDatagramsStillEndsOnTime) {
  ASSERT_TRUE(serve({}, printer_reply(st_x1, "http://10.99.0.2/?cn=LOUD", "uuid:loud")));
  Results results;
  // The wait limit of 20 s is longer than the flood, so a search that runs until the flood stops
  // fails on the time check below instead of in the helper.
  ASSERT_EQ(search("X1", 1, 300, results, 20s), search_started);
  EXPECT_LT(took(results), 4000ms);  // the stand-in floods for eight seconds
  std::size_t const reported = results.printers().size();
  EXPECT_GT(reported, 10u);  // the flood did reach the search
  EXPECT_EQ(results.finals(), 1);
  std::cout << "flood: " << reported << " replies reported in " << took(results).count() << " ms\n";
}

TEST_F(DiscoveryTest, OnlyALoopBackMeansNoSearch) {
  EnterNamespace inside(lab_->lonely());
  ASSERT_TRUE(inside.entered());
  unsigned* list = nullptr;
  unsigned long count = 0;
  EXPECT_FALSE(getAllIPAdress(&list, &count));
  Results results;
  // There is no search to wait for after this result, and the callback gets no final call, so a
  // caller must not wait for one.
  EXPECT_EQ(search_devices("", 1, 100, &results, &Results::callback), search_no_address);
  // The flag was given back: the next call finds no address again rather than a search.
  EXPECT_EQ(search_devices("", 1, 100, &results, &Results::callback), search_no_address);
  EXPECT_EQ(results.finals(), 0);
}

TEST_F(DiscoveryTest, RefusesFiltersThatWouldAddRequestLines) {
  // This namespace has no address to search from, so a filter wrongly accepted would come back as
  // search_no_address and send nothing.
  EnterNamespace inside(lab_->lonely());
  ASSERT_TRUE(inside.entered());
  Results results;
  // Line breaks would end the ST line and let the filter add headers of its own; the tab and the
  // 0x7f byte show that other control characters are refused too.
  for (const char* filter : {"X1\r\nMX: 1", "X1\n", "X1\r", "\tX1", "X\x7f"}) {
    EXPECT_EQ(search_devices(filter, 1, 100, &results, &Results::callback), search_bad_argument) << filter;
  }
  EXPECT_EQ(search_devices("X1", 1, 100, &results, nullptr), search_bad_argument);
  // A valid filter and callback get past the argument check and fail at the address step, so the
  // refusals above are due to the arguments and not to the namespace.
  EXPECT_EQ(search_devices("X1", 1, 100, &results, &Results::callback), search_no_address);
}

TEST_F(DiscoveryTest, ASearchThreadThatCannotStartFreesTheFlag) {
  ASSERT_TRUE(serve({}));
  EnterNamespace inside(lab_->searcher());
  ASSERT_TRUE(inside.entered());
  Results refused;
  int result = -1;
  {
    NoNewThreads no_threads;
    result = search_devices("", 1, 100, &refused, &Results::callback);
    // Thread creation is put back before anything else happens, so the skip below and the search
    // at the end run under normal conditions.
    no_threads.restore();
    if (!no_threads.refused()) {
      // If the thread did start, its callbacks write to refused, so the search must end before the
      // skip leaves this scope.
      if (result == search_started) wait_search_devices();
      GTEST_SKIP() << "this runtime makes threads whatever the default stack size";
    }
  }
  EXPECT_EQ(result, search_not_started);
  // A search that did not start reports through its result alone, with no final call.
  EXPECT_EQ(refused.finals(), 0);
  Results next;
  // Would give search_already_running if the failed start had left the flag set.
  ASSERT_EQ(search_devices("", 1, 100, &next, &Results::callback), search_started);
  wait_search_devices();
  EXPECT_EQ(next.finals(), 1);
}
