// How each printer call's outcome reaches the host: records, events and their code words, the
// values events carry, the answer without a token, and arguments that cannot be sent.
#include "printer_host.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using printertest::PrinterCloudTest;
using servicetest::SeenEvent;

namespace {

constexpr int kNotSentWord = 0x0BFFFFFF;  // the code -1 of a request never set up

// The content type alone makes such a reply count as not JSON: even the well-formed body
// {"code":1} is expected to end in an error with the number 0.
standin::Reply plain(std::string body) {
  standin::Reply reply;
  reply.contentType = "text/plain; charset=UTF-8";
  reply.body = std::move(body);
  return reply;
}

// One row of a code word table: the reply to serve and the isError, code and msg its single event
// must have. The name only labels a failing row.
struct Outcome {
  char const* name;
  standin::Reply reply;
  int isError;
  int code;
  std::string msg;
};

}  // namespace

// Fixture for calls that do reach the server. The host's record lists are not cleared between
// answers, so tests that call answer() repeatedly count records over the whole test.
class PrinterOutcomes : public PrinterCloudTest {
 protected:
  // The base SetUp has to run first, as client is used right after it. Without a token the calls
  // would be answered locally and the canned replies never asked for.
  void SetUp() override {
    PrinterCloudTest::SetUp();
    client->config()->updateToken("tok", 0);
  }
  // One call against one reply; the events it produced.
  std::vector<SeenEvent> answer(standin::Reply const& reply, std::function<void(ICloudClient*)> const& call,
                                std::size_t calls = 1) {
    cloud.reset();
    cloud.route("*", "/*", reply);
    host.events.clear();
    // The count is taken before the call, because a reply may reach the host on another thread
    // before the call returns.
    std::size_t const before = host.calls();
    call(client);
    EXPECT_TRUE(host.waitCalls(before + calls));
    // Waiting for the expected number cannot show one too many, so a short pause gives a surplus
    // event or record time to arrive before the count is compared again.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(host.calls(), before + calls);
    // A copy is returned, so results stay valid when the next answer() clears host.events. An
    // empty result still means the host was called, with a record instead of an event.
    return host.events;
  }
};

// The record completion: the record on success and nothing else; otherwise one error event
// whose code takes its category from the number (server code or HTTP status).
TEST_F(PrinterOutcomes, RecordCompletionCodeWords) {
  // Small server codes get the category 0x08000000 and 500 gets 0x20000000: 5 gives 0x08000005,
  // 500 (0x1F4) gives 0x200001F4. For an HTTP failure the status supplies the number and its
  // reason phrase the msg, even when the body says code 1.
  Outcome const cases[] = {
      {"server code 5", json(R"({"code":5,"msg":"busy"})"), 1, 0x08000005, "busy"},
      {"server code 500", json(R"({"code":500,"msg":"oops"})"), 1, 0x200001F4, "oops"},
      {"HTTP 500", json(R"({"code":1})", 500), 1, 0x200001F4, "Internal Server Error"},
      {"HTTP 404", json("", 404), 1, 0x20000194, "Not Found"},
      {"not JSON", plain(R"({"code":1})"), 1, 0x08000000, ""},
      {"no body", json(""), 1, 0x08000000, ""},
  };
  std::function<void(ICloudClient*)> const calls[] = {
      [](ICloudClient* c) { c->printerDetail(1); },
      [](ICloudClient* c) { c->printerTool(1, 2, 3); },
      [](ICloudClient* c) { c->sendToPrinters(1, nullptr, 0); },
  };
  // Runs parallel to calls: entry i is the event type of call i, so both arrays must be changed
  // together.
  EventType const types[] = {EventType::PrinterDetail, EventType::PrinterTool, EventType::SendToPrinters};
  for (std::size_t i = 0; i < std::size(calls); ++i) {
    for (auto const& c : cases) {
      SCOPED_TRACE(c.name);
      auto const events = answer(c.reply, calls[i]);
      ASSERT_EQ(events.size(), 1u);
      EXPECT_EQ(events[0].type, types[i]);
      EXPECT_EQ(events[0].isError, c.isError);
      EXPECT_EQ(events[0].code, c.code);
      EXPECT_EQ(events[0].msg, c.msg);
      EXPECT_TRUE(events[0].values.empty());
    }
  }
  EXPECT_TRUE(answer(json(R"({"code":1,"data":{"id":3}})"), calls[0]).empty());
  // Exactly one record after all the rows above also shows that none of the failing printerDetail
  // replies delivered one.
  ASSERT_EQ(host.details.items.size(), 1u);
  EXPECT_EQ(host.details.items[0].id, 3);
}

