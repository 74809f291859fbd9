// The record reader: replies into records by member name, with every fault confined to its
// member, and the log lines it writes on the way.

#include "fixture_records.h"
#include "log_capture.h"

#include <skyrest/detail/records/export_loader.h>

#include <boost/json/parse.hpp>
#include <boost/json/value_to.hpp>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <typeinfo>

using vl::json::load_from_json;

// The exported form of the loader is an explicit instance of the same template.
VL_JSON_EXPORT_LOADER(ResponseBase<std::vector<fixture::Region>>)

namespace {

template <typename R>
void load(R& out, std::string const& text) {
  load_from_json(out, text.data(), text.size());
}

// The text of a trace line without its entry or exit marker and call depth.
std::string trace_text(std::string const& line) {
  // The first double space ends the marker and depth: ">>>>>>> 1  field=code" becomes
  // "field=code". An exit line without a message becomes an empty text.
  auto const gap = line.find("  ");
  return gap == std::string::npos ? line : line.substr(gap + 2);
}

// Keeps trace records only and puts the function name in front, so an exit line without a message
// appears as "operator(): " or "tag_invoke: ".
std::vector<std::string> trace_texts(std::vector<fixture::record> const& records) {
  std::vector<std::string> out;
  for (auto const& r : records)
    if (r.level == velmorin::logger::trace) out.push_back(r.function + ": " + trace_text(r.text));
  return out;
}

// Several numbers need the full width of their member: 4000000000 is too large for int and
// 18000000000000000000 for long. Unknown keys stand at two levels, "unknown" in the envelope and
// "extra" in the version, and the second param has no title, so skipping and zeroing are covered
// as well.
constexpr char const* printer_reply = R"({
  "code": 1, "msg": "fine", "unknown": {"deep": [1, 2]},
  "data": {
    "name": "P1", "tiny": -5, "small": 300, "number": -70000, "unsigned_number": 4000000000,
    "wide": -9000000000, "unsigned_wide": 18000000000000000000, "ratio": 0.5, "precise": 2.25,
    "color": [10, 20, 30, 40],
    "version": {"firmware_version": "1.2.3", "build": 77, "extra": true},
    "ids": [1, 2, 3], "shorts": [7], "values": [0.5, 1], "tags": ["x", "y"],
    "tools": [{"function_name": "level", "item": 2,
               "param": [{"name": "n1", "title": "t1", "value": 5}, {"name": "n2"}]}],
    "colors": [[1, 2, 3]]
  }
})";

}  // namespace

TEST(RecordReader, ReadsEveryMemberKindByName) {
  ResponseBase<fixture::Printer> reply{};
  load(reply, printer_reply);
  EXPECT_EQ(reply.code, 1);
  EXPECT_EQ(reply.msg, "fine");
  auto const& p = reply.data;
  EXPECT_STREQ(p.name, "P1");
  EXPECT_EQ(p.tiny, -5);
  EXPECT_EQ(p.small, 300);
  EXPECT_EQ(p.number, -70000);
  EXPECT_EQ(p.unsigned_number, 4000000000u);
  EXPECT_EQ(p.wide, -9000000000L);
  EXPECT_EQ(p.unsigned_wide, 18000000000000000000UL);
  EXPECT_EQ(p.ratio, 0.5f);
  EXPECT_EQ(p.precise, 2.25);
  // The fourth channel is the top byte: 40, 10, 20 and 30 are 28, 0A, 14 and 1E in hex.
  EXPECT_EQ(static_cast<std::uint32_t>(p.color), 0x280A141Eu);
  EXPECT_STREQ(p.version.firmware_version, "1.2.3");
  EXPECT_EQ(p.version.build, 77);
  ASSERT_EQ(p.ids.count, 3u);
  EXPECT_EQ(p.ids.data[2], 3);
  ASSERT_EQ(p.shorts.count, 1u);
  EXPECT_EQ(p.shorts.data[0], 7);
  ASSERT_EQ(p.values.count, 2u);
  EXPECT_EQ(p.values.data[1], 1.0);
  ASSERT_EQ(p.tags.count, 2u);
  EXPECT_STREQ(p.tags.data[1], "y");
  ASSERT_EQ(p.tools.count, 1u);
  EXPECT_STREQ(p.tools.data[0].function_name, "level");
  EXPECT_EQ(p.tools.data[0].item, 2u);
  ASSERT_EQ(p.tools.data[0].param.count, 2u);
  EXPECT_STREQ(p.tools.data[0].param.data[0].title, "t1");
  EXPECT_EQ(p.tools.data[0].param.data[0].value, 5);
  EXPECT_STREQ(p.tools.data[0].param.data[1].name, "n2");
  EXPECT_EQ(p.tools.data[0].param.data[1].title, nullptr);
  ASSERT_EQ(p.colors.count, 1u);
  EXPECT_EQ(static_cast<std::uint32_t>(p.colors.data[0]), 0x00010203u);
  // Releasing the envelope reaches down through the record, its arrays and the nested param texts,
  // so no member is freed on its own.
  vl::json::free_memory(reply);
}

