// Reading the cloud file and message-centre replies, and the host's copies of their records.
#include "service/load_reply.h"

#include <skyrest/api/messages/message_replies.h>
#include <skyrest/detail/records/cloud_files.h>
#include <skyrest/detail/records/messages.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using velmorin::logger::level_enum;
using velmorin::logger::testing::scoped_capture;

namespace {

// Every member carries a value of its own, so a member read under the wrong key or into the
// wrong place shows.
char const kFullFile[] = R"({"id":1,"img_status":2,"file_type":3,"gcode_id":4,"status":5,"panding":6,
  "create_time":1700000000007,"size":5368709120,"old_filename":"t9","url":"t10","thumbnail":"t11","md5":"t12"})";

// Values count through the members: numbers 1 to 10, then texts t11 to t21. numbersOf and textsOf
// must list the members in this same order, because the checks work out the expected value from
// the position.
char const kFullMessage[] = R"({"id":1,"user_id":2,"type":3,"create_time":4,"read":5,"portal_post_id":6,
  "status":7,"from_user_id":8,"print_status":9,"padding":10,"from_id":"t11","user_nickname":"t12",
  "avatar":"t13","thumbnail":"t14","url":"t15","title":"t16","content":"t17","project_name":"t18",
  "printer_name":"t19","desc":"t20","from":"t21"})";

// The same numbering, small enough that expectFullCount names each member directly.
char const kFullCount[] = R"({"count":1,"newcount":2,"type":3,"create_time":4,"title":"t5","content":"t6"})";

// Wraps ready-made JSON elements, separated by commas, in a success envelope. Passing {"id":7}
// gives a data array holding that one record. Nothing is escaped or checked, so a test can insert
// broken elements on purpose.
std::string listOf(std::string const& items) { return R"({"code":1,"msg":"ok","data":[)" + items + "]}"; }

// The position decides the expected value, so a new numeric member has to go in at its own number
// here and in kFullMessage, and the texts' starting number 11 has to move with it.
std::vector<std::uint32_t> numbersOf(MessageListResponse const& m) {
  return {m.id, m.user_id, m.type, m.create_time, m.read, m.portal_post_id, m.status, m.from_user_id,
          m.print_status, m.padding};
}

// Returns the record's own pointers, not copies. They are good only while the record is, and after
// a release they show whether each member was nulled.
std::vector<char*> textsOf(MessageListResponse const& m) {
  return {m.from_id, m.user_nickname, m.avatar, m.thumbnail, m.url, m.title, m.content, m.project_name,
          m.printer_name, m.desc, m.from};
}

std::vector<char*> textsOf(FileInfoResponse const& f) { return {f.old_filename, f.url, f.thumbnail, f.md5}; }

// The six 32-bit members hold 1 to 6, the two 64-bit members take the places of 7 and 8, and so
// the texts begin at t9.
void expectFullFile(FileInfoResponse const& f) {
  std::int32_t const numbers[] = {f.id, f.img_status, f.file_type, f.gcode_id, f.status, f.panding};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(numbers[i], i + 1) << "member " << i;
  // Both 64-bit values are too large for 32 bits. The size cut to 32 bits would read 1073741824,
  // so a narrow read cannot pass.
  EXPECT_EQ(f.create_time, 1700000000007);
  EXPECT_EQ(f.size, 5368709120);
  auto const texts = textsOf(f);
  // Index 0 expects "t9" and index 3 expects "t12".
  for (std::size_t i = 0; i < texts.size(); ++i)
    EXPECT_STREQ(texts[i], ("t" + std::to_string(9 + i)).c_str()) << "text " << i;
}

// Index i of the numbers expects i + 1, and index i of the texts expects "t" followed by 11 + i,
// so the last of the eleven texts is "t21". Two members swapped by the reader fail at both
// positions.
void expectFullMessage(MessageListResponse const& m) {
  auto const numbers = numbersOf(m);
  for (std::size_t i = 0; i < numbers.size(); ++i) EXPECT_EQ(numbers[i], i + 1) << "member " << i;
  auto const texts = textsOf(m);
  for (std::size_t i = 0; i < texts.size(); ++i)
    EXPECT_STREQ(texts[i], ("t" + std::to_string(11 + i)).c_str()) << "text " << i;
}

void expectFullCount(MessageCountResponse const& c) {
  EXPECT_EQ(c.count, 1);
  EXPECT_EQ(c.newcount, 2);
  EXPECT_EQ(c.type, 3);
  EXPECT_EQ(c.create_time, 4);
  EXPECT_STREQ(c.title, "t5");
  EXPECT_STREQ(c.content, "t6");
}

}  // namespace

