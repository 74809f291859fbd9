// Reading the status list, add result, print options, tool tips, control token, external
// shelf, send-file, rename and order replies, and the host's copies of those it is handed.
#include "host_copy.h"

#include <skyrest/api/printers/wire_records.h>
#include <skyrest/detail/records/printer_add.h>
#include <skyrest/detail/records/printer_control_token.h>
#include <skyrest/detail/records/printer_print_options.h>
#include <skyrest/detail/records/printer_send_file.h>
#include <skyrest/detail/records/printer_shelves.h>
#include <skyrest/detail/records/printer_status.h>
#include <skyrest/detail/records/printer_tool_tips.h>

#include <gtest/gtest.h>

#include <string>

using printertest::HostCopy;
using printertest::word;

// Replies whose data is not an object give an all-zero record; lists without an array are empty.
namespace {
// The ways a record can be absent: no data member, null, a string, an array and a number. Each
// test below runs its reader over all of them.
char const* const kNotRecords[] = {R"({"code":1})", R"({"code":1,"data":null})", R"({"code":1,"data":"x"})",
                                   R"({"code":1,"data":[1]})", R"({"code":1,"data":7})"};
// Here the object is the wrong type, where the array is for records. The last entry does have an
// array, an empty one, and must give the same result as the malformed ones.
char const* const kNotLists[] = {R"({"code":1})", R"({"code":1,"data":null})", R"({"code":1,"data":"x"})",
                                 R"({"code":1,"data":{"id":1}})", R"({"code":1,"data":[]})"};
}  // namespace

// One complete entry is followed by damaged ones, to show that a bad element spoils neither its
// neighbours nor the list.
TEST(PrinterStatusRecord, FullEntryAndHostileEntries) {
  HostCopy<std::vector<PrinterStatusResponse>> const list(R"({"code":1,"data":[
      {"id":4294967295,"device_status":-2,"is_printing":1,"available":3,"machine_type":4,"padding":5,
       "name":"n","key":"k","model":"m","img":"i","description":"d","type":"t","reason":"r"},
      5,
      {"id":-1,"name":12,"model":null},{"id":1.5},{"id":7.0,"is_printring":1}]})");
  // Five elements in, five records out: the bare number 5 is not skipped but keeps its place as a
  // zero record, so indexes still match the reply.
  ASSERT_EQ(list.size(), 5u);
  auto const& s = list[0];
  EXPECT_EQ(s.id, 4294967295u);
  EXPECT_EQ(s.device_status, -2);
  EXPECT_EQ(s.is_printing, 1);
  EXPECT_EQ(s.available, 3);
  EXPECT_EQ(s.machine_type, 4);
  EXPECT_EQ(s.padding, 5);
  EXPECT_STREQ(s.name, "n");
  EXPECT_STREQ(s.key, "k");
  EXPECT_STREQ(s.model, "m");
  EXPECT_STREQ(s.img, "i");
  EXPECT_STREQ(s.description, "d");
  EXPECT_STREQ(s.type, "t");
  EXPECT_STREQ(s.reason, "r");
  EXPECT_EQ(list[1].id, 0u);
  EXPECT_EQ(list[1].name, nullptr);
  // An id of -1 does not fit an unsigned field and reads as 0 instead of wrapping to 4294967295.
  // The name was a number, which gives null, not the text 12.
  EXPECT_EQ(list[2].id, 0u);
  EXPECT_EQ(list[2].name, nullptr);
  // A fraction such as 1.5 is refused, whereas 7.0 in the next entry has a whole value and is
  // accepted.
  EXPECT_EQ(list[3].id, 0u);
  EXPECT_EQ(list[4].id, 7u);
  // The misspelt is_printring is not a name this record reads, so the field stays 0. The
  // add-printer record is the one that uses that spelling.
  EXPECT_EQ(list[4].is_printing, 0);
  for (char const* text : kNotLists) EXPECT_EQ(HostCopy<std::vector<PrinterStatusResponse>>(text).size(), 0u);
}

