#pragma once
// A private network for discovery tests: namespaces made and removed by the test itself.
//
//   searcher ns:  va 10.99.0.1/24  ----veth----  vb 10.99.0.2/24, 10.99.0.3/24  :responder ns
//                 vc 10.98.0.1/24  ----veth----  vd 10.98.0.2/24
//   lonely ns:    loop-back only
// The searcher has a multicast route on va. Nothing here touches the host's own network.

#include <sys/types.h>

#include <memory>
#include <string>

class NetworkLab {
 public:
  // Null with the reason when the namespaces cannot be made (no root, no ip tool, ...).
  static std::unique_ptr<NetworkLab> make(std::string& why);
  ~NetworkLab();

  std::string const& searcher() const { return searcher_; }
  std::string const& responder() const { return responder_; }
  std::string const& lonely() const { return lonely_; }

 private:
  NetworkLab();
  std::string searcher_;
  std::string responder_;
  std::string lonely_;
};

// More addresses on the searcher's first link (10.99.0.100 up, the responder's block), so that
// the searcher holds `total` local addresses in all; taken away again when destroyed.
class SearcherAddresses {
 public:
  SearcherAddresses(NetworkLab const& lab, int total);
  ~SearcherAddresses();
  bool made() const { return made_; }

 private:
  std::string command(const char* verb) const;
  std::string searcher_;
  int extra_ = 0;
  bool made_ = false;
};

// Moves the calling thread (and the threads it starts) into a namespace until destroyed.
class EnterNamespace {
 public:
  explicit EnterNamespace(std::string const& name);
  ~EnterNamespace();
  bool entered() const { return entered_; }

 private:
  int home_ = -1;
  bool entered_ = false;
};

// A program run in a namespace; it must print one line "ready" once it serves. Killed when
// destroyed.
class NamespaceProcess {
 public:
  NamespaceProcess(std::string const& ns, std::string const& program, std::string const& argument);
  ~NamespaceProcess();
  bool ready() const { return ready_; }

 private:
  pid_t pid_ = -1;
  bool ready_ = false;
};
