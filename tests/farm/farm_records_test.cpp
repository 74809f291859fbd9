// Reading the farm's task list and slicer file replies, releasing them and copying their records.
#include "service/load_reply.h"

#include <skyrest/api/farm/farm_replies.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using velmorin::logger::level_enum;
using velmorin::logger::testing::scoped_capture;

using Tasks = std::vector<TaskListResponse>;

namespace {

// Every member carries a value of its own, so a member read under the wrong key shows.
char const kFullFile[] = R"({"code":1,"msg":"ok","pageData":{"page":1,"page_count":2,"total":3},"data":{
  "machine_type":31,"estimate":3600,"total_layers":250,"padding":-4,"used_filament":12.5,
  "length_filament":4.25,"ams_info":"[{\"slot\":1}]","name":"benchy.gcode","machine_name":"M1",
  "thumbnail":"https://img/x.png","print_time":"01:00:00",
  "filament_color":[{"color":[255,128,0],"material_type":"PLA"},
                    {"color":[-1,32767,-32768,7],"material_type":"PETG"}]}})";

// Turns the pointer and count pair into a vector, so one EXPECT_EQ compares a block's length as
// well as its values. A null pointer with count 0 gives an empty vector.
std::vector<std::int16_t> colors(SlicerFileInfoFilamentColor const& f) {
  return {f.color.data, f.color.data + f.color.count};
}

// Shared by the plain read, the exported handler and the host copy, so all three are held to the
// same text, kFullFile. A member added to that text needs its check here.
void expectFullFile(SlicerFileInfoResponse const& f) {
  EXPECT_EQ(f.machine_type, 31);
  EXPECT_EQ(f.estimate, 3600);
  EXPECT_EQ(f.total_layers, 250);
  EXPECT_EQ(f.padding, -4);
  EXPECT_DOUBLE_EQ(f.used_filament, 12.5);
  EXPECT_DOUBLE_EQ(f.length_filament, 4.25);
  // ams_info is JSON inside a JSON string. The reader undoes one level of escapes, so
  // [{\"slot\":1}] becomes [{"slot":1}], and leaves the result as text without parsing it further.
  EXPECT_STREQ(f.ams_info, R"([{"slot":1}])");
  EXPECT_STREQ(f.name, "benchy.gcode");
  EXPECT_STREQ(f.machine_name, "M1");
  EXPECT_STREQ(f.thumbnail, "https://img/x.png");
  EXPECT_STREQ(f.print_time, "01:00:00");
  // ASSERT, not EXPECT: with fewer than two filaments the lines below would index past the block.
  // It leaves only this helper; the calling test carries on.
  ASSERT_EQ(f.filament_color.count, 2u);
  EXPECT_EQ(colors(f.filament_color.data[0]), (std::vector<std::int16_t>{255, 128, 0}));
  EXPECT_STREQ(f.filament_color.data[0].material_type, "PLA");
  // Four values here against three in the first filament show that each block has its own count.
  // 32767 and -32768 are the two ends of the 16-bit range.
  EXPECT_EQ(colors(f.filament_color.data[1]), (std::vector<std::int16_t>{-1, 32767, -32768, 7}));
  EXPECT_STREQ(f.filament_color.data[1].material_type, "PETG");
}

}  // namespace

TEST(SlicerFileReply, FullRecord) {
  LoadedReply<SlicerFileInfoResponse> r(kFullFile);
  EXPECT_EQ(r.reply.code, 1);
  EXPECT_EQ(r.reply.pageData.total, 3);
  expectFullFile(r.data());
}