// In this record the id is text, unlike the numeric id in the status list.
TEST(AddPrinterRecord, FullAndHostile) {
  HostCopy<AddPrinterResponse> const full(R"({"code":1,"data":{"create_time":1,"user_id":2,
      "device_status":3,"is_printring":4,"machine_type":5,"padding":6,"id":"42","model":"m","name":"n",
      "key":"k","type":"t","description":"d"}})");
  auto const& a = full[0];
  EXPECT_EQ(a.create_time, 1);
  EXPECT_EQ(a.user_id, 2);
  EXPECT_EQ(a.device_status, 3);
  EXPECT_EQ(a.is_printring, 4);
  EXPECT_EQ(a.machine_type, 5);
  EXPECT_EQ(a.padding, 6);
  EXPECT_STREQ(a.id, "42");
  EXPECT_STREQ(a.model, "m");
  EXPECT_STREQ(a.name, "n");
  EXPECT_STREQ(a.key, "k");
  EXPECT_STREQ(a.type, "t");
  EXPECT_STREQ(a.description, "d");

  // Nothing is converted between types: the number 42 leaves the text id null, and the text "2"
  // leaves user_id at 0. The correctly spelt is_printing is ignored here.
  HostCopy<AddPrinterResponse> const hostile(R"({"code":1,"data":{"id":42,"is_printing":1,"user_id":"2"}})");
  EXPECT_EQ(hostile[0].id, nullptr);
  EXPECT_EQ(hostile[0].is_printring, 0);
  EXPECT_EQ(hostile[0].user_id, 0);
  // The host still receives one record for these replies, so its members can be checked for zero.
  for (char const* text : kNotRecords) {
    HostCopy<AddPrinterResponse> const none(text);
    EXPECT_EQ(none[0].id, nullptr) << text;
    EXPECT_EQ(none[0].create_time, 0) << text;
  }
}

// The zero-record rule for bad elements is checked on two levels here, for the entries and for the
// option array inside an entry.
TEST(PrintOptionsRecord, FullAndHostile) {
  HostCopy<std::vector<PrintOptionsResponse>> const list(R"({"code":1,"data":[
      {"machine_type":1,"padding":2,"name":"resin",
       "option":[{"function_name":"f1","function_des":"d1","name":"o1"},5,
                 {"function_name":"f3","function_des":3,"name":"o3"}]},
      "x",
      {"machine_type":3,"option":{"name":"o"}},{"name":"e","option":[]},{"option":null}]})");
  ASSERT_EQ(list.size(), 5u);
  auto const& e = list[0];
  EXPECT_EQ(e.machine_type, 1);
  EXPECT_EQ(e.padding, 2);
  EXPECT_STREQ(e.name, "resin");
  ASSERT_EQ(e.option.count, 3u);
  EXPECT_STREQ(e.option.data[0].function_name, "f1");
  EXPECT_STREQ(e.option.data[0].function_des, "d1");
  EXPECT_STREQ(e.option.data[0].name, "o1");
  // The number 5 in the middle keeps its slot, so the third option stays at index 2.
  EXPECT_EQ(e.option.data[1].name, nullptr);
  EXPECT_STREQ(e.option.data[2].function_name, "f3");
  EXPECT_EQ(e.option.data[2].function_des, nullptr);
  EXPECT_EQ(list[1].name, nullptr);
  // An option list ends up with count 0 in each of these cases: the entry is a string, option is
  // an object, option is an empty array, or option is null. The other fields of the entry are
  // still read, as machine_type 3 shows.
  EXPECT_EQ(list[1].option.count, 0u);
  EXPECT_EQ(list[2].machine_type, 3);
  EXPECT_EQ(list[2].option.count, 0u);
  EXPECT_STREQ(list[3].name, "e");
  EXPECT_EQ(list[3].option.count, 0u);
  EXPECT_EQ(list[4].option.count, 0u);
  for (char const* text : kNotLists) EXPECT_EQ(HostCopy<std::vector<PrintOptionsResponse>>(text).size(), 0u);
}

