// The cloud file list, rename and remove calls and the message-centre calls end to end against
// the stand-in cloud.
#include "files_messages_host.h"

#include <functional>
#include <string>
#include <vector>

using filesmessages::CloudTest;
using servicetest::Call;
using servicetest::Failure;
using servicetest::kForm;
using servicetest::kJson;
using servicetest::kRefused;
using servicetest::kTokenExpired;
using servicetest::Operation;
using servicetest::Paging;
using servicetest::WireCase;

namespace {

constexpr char kFiles[] = "/work/index/userFiles";
constexpr char kRemove[] = "/work/index/delFiles";
constexpr char kRename[] = "/work/index/renameFile";
constexpr char kHasNew[] = "/v2/message/hasNewMessage";
constexpr char kReadOne[] = "/v2/message/setReadById";
constexpr char kReadAll[] = "/v2/message/setRead";
constexpr char kCount[] = "/v2/message/getMessageCount";
constexpr char kList[] = "/v2/message/getMessages";
constexpr char kDelete[] = "/v2/message/delete";

// Gives a nested brace list a definite type inside the case tables. The const key matches the
// map's own element type, so the list converts straight into the map.
std::map<std::string, std::string> values(std::initializer_list<std::pair<std::string const, std::string>> pairs) {
  return pairs;
}

}  // namespace

// Starts each test logged in. A test of the logged-out state has to take the token away itself.
class FilesMessages : public CloudTest {
 protected:
  void SetUp() override {
    // The base goes first: the client used on the next line is not available before it has run.
    CloudTest::SetUp();
    client->config()->updateToken("tok", 0);
  }
  // Returns a blank event when none has arrived, so a missing event fails the comparison instead
  // of calling back() on an empty vector, which is undefined.
  servicetest::SeenEvent lastEvent() { return host.events.empty() ? servicetest::SeenEvent{} : host.events.back(); }
};

TEST_F(FilesMessages, EveryCallSendsItsRequest) {
  // Static, so the lambdas below can use the arrays without a capture.
  static int const fileIds[] = {5, -3, 9};
  static unsigned int messageIds[] = {3, 10, 7};
  // In the form body the name "a b&c=d.gcode" becomes a%20b%26c%3Dd.gcode; a raw & would begin a
  // new field. A null name drops the field altogether. The id 4294967295 must go out unsigned, not
  // as -1. Null ids with count 0 are valid and send an empty array. The GET path keeps its bare
  // question mark although there is no query.
  WireCase const cases[] = {
      {"fileLists", [](ICloudClient* c) { c->fileLists(2, 20, -1, 3, 5); }, "POST", kFiles, kJson,
       R"({"page":2,"limit":20,"file_type":-1,"orderby":3,"machine_type":5})"},
      {"removeFile", [](ICloudClient* c) { c->removeFile(fileIds, 3); }, "POST", kRemove, kJson,
       R"({"idArr":[5,-3,9]})"},
      {"removeFile none", [](ICloudClient* c) { c->removeFile(nullptr, 0); }, "POST", kRemove, kJson,
       R"({"idArr":[]})"},
      {"renameFile", [](ICloudClient* c) { c->renameFile(7, "a b&c=d.gcode"); }, "POST", kRename, kForm,
       "id=7&name=a%20b%26c%3Dd.gcode"},
      {"renameFile without name", [](ICloudClient* c) { c->renameFile(7, nullptr); }, "POST", kRename, kForm,
       "id=7"},
      {"hasNewMessage", [](ICloudClient* c) { c->hasNewMessage(); }, "POST", kHasNew, kJson, ""},
      {"setMessageReaded 0", [](ICloudClient* c) { c->setMessageReaded(0); }, "POST", kReadAll, kJson, ""},
      {"setMessageReaded id", [](ICloudClient* c) { c->setMessageReaded(4294967295u); }, "POST", kReadOne, kJson,
       R"({"id":4294967295})"},
      {"getMessageCount", [](ICloudClient* c) { c->getMessageCount(); }, "GET", std::string(kCount) + "?", nullptr,
       ""},
      {"getMessageList", [](ICloudClient* c) { c->getMessageList(-1, 0, 20); }, "POST", kList, kJson,
       R"({"type":-1, "page":0,"limit":20})"},
      {"deleteMessage", [](ICloudClient* c) { c->deleteMessage(messageIds, 3); }, "POST", kDelete, kJson,
       R"({"ids":[3,10,7]})"},
      {"deleteMessage none", [](ICloudClient* c) { c->deleteMessage(nullptr, 0); }, "POST", kDelete, kJson,
       R"({"ids":[]})"},
  };
  // The token must match the one stored in SetUp.
  checkWire(cases, "tok");
}