TEST(FileListReply, FullRecordsInReplyOrder) {
  // The second record has only two keys. The members it lacks must be null or 0 and must not carry
  // over from the full record before it.
  LoadedReply<std::vector<FileInfoResponse>> r(listOf(std::string(kFullFile) + R"(,{"id":99,"url":"u"})"));
  ASSERT_EQ(r.reply.code, 1);
  ASSERT_EQ(r.data().size(), 2u);
  expectFullFile(r.data()[0]);
  EXPECT_EQ(r.data()[1].id, 99);
  EXPECT_STREQ(r.data()[1].url, "u");
  EXPECT_EQ(r.data()[1].md5, nullptr);
  EXPECT_EQ(r.data()[1].size, 0);
}

TEST(FileListReply, HostileElementsLeaveOnlyThemselves) {
  // Placed before the read, whose messages are counted at the end.
  scoped_capture capture(level_enum::warn);
  // The second element is not an object; the third has a numeric url, a null md5, a fractional
  // size and keys in another order.
  LoadedReply<std::vector<FileInfoResponse>> r(listOf(std::string(kFullFile) + R"(,"x",
      {"md5":null,"url":5,"size":1.5,"thumbnail":"th","old_filename":"f","extra":{"id":3},"id":7})"));
  // Stops the test if an element was dropped, as the indexes below rely on all three being
  // present.
  ASSERT_EQ(r.data().size(), 3u);
  expectFullFile(r.data()[0]);
  auto const& blank = r.data()[1];
  EXPECT_EQ(blank.id, 0);
  EXPECT_EQ(blank.create_time, 0);
  for (char* text : textsOf(blank)) EXPECT_EQ(text, nullptr);
  auto const& odd = r.data()[2];
  // The element also holds an unknown object with an id of 3. Only the element's own id counts, so
  // 7 is expected.
  EXPECT_EQ(odd.id, 7);
  EXPECT_EQ(odd.url, nullptr);
  EXPECT_EQ(odd.md5, nullptr);
  // A fraction is refused outright, not rounded or cut to 1.
  EXPECT_EQ(odd.size, 0);
  EXPECT_STREQ(odd.thumbnail, "th");
  EXPECT_STREQ(odd.old_filename, "f");
  // The null md5 and the element that is no object log nothing, so each total comes from one
  // member only.
  auto const records = capture.records();
  EXPECT_EQ(count_level(records, level_enum::err), 1);   // the numeric url
  EXPECT_EQ(count_level(records, level_enum::warn), 1);  // the fractional size
}

TEST(MessageListReply, FullRecordsInReplyOrder) {
  LoadedReply<std::vector<MessageListResponse>> r(listOf(std::string(kFullMessage) + R"(,{"from":"f"})"));
  ASSERT_EQ(r.data().size(), 2u);
  expectFullMessage(r.data()[0]);
  // The key from shares its beginning with from_id and from_user_id, so this also shows that keys
  // are matched whole.
  EXPECT_STREQ(r.data()[1].from, "f");
  EXPECT_EQ(r.data()[1].id, 0u);
  EXPECT_EQ(r.data()[1].from_id, nullptr);
}

TEST(MessageListReply, NonObjectElementAndWrongKindTitle) {
  scoped_capture capture(level_enum::warn);
  LoadedReply<std::vector<MessageListResponse>> r(
      listOf(std::string(kFullMessage) + R"(,"second",{"id":3,"title":5,"content":"c","from_id":12})"));
  ASSERT_EQ(r.data().size(), 3u);
  expectFullMessage(r.data()[0]);
  // Every number and text of the blank record is checked, so nothing of the full message before it
  // can linger.
  for (auto n : numbersOf(r.data()[1])) EXPECT_EQ(n, 0u);
  for (char* text : textsOf(r.data()[1])) EXPECT_EQ(text, nullptr);
  auto const& third = r.data()[2];
  EXPECT_EQ(third.id, 3u);
  EXPECT_EQ(third.title, nullptr);
  EXPECT_EQ(third.from_id, nullptr);  // a text, though from_user_id is a number
  EXPECT_STREQ(third.content, "c");
  // The two errors are the numeric title and the numeric from_id. The bare text in second place
  // becomes a blank record without an error.
  EXPECT_EQ(count_level(capture.records(), level_enum::err), 2);
}

TEST(MessageCountReply, FullRecordsAndANonObjectElement) {
  LoadedReply<std::vector<MessageCountResponse>> r(listOf(std::string(kFullCount) + R"(,[1],{"type":-2})"));
  // An array as an element is treated like any other non-object: a blank record that keeps its
  // place. The -2 after it shows that type is signed.
  ASSERT_EQ(r.data().size(), 3u);
  expectFullCount(r.data()[0]);
  EXPECT_EQ(r.data()[1].type, 0);
  EXPECT_EQ(r.data()[1].title, nullptr);
  EXPECT_EQ(r.data()[2].type, -2);
  EXPECT_EQ(r.data()[2].content, nullptr);
}

// The 32-bit members at and beyond the edges of their ranges: signed members keep -1 and refuse
// 2^32 - 1; unsigned members refuse -1 and keep 2^32 - 1; both refuse 2^32. The 64-bit members
// of a file take what a 32-bit one cannot.
TEST(ReplyNumbers, EdgesOfEachMemberKind) {
  // The expected values are all 64-bit signed, wide enough to hold every 32-bit value of either
  // sign without wrapping in the comparison.
  struct Case {
    char const* value;
    std::int64_t file;        // FileInfoResponse::id (signed 32-bit)
    std::int64_t fileSize;    // FileInfoResponse::size (signed 64-bit)
    std::int64_t message;     // MessageListResponse::create_time (unsigned 32-bit)
    std::int64_t count;       // MessageCountResponse::create_time (signed 32-bit)
  };
  // A refused number becomes 0 and is never wrapped or clamped: 4294967295 in a signed member
  // gives 0, not -1, and 3000000000 fits the unsigned member but not the signed one.
  // 9223372036854775807 fits only the 64-bit size, and 18446744073709551615 fits nothing. 7.0
  // counts as 7, while the quoted "12" is not converted.
  Case const cases[] = {
      {"-1", -1, -1, 0, -1},
      {"4294967295", 0, 4294967295, 4294967295, 0},
      {"4294967296", 0, 4294967296, 0, 0},
      {"3000000000", 0, 3000000000, 3000000000, 0},
      {"2147483647", 2147483647, 2147483647, 2147483647, 2147483647},
      {"-2147483648", -2147483648LL, -2147483648LL, 0, -2147483648LL},
      {"7.0", 7, 7, 7, 7},
      {"7.5", 0, 0, 0, 0},
      {"9223372036854775807", 0, 9223372036854775807LL, 0, 0},
      {"18446744073709551615", 0, 0, 0, 0},
      {"\"12\"", 0, 0, 0, 0},
      {"true", 0, 0, 0, 0},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.value);
    std::string const v = c.value;
    // The same value goes into a 32-bit and a 64-bit member of one record, so a refusal in id must
    // not affect size.
    LoadedReply<std::vector<FileInfoResponse>> file(listOf(R"({"id":)" + v + R"(,"size":)" + v + "}"));
    LoadedReply<std::vector<MessageListResponse>> message(listOf(R"({"create_time":)" + v + R"(,"id":)" + v + "}"));
    LoadedReply<std::vector<MessageCountResponse>> count(listOf(R"({"create_time":)" + v + "}"));
    // ASSERT guards the indexing below. A refused number must cost only its member, never the
    // record.
    ASSERT_EQ(file.data().size(), 1u);
    ASSERT_EQ(message.data().size(), 1u);
    ASSERT_EQ(count.data().size(), 1u);
    EXPECT_EQ(file.data()[0].id, c.file);
    EXPECT_EQ(file.data()[0].size, c.fileSize);
    EXPECT_EQ(message.data()[0].create_time, c.message);
    EXPECT_EQ(message.data()[0].id, c.message);
    EXPECT_EQ(count.data()[0].create_time, c.count);
  }
}

