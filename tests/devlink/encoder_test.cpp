// Control-message encoders: exact bytes, and every output checked by an independent parser.
#include <devlink/devlink.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace devlink::FDM::Control;

// String literals don't convert to the char* fields of the records, so the const is cast away
// here. Nothing may write through the result.
char* T(char const* s) { return const_cast<char*>(s); }

// Runs one encoder and turns its output into a std::string. A refusal is recorded with
// ADD_FAILURE, because the fatal ASSERT macros cannot be used in a function that returns a value;
// the caller then goes on with an empty string.
template <typename Ctrl, typename Encoder>
std::string encoded(Encoder encoder, Ctrl const& ctrl) {
  char* out = nullptr;
  std::size_t length = 0;
  if (!encoder(&out, &length, &ctrl)) {
    ADD_FAILURE() << "encoder refused the record";
    return {};
  }
  // The bytes are copied by length before MachFree releases the buffer. The strlen check proves
  // that the buffer ends in a NUL which length does not count, and that no NUL stands inside the
  // text.
  std::string text(out, length);
  EXPECT_EQ(std::strlen(out), length);
  MachFree(out);
  return text;
}

// These wrappers name the record type, so a test can pass a braced list; the template could not
// deduce Ctrl from one.
std::string common(BaseCtrl<void> const& ctrl) { return encoded(encodeCommonCtrl, ctrl); }
std::string task(BaseCtrl<Task> const& ctrl) { return encoded(encodeTaskCtrl, ctrl); }
std::string print(BaseCtrl<PrintStart> const& ctrl) { return encoded(encodePrintCtrl, ctrl); }

// ---- exact bytes ----

TEST(Encoder, CommonControl) {
  char* out = nullptr;
  std::size_t length = 0;
  BaseCtrl<void> const ctrl{T("print"), T("pause"), T("m1"), 42};
  ASSERT_TRUE(encodeCommonCtrl(&out, &length, &ctrl));
  EXPECT_STREQ(out, R"({"type":"print","action":"pause","msgid":"m1","timestamp":42})");
  // The 61 bytes run from the opening to the closing brace, without the terminating NUL.
  EXPECT_EQ(length, 61u);
  MachFree(out);
}

TEST(Encoder, NullAndEmptyTexts) {
  // A null pointer becomes the JSON word null and an empty text becomes "", so the receiver can
  // tell the two apart.
  EXPECT_EQ(common({T("print"), T("pause"), nullptr, 0}), R"({"type":"print","action":"pause","msgid":null,"timestamp":0})");
  EXPECT_EQ(common({T(""), nullptr, T(""), -1}), R"({"type":"","action":null,"msgid":"","timestamp":-1})");
}

TEST(Encoder, EscapesQuotesBackslashesAndControlBytes) {
  EXPECT_EQ(common({T("a\"b\\c\td\x01" "A"), T("\b\f\n\r\x1B\x1F"), T("/\x7F\xC3\xA9"), 1}),
            "{\"type\":\"a\\\"b\\\\c\\td\\u0001A\",\"action\":\"\\b\\f\\n\\r\\u001B\\u001F\","
            "\"msgid\":\"/\x7F\xC3\xA9\",\"timestamp\":1}");
}

TEST(Encoder, TaskControlWritesSignedNumbersInFull) {
  EXPECT_EQ(task({T("print"), T("stop"), T("m2"), 7, {T("T1"), -3}}),
            R"({"type":"print","action":"stop","msgid":"m2","timestamp":7,"data":{"taskid":"T1","err_code":-3}})");
  // LONG_MIN has no positive counterpart in a long, so an encoder that negates before writing
  // digits would fail here. The expected digits are those of a 64-bit long.
  EXPECT_EQ(task({T("t"), T("a"), T("m"), LONG_MIN, {nullptr, LONG_MAX}}),
            R"({"type":"t","action":"a","msgid":"m","timestamp":-9223372036854775808,)"
            R"("data":{"taskid":null,"err_code":9223372036854775807}})");
}