// Arguments that cannot be sent are answered inside the call, and nothing goes out.
TEST_F(FilesMessages, UnsendableIdentifiersAreRefused) {
  static int const fileIds[] = {1};
  struct Case {
    char const* name;
    Call call;
    EventType type;
  };
  // A null pointer is refused only when the count says there is something to read; null with count
  // 0 is sent. A negative count is refused even with a valid array.
  Case const cases[] = {
      {"removeFile null ids", [](ICloudClient* c) { c->removeFile(nullptr, 2); }, EventType::RemoveFile},
      {"removeFile negative count", [](ICloudClient* c) { c->removeFile(fileIds, -1); }, EventType::RemoveFile},
      {"deleteMessage null ids", [](ICloudClient* c) { c->deleteMessage(nullptr, 1); }, EventType::DeleteMessage},
  };
  // Catches any method and path, so a request that slipped out would be answered and recorded, and
  // the empty list expected below would expose it.
  cloud.route("*", "/*", json(R"({"code":1})"));
  for (auto const& c : cases) {
    SCOPED_TRACE(c.name);
    expectAnsweredInside(c.call, c.type, kRefused);
  }
  // A request could leave on another thread after the call has returned. Without this pause the
  // check could look too early and pass by luck.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(cloud.requests().empty());
  EXPECT_NE(client->config()->getToken(), nullptr);  // a refusal is no token expiry
}

TEST_F(FilesMessages, ListsReachTheHostWithTheirPaging) {
  // All three routes are in place before the first call goes out. The middle element of the file
  // list is a bare text and the first has a number for its url, so the good members around them
  // must survive.
  cloud.route("POST", kFiles, json(R"({"code":1,"msg":"ok","pageData":{"page":2,"page_count":5,"total":41},"data":[
      {"id":1,"url":5,"md5":"m1","size":5368709120},"second",{"id":3,"old_filename":"f3","url":"u3"}]})"));
  cloud.route("POST", kList, json(R"({"code":1,"pageData":{"page":1,"page_count":1,"total":3},"data":[
      {"id":4294967295,"title":"t1","from":"f"},7,{"id":3,"title":5,"content":"c3"}]})"));
  cloud.route("GET", kCount, json(R"({"code":1,"data":[{"count":4,"newcount":1,"type":2,"title":"a"},
      {"count":-1,"type":3,"content":"b"}]})"));
  // The three calls run without waiting for one another. Their order of arrival does not matter,
  // because the host keeps each record type in a separate store.
  client->fileLists(2, 3, 0, 0, 1);
  client->getMessageList(0, 1, 3);
  client->getMessageCount();
  waitCalls(3);

  // counts gets one entry per delivery, so a single 3 means one delivery of three records, not
  // three deliveries of one.
  EXPECT_EQ(host.files.counts, std::vector<unsigned>{3});
  EXPECT_EQ(host.files.pages, std::vector<Paging>{(Paging{2, 5, 41})});
  ASSERT_EQ(host.files.items.size(), 3u);
  EXPECT_EQ(host.files.items[0].url, nullptr);
  EXPECT_STREQ(host.files.items[0].md5, "m1");
  // 5368709120 is 5 times 2^30 and does not fit in 32 bits, so it shows that the size stays 64-bit
  // all the way to the host.
  EXPECT_EQ(host.files.items[0].size, 5368709120);
  // The bare text arrives as a zero record in its own place, keeping the reply's order and count.
  EXPECT_EQ(host.files.items[1].id, 0);
  EXPECT_EQ(host.files.items[1].md5, nullptr);
  EXPECT_STREQ(host.files.items[2].old_filename, "f3");
  EXPECT_STREQ(host.files.items[2].url, "u3");

  EXPECT_EQ(host.messages.counts, std::vector<unsigned>{3});
  EXPECT_EQ(host.messages.pages, std::vector<Paging>{(Paging{1, 1, 3})});
  ASSERT_EQ(host.messages.items.size(), 3u);
  // The largest unsigned 32-bit id; a signed step on the way would turn it into -1.
  EXPECT_EQ(host.messages.items[0].id, 4294967295u);
  EXPECT_STREQ(host.messages.items[0].from, "f");
  EXPECT_EQ(host.messages.items[1].id, 0u);
  EXPECT_EQ(host.messages.items[1].title, nullptr);
  EXPECT_EQ(host.messages.items[2].title, nullptr);
  EXPECT_STREQ(host.messages.items[2].content, "c3");

  // Message counts are delivered without paging, so only the number of records and their content
  // are checked.
  EXPECT_EQ(host.counts.counts, std::vector<unsigned>{2});
  ASSERT_EQ(host.counts.items.size(), 2u);
  EXPECT_EQ(host.counts.items[0].count, 4);
  EXPECT_STREQ(host.counts.items[0].title, "a");
  EXPECT_EQ(host.counts.items[1].count, -1);
  EXPECT_STREQ(host.counts.items[1].content, "b");
  // A delivered list raises no success event; hosts learn of it through the record callback alone.
  EXPECT_TRUE(host.events.empty());
}