TEST(RecordReader, ListReplyWithPaging) {
  ResponseBase<std::vector<fixture::Region>> reply{};
  load(reply, R"({"code":1,"pageData":{"page":2,"page_count":5,"total":41},
                  "data":[{"country":"DE"}, 5, {"country":"FR","city":"Paris"}]})");
  EXPECT_EQ(reply.pageData.page, 2);
  EXPECT_EQ(reply.pageData.page_count, 5);
  EXPECT_EQ(reply.pageData.total, 41);
  ASSERT_EQ(reply.data.size(), 3u);
  EXPECT_STREQ(reply.data[0].country, "DE");
  // The 5 in the list is not an object, yet it takes a slot, so later records keep their index.
  // Its texts are null and have to be checked before use.
  EXPECT_EQ(reply.data[1].country, nullptr);
  EXPECT_STREQ(reply.data[2].city, "Paris");
  vl::json::free_memory(reply);
}


// A reply's parsed value lives in memory the thread reuses from one read to the next, and a
// large reply outgrows it: small and large replies in turn each read their own texts whole.
TEST(RecordReader, RepliesOfAnySizeInTurnReadTheirOwnTexts) {
  // The sizes go up and down on purpose: a small reply follows a large one, and 10000 comes twice,
  // so reused memory is met both before and after it was outgrown.
  for (int records : {3, 10000, 2, 3000, 10000, 1}) {
    SCOPED_TRACE(records);
    std::string text = R"({"code":1,"data":[)";
    // Each record names its own index and the size of its reply: with 3 records, the one at index
    // 1 has country c1 and city y3. A text left over from a read of another size would therefore
    // not match.
    for (int i = 0; i < records; ++i)
      text += std::string(i ? "," : "") + R"({"country":"c)" + std::to_string(i) + R"(","city":"y)" +
              std::to_string(records) + R"("})";
    text += "]}";
    ResponseBase<std::vector<fixture::Region>> reply{};
    load(reply, text);
    ASSERT_EQ(reply.data.size(), static_cast<std::size_t>(records));
    int wrong = 0;
    // Mismatches are counted and checked once, so a broken read reports one failure instead of
    // thousands. province is not in the text and has to be null.
    for (int i = 0; i < records; ++i)
      if (reply.data[i].country != "c" + std::to_string(i) ||
          reply.data[i].city != "y" + std::to_string(records) || reply.data[i].province)
        ++wrong;
    EXPECT_EQ(wrong, 0);
    vl::json::free_memory(reply);
  }
}
// The four texts cover reversed order, an unknown key between known ones, another order, and a
// duplicate. Where country comes twice, the later value counts, so "old" must not survive.
TEST(RecordReader, KeyOrderDoesNotMatter) {
  for (char const* text : {R"({"city":"c","province":"p","country":"k"})",
                           R"({"province":"p","x":1,"city":"c","country":"k"})",
                           R"({"country":"k","city":"c","province":"p"})",
                           R"({"country":"old","province":"p","country":"k","city":"c"})"}) {
    SCOPED_TRACE(text);
    fixture::Region region{};
    ASSERT_TRUE(load_from_json(region, boost::json::parse(text)));
    EXPECT_STREQ(region.country, "k");
    EXPECT_STREQ(region.province, "p");
    EXPECT_STREQ(region.city, "c");
    vl::json::free_memory(region);
  }
}