TEST_F(PrinterOutcomes, ATransportFailureCarriesTheLibcurlCode) {
  // The server answers with something that is not HTTP, so there is neither a status nor a server
  // code to report.
  standin::Reply broken;
  broken.garbage = true;
  auto const events = answer(broken, [](ICloudClient* c) { c->printerDetail(1); });
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].isError, 1);
  // 0x7C000000 selects the category bits and 0x3FFFFFF the number. The exact libcurl code is not
  // pinned, only that it is non-zero and below 100.
  EXPECT_EQ(events[0].code & 0x7C000000, 0x08000000);
  EXPECT_LT(events[0].code & 0x3FFFFFF, 100);
  EXPECT_NE(events[0].code & 0x3FFFFFF, 0);
}

// The event completion: one event for every reply; a 200 reply's server code is always in
// the high category, success included.
TEST_F(PrinterOutcomes, EventCompletionCodeWords) {
  // The same server code 5 that gives 0x08000005 in the record completion gives 0x20000005 here,
  // and a body that is not JSON gives the bare category 0x20000000. Success reports its code 1 as
  // 0x20000001 with isError 0, so a host has to look at isError, not at a zero code.
  Outcome const cases[] = {
      {"success", json(R"({"code":1,"msg":"done"})"), 0, 0x20000001, "done"},
      {"server code 5", json(R"({"code":5,"msg":"busy"})"), 1, 0x20000005, "busy"},
      {"HTTP 500", json(R"({"code":1})", 500), 1, 0x200001F4, "Internal Server Error"},
      {"not JSON", plain("x"), 1, 0x20000000, ""},
  };
  // Each call is paired with the type its event must carry. contrlPrinter is here with order 5;
  // order 1001 ends in a record and has its own test.
  struct Call {
    std::function<void(ICloudClient*)> call;
    EventType type;
  } const calls[] = {
      {[](ICloudClient* c) { c->delPrinter(1); }, EventType::DelPrinter},
      {[](ICloudClient* c) { c->renamePrinter(1, "n"); }, EventType::RenamePrinter},
      {[](ICloudClient* c) { c->DeviceSave("d"); }, EventType::DeviceSave},
      {[](ICloudClient* c) { c->remotePrint(1, 2); }, EventType::RemotePrint},
      {[](ICloudClient* c) { c->contrlPrinter(1, 2, 5, "", 0, "a", 0, nullptr, 0, false); }, EventType::ControlPrinter},
  };
  for (auto const& call : calls) {
    for (auto const& c : cases) {
      SCOPED_TRACE(c.name);
      auto const events = answer(c.reply, call.call);
      ASSERT_EQ(events.size(), 1u);
      EXPECT_EQ(events[0].type, call.type);
      EXPECT_EQ(events[0].isError, c.isError);
      EXPECT_EQ(events[0].code, c.code);
      EXPECT_EQ(events[0].msg, c.msg);
    }
  }
}

TEST_F(PrinterOutcomes, AddPrinterNamesTheKeyOnEveryErrorEvent) {
  // A server code, an HTTP error without a body and a reply that is not JSON are three different
  // ways to fail, and each must still name the key exactly as the caller passed it, space and
  // ampersand included.
  for (auto const& reply : {json(R"({"code":7,"msg":"bound"})"), json("", 502), plain("x")}) {
    auto const events = answer(reply, [](ICloudClient* c) { c->addPrinter("key & more"); });
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, EventType::AddPrinter);
    EXPECT_EQ(events[0].isError, 1);
    EXPECT_EQ(events[0].values, (std::map<std::string, std::string>{{"cn", "key & more"}}));
  }
  // On success the key is not reported by an event; the record arrives instead, and its id is
  // text, not a number.
  EXPECT_TRUE(answer(json(R"({"code":1,"data":{"id":"42","name":"P"}})"),
                     [](ICloudClient* c) { c->addPrinter("k"); })
                  .empty());
  ASSERT_EQ(host.added.items.size(), 1u);
  EXPECT_STREQ(host.added.items[0].id, "42");
}

