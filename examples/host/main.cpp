// kit_host: the kit in one process, against stand-ins on this machine. See README.md.
#include "run.h"

#include "support/stand_in_cloud.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>

namespace {

// The stand-in cloud speaks TLS with a certificate of its own test CA. The run trusts that CA in
// a private mount namespace of this process only; without that it falls back to plain HTTP.
std::string cloudBaseUrl(standin::StandInCloud& cloud, Transcript& transcript) {
  try {
    standin::trustTestCa(cloud.caFile());
    return cloud.url("/", standin::Listener::Https);
  } catch (std::exception const& e) {
    transcript.note(std::string("the stand-in's CA cannot be trusted here (") + e.what() + "): using plain HTTP");
    return cloud.url("/");
  }
}

struct ScratchDir {
  std::filesystem::path path;
  ScratchDir() {
    char pattern[] = "/tmp/kit_host_XXXXXX";
    if (mkdtemp(pattern) != nullptr) path = pattern;
  }
  ~ScratchDir() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
};

}  // namespace

int main() {
  std::printf("Velmorin kit: example host against stand-ins on 127.0.0.1\n\n");
  Transcript transcript;
  ScratchDir scratch;
  if (scratch.path.empty()) return transcript.fail("scratch folder", "mkdtemp failed"), transcript.finish();

  std::unique_ptr<standin::StandInCloud> cloud;
  try {
    cloud = std::make_unique<standin::StandInCloud>();
  } catch (std::exception const& e) {
    transcript.fail("stand-in cloud", e.what());
    return transcript.finish();
  }
  // Before any thread starts: the trust is set up for the threads made afterwards.
  std::string const url = cloudBaseUrl(*cloud, transcript);
  {
    Run run{transcript, scratch.path, *cloud, url};
    checkLoadOrder(run);
    scriptCloud(run);
    if (configure(run) && login(run)) {
      referenceData(run);
      transfers(run);
      cloudFiles(run);
      printers(run);  // prints the uploaded file, so before its removal
      removeCloudFile(run);
      messageCount(run);
      mqtt(run);
    } else {
      transcript.skip("the remaining cloud steps", "they need a logged-in client");
    }
    discovery(run);
    shutDown(run);
  }
  return transcript.finish();
}