TEST(SlicerFileReply, ColourValuesOutsideSixteenBitsOrNotNumbers) {
  // value is raw JSON pasted into the reply, so a string case must bring its own quotes. warned
  // tells a refused value from a real 0, since both are stored as 0.
  struct Case {
    char const* value;
    std::int16_t expected;
    bool warned;
  };
  // The whole-valued 2.0 is taken as 2, but 1.5 is refused and not cut to 1. A bare cast would
  // turn 32768 into -32768 and 18446744073709551615 into -1, so the expected 0 shows that the
  // range is checked before narrowing. Texts, null, booleans and nested values are refused in the
  // same way.
  Case const cases[] = {
      {"32767", 32767, false}, {"-32768", -32768, false}, {"2.0", 2, false},
      {"-32768.0", -32768, false}, {"32768", 0, true},    {"-32769", 0, true},
      {"1.5", 0, true},        {"18446744073709551615", 0, true}, {"\"7\"", 0, true},
      {"null", 0, true},       {"true", 0, true},        {"[1]", 0, true},
      {"{}", 0, true},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.value);
    // The tested value sits between 1 and 3: for "1.5" the array is [1,1.5,3] and must be read as
    // 1, 0, 3. Dropping the refused value would shift 3 into its place.
    std::string const text =
        std::string(R"({"code":1,"data":{"filament_color":[{"color":[1,)") + c.value + R"(,3]}]}})";
    // The capture must exist before the reply is read, because reading is what logs. A new one for
    // each case keeps the counts from adding up.
    scoped_capture capture(level_enum::warn);
    LoadedReply<SlicerFileInfoResponse> r(text);
    ASSERT_EQ(r.data().filament_color.count, 1u);
    // The neighbours keep their places whatever the middle value was.
    EXPECT_EQ(colors(r.data().filament_color.data[0]), (std::vector<std::int16_t>{1, c.expected, 3}));
    auto const records = capture.records();
    // Inside a colour array even null costs a warning, unlike a null member of a record, which is
    // passed over silently.
    EXPECT_EQ(count_level(records, level_enum::warn), c.warned ? 1 : 0);
    EXPECT_EQ(count_level(records, level_enum::err), 0);
  }
}

TEST(SlicerFileReply, FilamentsOfOtherShapes) {
  // Set up ahead of the read so that the counts at the end cover every message this one reply
  // causes.
  scoped_capture capture(level_enum::warn);
  LoadedReply<SlicerFileInfoResponse> r(R"({"code":1,"data":{"name":7,"print_time":3600,
      "total_layers":12.5,"used_filament":12,"filament_color":[5,
      {"color":[1,2,3],"material_type":"PLA"},{"color":{"r":1},"material_type":4},{"color":[]},null]}})");
  // A whole number is accepted for the floating member used_filament, while a fraction is refused
  // for the integer total_layers. print_time is a text, so the number 3600 leaves it null.
  auto const& f = r.data();
  EXPECT_EQ(f.name, nullptr);
  EXPECT_EQ(f.print_time, nullptr);
  EXPECT_EQ(f.total_layers, 0);
  EXPECT_DOUBLE_EQ(f.used_filament, 12.0);
  ASSERT_EQ(f.filament_color.count, 5u);  // no item is skipped
  // The five items are a number, a good record, one with both members of the wrong kind, one with
  // an empty colour array, and null. Each keeps its index, so the good record must be found at 1.
  auto const* items = f.filament_color.data;
  EXPECT_EQ(items[0].color.count, 0u);
  EXPECT_EQ(items[0].material_type, nullptr);
  EXPECT_EQ(colors(items[1]), (std::vector<std::int16_t>{1, 2, 3}));
  EXPECT_STREQ(items[1].material_type, "PLA");
  // An object where the colour array belongs leaves no block at all; its content is not searched
  // for values.
  EXPECT_EQ(items[2].color.data, nullptr);
  EXPECT_EQ(items[2].material_type, nullptr);
  EXPECT_EQ(items[3].color.count, 0u);
  EXPECT_EQ(items[4].color.count, 0u);
  // The numeric item and the null item become zero records without a message, so the totals come
  // only from members of the wrong kind: texts and arrays log errors, a refused number logs a
  // warning.
  auto const records = capture.records();
  EXPECT_EQ(count_level(records, level_enum::warn), 1);  // total_layers
  EXPECT_EQ(count_level(records, level_enum::err), 4);   // name, print_time, color, material_type
}

TEST(SlicerFileReply, DataOfOtherShapesGivesTheZeroRecord) {
  // The last two shapes are proper objects whose filament_color is an object or null, so the zero
  // record is expected at both levels: data itself and the array inside it.
  for (char const* data : {"null", "[1,2]", "\"text\"", "5", "{}", R"({"filament_color":{"color":[1]}})",
                           R"({"filament_color":null})"}) {
    SCOPED_TRACE(data);
    LoadedReply<SlicerFileInfoResponse> r(std::string(R"({"code":1,"msg":"m","data":)") + data + "}");
    // The envelope is read independently of data: code and msg arrive even when data is useless.
    EXPECT_EQ(r.reply.code, 1);
    EXPECT_EQ(r.reply.msg, "m");
    EXPECT_EQ(r.data().machine_type, 0);
    EXPECT_EQ(r.data().name, nullptr);
    EXPECT_EQ(r.data().filament_color.data, nullptr);
    EXPECT_EQ(r.data().filament_color.count, 0u);
  }
  // An empty array is only held to count 0. Its pointer is not checked, so code that walks
  // filaments should go by the count.
  LoadedReply<SlicerFileInfoResponse> empty(R"({"code":1,"data":{"filament_color":[]}})");
  EXPECT_EQ(empty.data().filament_color.count, 0u);
}