// Covers plain text arrays next to an array of records, where a missing member gives null within
// an otherwise good element.
TEST(PrinterToolRecord, FullAndHostile) {
  HostCopy<PrinterToolResponse> const full(R"({"code":1,"data":{"id":1,"function_id":2,"model_id":3,
      "default_value":4,"img":"i","video":"v","tips":["a","b","c"],"middle_tip":["m"],
      "default_tip":[{"img":"ti","value":"tv","des":"td"},3,{"value":"only"}]}})");
  auto const& t = full[0];
  EXPECT_EQ(t.id, 1);
  EXPECT_EQ(t.function_id, 2);
  EXPECT_EQ(t.model_id, 3);
  EXPECT_EQ(t.default_value, 4);
  EXPECT_STREQ(t.img, "i");
  EXPECT_STREQ(t.video, "v");
  ASSERT_EQ(t.tips.count, 3u);
  EXPECT_STREQ(t.tips.data[2], "c");
  ASSERT_EQ(t.middle_tip.count, 1u);
  EXPECT_STREQ(t.middle_tip.data[0], "m");
  ASSERT_EQ(t.default_tip.count, 3u);
  EXPECT_STREQ(t.default_tip.data[0].img, "ti");
  EXPECT_STREQ(t.default_tip.data[0].value, "tv");
  EXPECT_STREQ(t.default_tip.data[0].des, "td");
  EXPECT_EQ(t.default_tip.data[1].value, nullptr);
  EXPECT_EQ(t.default_tip.data[2].img, nullptr);
  EXPECT_STREQ(t.default_tip.data[2].value, "only");

  // Each member fails in its own way: 3.0 is whole and reads as 3, while "2", 2.5 and 4294967296,
  // which needs more than 32 bits, read as 0.
  LoadedReply<PrinterToolResponse> const hostile(R"({"code":1,"data":{"id":3.0,"function_id":"2",
      "model_id":2.5,"default_value":4294967296,"img":5,"video":"v","tips":["a","",5],
      "middle_tip":"m","default_tip":[]}})");
  auto const& h = hostile.data();
  EXPECT_EQ(h.id, 3);
  EXPECT_EQ(h.function_id, 0);
  EXPECT_EQ(h.model_id, 0);
  EXPECT_EQ(h.default_value, 0);
  EXPECT_EQ(h.img, nullptr);
  EXPECT_STREQ(h.video, "v");
  ASSERT_EQ(h.tips.count, 3u);
  // An empty text stays an empty text; only the element of the wrong type becomes null. Code that
  // reads tips must therefore allow for null entries within the count.
  EXPECT_STREQ(h.tips.data[1], "");
  EXPECT_EQ(h.tips.data[2], nullptr);
  EXPECT_EQ(h.middle_tip.count, 0u);
  EXPECT_EQ(h.default_tip.count, 0u);
  for (char const* text : kNotRecords) {
    HostCopy<PrinterToolResponse> const none(text);
    EXPECT_EQ(none[0].tips.count, 0u) << text;
    EXPECT_EQ(none[0].img, nullptr) << text;
  }
}

