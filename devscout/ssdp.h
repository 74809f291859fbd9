#pragma once
// One running search: the request it multicasts and what it reports to the host.

#include <devscout/search.h>

#include <memory>
#include <string>

class ThreadPool;

class SSDP : public std::enable_shared_from_this<SSDP> {
 public:
  SSDP(void* user, search_callback callback, std::string filter);

  // Searches from one local address: `repeat` requests, each followed by `timeout`
  // milliseconds of collecting replies, which are handed to the pool's workers.
  void run(unsigned repeat, int timeout, unsigned local_address);
  // Reports the printer a reply datagram describes, if it is one we believe.
  void handlerStr(std::string const& datagram, unsigned sender);
  void finish();

  std::string const& request() const { return request_; }
  void set_pool(ThreadPool* pool) { pool_ = pool; }

 private:
  void* user_;
  search_callback callback_;
  std::string request_;
  std::string filter_;
  ThreadPool* pool_ = nullptr;  // the search thread's, set before any job is queued
};

// The M-SEARCH text for a model filter.
std::string make_search_request(std::string const& filter);
