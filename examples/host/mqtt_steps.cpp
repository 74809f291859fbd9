// The MQTT half of the run. The host owns every connection: it takes the slicer's TLS material
// from GetPems and its credentials from CalculatePassword, subscribes with the filters the
// libraries build and feeds each message to the library that reads it. One broker on
// 127.0.0.1 stands in for both the cloud's broker and the printer's.
#include "broker_check.h"
#include "mqtt_link.h"
#include "run.h"
#include "stand_in_broker.h"

#include <skypush/skypush.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <memory>
#include <random>
#include <thread>

namespace sp = Velmorin::SkyPush;

namespace {

constexpr char kModel[] = "K2";
constexpr char kCloudPrinter[] = "CLOUD-7";  // reports through the cloud
constexpr char kLanPrinter[] = "LAN-9";      // talks the printer protocol

using Text = std::unique_ptr<char, void (*)(char*)>;
Text cloudText(char* text) { return Text(text, sp::CloudFree); }
Text machText(char* text) { return Text(text, [](char* t) { MachFree(t); }); }

// The topic a printer publishes its reports on, inside a subscription filter.
std::string reportTopic(std::string filter) {
  for (std::size_t at; (at = filter.find('+')) != std::string::npos;) filter.replace(at, 1, "printer");
  if (!filter.empty() && filter.back() == '#') filter.replace(filter.size() - 1, 1, "report");
  return filter;
}

std::string randomText() {
  std::random_device random;
  return fmt::format("{:08x}{:08x}", random(), random());
}

long long nowSeconds() { return static_cast<long long>(std::time(nullptr)); }

bool writePem(std::filesystem::path const& path, sp::Pem const& pem, mode_t mode) {
  std::ofstream(path, std::ios::binary).write(pem.data, static_cast<std::streamsize>(pem.size));
  return chmod(path.c_str(), mode) == 0;
}

// The user name ends in a signature made with the password: it is shown masked, like the other
// credentials, after the fields that say whose it is.
std::string maskedUserName(std::string const& userName) {
  std::size_t const last = userName.rfind('|');
  return last == std::string::npos ? "***" : userName.substr(0, last + 1) + "***";
}

// The slicer's MQTT identity as the host computes it.
struct Credentials {
  std::string userName, password, clientId;
};

}  // namespace