TEST_F(PrinterOutcomes, RenameCarriesTheServicesConfirmation) {
  // The call passes a null name, so the name in the event can only come from the reply. 4294967295
  // is the largest unsigned 32-bit value; read as signed it would come out as -1.
  auto const ok = answer(json(R"({"code":1,"data":{"name":"Server name","id":4294967295}})"),
                         [](ICloudClient* c) { c->renamePrinter(5, nullptr); });
  ASSERT_EQ(ok.size(), 1u);
  EXPECT_EQ(ok[0].values, (std::map<std::string, std::string>{{"id", "4294967295"}, {"name", "Server name"}}));
  // A confirmation without a name keeps the key with an empty text, and the name "x" from the call
  // is not put in its place.
  auto const nameless = answer(json(R"({"code":1,"data":{"id":6}})"), [](ICloudClient* c) { c->renamePrinter(5, "x"); });
  ASSERT_EQ(nameless.size(), 1u);
  EXPECT_EQ(nameless[0].values, (std::map<std::string, std::string>{{"id", "6"}, {"name", ""}}));
  // The refusing reply carries a name and an id too, but with an error they are not passed on.
  auto const refused = answer(json(R"({"code":3,"data":{"name":"n","id":6}})"),
                              [](ICloudClient* c) { c->renamePrinter(5, "x"); });
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0].isError, 1);
  EXPECT_TRUE(refused[0].values.empty());
}

TEST_F(PrinterOutcomes, OrderEventsCarryTheOrderAndTheReplysIdentifiers) {
  // The length -1 asks the call to measure the data text itself.
  auto const order = [](ICloudClient* c) { c->contrlPrinter(12, 13, 5, "d", -1, "mine", 0, nullptr, 0, false); };
  auto const ok = answer(json(R"({"code":1,"data":{"msgid":"m-1","task_id":"t-1"}})"), order);
  ASSERT_EQ(ok.size(), 1u);
  EXPECT_EQ(ok[0].isError, 0);
  EXPECT_EQ(ok[0].values, (std::map<std::string, std::string>{
                              {"order", "5"}, {"printerID", "12"}, {"additional", "mine"}, {"msgID", "m-1"},
                              {"taskID", "t-1"}}));
  // After a failure the event keeps what the caller supplied, so the host can still tell which
  // order it was. The msgid in the body is ignored, and the msgID and taskID keys are missing, not
  // empty.
  auto const failed = answer(json(R"({"code":1,"data":{"msgid":"m"}})", 500), order);
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_EQ(failed[0].code, 0x200001F4);
  EXPECT_EQ(failed[0].values,
            (std::map<std::string, std::string>{{"order", "5"}, {"printerID", "12"}, {"additional", "mine"}}));
  // Success without data is the opposite case: both identifier keys are present with empty text. A
  // null additional is reported as empty text as well.
  auto const without = answer(json(R"({"code":1})"),
                              [](ICloudClient* c) { c->contrlPrinter(1, 2, 3, "", 0, nullptr, 0, nullptr, 0, false); });
  ASSERT_EQ(without.size(), 1u);
  EXPECT_EQ(without[0].values, (std::map<std::string, std::string>{
                                   {"order", "3"}, {"printerID", "1"}, {"additional", ""}, {"msgID", ""},
                                   {"taskID", ""}}));

  // remotePrint reports only the reply's identifiers, none of its own arguments, and on an error
  // no values at all.
  auto const print = [](ICloudClient* c) { c->remotePrint(1, 2); };
  auto const printed = answer(json(R"({"code":1,"data":{"msgid":"m-2","task_id":"t-2"}})"), print);
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_EQ(printed[0].values, (std::map<std::string, std::string>{{"msgID", "m-2"}, {"taskID", "t-2"}}));
  auto const notPrinted = answer(json(R"({"code":9,"data":{"msgid":"m-2"}})"), print);
  ASSERT_EQ(notPrinted.size(), 1u);
  EXPECT_TRUE(notPrinted[0].values.empty());
}

