// Lights, peripherals, temperatures, firmware updates and axes, pushed as the printers send them.

#include "push_fixture.h"

#include <cstring>

namespace skypush_reports {
namespace {

using ::testing::_;

using DeviceStateReports = PushFixture;

// The state the host sees is the last part of the route. A key the printer leaves out does not
// stop the delivery.
TEST_F(DeviceStateReports, LightWithoutPaddingKeyReadsPaddingZero) {
  EXPECT_CALL(host, onReportLight(_, _)).WillOnce([](SkyPushEvent const& event, Report::LightResponse const* light) {
    EXPECT_STREQ(event.state, "done");
    EXPECT_EQ(light->type, 1);
    EXPECT_EQ(light->status, 1);
    EXPECT_EQ(light->brightness, 80);
    EXPECT_EQ(light->padding, 0);
  });
  EXPECT_TRUE(push(PrinterType::FDM, "light/control/done", R"({"type":1,"status":1,"brightness":80})"));
}

// The second element names only its type. Its other members must read 0 and not pick up the 50 and
// 7 of the element before it.
TEST_F(DeviceStateReports, LightListDeliversEveryElementAndZeroesWhatAnElementLacks) {
  EXPECT_CALL(host, onReportLightList(_, _, 2)).WillOnce([](SkyPushEvent const&, Report::LightResponse const* lights, std::size_t) {
    EXPECT_EQ(lights[0].type, 1);
    EXPECT_EQ(lights[0].brightness, 50);
    EXPECT_EQ(lights[0].padding, 7);
    EXPECT_EQ(lights[1].type, 2);
    EXPECT_EQ(lights[1].status, 0);
    EXPECT_EQ(lights[1].brightness, 0);
    EXPECT_EQ(lights[1].padding, 0);
  });
  EXPECT_TRUE(push(PrinterType::LCD, "light/query/done",
                   R"({"lights":[{"type":1,"status":1,"brightness":50,"padding":7},{"type":2}]})"));
}

// An empty list is a valid report: the push succeeds and the host is called. Since the pointer is
// null, a host must go by the count before it reads an element.
TEST_F(DeviceStateReports, EmptyLightListIsDeliveredAsNullAndZero) {
  EXPECT_CALL(host, onReportLightList(_, nullptr, 0));
  EXPECT_TRUE(push(PrinterType::FDM, "light/query/done", R"({"lights":[]})"));
}

// A missing key, null and an object in place of the array all make the push return false, unlike
// the empty list above.
TEST_F(DeviceStateReports, LightListThatIsMissingOrNotAnArrayReachesNoMethod) {
  EXPECT_FALSE(push(PrinterType::FDM, "light/query/done", R"({"other":1})"));
  EXPECT_FALSE(push(PrinterType::FDM, "light/query/done", R"({"lights":null})"));
  EXPECT_FALSE(push(PrinterType::FDM, "light/query/done", R"({"lights":{"type":1}})"));
}

// 40000 does not fit a short and reads 0 instead of wrapping to -25536, while -32768 is the lowest
// value that fits and is kept. One bad member does not cost the others their values.
TEST_F(DeviceStateReports, ShortPeripheralOutsideItsRangeReadsZero) {
  EXPECT_CALL(host, onReportPeripherie(_, _)).WillOnce([](SkyPushEvent const&, Report::PeripherieReponse const* p) {
    EXPECT_EQ(p->camera, 1);
    EXPECT_EQ(p->multiColorBox, 0);
    EXPECT_EQ(p->udisk, 0);
    EXPECT_EQ(p->airpure, 0);
    EXPECT_EQ(p->smartResinVat, -32768);
  });
  EXPECT_TRUE(push(PrinterType::LCD, "peripherie/query/done",
                   R"({"camera":1,"udisk":0,"airpure":40000,"smartResinVat":-32768})"));
}

// The integer 60 is accepted for a float, but the text "200" reads 0, just as the missing
// target_hotbed_temp does. A host cannot tell a refused or absent temperature from a real zero.
TEST_F(DeviceStateReports, TemperatureTakesIntegersAndZeroesText) {
  EXPECT_CALL(host, onReportTempature(_, _)).WillOnce([](SkyPushEvent const&, Report::Tempature const* t) {
    EXPECT_FLOAT_EQ(t->curr_hotbed_temp, 60.0f);
    EXPECT_FLOAT_EQ(t->curr_nozzle_temp, 0.0f);
    EXPECT_FLOAT_EQ(t->target_hotbed_temp, 0.0f);
    EXPECT_FLOAT_EQ(t->target_nozzle_temp, 210.5f);
  });
  EXPECT_TRUE(push(PrinterType::FDM, "tempature/auto/done",
                   R"({"curr_hotbed_temp":60,"curr_nozzle_temp":"200","target_nozzle_temp":210.5})"));
}

// 33.5 has no exact integer value, so the progress reads 0 and is not cut to 33. The two steps
// beside it keep their values.
TEST_F(DeviceStateReports, FirmwareProgressWithAFractionReadsZero) {
  EXPECT_CALL(host, onReportOTAUpgrade(_, _)).WillOnce([](SkyPushEvent const&, Report::OTAUpgrade const* u) {
    EXPECT_EQ(u->total_step, 3);
    EXPECT_EQ(u->current_step, 1);
    EXPECT_EQ(u->current_progress, 0);
    EXPECT_EQ(u->padding, 0);
  });
  EXPECT_TRUE(push(PrinterType::LCD, "ota/update/updating",
                   R"({"total_step":3,"current_step":1,"current_progress":33.5})"));
}

// An absent key, a JSON null and the number 12 all end as a null pointer, so a host must check
// each text before using it.
TEST_F(DeviceStateReports, VersionTextsMissingNullOrNotTextReachTheHostAsNull) {
  EXPECT_CALL(host, onReportOTAVersion(_, _)).WillOnce([](SkyPushEvent const&, Report::OTAVersionReport const* v) {
    EXPECT_STREQ(v->device_unionid, "u-1");
    EXPECT_EQ(v->machine_version, nullptr);
    EXPECT_EQ(v->peripheral_version, nullptr);
    EXPECT_EQ(v->firmware_version, nullptr);
  });
  EXPECT_TRUE(push(PrinterType::FDM, "ota/reportVersion/report-success",
                   R"({"device_unionid":"u-1","firmware_version":null,"peripheral_version":12})"));
}

// One check serves three LCD routes and one FDM route, so a route that decoded the position
// differently would fail it. The -3 shows that a float member takes a negative integer.
TEST_F(DeviceStateReports, AxisPositionIsTheSameOnEveryRouteThatCarriesIt) {
  auto const expectPosition = [](SkyPushEvent const&, Report::AxisMove const* a) {
    EXPECT_FLOAT_EQ(a->x, 10.5f);
    EXPECT_FLOAT_EQ(a->y, -3.0f);
    EXPECT_FLOAT_EQ(a->z, 0.25f);
    EXPECT_FLOAT_EQ(a->padding, 0.0f);
  };
  // The four deliveries match the four pushes below; a route added there needs this count raised.
  EXPECT_CALL(host, onReportAxisMove(_, _)).Times(4).WillRepeatedly(expectPosition);
  std::string const data = R"({"x":10.5,"y":-3,"z":0.25})";
  EXPECT_TRUE(push(PrinterType::LCD, "axis/move/done", data));
  EXPECT_TRUE(push(PrinterType::LCD, "axis/moveToCoordinates/done", data));
  EXPECT_TRUE(push(PrinterType::LCD, "axis/query/done", data));
  EXPECT_TRUE(push(PrinterType::FDM, "axis/query/done", data));
}

// The same route delivers a position on LCD printers. On FDM it is tied to the bare event, so the
// x in the data never reaches the host.
TEST_F(DeviceStateReports, AxisMoveDoneIsOnlyAnEventOnFdmPrinters) {
  EXPECT_CALL(host, onEvent(_));
  EXPECT_TRUE(push(PrinterType::FDM, "axis/move/done", R"({"x":1})"));
}

}  // namespace
}  // namespace skypush_reports