// "data" of every other shape gives an empty list; the envelope around it is still read.
TEST(ReplyLists, DataThatIsNoArray) {
  for (char const* data : {"[]", "null", R"({"id":1})", "5", R"("x")"}) {
    SCOPED_TRACE(data);
    // page_count is left out between two keys that are present, so it must come out as 0 without
    // disturbing page or total.
    std::string const text = std::string(R"({"code":1,"msg":"m","pageData":{"page":2,"total":9},"data":)") + data + "}";
    LoadedReply<std::vector<FileInfoResponse>> files(text);
    LoadedReply<std::vector<MessageListResponse>> messages(text);
    LoadedReply<std::vector<MessageCountResponse>> counts(text);
    EXPECT_TRUE(files.data().empty());
    EXPECT_TRUE(messages.data().empty());
    EXPECT_TRUE(counts.data().empty());
    EXPECT_EQ(messages.reply.code, 1);
    EXPECT_EQ(messages.reply.msg, "m");
    EXPECT_EQ(messages.reply.pageData.page, 2);
    EXPECT_EQ(messages.reply.pageData.page_count, 0);
    EXPECT_EQ(messages.reply.pageData.total, 9);
  }
  // Here the text as a whole is unusable. The third one breaks off inside data, after a readable
  // code of 1, yet the code stays 0: nothing is kept from a text that does not parse. "[1,2]"
  // parses but is no object, so it has no envelope to read.
  for (char const* text : {"not json", "[1,2]", R"({"code":1,"data":[)", ""}) {
    LoadedReply<std::vector<MessageListResponse>> r(text);
    EXPECT_EQ(r.reply.code, 0) << text;
    EXPECT_TRUE(r.data().empty()) << text;
  }
}