TEST(RecordReader, AbsentNullAndMiscasedKeysZeroTheMember) {
  // Names are compared with their case, so "Code" and "Msg" are unknown keys and the real members
  // count as absent.
  for (char const* text : {R"({})", R"({"code":null,"pageData":null})", R"({"Code":1,"Msg":"x"})"}) {
    SCOPED_TRACE(text);
    ResponseBase<fixture::Region> reply{};
    fixture::scoped_capture capture;
    load(reply, text);
    EXPECT_EQ(reply.code, 0);
    EXPECT_EQ(reply.msg, "");
    EXPECT_EQ(reply.pageData.page, 0);
    EXPECT_EQ(reply.pageData.page_count, 0);
    EXPECT_EQ(reply.pageData.total, 0);
    EXPECT_EQ(reply.data.country, nullptr);
    EXPECT_EQ(reply.data.city, nullptr);
    auto const traces = trace_texts(capture.records());
    // Four lines for code, msg, pageData and data. A null or absent nested record is reported once
    // and not entered, so its own members add no lines.
    EXPECT_EQ(std::count(traces.begin(), traces.end(), "operator(): field is null or not found"), 4);
  }
}

TEST(RecordReader, WrongKindsStayConfinedToTheirMember) {
  ResponseBase<fixture::Printer> reply{};
  fixture::scoped_capture capture(velmorin::logger::warn);
  // The keys come in a different order from the members: tools stands before ids and color here,
  // but is read after them.
  load(reply, R"({"code":"1","msg":2,"data":{"name":5,"number":"x","version":"1.0",
                  "tools":{},"ids":"1,2","color":"red","wide":3}})");
  EXPECT_EQ(reply.code, 0);
  EXPECT_EQ(reply.msg, "");
  EXPECT_EQ(reply.data.name, nullptr);
  EXPECT_EQ(reply.data.number, 0);
  EXPECT_EQ(reply.data.version.firmware_version, nullptr);
  EXPECT_EQ(reply.data.tools.data, nullptr);
  EXPECT_EQ(reply.data.tools.count, 0u);
  EXPECT_EQ(reply.data.ids.data, nullptr);
  EXPECT_EQ(static_cast<std::uint32_t>(reply.data.color), 0u);
  EXPECT_EQ(reply.data.wide, 3);  // read after all the failures before it
  using boost::json::error;
  // Lines follow the order of declaration: code, msg, name, number, color, ids, tools. The version
  // given as a text adds none at this level, because a nested record that is not an object is
  // reported only as a trace line.
  EXPECT_EQ(fixture::lines_at_least(capture.records(), velmorin::logger::warn),
            (std::vector<std::string>{
                "3 to_number failed, err=not a number,kind=5,range:[-2147483648,2147483647]",
                fixture::refused_line(error::not_string, 2),
                fixture::refused_line(error::not_string, 2),
                "3 to_number failed, err=not a number,kind=5,range:[-2147483648,2147483647]",
                fixture::refused_line(error::not_array, 5),
                fixture::refused_line(error::not_array, 5),
                fixture::refused_line(error::not_array, 7)}));
}

TEST(RecordReader, ListMemberThatIsNotAnArrayStaysEmpty) {
  ResponseBase<std::vector<fixture::Region>> empty{}, object{};
  load(empty, R"({"data":[]})");
  EXPECT_TRUE(empty.data.empty());
  fixture::scoped_capture capture(velmorin::logger::warn);
  // An object is not taken as a list of one: the vector stays empty and the refusal is logged with
  // kind 7.
  load(object, R"({"data":{}})");
  EXPECT_TRUE(object.data.empty());
  EXPECT_EQ(fixture::lines_at_least(capture.records(), velmorin::logger::warn),
            std::vector<std::string>{fixture::refused_line(boost::json::error::not_array, 7)});
}