void mqtt(Run& run) {
  char const* const steps[] = {"MQTT credentials", "cloud report", "print start and printer report"};
  if (std::string(KIT_THROWAWAY_CA_KEY).empty()) {
    for (char const* step : steps)
      run.transcript.skip(step, "provisioned build: no key of its CA here to sign a stand-in broker's certificate");
    return;
  }
  std::size_t current = 0;
  // A failed step leaves the later ones without what they need.
  auto const fail = [&](std::string const& why) {
    run.transcript.fail(steps[current], why);
    for (std::size_t later = current + 1; later < std::size(steps); ++later)
      run.transcript.skip(steps[later], "needs the step before");
  };

  // The slicer's TLS material; the key is written readable by its owner only.
  sp::Pem pems[3]{};
  if (!sp::GetPems(pems)) return fail("GetPems gave no material");
  std::filesystem::path const tlsDir = run.dir / "tls";
  std::filesystem::create_directories(tlsDir);
  TlsFiles const tls{(tlsDir / "ca.crt").string(), (tlsDir / "client.crt").string(), (tlsDir / "client.key").string()};
  if (!writePem(tls.certFile, pems[0], 0644) || !writePem(tls.keyFile, pems[1], 0600) || !writePem(tls.caFile, pems[2], 0644))
    return fail("the TLS material could not be written");

  std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY*)> publicKey(openPublicKeyMem(pems[0].data, pems[0].size), pkey_free);
  char const* token = run.client ? run.client->config()->getToken() : nullptr;
  std::string const passwordSource = token ? token : "";
  sp::CalculateConfig config{nullptr, nullptr, nullptr, run.userId.c_str(), passwordSource.c_str(), "VelmorinSlicer",
                             publicKey.get()};
  if (!publicKey || !sp::CalculatePassword(config)) return fail("CalculatePassword failed");
  Text const userName = cloudText(config.userName), password = cloudText(config.password),
             clientId = cloudText(config.clientId);
  Credentials const slicer{userName.get(), password.get(), clientId.get()};
  if (slicer.password.empty() || decryptPassword(slicer.password, std::string(pems[1].data, pems[1].size)) != passwordSource)
    return fail("the password does not decrypt to the token");

  Credentials const printer{"printer-stand-in", randomText(), "printer-stand-in"};
  Credentials const lan{"slicer-lan", randomText(), "slicer-lan"};
  StandInBroker broker(run.dir / "broker", KIT_THROWAWAY_CA_KEY);
  std::filesystem::create_directories(run.dir / "broker");
  if (std::string const why = broker.start(tls, {{slicer.userName, slicer.password}, {printer.userName, printer.password},
                                                 {lan.userName, lan.password}});
      !why.empty())
    return fail(why);
  run.transcript.ok(steps[current], fmt::format("client id {}, user {}", slicer.clientId, maskedUserName(slicer.userName)));
  run.transcript.note(fmt::format("broker on 127.0.0.1:{} demands the client certificate and the password", broker.port()));

  current = 1;
  // The routers of both libraries; the links below feed them on their network threads.
  run.cloudRouter = sp::CreateInstance(sp::FDM, &run.pushHost);
  run.printerRouter = CreateMachineInstance(1, &run.printerHost);
  if (run.cloudRouter == nullptr || run.printerRouter == nullptr)
    return fail("no router was made");

  MqttLink cloudLink(slicer.clientId, tls, [&](std::string const& topic, char const* payload, int length) {
    sp::PushMessage(run.cloudRouter, topic.c_str(), payload, static_cast<std::uint32_t>(length));
  });
  MqttLink lanLink(lan.clientId, tls, [&](std::string const& topic, char const* payload, int length) {
    ::PushMessage(run.printerRouter, topic.c_str(), payload, static_cast<std::uint32_t>(length));
  });

  char* text = nullptr;
  sp::CreateTopic(&text, kModel, kCloudPrinter, "", sp::TOPIC_SUBSCRIBE);
  std::string const cloudFilter = text ? cloudText(text).get() : "";
  text = nullptr;
  ::CreateTopic(&text, kModel, kLanPrinter, "", 1);
  std::string const lanFilter = text ? machText(text).get() : "";
  text = nullptr;
  ::CreateTopic(&text, kModel, kLanPrinter, run.userId.c_str(), 2);
  std::string const commandTopic = text ? machText(text).get() : "";

  // The stand-in printer: it answers a print start with the printer's own "printing" report.
  MqttLink* printerOut = nullptr;
  MqttLink printerLink(printer.clientId, tls, [&](std::string const&, char const* payload, int length) {
    auto const command = nlohmann::json::parse(payload, payload + length, nullptr, false);
    auto const member = [](nlohmann::json const& object, char const* key) {
      auto const found = object.is_object() ? object.find(key) : object.end();
      return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
    };
    if (member(command, "type") != "print" || member(command, "action") != "start" || !command.contains("data")) return;
    nlohmann::json const report = {{"type", "print"}, {"action", "start"}, {"state", "printing"}, {"code", 200},
                                   {"msg", "ok"}, {"msgid", member(command, "msgid")}, {"timestamp", nowSeconds()},
                                   {"data", {{"taskid", member(command["data"], "taskid")}}}};
    std::string const body = report.dump();
    if (printerOut) printerOut->publish(reportTopic(lanFilter), body.data(), body.size());
  });
  printerOut = &printerLink;

  for (auto [link, who] : {std::pair{&cloudLink, &slicer}, std::pair{&lanLink, &lan}, std::pair{&printerLink, &printer}})
    if (std::string const why = link->connect(broker.port(), who->userName, who->password); !why.empty())
      return fail(who->clientId + ": " + why);
  for (auto [link, filter] : {std::pair{&cloudLink, &cloudFilter}, std::pair{&lanLink, &lanFilter}, std::pair{&printerLink, &commandTopic}})
    if (std::string const why = link->subscribe(*filter); !why.empty()) return fail(why);

  // The cloud's report of a printer, sent twice as brokers may: the repeat must be dropped.
  std::string const envelope = fmt::format(
      R"({{"type":"tempature","action":"auto","state":"done","timestamp":{},"code":200,"msg":"ok","msgid":"cloud-1",)"
      R"("data":{{"curr_hotbed_temp":60.5,"curr_nozzle_temp":215.0,"target_hotbed_temp":60.0,"target_nozzle_temp":220.0}}}})",
      nowSeconds());
  for (int copy = 0; copy < 2; ++copy) printerLink.publish(reportTopic(cloudFilter), envelope.data(), envelope.size());
  auto const report = run.pushHost.waitTemperature();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  if (!report) return fail("no report reached the handler on " + cloudFilter);
  if (report->device != kCloudPrinter || report->temperature.curr_nozzle_temp != 215.0f)
    return fail("the report was decoded wrongly");
  if (run.pushHost.reports() != 1) return fail(fmt::format("{} deliveries of one report", run.pushHost.reports()));
  run.transcript.ok(steps[current], fmt::format("{} from {}: nozzle {} of {} C, bed {} of {} C; the repeat was dropped", cloudFilter,
                                      report->device, report->temperature.curr_nozzle_temp,
                                      report->temperature.target_nozzle_temp, report->temperature.curr_hotbed_temp,
                                      report->temperature.target_hotbed_temp));

  // A print start for the LAN printer, as the host publishes it.
  current = 2;
  using namespace devlink::FDM::Control;
  std::string taskId = "task-" + randomText(), msgId = "msg-" + randomText(), type = "print", action = "start",
              fileName = "cube.gcode", md5 = run.fileMd5, path = "/local/cube.gcode";
  BaseCtrl<PrintStart> start{};
  start.type = type.data();
  start.action = action.data();
  start.msgid = msgId.data();
  start.timestamp = nowSeconds();
  start.data.taskid = taskId.data();
  start.data.url = run.downloadUrl.data();
  start.data.filename = fileName.data();
  start.data.md5 = md5.data();
  start.data.filepath = path.data();
  start.data.filetype = 1;
  start.data.filesize = run.fileSize;
  char* encoded = nullptr;
  std::size_t length = 0;
  if (!encodePrintCtrl(&encoded, &length, &start)) return fail("encodePrintCtrl refused the record");
  Text const message = machText(encoded);
  if (std::string const why = lanLink.publish(commandTopic, message.get(), length); !why.empty())
    return fail(why);
  auto const printing = run.printerHost.waitPrinting();
  if (!printing) return fail("no printer report reached the handler on " + lanFilter);
  std::string const reported = printing->report.taskid ? printing->report.taskid : "";
  std::string const state = printing->event.state ? printing->event.state : "";
  if (reported != taskId || state != "printing") return fail("the printer report was decoded wrongly");
  run.transcript.ok(steps[current], fmt::format("{} bytes on {}; the printer reports {} {}", length, commandTopic, reported, state));

  // No message may reach a router once it is destroyed.
  for (MqttLink* link : {&cloudLink, &lanLink, &printerLink}) link->disconnect();
}