// Order 1001 hands over the control credentials; the host's own non-empty text replaces the
// reply's additional for the call, and the reply's own text is released with the record.
TEST_F(PrinterOutcomes, ControlTokenOrderLendsTheHostsText) {
  standin::Reply const reply = json(R"({"code":1,"data":{"additional":"from reply","msgid":"m",
      "token":{"sessionToken":"st"}}})");
  // Empty and null both count as no text from the host, so the reply's additional stays visible in
  // those two cases.
  struct Case {
    char const* additional;
    char const* seen;
  } const cases[] = {{"from host", "from host"}, {"", "from reply"}, {nullptr, "from reply"}};
  for (auto const& c : cases) {
    // A std::string must not be built from a null pointer, so the null case gets a readable label
    // for the trace.
    std::string const text = c.additional ? c.additional : "(null)";
    SCOPED_TRACE(text);
    std::size_t const before = host.tokens.items.size();
    EXPECT_TRUE(answer(reply, [&](ICloudClient* cl) {
                  cl->contrlPrinter(1, 2, 1001, "", 0, c.additional, 0, nullptr, 0, false);
                }).empty());
    ASSERT_EQ(host.tokens.items.size(), before + 1);
    // The host's copy is read after the call's record is gone, so a replaced text must have been
    // copied like any other member.
    EXPECT_STREQ(host.tokens.items.back().additional, c.seen);
    EXPECT_STREQ(host.tokens.items.back().msgid, "m");
    EXPECT_STREQ(host.tokens.items.back().token.sessionToken, "st");
  }
  // Errors of this order carry only additional, without the order and printerID that other orders
  // report.
  for (auto const& failure : {json(R"({"code":4,"msg":"no"})"), json("", 500), plain("x")}) {
    auto const events = answer(failure, [](ICloudClient* cl) { cl->contrlPrinter(1, 2, 1001, "", 0, nullptr, 0, nullptr, 0, false); });
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, EventType::ControlPrinter);
    EXPECT_EQ(events[0].isError, 1);
    EXPECT_EQ(events[0].values, (std::map<std::string, std::string>{{"additional", ""}}));
  }
  auto const coded = answer(json(R"({"code":4,"msg":"no"})"),
                            [](ICloudClient* cl) { cl->contrlPrinter(1, 2, 1001, "", 0, "x", 0, nullptr, 0, false); });
  ASSERT_EQ(coded.size(), 1u);
  // The code follows the record completion: 4 gives 0x08000004, where an ordinary order would give
  // 0x20000004.
  EXPECT_EQ(coded[0].code, 0x08000004);
  EXPECT_EQ(coded[0].values, (std::map<std::string, std::string>{{"additional", "x"}}));
}

TEST_F(PrinterOutcomes, ListsReachTheHostWithTheirCounts) {
  // An empty list is a success: the host is called once with the count 0 and gets no event.
  EXPECT_TRUE(answer(json(R"({"code":1,"data":[]})"), [](ICloudClient* c) { c->printerStatus(0, nullptr); }).empty());
  EXPECT_TRUE(answer(json(R"({"code":1,"data":[]})"), [](ICloudClient* c) { c->PrintOptions(); }).empty());
  // The filter ends with the lambda, before the reply is handled, so printerList must be done with
  // it by the time it returns.
  EXPECT_TRUE(answer(json(R"({"code":1,"data":[{"id":1},{"id":2}]})"),
                     [](ICloudClient* c) { PrinterFilter const f{}; c->printerList(&f); })
                  .empty());
  EXPECT_EQ(host.statuses.counts, std::vector<unsigned>{0});
  EXPECT_EQ(host.options.counts, std::vector<unsigned>{0});
  EXPECT_EQ(host.printers.counts, std::vector<unsigned>{2});
  ASSERT_EQ(host.printers.items.size(), 2u);
  EXPECT_EQ(host.printers.items[1].id, 2);
}