TEST(RecordReader, ArrayElementsStartWithTheDeclaredDefaults) {
  struct Holder {
    vl::json::ArrayWrapper<fixture::Slot> slots;
  } holder;
  fixture::scoped_capture capture(velmorin::logger::warn);
  ASSERT_TRUE(vl::json::json_to_value(boost::json::parse(R"([7, {"status":1}, {"sku":"A"}])"),
                                      holder.slots));
  ASSERT_EQ(holder.slots.count, 3u);
  auto const* s = holder.slots.data;
  // Not an object: the element keeps its defaults; an object read with a key missing: 0.
  EXPECT_EQ(s[0].edit_status, 2u);
  EXPECT_EQ(s[0].status, 4u);
  // Slot declares edit_status 2 and status 4. Reading an object sets each member, so {"status":1}
  // gives status 1 and turns the missing edit_status from 2 into 0.
  EXPECT_EQ(s[1].status, 1u);
  EXPECT_EQ(s[1].edit_status, 0u);
  EXPECT_STREQ(s[2].sku, "A");
  // The 7 in place of an object adds no warning, so a caller can recognise such an element only by
  // its values.
  EXPECT_TRUE(fixture::lines_at_least(capture.records(), velmorin::logger::warn).empty());
  vl::json::free_memory(holder.slots);
}

TEST(RecordReader, TopLevelNotAnObjectGivesTheFreshEnvelope) {
  for (char const* text : {"[1,2]", "\"text\"", "12", "null"}) {
    SCOPED_TRACE(text);
    ResponseBase<fixture::Region> reply{};
    reply.code = 5;
    reply.msg = "before";
    fixture::scoped_capture capture;
    load(reply, text);
    // The text parsed, so the record is overwritten: the earlier 5 and "before" are gone. Text
    // that does not parse leaves both in place, which is the difference from the next test.
    EXPECT_EQ(reply.code, 0);
    EXPECT_EQ(reply.msg, "");
    auto const records = capture.records();
    // This failure is logged at trace level alone, so a logger that starts at warnings shows
    // nothing for it.
    EXPECT_TRUE(fixture::lines_at_least(records, velmorin::logger::warn).empty());
    boost::system::error_code const code = boost::json::error::not_object;
    auto const traces = trace_texts(records);
    EXPECT_EQ(std::count(traces.begin(), traces.end(),
                         "tag_invoke: failed,errno=" + std::to_string(code.value()) +
                             ", msg=" + code.message()),
              1);
  }
}

TEST(RecordReader, TextThatIsNotOneJsonDocumentLeavesTheRecordUntouched) {
  // The outer object counts as a level, so 31 brackets make 32 levels and are still read, while 32
  // brackets make 33 and are refused.
  std::string const deep_ok = R"({"code":1,"x":)" + std::string(31, '[') + std::string(31, ']') + "}";
  std::string const too_deep = R"({"code":1,"x":)" + std::string(32, '[') + std::string(32, ']') + "}";
  ResponseBase<fixture::Region> ok{};
  load(ok, deep_ok);
  EXPECT_EQ(ok.code, 1);

  std::string const type = typeid(ResponseBase<fixture::Region>).name();
  // Each text breaks another rule: no JSON at all, a character after the document, a trailing
  // comma, a comment, a bad escape, an empty text, a missing brace, one level too many. In the raw
  // string \xff stays four characters, so what fails is the escape \x, not a byte of that value.
  for (std::string const& text :
       {std::string("not json"), std::string(R"({"code":1} x)"), std::string(R"({"code":1,})"),
        std::string(R"({"code":1 /* c */})"), std::string(R"({"msg":"\xff"})"), std::string(),
        std::string(R"({"code":1)"), too_deep}) {
    SCOPED_TRACE(text);
    ResponseBase<fixture::Region> reply{};
    reply.code = 5;
    reply.msg = "before";
    fixture::scoped_capture capture(velmorin::logger::warn);
    load(reply, text);
    // Parsing has to finish before the first member is written; otherwise {"code":1 without its
    // brace would already have changed code.
    EXPECT_EQ(reply.code, 5);
    EXPECT_EQ(reply.msg, "before");
    auto const lines = fixture::lines_at_least(capture.records(), velmorin::logger::warn);
    ASSERT_EQ(lines.size(), 1u);
    // Compares the start of the line only, since the error number and message after it differ from
    // text to text.
    EXPECT_EQ(lines[0].rfind("4 load_from_json failed for " + type + ",errno=", 0), 0u) << lines[0];
  }
}

