// End to end with a real broker: a mosquitto on 127.0.0.1 whose mutual-TLS listener trusts the CA
// that GetPems hands out, a host stand-in on libmosquitto that connects with the GetPems material
// and the CalculatePassword credentials and feeds every message to PushMessage, and a publisher
// playing the printer.
#include "support.h"
#include "support/loopback_ports.h"

#include <mosquitto.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

using namespace skypush_test;
using namespace Velmorin::SkyPush;
namespace fs = std::filesystem;

namespace {



// A file that cannot be opened yields an empty string rather than an error, so the failure
// messages in start() can be built even when no log was written.
std::string readFile(fs::path const& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The unnamed stream is destroyed at the end of its statement, so the text is flushed and the file
// closed before chmod. The explicit mode makes the result independent of the umask.
void writeFile(fs::path const& path, std::string const& text) {
  std::ofstream(path) << text;
  chmod(path.c_str(), 0644);
}

// The broker, its files and its process, for one test.
class Broker {
 public:
  // Each failing step returns through the comma operator: it stores the reason in why and then
  // yields false. Cleanup after a partial start is left to the destructor, which looks only at
  // dir_ and pid_.
  bool start(std::string& why) {
    // mkdtemp replaces the X characters in place, hence a writable array instead of a string
    // literal.
    char pattern[] = "/tmp/skypush_broker_XXXXXX";
    if (mkdtemp(pattern) == nullptr) return why = "no temp dir", false;
    dir_ = pattern;
    chmod(dir_.c_str(), 0755);
    writeFile(dir_ / "ca.crt", CA_CRT__DATA());
    writeFile(dir_ / "client.crt", VELMORINSLICER_CRT__DATA());
    writeFile(dir_ / "client.key", VELMORINSLICER_KEY__DATA());
    // The clients connect to an IP address, so the certificate must carry that address as a
    // subject alternative name for the TLS name check to match.
    writeFile(dir_ / "broker.ext", "subjectAltName=IP:127.0.0.1\nextendedKeyUsage=serverAuth\n");
    std::string const d = dir_.string();
    // First a key and a signing request, then the certificate signed by the CA. The commands are
    // joined with &&, so the first failure decides the exit status, and their stderr is collected
    // in openssl.log for the message below. All generated files, the serial file included, land in
    // the temporary directory because of the leading cd.
    std::string const make =
        "cd '" + d + "' && openssl req -new -newkey rsa:2048 -nodes -keyout broker.key -subj /CN=127.0.0.1"
        " -out broker.csr 2>>openssl.log && openssl x509 -req -in broker.csr -CA ca.crt -CAkey '" SKYPUSH_TEST_CA_KEY
        "' -CAcreateserial -CAserial broker.srl -days 1 -extfile broker.ext -out broker.crt 2>>openssl.log"
        " && chmod 644 broker.key";
    if (std::system(make.c_str()) != 0) return why = "signing the broker certificate failed: " + readFile(dir_ / "openssl.log"), false;

    // The port has to be known before the configuration is written, since the listener line
    // contains it.
    port_ = standin::freeLoopbackPort();
    if (port_ <= 0) return why = "no free port", false;
    // require_certificate makes the TLS handshake the gate for clients. allow_anonymous lets the
    // printer connect without a user name, and as no password file is configured, the broker does
    // not check the user name and password that the slicer client sends.
    writeFile(dir_ / "mosquitto.conf", "user root\npersistence false\nallow_anonymous true\nlog_type all\n"
                                       "listener " + std::to_string(port_) + " 127.0.0.1\n"
                                       "cafile " + d + "/ca.crt\ncertfile " + d + "/broker.crt\n"
                                       "keyfile " + d + "/broker.key\nrequire_certificate true\n");
    pid_ = fork();
    // The child sends stdout and stderr to the log before it becomes mosquitto. _exit is reached
    // only if execl fails, and it leaves without running the exit handlers or flushing the stream
    // buffers inherited from the test process.
    if (pid_ == 0) {
      int const log = open((d + "/mosquitto.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(log, 1);
      dup2(log, 2);
      execl("/usr/sbin/mosquitto", "mosquitto", "-c", (d + "/mosquitto.conf").c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    if (pid_ < 0) return why = "fork failed", false;
    // Up to 100 tries with 50 ms between them, so about five seconds. A broker that exits early,
    // for example over a bad configuration, is noticed by the non-blocking waitpid and ends the
    // loop at once. Having been reaped there, its pid is cleared so that the destructor does not
    // signal or wait for it again.
    for (int i = 0; i < 100; ++i) {
      if (standin::acceptsOnLoopback(port_)) return true;
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    why = "mosquitto did not start: " + readFile(dir_ / "mosquitto.log");
    return false;
  }

  // The broker is stopped and reaped before its directory goes. The test for a positive pid
  // matters: kill with -1 would signal every process the test is allowed to signal.
  ~Broker() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  int port() const { return port_; }
  std::string file(const char* name) const { return (dir_ / name).string(); }

 private:
  fs::path dir_;
  int port_ = -1;
  pid_t pid_ = -1;
};

// One libmosquitto client with the slicer's TLS material.
class Client {
 public:
  using OnMessage = std::function<void(const mosquitto_message&)>;

  // The object registers its own address as the callback argument, so it must stay in place while
  // the handle exists. The Broker is held by reference and has to outlive it, as the fixture's
  // member does for clients local to a test.
  Client(std::string const& id, Broker const& broker, OnMessage onMessage = {}, bool withCertificate = true)
      : broker_(broker), onMessage_(std::move(onMessage)) {
    handle_ = mosquitto_new(id.c_str(), true, this);
    // Both branches load the CA, so the client can verify the broker either way. Only the client
    // certificate and key differ, which ties a refusal to their absence.
    if (withCertificate)
      mosquitto_tls_set(handle_, broker.file("ca.crt").c_str(), nullptr, broker.file("client.crt").c_str(),
                        broker.file("client.key").c_str(), nullptr);
    else
      mosquitto_tls_set(handle_, broker.file("ca.crt").c_str(), nullptr, nullptr, nullptr, nullptr);
    // A connection that ends before it was accepted counts as a refusal and wakes connect()
    // without the full timeout. One that had been accepted keeps its 1, which is why this does not
    // use signal(): that would overwrite the flag unconditionally.
    mosquitto_disconnect_callback_set(handle_, [](mosquitto*, void* self, int) {
      auto* client = static_cast<Client*>(self);
      std::lock_guard lock(client->mutex_);
      if (client->connected_ == 0) client->connected_ = -1;
      client->changed_.notify_all();
    });
    mosquitto_connect_callback_set(handle_, [](mosquitto*, void* self, int rc) {
      static_cast<Client*>(self)->signal(&Client::connected_, rc == 0 ? 1 : -1);
    });
    mosquitto_subscribe_callback_set(handle_, [](mosquitto*, void* self, int, int, const int*) {
      static_cast<Client*>(self)->signal(&Client::subscribed_, 1);
    });
    // This runs on the client's network thread, so a handler must guard what it shares with the
    // test. The check is needed because calling an empty std::function throws.
    mosquitto_message_callback_set(handle_, [](mosquitto*, void* self, const mosquitto_message* message) {
      auto* client = static_cast<Client*>(self);
      if (client->onMessage_) client->onMessage_(*message);
    });
  }
  // Stopping the loop joins the network thread, so no callback can still be using this object when
  // the handle is destroyed and the members go.
  ~Client() {
    mosquitto_disconnect(handle_);
    mosquitto_loop_stop(handle_, true);
    mosquitto_destroy(handle_);
  }

  // Without a user name the client connects without credentials. A refusal can show as an error
  // from mosquitto_connect or only later, on the network thread; both give false.
  bool connect(const char* user = nullptr, const char* password = nullptr) {
    if (user != nullptr && mosquitto_username_pw_set(handle_, user, password) != MOSQ_ERR_SUCCESS) return false;
    if (mosquitto_connect(handle_, "127.0.0.1", broker_.port(), 30) != MOSQ_ERR_SUCCESS) return false;
    // Stop retrying after a refusal, so that it shows.
    mosquitto_reconnect_delay_set(handle_, 60, 60, false);
    // The broker's answer is processed by this thread; without it the wait would run into its
    // timeout.
    mosquitto_loop_start(handle_);
    return wait(&Client::connected_);
  }
  // Returning only after the broker's acknowledgement lets a test publish from another client
  // without losing messages to a subscription not yet in place.
  bool subscribe(const char* filter) {
    return mosquitto_subscribe(handle_, nullptr, filter, 1) == MOSQ_ERR_SUCCESS && wait(&Client::subscribed_);
  }
  // True means that the message was handed to the library, not that the broker has it. Delivery is
  // at QoS 1, and nothing is retained for later subscribers.
  bool publish(std::string const& topic, std::string const& payload) {
    return mosquitto_publish(handle_, nullptr, topic.c_str(), static_cast<int>(payload.size()), payload.data(), 1,
                             false) == MOSQ_ERR_SUCCESS;
  }

 private:
  // Changing the flag under the mutex keeps a waiter from missing the change between testing its
  // condition and going to sleep.
  void signal(int Client::*flag, int value) {
    std::lock_guard lock(mutex_);
    this->*flag = value;
    changed_.notify_all();
  }
  // Ends when the flag leaves 0 or after ten seconds. Both a refusal (-1) and a timeout (still 0)
  // return false.
  bool wait(int Client::*flag) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::seconds(10), [&] { return this->*flag != 0; });
    return this->*flag == 1;
  }

  Broker const& broker_;
  OnMessage onMessage_;
  mosquitto* handle_ = nullptr;
  std::mutex mutex_;
  std::condition_variable changed_;
  int connected_ = 0;
  int subscribed_ = 0;
};

// The library must be initialised before the first client is created and cleaned up after the
// last. Clients are locals of the test bodies, so they are gone before this fixture member.
struct Library {
  Library() { mosquitto_lib_init(); }
  ~Library() { mosquitto_lib_cleanup(); }
};

class BrokerTest : public ::testing::Test {
 protected:
  // A skip or a failed assertion here also keeps the test body from running, so the tests may
  // assume a listening broker.
  void SetUp() override {
    if (std::string(SKYPUSH_TEST_CA_KEY).empty())
      GTEST_SKIP() << "provisioned build: there is no CA key to sign the test broker's certificate";
    std::string why;
    ASSERT_TRUE(broker.start(why)) << why;
  }
  Broker broker;
  Library library;
};

TEST_F(BrokerTest, MessagesFromTheBrokerReachTheRoutes) {

  // The credentials, as a host computes them (the client certificate serves as the public key).
  std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY*)> key(
      openPublicKeyMem(VELMORINSLICER_CRT__DATA(), VELMORINSLICER_CRT__SIZE()), pkey_free);
  ASSERT_NE(key, nullptr);
  // The three null pointers are the outputs: user name, password and client id. The key is only
  // lent; its unique_ptr still frees it.
  CalculateConfig credentials{nullptr, nullptr, nullptr, "user-7", "secret source", "slicer", key.get()};
  ASSERT_TRUE(CalculatePassword(credentials));
  std::unique_ptr<char, void (*)(char*)> userName(credentials.userName, CloudFree),
      password(credentials.password, CloudFree), clientId(credentials.clientId, CloudFree);
  char* filterText = nullptr;
  // The resulting filter is velmorin/velmorinCloud/v1/+/public/MODEL/DEVICE9/#. The "+" matches
  // "printer" and the "#" matches "report" in the topic published below.
  ASSERT_TRUE(CreateTopic(&filterText, "MODEL", "DEVICE9", "", TOPIC_SUBSCRIBE));
  std::unique_ptr<char, void (*)(char*)> filter(filterText, CloudFree);

  Recorder recorder;
  HandlerRouter router(LCD, fakeHandler());
  router.register_handler("print/start/printing", recorder.route());
  router.register_handler("video/startCapture/pushFailed", recorder.route());

  std::mutex mutex;
  std::condition_variable changed;
  int received = 0, routed = 0;
  // Counting happens after PushMessage has returned, so once received is 5 all five routing
  // decisions are finished. The captured locals are declared before the client and therefore
  // outlive its network thread.
  Client slicer(clientId.get(), broker, [&](const mosquitto_message& message) {
    bool const ok = PushMessage(&router, message.topic, static_cast<const char*>(message.payload),
                                static_cast<std::uint32_t>(message.payloadlen));
    std::lock_guard lock(mutex);
    ++received;
    routed += ok ? 1 : 0;
    changed.notify_all();
  });
  ASSERT_TRUE(slicer.connect(userName.get(), password.get()));
  ASSERT_TRUE(slicer.subscribe(filter.get()));

  Client printer("printer-DEVICE9", broker);
  ASSERT_TRUE(printer.connect());
  std::string const printing = envelope("print", "start", "printing", 10, R"(,"data":{"progress":1})");
  std::string const topic = "velmorin/velmorinCloud/v1/printer/public/MODEL/DEVICE9/report";
  // Another device's report is outside the filter and never arrives.
  ASSERT_TRUE(printer.publish("velmorin/velmorinCloud/v1/printer/public/MODEL/OTHER/report", printing));
  // Of the five, the first printing message is routed and its exact repeat is dropped. The text
  // that is not JSON fails, pushFailed is routed, and paused has no registered route. That makes 5
  // received and 2 routed.
  for (std::string const& payload : {printing, printing, std::string("not json"),
                                     envelope("video", "startCapture", "pushFailed", 11),
                                     envelope("print", "start", "paused", 12)})
    ASSERT_TRUE(printer.publish(topic, payload));

  std::unique_lock lock(mutex);
  ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return received >= 5; })) << received;
  // The result is ignored on purpose: this only gives a surplus message, such as the other
  // device's report, 300 ms to show up before the exact count is checked.
  changed.wait_for(lock, std::chrono::milliseconds(300), [&] { return received > 5; });
  EXPECT_EQ(received, 5);
  EXPECT_EQ(routed, 2);
  lock.unlock();

  auto const got = recorder.deliveries();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].event, EVENT_PRINT);
  EXPECT_EQ(got[0].action, ACTION_PRINT_START);
  EXPECT_EQ(got[0].device, "DEVICE9");
  EXPECT_EQ(got[0].topic, topic);
  EXPECT_EQ(got[0].data, R"({"progress":1})");
  EXPECT_EQ(got[1].event, EVENT_VIDEO);
  EXPECT_EQ(got[1].action, ACTION_VIDEO_START_CAPTURE);
  EXPECT_EQ(got[1].state, "pushFailed");
}

// The second client is the control: the same broker accepts it, so the first refusal comes from
// the missing certificate and not from a broken listener.
TEST_F(BrokerTest, ListenerDemandsTheClientCertificate) {
  Client anonymous("no-certificate", broker, {}, false);
  EXPECT_FALSE(anonymous.connect());
  Client slicer("with-certificate", broker);
  EXPECT_TRUE(slicer.connect());
}

}  // namespace