// An empty page is a delivery, not an event: a null pointer, count 0 and the reply's paging.
TEST_F(FilesMessages, EmptyPagesAreDelivered) {
  struct Case {
    char const* reply;
    Paging paging;
  };
  // The first reply asks for page 4 of 3, and the paging is passed on as it stands. In the last,
  // data is an object, which counts as an empty page, and the missing page_count and total become
  // 0.
  Case const cases[] = {
      {R"({"code":1,"pageData":{"page":4,"page_count":3,"total":30},"data":[]})", {4, 3, 30}},
      {R"({"code":1,"data":[]})", {0, 0, 0}},
      {R"({"code":1,"pageData":{"page":2},"data":{"id":1}})", {2, 0, 0}},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.reply);
    // The same reply goes to all three list calls, one at a time, so each must treat an empty page
    // alike.
    sendOne([](ICloudClient* cl) { cl->fileLists(1, 10, 0, 0, 0); }, json(c.reply));
    sendOne([](ICloudClient* cl) { cl->getMessageList(1, 1, 10); }, json(c.reply));
    sendOne([](ICloudClient* cl) { cl->getMessageCount(); }, json(c.reply));
    // The host keeps adding deliveries across the cases, so only the last entry belongs to this
    // one.
    EXPECT_EQ(host.files.counts.back(), 0u);
    EXPECT_EQ(host.files.pages.back(), c.paging);
    EXPECT_EQ(host.messages.counts.back(), 0u);
    EXPECT_EQ(host.messages.pages.back(), c.paging);
    EXPECT_EQ(host.counts.counts.back(), 0u);
  }
  // Checked once after the loop, since items also accumulate: a record from any case would still
  // be there.
  EXPECT_TRUE(host.files.items.empty());
  EXPECT_TRUE(host.messages.items.empty());
  EXPECT_TRUE(host.events.empty());
}