TEST_F(PrinterOutcomes, ShelvesAndSentFilesShareTheFailureType) {
  // A failed shelf request reports SendToPrinters, the type sendToPrinters itself uses, so a host
  // cannot tell the two apart by the event type.
  auto const shelf = answer(json(R"({"code":2})"), [](ICloudClient* c) { c->getExternalShelves(1); });
  ASSERT_EQ(shelf.size(), 1u);
  EXPECT_EQ(shelf[0].type, EventType::SendToPrinters);
  EXPECT_TRUE(answer(json(R"({"code":1,"data":{"type":"PLA","color":[1,2,3,4]}})"),
                     [](ICloudClient* c) { c->getExternalShelves(1); })
                  .empty());
  ASSERT_EQ(host.shelves.items.size(), 1u);
  EXPECT_STREQ(host.shelves.items[0].type, "PLA");
  EXPECT_TRUE(answer(json(R"({"code":1,"data":{"msgid":"sent"}})"),
                     [](ICloudClient* c) { c->sendToPrinters(1, nullptr, 0); })
                  .empty());
  ASSERT_EQ(host.sentFiles.items.size(), 1u);
  EXPECT_STREQ(host.sentFiles.items[0].msgid, "sent");
}

// A host that throws from its overload loses nothing and leaks nothing: the record is released
// and the pool thread goes on serving replies.
TEST_F(PrinterOutcomes, AHostThatThrowsDoesNotStopTheClient) {
  host.afterRecord = [] { throw std::runtime_error("host failure"); };
  // Tools with parameters and a box with slots make the record own nested lists, so releasing it
  // after the throw has to go through several levels.
  char const detail[] = R"({"code":1,"data":{"name":"n","tools":[{"function_name":"f","param":[{"name":"p"}]}],
      "multi_color_box":{"slots":[{"sku":"s"}]}}})";
  // Each round throws, so the second and third records arrive only if the earlier exception did
  // not stop delivery.
  for (int i = 0; i < 3; ++i) answer(json(detail), [](ICloudClient* c) { c->printerDetail(1); });
  // Order 1001 swaps the host's text into the record for the call, so the throw must not upset the
  // release of that record either.
  answer(json(R"({"code":1,"data":{"additional":"a","msgid":"m"}})"),
         [](ICloudClient* c) { c->contrlPrinter(1, 2, 1001, "", 0, "mine", 0, nullptr, 0, false); });
  EXPECT_EQ(host.details.items.size(), 3u);
  ASSERT_EQ(host.tokens.items.size(), 1u);
  EXPECT_STREQ(host.tokens.items[0].additional, "mine");
}

// Unlike PrinterOutcomes, this adds no token in SetUp; each test sets or clears it itself.
class PrinterWithoutToken : public PrinterCloudTest {};

