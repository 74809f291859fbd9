#pragma once
// One running search: the request it multicasts and what it reports to the host.

#include "pending_replies.h"

#include <devscout/search.h>

#include <memory>
#include <string>
#include <vector>

class ThreadPool;

class SSDP : public std::enable_shared_from_this<SSDP> {
 public:
  SSDP(void* user, search_callback callback, std::string filter);

  // Searches from every local address at once, each with its own socket: `repeat` requests,
  // each followed by `timeout` milliseconds of collecting replies, which are handed to the
  // pool's workers. Returns when the last address's last pass has ended.
  void run(unsigned repeat, int timeout, std::vector<unsigned> const& local_addresses);
  // Reports the printer a reply datagram describes, if it is one we believe.
  void handlerStr(std::string const& datagram, unsigned sender);
  // Returns once every reply handed to the pool has been read and its printer reported.
  void wait_for_replies();
  void finish();

  std::string const& request() const { return request_; }
  void set_pool(ThreadPool* pool) { pool_ = pool; }

 private:
  void hand_over(ReplyDatagram datagram);
  void read_one_reply();

  void* user_;
  search_callback callback_;
  std::string request_;
  std::string filter_;
  ThreadPool* pool_ = nullptr;  // the search thread's, set before any job is queued
  PendingReplies replies_;
};

// The M-SEARCH text for a model filter.
std::string make_search_request(std::string const& filter);