TEST(RecordReader, LengthBoundsTheText) {
  std::string const text = R"({"code":1}{"code":2})";
  ResponseBase<fixture::Region> reply{};
  // {"code":1} is exactly 10 characters long, so the second object lies outside the given length.
  // Reading past it would fail as extra text after the document.
  load_from_json(reply, text.data(), 10);
  EXPECT_EQ(reply.code, 1);
  ResponseBase<fixture::Region> none{};
  fixture::scoped_capture capture(velmorin::logger::warn);
  // A null pointer with length 0 is handled like an empty text: one error line and an unchanged
  // record.
  load_from_json(none, nullptr, 0);
  EXPECT_EQ(none.code, 0);
  EXPECT_EQ(fixture::lines_at_least(capture.records(), velmorin::logger::warn).size(), 1u);
}

TEST(RecordReaderLog, TraceLinesNameTypesAndMembersInOrder) {
  ResponseBase<fixture::Version> reply{};
  std::vector<fixture::record> records;
  // The records are handed over through a variable of the outer function; the join makes them
  // readable here without a lock.
  std::thread([&] {  // a fresh thread, so the call depth starts at zero
    fixture::scoped_capture capture;
    load(reply, R"({"code":1,"data":{"build":3}})");
    records = capture.records();
    EXPECT_EQ(get_stack_depth(1), 1) << "entry and exit lines must balance";
  }).join();
  std::string const envelope = typeid(ResponseBase<fixture::Version>).name();
  std::string const paging = typeid(pageIndex).name();
  std::string const version = typeid(fixture::Version).name();
  // Entries and exits are paired from the inside out. A member that was read ends with an empty
  // "operator(): " line, while an absent one ends with "field is null or not found" in its place.
  // After build, the last five lines close build, the version record, data, the envelope and
  // load_from_json, so a new trace call in the reader changes this list.
  EXPECT_EQ(trace_texts(records), (std::vector<std::string>{
                                      "load_from_json: load json for " + envelope,
                                      "tag_invoke: type name:" + envelope,
                                      "operator(): field=code",
                                      "operator(): ",
                                      "operator(): field=msg",
                                      "operator(): field is null or not found",
                                      "operator(): field=pageData",
                                      "operator(): field is null or not found",
                                      "operator(): field=data",
                                      "tag_invoke: type name:" + version,
                                      "operator(): field=firmware_version",
                                      "operator(): field is null or not found",
                                      "operator(): field=build",
                                      "operator(): ",
                                      "tag_invoke: ",
                                      "operator(): ",
                                      "tag_invoke: ",
                                      "load_from_json: ",
                                  }));
  ASSERT_FALSE(records.empty());
  // The first and last lines carry the same depth 1: the outermost call enters first and leaves
  // last.
  EXPECT_EQ(records[0].text.rfind(">>>>>>> 1  ", 0), 0u);
  EXPECT_EQ(records.back().text.rfind("<<<<<<<< 1  ", 0), 0u);
  for (auto const& r : records) {
    EXPECT_EQ(r.logger, "skyrest");
    EXPECT_EQ(r.file.rfind("reflection/", 0), 0u) << r.file;
    EXPECT_GT(r.line, 0);
  }
  (void)paging;
  vl::json::free_memory(reply);
}