// The token and shengwang members are nested objects held inside the record itself, so they can be
// read even when the reply lacks them; their texts are then null.
TEST(ControlTokenRecord, FullAndHostile) {
  HostCopy<TokenResponse> const full(R"({"code":1,"data":{"padding":1,"printStatus":4294967295,
      "token":{"tmpSecretId":"sid","tmpSecretKey":"skey","sessionToken":"stok","region":"ap"},
      "shengwang":{"uid":7,"client_uid":-8,"rtc_token":"rtc","appid":"app","channel":"ch",
                   "encryption_mode":"aes","encryption_key":"ekey","encryption_kdf_salt":"salt",
                   "event_id":"ev"},"additional":"add","msgid":"mid"}})");
  auto const& t = full[0];
  EXPECT_EQ(t.padding, 1u);
  EXPECT_EQ(t.printStatus, 4294967295u);
  EXPECT_STREQ(t.token.tmpSecretId, "sid");
  EXPECT_STREQ(t.token.tmpSecretKey, "skey");
  EXPECT_STREQ(t.token.sessionToken, "stok");
  EXPECT_STREQ(t.token.region, "ap");
  EXPECT_EQ(t.shengwang.uid, 7);
  EXPECT_EQ(t.shengwang.client_uid, -8);
  EXPECT_STREQ(t.shengwang.rtc_token, "rtc");
  EXPECT_STREQ(t.shengwang.appid, "app");
  EXPECT_STREQ(t.shengwang.channel, "ch");
  EXPECT_STREQ(t.shengwang.encryption_mode, "aes");
  EXPECT_STREQ(t.shengwang.encryption_key, "ekey");
  EXPECT_STREQ(t.shengwang.encryption_kdf_salt, "salt");
  EXPECT_STREQ(t.shengwang.event_id, "ev");
  EXPECT_STREQ(t.additional, "add");
  EXPECT_STREQ(t.msgid, "mid");

  // Both nested objects have the wrong type here, yet msgid after them is still read. A
  // printStatus of -1 gives 0, as the field is unsigned.
  HostCopy<TokenResponse> const hostile(R"({"code":1,"data":{"printStatus":-1,"token":null,
      "shengwang":[1],"additional":5,"msgid":"m"}})");
  EXPECT_EQ(hostile[0].printStatus, 0u);
  EXPECT_EQ(hostile[0].token.sessionToken, nullptr);
  EXPECT_EQ(hostile[0].shengwang.rtc_token, nullptr);
  EXPECT_EQ(hostile[0].additional, nullptr);
  EXPECT_STREQ(hostile[0].msgid, "m");
  // The value is pasted into the JSON as it stands, so "\"7\"" with its own quotes becomes a
  // string and the others become numbers.
  struct Uid {
    char const* value;
    std::int32_t uid;
  };
  // 2147483648 is one above the signed 32-bit maximum; it must read as 0 and not wrap to a
  // negative uid.
  for (auto const& c : {Uid{"\"7\"", 0}, Uid{"2147483648", 0}, Uid{"7.0", 7}}) {
    std::string const text = std::string(R"({"code":1,"data":{"shengwang":{"uid":)") + c.value +
                             R"(,"encryption_mode":1,"channel":"c"}}})";
    LoadedReply<TokenResponse> const r(text);
    EXPECT_EQ(r.data().shengwang.uid, c.uid) << c.value;
    EXPECT_EQ(r.data().shengwang.encryption_mode, nullptr);
    EXPECT_STREQ(r.data().shengwang.channel, "c");
  }
  // An empty object is a valid record with nothing in it, so the reply keeps its code of 1.
  LoadedReply<TokenResponse> const empty(R"({"code":1,"data":{}})");
  EXPECT_EQ(empty.reply.code, 1);
  EXPECT_EQ(empty.data().token.tmpSecretKey, nullptr);
  EXPECT_EQ(empty.data().msgid, nullptr);
}