TEST(NewMessageReply, OnlyABooleanTrueSetsTheFlag) {
  struct Case {
    char const* text;
    bool flag;
  };
  // There is no conversion to boolean: 1, "true" and null leave the flag false. The reply still
  // counts as a success with code 1, so a host cannot tell a malformed flag from a false one.
  Case const cases[] = {
      {R"({"code":1,"data":{"hasNewMessage":true}})", true},
      {R"({"code":1,"data":{"hasNewMessage":false}})", false},
      {R"({"code":1,"data":{"hasNewMessage":1}})", false},
      {R"({"code":1,"data":{"hasNewMessage":"true"}})", false},
      {R"({"code":1,"data":{"hasNewMessage":null}})", false},
      {R"({"code":1,"data":{}})", false},
      {R"({"code":1,"data":[true]})", false},
      {R"({"code":1,"data":true})", false},
      {R"({"code":1})", false},
  };
  for (auto const& c : cases) {
    LoadedReply<NewMessage> r(c.text);
    EXPECT_EQ(r.reply.code, 1) << c.text;
    EXPECT_EQ(r.data().hasNewMessage, c.flag) << c.text;
  }
}

// The host's copy must own every text: the library's record is released before the copy is
// read, so AddressSanitizer sees any text still shared and LeakSanitizer any copy not freed.
TEST(HostCopies, OutliveTheLibraryRecord) {
  // Declared outside the block so that they outlive the replies they are filled from.
  FileInfoResponse file{};
  MessageListResponse message{};
  MessageCountResponse count{};
  {
    LoadedReply<std::vector<FileInfoResponse>> f(listOf(kFullFile));
    LoadedReply<std::vector<MessageListResponse>> m(listOf(kFullMessage));
    LoadedReply<std::vector<MessageCountResponse>> c(listOf(kFullCount));
    // The assignments copy pointers only. Until the cloudCopy calls below, each record shares its
    // texts with the reply, and leaving the block in that state would leave it with dangling
    // pointers.
    file = f.data()[0];
    message = m.data()[0];
    count = c.data()[0];
    cloudCopyFileInfoResponse(&file);
    cloudCopyMessageListResponse(&message);
    cloudCopyMessageCountResponse(&count);
    // One text of each record is compared by address here; the rest are proved by reading them
    // after the replies are gone.
    EXPECT_NE(file.url, f.data()[0].url);
    EXPECT_NE(message.from, m.data()[0].from);
    EXPECT_NE(count.title, c.data()[0].title);
  }
  expectFullFile(file);
  expectFullMessage(message);
  expectFullCount(count);
  // These records belong to the test now, so it must release them itself. Each text pointer is
  // nulled as well, which is what makes the second release below harmless.
  cloudFreeFileInfoResponse(&file);
  cloudFreeMessageListResponse(&message);
  cloudFreeMessageCountResponse(&count);
  for (char* text : textsOf(file)) EXPECT_EQ(text, nullptr);
  for (char* text : textsOf(message)) EXPECT_EQ(text, nullptr);
  EXPECT_EQ(count.title, nullptr);
  EXPECT_EQ(count.content, nullptr);
  EXPECT_EQ(file.size, 5368709120);  // numbers stay
  // A second release finds nothing to free; null records are ignored.
  cloudFreeFileInfoResponse(&file);
  cloudFreeMessageListResponse(&message);
  cloudFreeMessageCountResponse(&count);
  // Copy and free are given null in turn across the record types, not every function for every
  // type.
  cloudCopyFileInfoResponse(nullptr);
  cloudFreeMessageListResponse(nullptr);
  cloudCopyMessageCountResponse(nullptr);
}

TEST(HostCopies, EmptyTextsBecomeNull) {
  // Each record pairs an empty text with a filled one, so the copy must decide for each text and
  // not for the record as a whole.
  LoadedReply<std::vector<FileInfoResponse>> f(listOf(R"({"url":"","md5":"m"})"));
  LoadedReply<std::vector<MessageCountResponse>> c(listOf(R"({"title":"","content":"x"})"));
  FileInfoResponse file = f.data()[0];
  MessageCountResponse count = c.data()[0];
  cloudCopyFileInfoResponse(&file);
  cloudCopyMessageCountResponse(&count);
  // Null stands for both a missing and an empty text in a copy, so a host must check for null
  // before it uses one.
  EXPECT_EQ(file.url, nullptr);
  EXPECT_STREQ(file.md5, "m");
  EXPECT_EQ(count.title, nullptr);
  EXPECT_STREQ(count.content, "x");
  // Releasing a record with a mix of null and owned texts is fine. The replies free their own
  // texts separately.
  cloudFreeFileInfoResponse(&file);
  cloudFreeMessageCountResponse(&count);
}