// The record only borrows the storage of both vectors. They must outlive it and must not grow
// while it is in use, or its array pointers dangle.
BaseCtrl<PrintStart> sample_print(std::vector<detail::amsBoxMapping>& mappings, std::vector<char*>& skip) {
  BaseCtrl<PrintStart> ctrl{};
  ctrl.type = T("print");
  ctrl.action = T("start");
  ctrl.msgid = T("m3");
  ctrl.timestamp = 1700000000000;
  auto& d = ctrl.data;
  d.taskid = T("T3");
  d.url = T("https://files.example/a.gcode");
  d.filename = T("a.gcode");
  d.md5 = T("0123abcd");
  d.filepath = nullptr;
  d.filetype = 1;
  d.project_type = -2;
  d.filesize = 123456789012;
  // The flag follows the vector, so a test with no mappings also covers false.
  d.ams_settings.use_ams = !mappings.empty();
  d.ams_settings.ams_box_mapping = {mappings.data(), mappings.size()};
  // The lists are filled by position. The fourth value of the second and third inner lists, 99,
  // has no place in the expected text, so it would stand out if it were written.
  d.task_settings = {1, 0, 1, 2, {1, 2, 3, 99}, {0, 5, 6, 99}, {1, 60, 120, 30}, {skip.data(), skip.size()}};
  return ctrl;
}

TEST(Encoder, PrintStartWithEveryNestedRecord) {
  // The second mapping has a null material, and 65535 in the first shows that a colour part is not
  // cut to a byte.
  std::vector<detail::amsBoxMapping> mappings{{0, 4, {255, 0, 0, 65535}, {1, 2, 3, 4}, T("PLA")},
                                              {1, 5, {0, 0, 0, 0}, {9, 9, 9, 9}, nullptr}};
  // A null between two texts must keep its place in the array as null.
  std::vector<char*> skip{T("a"), nullptr, T("b")};
  EXPECT_EQ(print(sample_print(mappings, skip)),
            R"({"type":"print","action":"start","msgid":"m3","timestamp":1700000000000,"data":{"taskid":"T3",)"
            R"("url":"https://files.example/a.gcode","filename":"a.gcode","md5":"0123abcd","filepath":null,)"
            R"("filetype":1,"project_type":-2,"filesize":123456789012,"ams_settings":{"use_ams":true,)"
            R"("ams_box_mapping":[{"paint_index":0,"ams_index":4,"paint_color":[255,0,0,65535],)"
            R"("ams_color":[1,2,3,4],"material_type":"PLA"},{"paint_index":1,"ams_index":5,)"
            R"("paint_color":[0,0,0,0],"ams_color":[9,9,9,9],"material_type":null}]},)"
            R"("task_settings":{"auto_leveling":1,"vibration_compensation":0,"flow_calibration":1,"dry_mode":2,)"
            R"("ai_settings":{"status":1,"count":2,"type":3},"timelapse":{"status":0,"count":5,"type":6},)"
            R"("drying_settings":{"status":1,"target_temp":60,"duration":120,"remain_time":30},)"
            R"("model_objects_skip_parts":["a",null,"b"]}}})");
}