TEST_F(FilesMessages, SuccessEventsAndTheirValues) {
  static int const fileIds[] = {1, 2};
  static unsigned int messageIds[] = {8};
  struct Case {
    char const* name;
    Call call;
    char const* reply;
    EventType type;
    std::map<std::string, std::string> values;
  };
  // The fileID comes from the request, but the filename comes from the reply's data: "new" is sent
  // and "new.gcode" reported, and without data the name is empty. The read id is written as
  // unsigned decimal. hasNewMessage is "1" only for a JSON true; the number 1, false and missing
  // data all give "0".
  Case const cases[] = {
      {"removeFile", [](ICloudClient* c) { c->removeFile(fileIds, 2); }, R"({"code":1,"msg":"gone","data":""})",
       EventType::RemoveFile, {}},
      {"renameFile", [](ICloudClient* c) { c->renameFile(-7, "new"); }, R"({"code":1,"msg":"m","data":"new.gcode"})",
       EventType::RenameFile, values({{"fileID", "-7"}, {"filename", "new.gcode"}})},
      {"renameFile without data", [](ICloudClient* c) { c->renameFile(7, nullptr); }, R"({"code":1,"msg":"m"})",
       EventType::RenameFile, values({{"fileID", "7"}, {"filename", ""}})},
      {"setMessageReaded 0", [](ICloudClient* c) { c->setMessageReaded(0); }, R"({"code":1,"msg":"m"})",
       EventType::MessageRead, values({{"id", "0"}})},
      {"setMessageReaded max", [](ICloudClient* c) { c->setMessageReaded(4294967295u); }, R"({"code":1,"msg":"m"})",
       EventType::MessageRead, values({{"id", "4294967295"}})},
      {"deleteMessage", [](ICloudClient* c) { c->deleteMessage(messageIds, 1); }, R"({"code":1,"msg":"m"})",
       EventType::DeleteMessage, {}},
      {"hasNewMessage true", [](ICloudClient* c) { c->hasNewMessage(); },
       R"({"code":1,"msg":"m","data":{"hasNewMessage":true}})", EventType::HasNewMessage,
       values({{"hasNewMessage", "1"}})},
      {"hasNewMessage false", [](ICloudClient* c) { c->hasNewMessage(); },
       R"({"code":1,"msg":"m","data":{"hasNewMessage":false}})", EventType::HasNewMessage,
       values({{"hasNewMessage", "0"}})},
      {"hasNewMessage number", [](ICloudClient* c) { c->hasNewMessage(); },
       R"({"code":1,"msg":"m","data":{"hasNewMessage":1}})", EventType::HasNewMessage,
       values({{"hasNewMessage", "0"}})},
      {"hasNewMessage without data", [](ICloudClient* c) { c->hasNewMessage(); }, R"({"code":1,"msg":"m"})",
       EventType::HasNewMessage, values({{"hasNewMessage", "0"}})},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.name);
    sendOne(c.call, json(c.reply));
    auto const e = lastEvent();
    EXPECT_EQ(e.type, c.type);
    EXPECT_EQ(e.isError, 0);
    // Success is the server's code 1 added to 0x20000000. The stream prints the code in hex on
    // failure, where the two parts are easier to tell apart.
    EXPECT_EQ(e.code, 0x20000001) << std::hex << e.code;
    EXPECT_EQ(e.values, c.values);
  }
  // The host's events are never cleared, so the total proves that no case raised a second one.
  EXPECT_EQ(host.events.size(), std::size(cases));
}

// Every failure of every call ends in exactly one error event of the call's type. A server code
// of the record calls takes its category from its size; the event calls always take the high one.
TEST_F(FilesMessages, FailuresAndTheirCodeWords) {
  static int const fileIds[] = {1};
  static unsigned int messageIds[] = {1};
  // The trailing true marks the calls that answer with an event instead of records. renameFile
  // also lists the values its error event must carry: the id that was sent and an empty filename.
  Operation const operations[] = {
      {"fileLists", "POST", kFiles, EventType::FileList, [](ICloudClient* c) { c->fileLists(1, 1, 1, 1, 1); }},
      {"getMessageCount", "GET", kCount, EventType::MessageCount, [](ICloudClient* c) { c->getMessageCount(); }},
      {"getMessageList", "POST", kList, EventType::MessageList, [](ICloudClient* c) { c->getMessageList(1, 1, 1); }},
      {"removeFile", "POST", kRemove, EventType::RemoveFile, [](ICloudClient* c) { c->removeFile(fileIds, 1); }, true},
      {"renameFile", "POST", kRename, EventType::RenameFile, [](ICloudClient* c) { c->renameFile(12, "n"); }, true,
       values({{"fileID", "12"}, {"filename", ""}})},
      {"hasNewMessage", "POST", kHasNew, EventType::HasNewMessage, [](ICloudClient* c) { c->hasNewMessage(); }, true},
      {"setMessageReaded", "POST", kReadOne, EventType::MessageRead, [](ICloudClient* c) { c->setMessageReaded(3); },
       true},
      {"deleteMessage", "POST", kDelete, EventType::DeleteMessage,
       [](ICloudClient* c) { c->deleteMessage(messageIds, 1); }, true},
  };
  // The body is a valid success reply, so only the content type can make this one fail.
  standin::Reply text;
  text.contentType = "text/plain; charset=UTF-8";
  text.body = R"({"code":1})";
  // The last number is the code word of the event calls where it differs. Server code 5 gives
  // 0x08000005 for record calls and 0x20000005 for event calls. 1002 is 0x3EA and gives 0x200003EA
  // for both. HTTP 500 is 0x1F4 and gives 0x200001F4, although its body claims code 1. Unreadable
  // bodies count as code 0 with an empty message.
  Failure const failures[] = {
      {"server code 1002", json(R"({"code":1002,"msg":"bad","data":{"hasNewMessage":true}})"), 0x200003EA, "bad"},
      {"server code 5", json(R"({"code":5,"msg":"five","data":[]})"), 0x08000005, "five", 0x20000005},
      {"server code 0", json(R"({"code":0,"msg":"no"})"), 0x08000000, "no", 0x20000000},
      {"not JSON", json("<html>"), 0x08000000, "", 0x20000000},
      {"plain text", text, 0x08000000, "", 0x20000000},
      {"empty body", json(""), 0x08000000, "", 0x20000000},
      {"HTTP 500", json(R"({"code":1,"msg":"ok","data":[]})", 500), 0x200001F4, "Internal Server Error"},
  };
  // Eight operations and seven failures make 56 pairs to hold.
  expectFailures(operations, failures);
  // An empty page would have added a count of 0, so empty stores show that a failure is never
  // delivered as an empty list.
  EXPECT_TRUE(host.files.counts.empty());
  EXPECT_TRUE(host.messages.counts.empty());
  EXPECT_TRUE(host.counts.counts.empty());
}

