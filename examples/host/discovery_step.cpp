// LAN discovery: an SSDP search from a network namespace the run makes itself, answered by a
// stand-in printer in a second namespace linked to it. Nothing is ever sent on this machine's
// own network.
#include "netns.h"
#include "run.h"

#include <devscout/address.h>
#include <devscout/search.h>

#include <fmt/format.h>

#include <fstream>
#include <set>
#include <thread>
#include <vector>

namespace {

struct Printer {
  std::string id, model, location;
};

// The texts of a reply live only during the call, and calls come from several threads.
struct Found {
  Waiting waiting;
  std::vector<Printer> printers;
  bool done = false;

  static void callback(void* user, char const* id, char const* model, char const* location, int done) {
    auto* found = static_cast<Found*>(user);
    auto const text = [](char const* t) { return std::string(t ? t : ""); };
    Printer printer{text(id), text(model), text(location)};
    found->waiting.update([&] {
      if (done) found->done = true;
      else found->printers.push_back(std::move(printer));
    });
  }
};

}  // namespace

void discovery(Run& run) {
  char const* const step = "SSDP search";
  std::string why;
  auto lab = NetworkLab::make(why);
  if (!lab) return run.transcript.skip(step, why);

  std::filesystem::path const config = run.dir / "ssdp.json";
  std::ofstream(config) << R"({"listen": ["10.99.0.2"], "replies": [{"from": "10.99.0.2", "text": )"
                           R"("HTTP/1.1 200 OK\r\nCACHE-CONTROL: max-age=1800\r\nST: vl:3dprinter:K2\r\n)"
                           R"(USN: uuid:LAN-9\r\nLOCATION: http://10.99.0.2/info?modelId =K2&cn=LAN-9\r\n\r\n"}]})";
  NamespaceProcess responder(lab->responder(), KIT_SSDP_RESPONDER, config.string());
  if (!responder.ready()) return run.transcript.fail(step, "the stand-in printer did not start");

  // The search thread and its pool workers inherit the namespace of the thread that starts it.
  Found found;
  std::string failure;
  std::thread searcher([&] {
    EnterNamespace inside(lab->searcher());
    if (!inside.entered()) return void(failure = "could not enter the search namespace");
    unsigned* list = nullptr;
    unsigned long count = 0;
    std::set<std::string> addresses;
    if (getAllIPAdress(&list, &count))
      for (unsigned long i = 0; i < count; ++i) addresses.insert(ntoa(list[i]));
    if (addresses != std::set<std::string>{"10.99.0.1", "10.98.0.1"})
      return void(failure = "the namespace holds other addresses; nothing was sent");
    int const result = search_devices("K2", 2, 700, &found, &Found::callback);
    if (result != search_started) return void(failure = fmt::format("search_devices answered {}", result));
    found.waiting.waitFor([&] { return found.done; }, std::chrono::seconds(15));
    wait_search_devices();
  });
  searcher.join();
  if (!failure.empty()) return run.transcript.fail(step, failure);
  auto const printers = found.waiting.read([&] { return found.printers; });
  bool const done = found.waiting.read([&] { return found.done; });
  if (!done) return run.transcript.fail(step, "the search did not end");
  if (printers.empty()) return run.transcript.fail(step, "no printer answered");
  Printer const& first = printers.front();
  if (first.id != "LAN-9" || first.model != "K2") return run.transcript.fail(step, "the reply was read wrongly: " + first.id);
  // Two requests per address, and the kit does not merge repeated answers.
  run.transcript.ok(step, fmt::format("{} {} at {}, {} repl{} from namespace {}", first.model, first.id, first.location,
                                      printers.size(), printers.size() == 1 ? "y" : "ies", lab->responder()));
}