// Without a token every call that needs one is answered inside the call, on the calling thread,
// and sends nothing; the answer drives the token expiry.
TEST_F(PrinterWithoutToken, EveryCallIsAnsweredInsideTheCall) {
  // Every path would answer with success, so a request sent by mistake ends up in cloud.requests()
  // instead of failing unnoticed.
  cloud.route("*", "/*", json(R"({"code":1})"));
  PrinterFilter const filter{};
  int ids[] = {1};
  AmsBoxMapping mapping[] = {{0, 1, 2, 3, const_cast<char*>("PLA")}};
  // values holds what the event must carry although no request was made: the key for addPrinter,
  // the order's own fields for a print order, and only additional for order 1001.
  struct Case {
    char const* name;
    std::function<void(ICloudClient*)> call;
    EventType type;
    std::map<std::string, std::string> values;
  } const cases[] = {
      {"printerList", [&](ICloudClient* c) { c->printerList(&filter); }, EventType::PrinterList, {}},
      {"addPrinter", [](ICloudClient* c) { c->addPrinter("k-1"); }, EventType::AddPrinter, {{"cn", "k-1"}}},
      {"delPrinter", [](ICloudClient* c) { c->delPrinter(1); }, EventType::DelPrinter, {}},
      {"renamePrinter", [](ICloudClient* c) { c->renamePrinter(1, "n"); }, EventType::RenamePrinter, {}},
      {"printerDetail", [](ICloudClient* c) { c->printerDetail(1); }, EventType::PrinterDetail, {}},
      {"printerStatus", [](ICloudClient* c) { c->printerStatus(1, nullptr); }, EventType::PrinterStatus, {}},
      {"printerTool", [](ICloudClient* c) { c->printerTool(1, 2, 3); }, EventType::PrinterTool, {}},
      {"PrintOptions", [](ICloudClient* c) { c->PrintOptions(); }, EventType::PrintOptions, {}},
      {"getExternalShelves", [](ICloudClient* c) { c->getExternalShelves(1); }, EventType::SendToPrinters, {}},
      {"print order", [&](ICloudClient* c) { c->contrlPrinter(7, 8, 1, "", 0, "a", 0, mapping, 1, true); },
       EventType::ControlPrinter, {{"order", "1"}, {"printerID", "7"}, {"additional", "a"}}},
      {"control token", [](ICloudClient* c) { c->contrlPrinter(7, 8, 1001, "", 0, "b", 0, nullptr, 0, false); },
       EventType::ControlPrinter, {{"additional", "b"}}},
      {"remotePrint", [](ICloudClient* c) { c->remotePrint(1, 2); }, EventType::RemotePrint, {}},
      {"sendToPrinters", [&](ICloudClient* c) { c->sendToPrinters(1, ids, 1); }, EventType::SendToPrinters, {}},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.name);
    // The round before ended in LoggedOut, so a token is set and taken away again instead of
    // relying on the state that round left.
    client->config()->updateToken("t", 0);
    client->config()->updateToken(nullptr, 0);
    // Cleared after the token changes, so that only events of the call itself are counted.
    host.events.clear();
    c.call(client);
    ASSERT_EQ(host.events.size(), 1u);  // already there when the call returns
    auto const& e = host.events.front();
    EXPECT_EQ(e.type, c.type);
    EXPECT_EQ(e.isError, 1);
    // 0x2711 is 10001, here under the category 0x20000000.
    EXPECT_EQ(e.code, 0x20002711);
    // The same thread id means the host is called back from within its own call, so a host holding
    // a lock around the call would meet that lock again in its handler.
    EXPECT_EQ(e.thread, std::this_thread::get_id());
    EXPECT_EQ(e.values, c.values);
    EXPECT_EQ(client->loginState(), LoginState::LoggedOut);
  }
  // A request sent by mistake would travel in the background, so it gets time to arrive before the
  // list is found empty.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(cloud.requests().empty());
}

