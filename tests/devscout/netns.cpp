/*
 * Builds throwaway network namespaces by running the ip tool through the shell, then lets a test
 * move its own thread into one or start a program in one. NetworkLab::make comes first, because
 * the other classes work with the names and links it sets up, and the lab must outlive them. Each
 * name carries the pid of the test process, so parallel runs stay apart and a later run can tell
 * which namespaces have lost their owner. Failures are kept as flags or a null lab, not thrown, so
 * callers check them before going on.
 */
#include "netns.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <vector>

namespace {

// remove_stale spells this prefix out again in its pattern, so the two must change together.
constexpr const char* prefix = "devscout-";

// In a pipeline the status is that of the last command, so the SearcherAddresses batches report on
// ip, not on printf.
bool run(std::string const& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

std::string output_of(std::string const& command) {
  std::string text;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
    pclose(pipe);
  }
  return text;
}

// Namespaces left by a test process that died before it could remove them.
void remove_stale() {
  std::istringstream list(output_of("ip netns list 2>/dev/null"));
  // "devscout-a-1234 (id: 0)" gives match[0] "devscout-a-1234", the name to delete, and match[1]
  // "1234", the owner's pid.
  std::regex const ours("^devscout-[a-z]+-([0-9]+)");
  std::string line;
  while (std::getline(list, line)) {
    std::smatch match;
    if (!std::regex_search(line, match, ours)) continue;
    std::string const pid = match[1];
    if (access(("/proc/" + pid).c_str(), F_OK) == 0) continue;
    run("ip netns del " + match[0].str());
  }
}

}  // namespace

NetworkLab::NetworkLab() {
  std::string const pid = std::to_string(getpid());
  searcher_ = prefix + std::string("a-") + pid;
  responder_ = prefix + std::string("b-") + pid;
  lonely_ = prefix + std::string("c-") + pid;
}

// Tries all three names even after a setup that stopped halfway; deleting one that does not exist
// just fails, and the result is ignored.
NetworkLab::~NetworkLab() {
  for (std::string const* ns : {&searcher_, &responder_, &lonely_}) run("ip netns del " + *ns);
}

std::unique_ptr<NetworkLab> NetworkLab::make(std::string& why) {
  if (geteuid() != 0) {
    why = "discovery tests need root to make network namespaces";
    return nullptr;
  }
  remove_stale();
  std::unique_ptr<NetworkLab> lab(new NetworkLab());
  std::string const& a = lab->searcher_;
  std::string const& b = lab->responder_;
  std::string const& c = lab->lonely_;
  // Order matters: namespaces before links, links before their addresses, and va up before the
  // route that uses it.
  std::vector<std::string> const steps = {
      "ip netns add " + a,
      "ip netns add " + b,
      "ip netns add " + c,
      "ip -n " + a + " link set lo up",
      "ip -n " + b + " link set lo up",
      "ip -n " + c + " link set lo up",
      // Made inside the namespaces, so no interface ever appears on the host.
      "ip -n " + a + " link add va type veth peer name vb netns " + b,
      "ip -n " + a + " link add vc type veth peer name vd netns " + b,
      "ip -n " + a + " addr add 10.99.0.1/24 dev va",
      "ip -n " + a + " addr add 10.98.0.1/24 dev vc",
      "ip -n " + b + " addr add 10.99.0.2/24 dev vb",
      "ip -n " + b + " addr add 10.99.0.3/24 dev vb",
      "ip -n " + b + " addr add 10.98.0.2/24 dev vd",
      "ip -n " + a + " link set va up",
      "ip -n " + a + " link set vc up",
      "ip -n " + b + " link set vb up",
      "ip -n " + b + " link set vd up",
      "ip -n " + a + " route add 224.0.0.0/4 dev va",
  };
  for (std::string const& step : steps) {
    if (!run(step)) {
      why = "could not make the test network: " + step;
      return nullptr;  // the destructor removes what was made
    }
  }
  return lab;
}

// The lab already gives the searcher two addresses, so a total of 102 adds 100. A total of 200
// would need 198, is capped at 150, and so leaves made_ false without running ip.
SearcherAddresses::SearcherAddresses(NetworkLab const& lab, int total)
    : searcher_(lab.searcher()), extra_(std::max(0, std::min(total - 2, 150))) {
  // One ip process for all of them: a search over a hundred addresses should not wait for a
  // hundred processes.
  made_ = total - 2 == extra_ && run("printf '" + command("add") + "' | ip -n " + searcher_ + " -batch -");
}

SearcherAddresses::~SearcherAddresses() { run("printf '" + command("del") + "' | ip -n " + searcher_ + " -batch -"); }

std::string SearcherAddresses::command(const char* verb) const {
  std::string lines;
  // The doubled backslash reaches the shell as \n, which printf turns into the line break between
  // batch commands.
  for (int i = 0; i < extra_; ++i) lines += std::string("addr ") + verb + " 10.99.0." + std::to_string(100 + i) + "/24 dev va\\n";
  return lines;
}

EnterNamespace::EnterNamespace(std::string const& name) {
  // Opened before the move, while the path still means the old namespace; thread-self is used
  // because setns moves one thread, not the process.
  home_ = open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
  int const target = open(("/run/netns/" + name).c_str(), O_RDONLY | O_CLOEXEC);
  if (home_ >= 0 && target >= 0) entered_ = setns(target, CLONE_NEWNET) == 0;
  if (target >= 0) close(target);
}

EnterNamespace::~EnterNamespace() {
  if (entered_) setns(home_, CLONE_NEWNET);
  if (home_ >= 0) close(home_);
}

NamespaceProcess::NamespaceProcess(std::string const& ns, std::string const& program, std::string const& argument) {
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    // A test that dies must not leave a stand-in printer running in a removed namespace.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The copy on stdout lacks the close-on-exec flag, so it survives execlp while both original
    // ends close.
    dup2(out[1], STDOUT_FILENO);
    execlp("ip", "ip", "netns", "exec", ns.c_str(), "python3", program.c_str(), argument.c_str(),
           static_cast<char*>(nullptr));
    _exit(127);
  }
  // Without this the parent would hold a write end itself and never see end of file when the child
  // dies early.
  close(out[1]);
  if (pid_ > 0) {
    std::string line;
    // The 10 seconds apply to each byte, not to the whole line.
    pollfd entry{out[0], POLLIN, 0};
    char c = 0;
    while (poll(&entry, 1, 10000) > 0 && read(out[0], &c, 1) == 1 && c != '\n') line += c;
    ready_ = line == "ready";
  }
  close(out[0]);
}

NamespaceProcess::~NamespaceProcess() {
  // A failed fork leaves -1 here, and kill(-1) would signal every process it may reach.
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
}