TEST(Encoder, EmptyArraysAreWrittenEmpty) {
  std::vector<detail::amsBoxMapping> mappings;
  std::vector<char*> skip;
  std::string const text = print(sample_print(mappings, skip));
  // Both fragments include the closing brackets, so an element or a further field after the empty
  // array would make the search fail.
  EXPECT_NE(text.find(R"("ams_settings":{"use_ams":false,"ams_box_mapping":[]})"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("model_objects_skip_parts":[]})"), std::string::npos) << text;
}

// ---- refusals ----

TEST(Encoder, NullArgumentsAndBrokenArraysAreRefused) {
  // The sentinel address and the 77 stand in for a caller's earlier values, which a refused call
  // must leave alone.
  char sentinel = 0;
  char* out = &sentinel;
  std::size_t length = 77;
  BaseCtrl<void> const common_ctrl{T("a"), T("b"), T("c"), 0};
  BaseCtrl<Task> const task_ctrl{T("a"), T("b"), T("c"), 0, {T("t"), 0}};
  EXPECT_FALSE(encodeCommonCtrl(&out, &length, nullptr));
  EXPECT_FALSE(encodeCommonCtrl(nullptr, &length, &common_ctrl));
  EXPECT_FALSE(encodeCommonCtrl(&out, nullptr, &common_ctrl));
  EXPECT_FALSE(encodeTaskCtrl(&out, &length, nullptr));
  EXPECT_FALSE(encodeTaskCtrl(nullptr, &length, &task_ctrl));
  EXPECT_FALSE(encodePrintCtrl(&out, &length, nullptr));

  std::vector<detail::amsBoxMapping> mappings;
  std::vector<char*> skip;
  auto broken = sample_print(mappings, skip);
  // A count of 2 without a block must be refused before any element is read.
  broken.data.ams_settings.ams_box_mapping = {nullptr, 2};
  EXPECT_FALSE(encodePrintCtrl(&out, &length, &broken));
  // The record is built afresh so that the skip list is its only fault; otherwise the broken
  // mappings could cause the refusal.
  broken = sample_print(mappings, skip);
  broken.data.task_settings.model_objects_skip_parts = {nullptr, 1};
  EXPECT_FALSE(encodePrintCtrl(&out, &length, &broken));
  // Checked once at the end, this covers every refused call above that was given these two
  // variables.
  EXPECT_EQ(out, &sentinel);
  EXPECT_EQ(length, 77u);
}

// ---- an independent parser reads every output back ----

TEST(Encoder, PythonsParserReadsBackEveryText) {
  // None of the texts holds a NUL byte, since the records pass them as C strings that end there.
  std::vector<std::string> const texts = {
      "plain", "", "quote\" and backslash\\", "\\\"\\\"", "tab\tnewline\nreturn\r", "\b\f",
      "\x01\x02\x1B\x1F" "A", "slash / and del \x7F", "caf\xC3\xA9 \xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x96\xA8",
      "ends with backslash\\", std::string("all controls ") + "\x01\x03\x05\x07\x0B\x0E\x10\x11\x19\x1A\x1C"};
  std::string const dir = ::testing::TempDir();
  std::string const messages_path = dir + "devlink_encoded.jsonl";
  std::string const expected_path = dir + "devlink_expected.txt";
  // The file holds one message a line, which works because the encoders escape line ends inside
  // texts. Binary mode keeps the bytes as they were encoded.
  std::ofstream messages(messages_path, std::ios::binary);
  std::ofstream expected(expected_path);
  for (auto const& s : texts) {
    char* t = const_cast<char*>(s.c_str());
    std::vector<detail::amsBoxMapping> mappings{{0, 1, {1, 2, 3, 4}, {5, 6, 7, 8}, t}};
    std::vector<char*> skip{t, t};
    BaseCtrl<PrintStart> ctrl = sample_print(mappings, skip);
    // The same text goes into each of these fields, so one escaping mistake shows wherever it is
    // made.
    ctrl.type = ctrl.action = ctrl.msgid = t;
    ctrl.data.taskid = ctrl.data.url = ctrl.data.filename = ctrl.data.md5 = ctrl.data.filepath = t;
    messages << print(ctrl) << '\n';
    messages << common({t, t, t, LONG_MIN}) << '\n';
    messages << task({t, t, t, 0, {t, LONG_MIN}}) << '\n';
    std::string hex;
    // The unsigned char matters: a negative char would widen to an int such as ffffffc3, and the
    // three-byte buffer would keep only "ff" instead of "c3".
    for (unsigned char c : s) {
      char buffer[3];
      std::snprintf(buffer, sizeof buffer, "%02x", c);
      hex += buffer;
    }
    // One line for each of the three messages above, in step with them: "plain" gives x706c61696e
    // three times.
    for (int i = 0; i < 3; ++i) expected << 'x' << hex << '\n';  // never a blank line, even for ""

  }
  // Both files are closed first so that buffered lines are on disk when the script opens them.
  messages.close();
  expected.close();
  std::string const command = std::string(PYTHON3_EXECUTABLE) + " " + JSON_CHECK_SCRIPT + " " + messages_path + " " +
                              expected_path;
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

}  // namespace
