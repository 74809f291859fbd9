/*
 * Prepares and runs a local mosquitto process. start() has openssl make a key and a certificate
 * signed with the given CA, fills the password file, writes the configuration and then launches
 * the broker in the background. Each stage needs the files of the one before, so the first failure
 * ends the start with a reason, mostly with the end of a log. The files made here live in dir_,
 * and the destructor stops the process held in pid_.
 */
#include "stand_in_broker.h"
#include "support/loopback_ports.h"

#include "process.h"

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace {



// Keeps the last 600 bytes, where the newest messages are: a log of 1000 bytes loses its first
// 400. A file that cannot be opened gives an empty text.
std::string tail(std::filesystem::path const& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  std::string all = text.str();
  return all.size() > 600 ? all.substr(all.size() - 600) : all;
}

}  // namespace

StandInBroker::StandInBroker(std::filesystem::path dir, std::string caKey)
    : dir_(std::move(dir)), caKey_(std::move(caKey)) {}

StandInBroker::~StandInBroker() { stopProgram(pid_); }

std::string StandInBroker::start(TlsFiles const& slicerTls,
                                 std::vector<std::pair<std::string, std::string>> const& accounts) {
  auto const file = [&](char const* name) { return (dir_ / name).string(); };
  std::string const log = file("broker-setup.log");
  std::ofstream(file("broker.ext")) << "subjectAltName=IP:127.0.0.1\nextendedKeyUsage=serverAuth\n";
  if (!runProgram({"openssl", "req", "-new", "-newkey", "rsa:2048", "-nodes", "-keyout", file("broker.key"), "-subj",
                   "/CN=127.0.0.1", "-out", file("broker.csr")},
                  log) ||
      !runProgram({"openssl", "x509", "-req", "-in", file("broker.csr"), "-CA", slicerTls.caFile, "-CAkey", caKey_,
                   "-CAcreateserial", "-CAserial", file("broker.srl"), "-days", "1", "-extfile", file("broker.ext"),
                   "-out", file("broker.crt")},
                  log))
    return "signing the broker certificate failed: " + tail(log);

  std::string const passwords = file("passwords");
  // mosquitto_passwd is called without -c and so needs an existing file; truncating it also drops
  // accounts of an earlier start.
  std::ofstream(passwords).close();
  for (auto const& [user, password] : accounts)
    if (!runProgram({"mosquitto_passwd", "-b", passwords, user, password}, log))
      return "mosquitto_passwd refused an account: " + tail(log);

  port_ = standin::freeLoopbackPort();
  if (port_ <= 0) return "no free port on 127.0.0.1";
  std::ofstream(file("mosquitto.conf")) << "user root\npersistence false\nlog_type error\nlog_type warning\n"
                                        << "per_listener_settings true\n"
                                        << "listener " << port_ << " 127.0.0.1\n"
                                        << "allow_anonymous false\npassword_file " << passwords << "\n"
                                        << "cafile " << slicerTls.caFile << "\ncertfile " << file("broker.crt")
                                        << "\nkeyfile " << file("broker.key") << "\nrequire_certificate true\n";
  pid_ = startProgram({KIT_MOSQUITTO, "-c", file("mosquitto.conf")}, file("mosquitto.log"));
  // Up to 100 tries with pauses of 50 ms give the broker about 5 seconds, and the loop ends early
  // if the process exits.
  for (int i = 0; i < 100 && stillRunning(pid_); ++i) {
    if (standin::acceptsOnLoopback(port_)) return {};
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  stopProgram(pid_);
  return "mosquitto did not start: " + tail(file("mosquitto.log"));
}
