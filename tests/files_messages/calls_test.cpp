// The cloud file list, rename and remove calls and the message-centre calls end to end against
// the stand-in cloud.
#include "files_messages_host.h"

#include <functional>
#include <string>
#include <vector>

using filesmessages::CloudTest;
using servicetest::kForm;
using servicetest::kJson;
using servicetest::Paging;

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
// The code word of a request that was never sent (-1).
constexpr int kRefused = 0x0BFFFFFF;

using Call = std::function<void(ICloudClient*)>;

std::map<std::string, std::string> values(std::initializer_list<std::pair<std::string const, std::string>> pairs) {
  return pairs;
}

}  // namespace

class FilesMessages : public CloudTest {
 protected:
  void SetUp() override {
    CloudTest::SetUp();
    client->config()->updateToken("tok", 0);
  }
  // Runs one call against a cloud that answers every path with reply and waits for the host.
  void run(Call const& call, standin::Reply const& reply) {
    cloud.reset();
    cloud.route("*", "/*", reply);
    std::size_t const before = host.calls();
    call(client);
    waitCalls(before + 1);
  }
  servicetest::SeenEvent lastEvent() { return host.events.empty() ? servicetest::SeenEvent{} : host.events.back(); }
  // A call answered before it returns: one error event of its type, on the calling thread.
  void expectAnsweredInside(Call const& call, EventType type, int code,
                            std::map<std::string, std::string> const& values = {}) {
    std::size_t const before = host.events.size();
    call(client);
    ASSERT_EQ(host.events.size(), before + 1);
    auto const e = lastEvent();
    EXPECT_EQ(e.type, type);
    EXPECT_EQ(e.isError, 1);
    EXPECT_EQ(e.code, code) << std::hex << e.code;
    EXPECT_EQ(e.thread, std::this_thread::get_id());
    EXPECT_EQ(e.values, values);
  }
};