// Arguments the calls cannot send: one error event of the call's own type with the code -1,
// at once, and nothing on the network.
TEST_F(PrinterWithoutToken, RefusedArgumentsSendNothing) {
  cloud.route("*", "/*", json(R"({"code":1})"));
  // With a token in place a refusal can only come from the arguments; without one the code would
  // be 0x20002711 and not -1.
  client->config()->updateToken("tok", 0);
  int paint[] = {1, 2, 3};
  // A null list with the count 3 sits beside a valid one, two levels below the filter, so the
  // check has to go into each mapping entry.
  AmsBoxMappingOrg noColours[] = {{0, 0, nullptr, {nullptr, 3}, {paint, 3}}};
  PrinterFilter idsMissing{};
  idsMissing.printer_ids = {nullptr, 2};
  PrinterFilter mappingMissing{};
  mappingMissing.ams_info.ams_box_mapping = {nullptr, 1};
  PrinterFilter coloursMissing{};
  coloursMissing.ams_info.ams_box_mapping = {noColours, 1};
  // The first entry is complete and only the second lacks its text, so looking at the first alone
  // would let the mapping through.
  AmsBoxMapping untyped[] = {{0, 1, 2, 3, const_cast<char*>("PLA")}, {0, 1, 2, 3, nullptr}};
  // A null pointer is refused when its count or length says there is something to read.
  // sendToPrinters(1, nullptr, 0) is therefore sent in the tests above, while -1 and 2 are refused
  // here. For contrlPrinter's data, -1 means measure the text, which needs a pointer, and anything
  // below -1 is invalid.
  struct Case {
    char const* name;
    std::function<void(ICloudClient*)> call;
    EventType type;
  } const cases[] = {
      {"null filter", [](ICloudClient* c) { c->printerList(nullptr); }, EventType::PrinterList},
      {"filter ids missing", [&](ICloudClient* c) { c->printerList(&idsMissing); }, EventType::PrinterList},
      {"filter mapping missing", [&](ICloudClient* c) { c->printerList(&mappingMissing); }, EventType::PrinterList},
      {"filter colours missing", [&](ICloudClient* c) { c->printerList(&coloursMissing); }, EventType::PrinterList},
      {"null key", [](ICloudClient* c) { c->addPrinter(nullptr); }, EventType::AddPrinter},
      {"null device id", [](ICloudClient* c) { c->DeviceSave(nullptr); }, EventType::DeviceSave},
      {"length below -1", [](ICloudClient* c) { c->contrlPrinter(1, 2, 3, "d", -2, "", 0, nullptr, 0, false); },
       EventType::ControlPrinter},
      {"null data with a length", [](ICloudClient* c) { c->contrlPrinter(1, 2, 3, nullptr, 4, "", 0, nullptr, 0, false); },
       EventType::ControlPrinter},
      {"null data to measure", [](ICloudClient* c) { c->contrlPrinter(1, 2, 3, nullptr, -1, "", 0, nullptr, 0, false); },
       EventType::ControlPrinter},
      {"null mapping", [](ICloudClient* c) { c->contrlPrinter(1, 2, 1, "", 0, "", 0, nullptr, 2, true); },
       EventType::ControlPrinter},
      {"mapping without material", [&](ICloudClient* c) { c->contrlPrinter(1, 2, 1, "", 0, "", 0, untyped, 2, true); },
       EventType::ControlPrinter},
      {"negative count", [](ICloudClient* c) { c->sendToPrinters(1, nullptr, -1); }, EventType::SendToPrinters},
      {"null printers", [](ICloudClient* c) { c->sendToPrinters(1, nullptr, 2); }, EventType::SendToPrinters},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.name);
    host.events.clear();
    c.call(client);
    ASSERT_EQ(host.events.size(), 1u);
    EXPECT_EQ(host.events[0].type, c.type);
    EXPECT_EQ(host.events[0].isError, 1);
    EXPECT_EQ(host.events[0].code, kNotSentWord);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(cloud.requests().empty());
  // A refused argument leaves the token alone, unlike the answer given when the token is missing.
  EXPECT_STREQ(client->config()->getToken(), "tok");
}

// A host that changes the device while deletions are being sent: each body holds one whole
// device text, taken under the client's lock.
TEST_F(PrinterOutcomes, DeletionReadsTheDeviceUnderTheClientsLock) {
  cloud.route("*", "/*", json(R"({"code":1})"));
  constexpr int kCalls = 20;
  // The setter switches between two texts of different length while the main thread sends, so a
  // read outside the lock could mix the two or use a text being replaced.
  std::thread setter([&] {
    for (int i = 0; i < 200; ++i) client->config()->setDevice(i % 2 ? "pc" : "pcf");
  });
  for (int i = 0; i < kCalls; ++i) client->delPrinter(static_cast<unsigned>(i));
  setter.join();
  // The deletions finish in the background, so the requests are read only after the host has heard
  // about all of them.
  waitCalls(kCalls);
  auto const requests = cloud.requestsTo("/work/printer/unsetprinters");
  ASSERT_EQ(requests.size(), static_cast<std::size_t>(kCalls));
  // rfind with position 0 tests for a prefix. Because the ampersand is part of it, "pc" does not
  // match a body that starts with "pcf", and a cut or mixed text matches neither.
  for (auto const& r : requests)
    EXPECT_TRUE(r.body.rfind("device_type=pc&id=", 0) == 0 || r.body.rfind("device_type=pcf&id=", 0) == 0) << r.body;
}