TEST(ExternalShelfRecord, FullAndColours) {
  HostCopy<GetExternalShelvesResponse> const full(R"({"code":1,"data":{"id":1,"status_type":2,
      "current_status":3,"loaded":4,"padding":5,"color":[1,2,3,4],"type":"PLA"}})");
  auto const& s = full[0];
  EXPECT_EQ(s.id, 1u);
  EXPECT_EQ(s.status_type, 2);
  EXPECT_EQ(s.current_status, 3);
  EXPECT_EQ(s.loaded, 4);
  EXPECT_EQ(s.padding, 5);
  // Shows the packing: the fourth element goes into the top byte and the first three follow from
  // high to low, so [1,2,3,4] gives 0x04010203.
  EXPECT_EQ(word(s.color), 0x04010203u);
  EXPECT_STREQ(s.type, "PLA");

  // The mask selects the bits to compare. It is 0xFFFFFF for the three-element colour, which
  // leaves the top byte unchecked, and covers the whole word elsewhere.
  struct Case {
    char const* color;
    std::uint32_t word;
    std::uint32_t mask;
  } const cases[] = {
      {"[255,128,0,255]", 0xFFFF8000u, 0xFFFFFFFFu}, {"[300,0,0,0]", 0x002C0000u, 0xFFFFFFFFu},
      {"[-1,0,0,0]", 0x00FF0000u, 0xFFFFFFFFu},      {"[255,128,0]", 0xFF8000u, 0xFFFFFFu},
      {"\"red\"", 0, 0xFFFFFFFFu},                   {"[1,\"2\",3]", 0, 0xFFFFFFFFu},
      {"[1,2]", 0, 0xFFFFFFFFu},
  };
  // Elements outside a byte keep their low eight bits: 300 is 256 + 44 and gives 0x2C, and -1
  // gives 0xFF. This differs from the integer fields, which drop to 0 when out of range. A colour
  // that is no array, has two elements or holds a text gives 0 as a whole.
  for (auto const& c : cases) {
    std::string const text = std::string(R"({"code":1,"data":{"id":-1,"loaded":true,"status_type":3.0,"color":)") +
                             c.color + R"(,"type":"t"}})";
    LoadedReply<GetExternalShelvesResponse> const r(text);
    EXPECT_EQ(word(r.data().color) & c.mask, c.word) << c.color;
    // The type comes after the colour in the JSON, so reading it shows that a bad colour does not
    // stop the rest.
    EXPECT_STREQ(r.data().type, "t") << c.color;
    EXPECT_EQ(r.data().id, 0u);
    // The reply says true, and a boolean is not taken as the number 1.
    EXPECT_EQ(r.data().loaded, 0);
    EXPECT_EQ(r.data().status_type, 3);
  }
  for (char const* text : kNotRecords) EXPECT_EQ(HostCopy<GetExternalShelvesResponse>(text)[0].type, nullptr);
}

// The record's single text follows the same rule as the others: a number in its place gives null.
TEST(SendFileRecord, FullAndHostile) {
  EXPECT_STREQ(HostCopy<SendFileToPrintersResponse>(R"({"code":1,"data":{"msgid":"m-1"}})")[0].msgid, "m-1");
  EXPECT_EQ(HostCopy<SendFileToPrintersResponse>(R"({"code":1,"data":{"msgid":1}})")[0].msgid, nullptr);
  for (char const* text : kNotRecords) EXPECT_EQ(HostCopy<SendFileToPrintersResponse>(text)[0].msgid, nullptr);
}

// The texts of these two records are string objects, not pointers, so a missing or mistyped text
// shows as empty and never as null.
TEST(RenameAndOrderReplies, TextsAndNumbers) {
  LoadedReply<RenamePrinter> const renamed(R"({"code":1,"data":{"name":"new","id":4294967295}})");
  EXPECT_EQ(renamed.data().name, "new");
  EXPECT_EQ(renamed.data().id, 4294967295u);
  // A name of the wrong type must not cost the id that follows it.
  LoadedReply<RenamePrinter> const nameless(R"({"code":1,"data":{"name":5,"id":3}})");
  EXPECT_TRUE(nameless.data().name.empty());
  EXPECT_EQ(nameless.data().id, 3u);

  LoadedReply<RemotePrint> const order(R"({"code":1,"data":{"msgid":"m","task_id":"t"}})");
  EXPECT_EQ(order.data().msgid, "m");
  EXPECT_EQ(order.data().task_id, "t");
  LoadedReply<RemotePrint> const numbers(R"({"code":1,"data":{"msgid":5,"task_id":"t"}})");
  EXPECT_TRUE(numbers.data().msgid.empty());
  EXPECT_EQ(numbers.data().task_id, "t");
  // Even without a usable data object the record exists and both its texts are empty.
  for (char const* text : kNotRecords) {
    LoadedReply<RemotePrint> const none(text);
    EXPECT_TRUE(none.data().msgid.empty()) << text;
    EXPECT_TRUE(none.data().task_id.empty()) << text;
  }
}