TEST_F(FilesMessages, EveryCallSendsItsRequest) {
  static int const fileIds[] = {5, -3, 9};
  static unsigned int messageIds[] = {3, 10, 7};
  struct Case {
    char const* name;
    Call call;
    char const* method;
    std::string target;
    char const* contentType;
    std::string body;
  };
  Case const cases[] = {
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
  for (auto const& c : cases) {
    SCOPED_TRACE(c.name);
    run(c.call, json(R"({"code":1,"msg":"ok","data":null})"));
    auto const requests = cloud.requests();
    ASSERT_EQ(requests.size(), 1u);
    auto const& r = requests.front();
    EXPECT_EQ(r.method, c.method);
    EXPECT_EQ(r.target, c.target);
    EXPECT_EQ(r.body, c.body);
    if (c.contentType) EXPECT_EQ(r.header("Content-Type").value_or(""), c.contentType);
    EXPECT_EQ(r.header("XX-Token").value_or(""), "tok");
  }
}

// Arguments that cannot be sent are answered inside the call, and nothing goes out.
TEST_F(FilesMessages, UnsendableIdentifiersAreRefused) {
  static int const fileIds[] = {1};
  struct Case {
    char const* name;
    Call call;
    EventType type;
  };
  Case const cases[] = {
      {"removeFile null ids", [](ICloudClient* c) { c->removeFile(nullptr, 2); }, EventType::RemoveFile},
      {"removeFile negative count", [](ICloudClient* c) { c->removeFile(fileIds, -1); }, EventType::RemoveFile},
      {"deleteMessage null ids", [](ICloudClient* c) { c->deleteMessage(nullptr, 1); }, EventType::DeleteMessage},
  };
  cloud.route("*", "/*", json(R"({"code":1})"));
  for (auto const& c : cases) {
    SCOPED_TRACE(c.name);
    expectAnsweredInside(c.call, c.type, kRefused);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(cloud.requests().empty());
  EXPECT_NE(client->config()->getToken(), nullptr);  // a refusal is no token expiry
}

TEST_F(FilesMessages, ListsReachTheHostWithTheirPaging) {
  cloud.route("POST", kFiles, json(R"({"code":1,"msg":"ok","pageData":{"page":2,"page_count":5,"total":41},"data":[
      {"id":1,"url":5,"md5":"m1","size":5368709120},"second",{"id":3,"old_filename":"f3","url":"u3"}]})"));
  cloud.route("POST", kList, json(R"({"code":1,"pageData":{"page":1,"page_count":1,"total":3},"data":[
      {"id":4294967295,"title":"t1","from":"f"},7,{"id":3,"title":5,"content":"c3"}]})"));
  cloud.route("GET", kCount, json(R"({"code":1,"data":[{"count":4,"newcount":1,"type":2,"title":"a"},
      {"count":-1,"type":3,"content":"b"}]})"));
  client->fileLists(2, 3, 0, 0, 1);
  client->getMessageList(0, 1, 3);
  client->getMessageCount();
  waitCalls(3);

  EXPECT_EQ(host.files.counts, std::vector<unsigned>{3});
  EXPECT_EQ(host.files.pages, std::vector<Paging>{(Paging{2, 5, 41})});
  ASSERT_EQ(host.files.items.size(), 3u);
  EXPECT_EQ(host.files.items[0].url, nullptr);
  EXPECT_STREQ(host.files.items[0].md5, "m1");
  EXPECT_EQ(host.files.items[0].size, 5368709120);
  EXPECT_EQ(host.files.items[1].id, 0);
  EXPECT_EQ(host.files.items[1].md5, nullptr);
  EXPECT_STREQ(host.files.items[2].old_filename, "f3");
  EXPECT_STREQ(host.files.items[2].url, "u3");

  EXPECT_EQ(host.messages.counts, std::vector<unsigned>{3});
  EXPECT_EQ(host.messages.pages, std::vector<Paging>{(Paging{1, 1, 3})});
  ASSERT_EQ(host.messages.items.size(), 3u);
  EXPECT_EQ(host.messages.items[0].id, 4294967295u);
  EXPECT_STREQ(host.messages.items[0].from, "f");
  EXPECT_EQ(host.messages.items[1].id, 0u);
  EXPECT_EQ(host.messages.items[1].title, nullptr);
  EXPECT_EQ(host.messages.items[2].title, nullptr);
  EXPECT_STREQ(host.messages.items[2].content, "c3");

  EXPECT_EQ(host.counts.counts, std::vector<unsigned>{2});
  ASSERT_EQ(host.counts.items.size(), 2u);
  EXPECT_EQ(host.counts.items[0].count, 4);
  EXPECT_STREQ(host.counts.items[0].title, "a");
  EXPECT_EQ(host.counts.items[1].count, -1);
  EXPECT_STREQ(host.counts.items[1].content, "b");
  EXPECT_TRUE(host.events.empty());
}

// An empty page is a delivery, not an event: a null pointer, count 0 and the reply's paging.
TEST_F(FilesMessages, EmptyPagesAreDelivered) {
  struct Case {
    char const* reply;
    Paging paging;
  };
  Case const cases[] = {
      {R"({"code":1,"pageData":{"page":4,"page_count":3,"total":30},"data":[]})", {4, 3, 30}},
      {R"({"code":1,"data":[]})", {0, 0, 0}},
      {R"({"code":1,"pageData":{"page":2},"data":{"id":1}})", {2, 0, 0}},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.reply);
    run([](ICloudClient* cl) { cl->fileLists(1, 10, 0, 0, 0); }, json(c.reply));
    run([](ICloudClient* cl) { cl->getMessageList(1, 1, 10); }, json(c.reply));
    run([](ICloudClient* cl) { cl->getMessageCount(); }, json(c.reply));
    EXPECT_EQ(host.files.counts.back(), 0u);
    EXPECT_EQ(host.files.pages.back(), c.paging);
    EXPECT_EQ(host.messages.counts.back(), 0u);
    EXPECT_EQ(host.messages.pages.back(), c.paging);
    EXPECT_EQ(host.counts.counts.back(), 0u);
  }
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
    run(c.call, json(c.reply));
    auto const e = lastEvent();
    EXPECT_EQ(e.type, c.type);
    EXPECT_EQ(e.isError, 0);
    EXPECT_EQ(e.code, 0x20000001) << std::hex << e.code;
    EXPECT_EQ(e.values, c.values);
  }
  EXPECT_EQ(host.events.size(), std::size(cases));
}