// Without a token every call is answered inside the call with 10001, which the client takes as
// expiry; nothing reaches the network.
TEST_F(FilesMessages, WithoutTokenEachCallAnswersAtOnce) {
  static int const fileIds[] = {1};
  static unsigned int messageIds[] = {1};
  struct Case {
    char const* name;
    Call call;
    EventType type;
    std::map<std::string, std::string> values;
  };
  // Only renameFile carries values here. hasNewMessage and setMessageReaded, which report a value
  // on success, send none when the token is missing.
  Case const cases[] = {
      {"fileLists", [](ICloudClient* c) { c->fileLists(1, 1, 1, 1, 1); }, EventType::FileList, {}},
      {"removeFile", [](ICloudClient* c) { c->removeFile(fileIds, 1); }, EventType::RemoveFile, {}},
      {"renameFile", [](ICloudClient* c) { c->renameFile(7, "n"); }, EventType::RenameFile,
       values({{"fileID", "7"}, {"filename", ""}})},
      {"hasNewMessage", [](ICloudClient* c) { c->hasNewMessage(); }, EventType::HasNewMessage, {}},
      {"setMessageReaded", [](ICloudClient* c) { c->setMessageReaded(0); }, EventType::MessageRead, {}},
      {"getMessageCount", [](ICloudClient* c) { c->getMessageCount(); }, EventType::MessageCount, {}},
      {"getMessageList", [](ICloudClient* c) { c->getMessageList(1, 1, 1); }, EventType::MessageList, {}},
      {"deleteMessage", [](ICloudClient* c) { c->deleteMessage(messageIds, 1); }, EventType::DeleteMessage, {}},
  };
  cloud.route("*", "/*", json(R"({"code":1})"));
  // Removes the token that SetUp stored, before the first call is made.
  client->config()->updateToken(nullptr, 0);
  for (auto const& c : cases) {
    SCOPED_TRACE(c.name);
    expectAnsweredInside(c.call, c.type, kTokenExpired, c.values);
    EXPECT_EQ(client->loginState(), LoginState::LoggedOut);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(cloud.requests().empty());
}

// A reply code 10001 ends the login: the token goes and a later call is answered at once.
TEST_F(FilesMessages, ExpiredTokenReplyClearsTheToken) {
  // The token is still present for this call, so it goes out and the expiry comes from the
  // server's reply.
  sendOne([](ICloudClient* c) { c->getMessageCount(); }, json(R"({"code":10001,"msg":"expired"})"));
  EXPECT_EQ(lastEvent().code, kTokenExpired);
  EXPECT_EQ(client->config()->getToken(), nullptr);
  // No wait follows: the event must already be there when the call returns, or lastEvent() would
  // still show the earlier call's type.
  client->hasNewMessage();
  EXPECT_EQ(lastEvent().type, EventType::HasNewMessage);
  EXPECT_EQ(lastEvent().code, kTokenExpired);
  // Only the first call reached the cloud; the second was answered from the cleared token.
  EXPECT_EQ(cloud.requests().size(), 1u);
}
