/*
 * Turns the callbacks of SkyPushHandler into gmock methods, so a test sets its expectation first
 * and the library's call during a push then runs the test's action. Most callbacks carry the event
 * with a pointer to one record; the others carry the event alone, with a text or a number, or with
 * a pointer and an element count. What happens on a call nobody expected is chosen where the mock
 * is created: a StrictMock fails the test, while a NiceMock lets the call pass in silence.
 */
#pragma once
// A host handler whose every method is a mock: a test states which method a message reaches and
// checks the record inside the call, the only time it is valid.

#include <skypush/skypush_handler.h>
#include <skypush/skypush_constant.h>

#include <gmock/gmock.h>

namespace skypush_reports {

using namespace Velmorin::SkyPush;

// The override in each mock makes the compiler reject a signature that no longer matches the base
// class, so a changed callback breaks the build here rather than leaving a mock that is not
// called.
class MockHandler : public SkyPushHandler {
 public:
  MOCK_METHOD(void, onEvent, (SkyPushEvent const&), (override));
  // Match the text with testing::StrEq: a bare literal as the matcher would compare the two
  // pointers, not the characters.
  MOCK_METHOD(void, onReportString, (SkyPushEvent const&, char const*), (override));
  MOCK_METHOD(void, onReportDouble, (SkyPushEvent const&, double), (override));
  MOCK_METHOD(void, onReportLight, (SkyPushEvent const&, Report::LightResponse const*), (override));
  MOCK_METHOD(void, onReportNetworkQuery, (SkyPushEvent const&, Report::NetworkQueryReport const*),
              (override));
  MOCK_METHOD(void, onReportFilterElement, (SkyPushEvent const&, Report::FilterElement const*),
              (override));
  MOCK_METHOD(void, onReportOTAUpgrade, (SkyPushEvent const&, Report::OTAUpgrade const*), (override));
  MOCK_METHOD(void, onReportResin, (SkyPushEvent const&, Report::ResinReport const*), (override));
  MOCK_METHOD(void, onReportSmartBox, (SkyPushEvent const&, Report::SmartBoxReport const*),
              (override));
  MOCK_METHOD(void, onReportPrintDownloading, (SkyPushEvent const&, Report::PrintDownloading const*),
              (override));
  MOCK_METHOD(void, onReportPeripherie, (SkyPushEvent const&, Report::PeripherieReponse const*),
              (override));
  MOCK_METHOD(void, onReportPrintMonitoring, (SkyPushEvent const&, Report::PrintMonitoring const*),
              (override));
  MOCK_METHOD(void, onReportPrintPrinting, (SkyPushEvent const&, Report::PrintPrinting const*),
              (override));
  MOCK_METHOD(void, onReportPrintPreheating, (SkyPushEvent const&, Report::PrintPreheating const*),
              (override));
  MOCK_METHOD(void, onReportPrintIgnore, (SkyPushEvent const&, Report::PrintIgnore const*),
              (override));
  MOCK_METHOD(void, onReportPrintCommon, (SkyPushEvent const&, Report::PrintCommon const*),
              (override));
  MOCK_METHOD(void, onReportPrintUpdate, (SkyPushEvent const&, Report::PrintUpdate const*),
              (override));
  MOCK_METHOD(void, onReportTempature, (SkyPushEvent const&, Report::Tempature const*), (override));
  MOCK_METHOD(void, onReportAxisMove, (SkyPushEvent const&, Report::AxisMove const*), (override));
  MOCK_METHOD(void, onReportFilamentType, (SkyPushEvent const&, Report::FilamentType const*),
              (override));
  MOCK_METHOD(void, onReportExtFilBox, (SkyPushEvent const&, Report::ExtFilBox const*), (override));
  MOCK_METHOD(void, onReportOTAVersion, (SkyPushEvent const&, Report::OTAVersionReport const*),
              (override));
  MOCK_METHOD(void, onReportPrintRetect, (SkyPushEvent const&, Report::PrintRetect const*),
              (override));
  // The list callbacks take the count apart from the pointer, so an action has to check the count
  // before it reads an element.
  MOCK_METHOD(void, onReportLightList,
              (SkyPushEvent const&, Report::LightResponse const*, std::size_t), (override));
  MOCK_METHOD(void, onReportAutoOpStatusList,
              (SkyPushEvent const&, Report::AutoOpStatus const*, std::size_t), (override));
  MOCK_METHOD(void, onReportMultiBoxInfoList,
              (SkyPushEvent const&, Report::MultiBoxInfoResponse const*, std::size_t), (override));
};

}  // namespace skypush_reports