// Every failure of every call ends in exactly one error event of the call's type. A server code
// of the record calls takes its category from its size; the event calls always take the high one.
TEST_F(FilesMessages, FailuresAndTheirCodeWords) {
  static int const fileIds[] = {1};
  static unsigned int messageIds[] = {1};
  struct Operation {
    char const* name;
    Call call;
    EventType type;
    bool eventOnly;
    std::map<std::string, std::string> values;  // what the failure event still carries
  };
  Operation const operations[] = {
      {"fileLists", [](ICloudClient* c) { c->fileLists(1, 1, 1, 1, 1); }, EventType::FileList, false, {}},
      {"getMessageCount", [](ICloudClient* c) { c->getMessageCount(); }, EventType::MessageCount, false, {}},
      {"getMessageList", [](ICloudClient* c) { c->getMessageList(1, 1, 1); }, EventType::MessageList, false, {}},
      {"removeFile", [](ICloudClient* c) { c->removeFile(fileIds, 1); }, EventType::RemoveFile, true, {}},
      {"renameFile", [](ICloudClient* c) { c->renameFile(12, "n"); }, EventType::RenameFile, true,
       values({{"fileID", "12"}, {"filename", ""}})},
      {"hasNewMessage", [](ICloudClient* c) { c->hasNewMessage(); }, EventType::HasNewMessage, true, {}},
      {"setMessageReaded", [](ICloudClient* c) { c->setMessageReaded(3); }, EventType::MessageRead, true, {}},
      {"deleteMessage", [](ICloudClient* c) { c->deleteMessage(messageIds, 1); }, EventType::DeleteMessage, true,
       {}},
  };
  standin::Reply text;
  text.contentType = "text/plain; charset=UTF-8";
  text.body = R"({"code":1})";
  for (auto const& op : operations) {
    struct Failure {
      char const* name;
      standin::Reply reply;
      int code;
      char const* msg;
    };
    Failure const failures[] = {
        {"server code 1002", json(R"({"code":1002,"msg":"bad","data":{"hasNewMessage":true}})"), 0x200003EA, "bad"},
        {"server code 5", json(R"({"code":5,"msg":"five","data":[]})"), op.eventOnly ? 0x20000005 : 0x08000005,
         "five"},
        {"server code 0", json(R"({"code":0,"msg":"no"})"), op.eventOnly ? 0x20000000 : 0x08000000, "no"},
        {"not JSON", json("<html>"), op.eventOnly ? 0x20000000 : 0x08000000, ""},
        {"plain text", text, op.eventOnly ? 0x20000000 : 0x08000000, ""},
        {"empty body", json(""), op.eventOnly ? 0x20000000 : 0x08000000, ""},
        {"HTTP 500", json(R"({"code":1,"msg":"ok","data":[]})", 500), 0x200001F4, "Internal Server Error"},
    };
    for (auto const& f : failures) {
      SCOPED_TRACE(std::string(op.name) + ": " + f.name);
      std::size_t const before = host.calls();
      run(op.call, f.reply);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      ASSERT_EQ(host.calls(), before + 1);
      ASSERT_EQ(host.events.size(), before + 1);
      auto const e = lastEvent();
      EXPECT_EQ(e.type, op.type);
      EXPECT_EQ(e.isError, 1);
      EXPECT_EQ(e.code, f.code) << std::hex << e.code;
      EXPECT_EQ(e.msg, f.msg);
      EXPECT_EQ(e.values, op.values);
    }
  }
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
  client->config()->updateToken(nullptr, 0);
  for (auto const& c : cases) {
    SCOPED_TRACE(c.name);
    expectAnsweredInside(c.call, c.type, 0x20002711, c.values);
    EXPECT_EQ(client->loginState(), LoginState::LoggedOut);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(cloud.requests().empty());
}

// A reply code 10001 ends the login: the token goes and a later call is answered at once.
TEST_F(FilesMessages, ExpiredTokenReplyClearsTheToken) {
  run([](ICloudClient* c) { c->getMessageCount(); }, json(R"({"code":10001,"msg":"expired"})"));
  EXPECT_EQ(lastEvent().code, 0x20002711);
  EXPECT_EQ(client->config()->getToken(), nullptr);
  client->hasNewMessage();
  EXPECT_EQ(lastEvent().type, EventType::HasNewMessage);
  EXPECT_EQ(lastEvent().code, 0x20002711);
  EXPECT_EQ(cloud.requests().size(), 1u);
}
