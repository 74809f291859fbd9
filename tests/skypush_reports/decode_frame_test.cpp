// The two handler kinds called directly: what reaches the host, what each returns, and what a
// value of the wrong shape does.

#include "mock_handler.h"

#include <skypush/protocol/decode/decode_from_name.h>
#include <skypush/protocol/decode/decode_report.h>

#include <tracekit/capture.h>

#include <boost/json/parse.hpp>
#include <boost/system/system_error.hpp>
#include <gtest/gtest.h>

#include <vector>

namespace skypush_reports {
namespace {

using ::testing::_;
using ::testing::StrEq;
using boost::json::parse;

// Calls the decoders without a router in between. The mock is strict, so a host method called
// without an expectation fails the test; that is how the refusals below also show that nothing was
// delivered.
class DecodeFrame : public ::testing::Test {
 protected:
  ::testing::StrictMock<MockHandler> host;
  SkyPushEvent const event{};
};

// The integer 12 arrives as the double 12.0, but the text "12" is not parsed as a number. Null and
// a missing key are refused as well.
TEST_F(DecodeFrame, NumberFunctorDeliversOnlyNumbers) {
  decode_from_name<double> const zOffset{"current_value"};
  EXPECT_CALL(host, onReportDouble(_, 12.0));
  EXPECT_TRUE(zOffset(parse(R"({"current_value":12})"), event, &host));
  velmorin::logger::testing::scoped_capture capture(velmorin::logger::warn);
  EXPECT_FALSE(zOffset(parse(R"({"current_value":"12"})"), event, &host));
  // Counted before the null and missing-key calls, so this covers the text value only.
  EXPECT_EQ(capture.records().size(), 1u);
  EXPECT_FALSE(zOffset(parse(R"({"current_value":null})"), event, &host));
  EXPECT_FALSE(zOffset(parse(R"({})"), event, &host));
}

// Here the value itself is the text, not a member of an object. A number is refused with false and
// does not throw.
TEST_F(DecodeFrame, TextFunctorWithoutAKeyReadsTheWholeValue) {
  decode_from_name<char*> const whole{""};
  EXPECT_CALL(host, onReportString(_, StrEq("all")));
  EXPECT_TRUE(whole(parse(R"("all")"), event, &host));
  EXPECT_FALSE(whole(parse("5"), event, &host));
}

// Data of the wrong shape throws, whereas a bad member inside an object only returns false.
// Whoever calls a functor directly must be ready for both.
TEST_F(DecodeFrame, FunctorsRefuseDataThatIsNotAnObject) {
  decode_from_name<char*> const text{"config_id"};
  decode_from_name<std::vector<Report::LightResponse>> const lights{"lights"};
  EXPECT_THROW(text(parse("[1]"), event, &host), boost::system::system_error);
  EXPECT_THROW(lights(parse(R"("x")"), event, &host), boost::system::system_error);
}

// The key is present but holds an object, so the list is refused with a single error line and no
// exception.
TEST_F(DecodeFrame, ListThatIsNotAnArrayIsLoggedAndNotDelivered) {
  decode_from_name<std::vector<Report::AutoOpStatus>> const operations{"currentStatus"};
  velmorin::logger::testing::scoped_capture capture(velmorin::logger::err);
  EXPECT_FALSE(operations(parse(R"({"currentStatus":{"name":"a"}})"), event, &host));
  auto const records = capture.records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].logger, "skypush");
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  EXPECT_EQ(records[0].text.rfind("load_from_json failed for", 0), 0u);
  EXPECT_NE(records[0].text.find(",errno="), std::string::npos);
  EXPECT_EQ(records[0].file.rfind("skypush/protocol/decode/", 0), 0u) << records[0].file;
  EXPECT_EQ(records[0].function, "load_from_json");
}

// Unlike the functors, the record decoder accepts an array, a text or null: the host gets a record
// with null texts and the call returns true. A host therefore cannot take delivery as proof that
// the data held anything.
TEST_F(DecodeFrame, RecordDecoderHandsOverAZeroRecordForAnyNonObject) {
  EXPECT_CALL(host, onReportOTAVersion(_, _)).Times(3).WillRepeatedly([](SkyPushEvent const&, Report::OTAVersionReport const* r) {
    EXPECT_EQ(r->device_unionid, nullptr);
    EXPECT_EQ(r->firmware_version, nullptr);
  });
  for (char const* data : {"[]", R"("text")", "null"}) {
    EXPECT_TRUE(decodeReport<Report::OTAVersionReport>(parse(data), event, &host)) << data;
  }
}

// Keys differing only in case count as absent, so 4 and 1 are ignored and both members read 0. The
// record is still delivered.
TEST_F(DecodeFrame, KeysMatchExactly) {
  EXPECT_CALL(host, onReportLight(_, _)).WillOnce([](SkyPushEvent const&, Report::LightResponse const* r) {
    EXPECT_EQ(r->padding, 0);
    EXPECT_EQ(r->type, 0);
  });
  EXPECT_TRUE(decodeReport<Report::LightResponse>(parse(R"({"Padding":4,"Type":1})"), event, &host));
}

// The array that makes a functor throw is harmless here, as the route carries no data to the host.
TEST_F(DecodeFrame, EventOnlyRouteIgnoresItsData) {
  EXPECT_CALL(host, onEvent(_)).Times(2);
  EXPECT_TRUE(decodeReport<void>(parse("[1,2]"), event, &host));
  EXPECT_TRUE(decodeReport<void>(parse(R"({"x":1})"), event, &host));
}

}  // namespace
}  // namespace skypush_reports