TEST(TaskListReply, PageOfTasks) {
  // The second task carries the largest and smallest signed 32-bit values, which must pass
  // unchanged, and an empty name.
  LoadedReply<Tasks> r(R"({"code":1,"msg":"ok","pageData":{"page":2,"page_count":5,"total":41},"data":[
      {"id":7,"user_id":8,"print_number":9,"status":10,"name":"group a"},
      {"id":-1,"user_id":2147483647,"print_number":0,"status":-2147483648,"name":""}]})");
  EXPECT_EQ(r.reply.pageData.page, 2);
  EXPECT_EQ(r.reply.pageData.page_count, 5);
  EXPECT_EQ(r.reply.pageData.total, 41);
  ASSERT_EQ(r.data().size(), 2u);
  auto const& a = r.data()[0];
  EXPECT_EQ(a.id, 7);
  EXPECT_EQ(a.user_id, 8);
  EXPECT_EQ(a.print_number, 9);
  EXPECT_EQ(a.status, 10);
  EXPECT_STREQ(a.name, "group a");
  auto const& b = r.data()[1];
  EXPECT_EQ(b.id, -1);
  EXPECT_EQ(b.user_id, 2147483647);
  EXPECT_EQ(b.status, -2147483648);
  // Reading keeps an empty text as "", distinct from the null of a missing one. The cloudCopy
  // functions do not keep that difference.
  EXPECT_STREQ(b.name, "");
}

TEST(TaskListReply, HostileItems) {
  scoped_capture capture(level_enum::warn);
  // The third item breaks each member in its own way: a number in quotes, 2147483648 (one above
  // the signed 32-bit maximum), a fraction, null, and a number for a text.
  LoadedReply<Tasks> r(R"({"code":1,"data":[{"id":7.0,"name":"a"},5,{"id":"3","user_id":2147483648,
      "print_number":1.5,"status":null,"name":9},null,{"name":"b"}]})");
  ASSERT_EQ(r.data().size(), 5u);
  // 7.0 has no fractional part, so it counts as the integer 7 and logs nothing.
  EXPECT_EQ(r.data()[0].id, 7);
  EXPECT_STREQ(r.data()[0].name, "a");
  // The bare 5 and the null become zero records and hold their places, which is why "b" is still
  // found at index 4.
  EXPECT_EQ(r.data()[1].id, 0);
  EXPECT_EQ(r.data()[1].name, nullptr);
  auto const& bad = r.data()[2];
  EXPECT_EQ(bad.id, 0);
  EXPECT_EQ(bad.user_id, 0);
  EXPECT_EQ(bad.print_number, 0);
  EXPECT_EQ(bad.status, 0);
  EXPECT_EQ(bad.name, nullptr);
  EXPECT_EQ(r.data()[3].name, nullptr);
  EXPECT_STREQ(r.data()[4].name, "b");
  // status is null and gives 0 without a message, so three of the four numeric members warn.
  auto const records = capture.records();
  EXPECT_EQ(count_level(records, level_enum::warn), 3);  // id, user_id, print_number
  EXPECT_EQ(count_level(records, level_enum::err), 1);   // name
}

TEST(TaskListReply, DataOfOtherShapes) {
  // A missing data key counts the same as null or a wrong shape: an empty list with code still 1.
  // With no pageData in any of these texts, the paging reads as zeros.
  for (char const* text : {R"({"code":1,"data":null})", R"({"code":1})", R"({"code":1,"data":{"id":1}})",
                           R"({"code":1,"data":"x"})", R"({"code":1,"data":[]})"}) {
    SCOPED_TRACE(text);
    LoadedReply<Tasks> r(text);
    EXPECT_EQ(r.reply.code, 1);
    EXPECT_TRUE(r.data().empty());
    EXPECT_EQ(r.reply.pageData.page, 0);
    EXPECT_EQ(r.reply.pageData.total, 0);
  }
}