TEST(RecordReaderLog, NoLineCarriesReplyBytes) {
  std::string const marker = "Zq9Marker";
  // The marker stands where reply bytes could slip into a message: as a text, as an unknown key,
  // as a value of the wrong kind, inside text that fails to parse, and in a document that is not
  // an object.
  std::vector<std::string> const replies = {
      R"({"code":1,"msg":"Zq9Marker","data":{"country":"Zq9Marker","Zq9Marker":1}})",
      R"({"code":"Zq9Marker","data":{"city":["Zq9Marker"]}})",
      R"({"code":1,"data":{"country":"Zq9Marker"})",  // cut off: a parse error
      R"(["Zq9Marker"])",
  };
  for (auto const& text : replies) {
    ResponseBase<fixture::Region> reply{};
    // No level is given, so trace lines are checked too, and these are the ones that name types
    // and members.
    fixture::scoped_capture capture;
    load(reply, text);
    auto const records = capture.records();
    EXPECT_FALSE(records.empty());
    for (auto const& r : records) EXPECT_EQ(r.text.find(marker), std::string::npos) << r.text;
    vl::json::free_memory(reply);
  }
}

TEST(ParsedValueReader, ReadsRecordsAndListsFromAParsedValue) {
  auto const value = boost::json::parse(R"([{"country":"DE"},{"city":"Rome"}])");
  // Starts with one zeroed element to show that the list reader appends and does not clear. A
  // caller that reuses a vector has to release and empty it first.
  std::vector<fixture::Region> regions(1);
  ASSERT_TRUE(load_from_json(regions, value));
  ASSERT_EQ(regions.size(), 3u);  // appended after the element already there
  EXPECT_STREQ(regions[1].country, "DE");
  EXPECT_STREQ(regions[2].city, "Rome");
  vl::json::free_memory(regions);

  fixture::scoped_capture capture(velmorin::logger::warn);
  std::vector<fixture::Region> none;
  // This overload reports failure by its result as well as in the log, and a refused value adds no
  // element.
  EXPECT_FALSE(load_from_json(none, boost::json::parse(R"({"country":"DE"})")));
  EXPECT_TRUE(none.empty());
  ASSERT_EQ(fixture::lines_at_least(capture.records(), velmorin::logger::warn).size(), 1u);

  fixture::Region one{};
  ASSERT_TRUE(load_from_json(one, boost::json::parse(R"({"province":"BY"})")));
  EXPECT_STREQ(one.province, "BY");
  vl::json::free_memory(one);
}

TEST(ParsedValueReader, CallerMayNameItsOwnLocation) {
  // Holds the file, line and function that the loader's own records will carry, so a decoder can
  // log under its own name.
  velmorin::logger::source_loc const decoder{"skypush/protocol/decode", 12, "load_from_json"};
  std::vector<fixture::Region> regions;
  fixture::scoped_capture capture;
  EXPECT_FALSE(load_from_json(regions, boost::json::parse("7"), decoder));
  int lines = 0;
  for (auto const& r : capture.records()) {
    // Deeper functions may log with their own location, so only records of load_from_json are
    // counted and compared.
    if (r.function != "load_from_json") continue;
    ++lines;
    EXPECT_EQ(r.file, "skypush/protocol/decode");
  }
  EXPECT_EQ(lines, 3);  // entry, error, exit
}

TEST(ParsedValueReader, ValueToUsesTheTolerantReader) {
  // boost.json's own conversion of described structures would refuse the unknown and the
  // missing keys.
  auto region = boost::json::value_to<fixture::Region>(
      boost::json::parse(R"({"country":"DE","extra":1})"));
  EXPECT_STREQ(region.country, "DE");
  EXPECT_EQ(region.city, nullptr);
  // A record returned by value still owns its texts through plain pointers, so the caller has to
  // release it.
  vl::json::free_memory(region);
}