// The exported reply handler releases every text and every array block of the record, the
// colour blocks of each filament included: under LeakSanitizer a block left behind fails here.
TEST(FarmReplyHandlers, ReleaseEverythingTheReadAllocated) {
  // Captured by reference and read right after the calls, so the final check also proves that both
  // callbacks ran inside handler().
  int delivered = 0;
  // The test does not delete the handler and does not touch it again after its single call.
  auto* files = new FunctionHandler<ResponseBase<SlicerFileInfoResponse>>(
      [&](int status, ResponseBase<SlicerFileInfoResponse> const& reply, CONTENT_TYPE_ID, IHeader*) {
        EXPECT_EQ(status, 200);
        expectFullFile(reply.data);
        ++delivered;
      });
  // A std::string copy gives the handler a writable buffer with an explicit length. The buffer is
  // reused for the second reply, which is fine only because the first callback has already
  // finished its checks.
  std::string body = kFullFile;
  files->handler(200, body.data(), static_cast<unsigned int>(body.size()), CONTENT_TYPE_JSON, nullptr);

  auto* tasks = new FunctionHandler<ResponseBase<Tasks>>(
      [&](int, ResponseBase<Tasks> const& reply, CONTENT_TYPE_ID, IHeader*) {
        // A failed ASSERT leaves the lambda before the increment, so a wrong size also shows up in
        // the final count.
        ASSERT_EQ(reply.data.size(), 2u);
        EXPECT_STREQ(reply.data[1].name, "b");
        ++delivered;
      });
  body = R"({"code":1,"data":[{"name":"a"},{"name":"b"}]})";
  tasks->handler(200, body.data(), static_cast<unsigned int>(body.size()), CONTENT_TYPE_JSON, nullptr);
  EXPECT_EQ(delivered, 2);
}

TEST(FarmCopies, OwnTheirTextsAndEveryColourBlock) {
  SlicerFileInfoResponse file{};
  TaskListResponse task{};
  {
    LoadedReply<SlicerFileInfoResponse> r(kFullFile);
    LoadedReply<Tasks> t(R"({"code":1,"data":[{"id":3,"name":"kept"}]})");
    // Plain assignment copies only the pointers, so file still shares its memory with r.
    // cloudCopySlicerFileInfoResponse then replaces them with blocks of its own, and must run
    // while r is alive.
    file = r.data();
    cloudCopySlicerFileInfoResponse(&file);
    // Addresses are compared at each level: the filament array, a colour block inside it and a
    // text. A copy of the outer array alone would pass the first check and fail the second.
    EXPECT_NE(file.filament_color.data, r.data().filament_color.data);
    EXPECT_NE(file.filament_color.data[1].color.data, r.data().filament_color.data[1].color.data);
    EXPECT_NE(file.name, r.data().name);
    task = t.data()[0];
    cloudCopyTaskListResponse(&task);
  }
  // The replies are gone: the copies stand on their own.
  expectFullFile(file);
  EXPECT_EQ(task.id, 3);
  EXPECT_STREQ(task.name, "kept");
  // Frees the copy's memory and resets pointers and count together, so no stale count is left
  // beside a null pointer.
  cloudFreeSlicerFileInfoResponse(&file);
  EXPECT_EQ(file.filament_color.data, nullptr);
  EXPECT_EQ(file.filament_color.count, 0u);
  EXPECT_EQ(file.name, nullptr);
  EXPECT_EQ(file.machine_type, 31);  // numbers are left as they were
  cloudFreeTaskListResponse(&task);
  EXPECT_EQ(task.name, nullptr);
  // Freeing twice is harmless: everything was nulled.
  cloudFreeSlicerFileInfoResponse(&file);
  cloudFreeTaskListResponse(&task);
}

TEST(FarmCopies, EmptyTextsAndEmptyColourBlocks) {
  LoadedReply<SlicerFileInfoResponse> r(R"({"code":1,"data":{"name":"","filament_color":[{"color":[],
      "material_type":""},{}]}})");
  // Shares its memory with r until the copy on the next line. r still releases its own texts and
  // blocks at the end of the test, and the copy is freed separately.
  SlicerFileInfoResponse file = r.data();
  cloudCopySlicerFileInfoResponse(&file);
  // The copy turns an empty text into null, so hosts must treat null and empty alike.
  EXPECT_EQ(file.name, nullptr);
  // Filaments with nothing in them are still copied as records; only their inner blocks and texts
  // come out empty.
  ASSERT_EQ(file.filament_color.count, 2u);
  EXPECT_EQ(file.filament_color.data[0].color.count, 0u);
  EXPECT_EQ(file.filament_color.data[0].material_type, nullptr);
  EXPECT_EQ(file.filament_color.data[1].color.count, 0u);
  cloudFreeSlicerFileInfoResponse(&file);

  // A null record is accepted by all four functions and does nothing.
  cloudCopySlicerFileInfoResponse(nullptr);
  cloudFreeSlicerFileInfoResponse(nullptr);
  cloudCopyTaskListResponse(nullptr);
  cloudFreeTaskListResponse(nullptr);
}
