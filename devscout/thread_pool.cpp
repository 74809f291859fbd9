#include <devscout/thread_pool.h>

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <sstream>

namespace {

constexpr std::size_t initial_capacity = 192;
constexpr std::int64_t wait_usecs = 150'000;
// A worker ends at its fourth empty wait in a row.
constexpr std::uint64_t empty_waits_before_retiring = 3;
constexpr std::size_t thread_name_limit = 15;

// One for the whole process: threads are never created for two pools at the same moment.
std::mutex& creation_mutex() {
  static std::mutex mutex;
  return mutex;
}

thread_local std::uint64_t empty_waits = 0;

}  // namespace

#ifdef DEVSCOUT_RETIREMENT_SEAM
// Test builds only: runs in a worker that has chosen to leave, before it gives up its place, so
// that a test can queue a job in exactly that moment.
void (*devscout_before_retiring)() = nullptr;
#endif

namespace {

// Polling for the end of the workers: yield at first, then sleep briefly so that a long wait
// (a search waiting for its last replies) does not keep a core busy.
class Backoff {
 public:
  void pause() {
    if (rounds_ < 200) {
      ++rounds_;
      sched_yield();
    } else {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }

 private:
  int rounds_ = 0;
};

}  // namespace

ThreadPool::ThreadPool(int maximum, std::string const& name)
    : name_("th_" + name), maximum_(maximum > 0 ? maximum : 1), active_(0), queue_(initial_capacity), stop_(false) {}

ThreadPool::~ThreadPool() {
  notifyStop();
  joinAll();
}

bool ThreadPool::enqueue_(Job const& job) {
  if (!job || stop_.load()) return false;
  try {
    if (!queue_.enqueue(job)) return false;
  } catch (...) {
    return false;
  }
  // Pairs with the fence in retire(): either this producer sees the retiring worker's slot as
  // free, or that worker sees this job and stays.
  std::atomic_thread_fence(std::memory_order_seq_cst);
  if (active_.load() < maximum_ && queue_.size_approx() > 0) start(1);
  return true;
}

void ThreadPool::start(int n) {
  if (n <= 0) return;
  try {
    std::lock_guard<std::mutex> lock(creation_mutex());
    int const count = std::min(n, maximum_ - active_.load());
    for (int i = 0; i < count; ++i) {
      active_.fetch_add(1);
      try {
        std::thread(&ThreadPool::thread_func, this).detach();
      } catch (...) {
        active_.fetch_sub(1);
        return;
      }
    }
  } catch (...) {
    // The creation mutex could not be locked; the jobs wait for the next start.
  }
}

void ThreadPool::thread_func() {
  // Named from inside, so the name is in place before the first job runs.
  if (name_.size() <= thread_name_limit) pthread_setname_np(pthread_self(), name_.c_str());
  empty_waits = 0;
  for (;;) {
    while (!stop_.load() && !run_one()) {
    }
    if (retire()) return;
  }
}

bool ThreadPool::run_one() {
  Job job;
  if (queue_.wait_dequeue_timed(job, wait_usecs)) {
    try {
      if (job) job();  // an empty job is notifyStop's wake-up
    } catch (...) {
      // A job's failure is its own; the worker and the process go on.
    }
    empty_waits = 0;
    job = nullptr;  // release what the job captured now, not at the next wait
    return false;
  }
  if (empty_waits >= empty_waits_before_retiring) return true;
  ++empty_waits;
  return false;
}

bool ThreadPool::retire() {
#ifdef DEVSCOUT_RETIREMENT_SEAM
  if (devscout_before_retiring != nullptr) devscout_before_retiring();
#endif
  // Everything a retiring worker does to the pool happens under the creation mutex, and
  // idle() takes it too: once idle() is true no worker touches the pool again.
  std::lock_guard<std::mutex> lock(creation_mutex());
  active_.fetch_sub(1);
  std::atomic_thread_fence(std::memory_order_seq_cst);
  if (stop_.load() || queue_.size_approx() == 0) return true;
  // A job came in while this worker was leaving and its producer may have seen no free slot.
  active_.fetch_add(1);
  empty_waits = 0;
  return false;
}

bool ThreadPool::idle() const {
  if (active_.load() != 0) return false;
  std::lock_guard<std::mutex> lock(creation_mutex());
  return active_.load() == 0;
}

void ThreadPool::wait_idle() const {
  Backoff backoff;
  while (!idle()) backoff.pause();
}

void ThreadPool::waitAll() { wait_idle(); }

void ThreadPool::notifyStop() {
  stop_.exchange(true);
  // A sleeping worker would notice the flag only at the end of its wait, so joining a pool
  // with idle workers would take a whole wait. An empty job per worker wakes each at once;
  // enqueue_ never queues one, and joinAll drops those no worker took.
  for (int i = active_.load(); i > 0; --i) {
    try {
      if (!queue_.enqueue(Job{})) break;
    } catch (...) {
      break;  // the workers still end at the end of their wait
    }
  }
}

void ThreadPool::drop_queued() {
  Job dropped;
  while (queue_.try_dequeue(dropped)) dropped = nullptr;
}

void ThreadPool::joinAll() {
  // The queue is drained in place, never swapped: a worker may already hold a claim on an
  // element of it, and a swapped-out queue would leave that worker waiting for ever.
  Backoff backoff;
  for (;;) {
    drop_queued();
    if (idle()) break;
    backoff.pause();
  }
  drop_queued();
}

void setThreadName(std::thread* thread, const char* name) {
  if (thread == nullptr || name == nullptr) return;
  pthread_setname_np(thread->native_handle(), name);
}

std::string thread_id() {
  std::ostringstream out;
  out << std::this_thread::get_id();
  return out.str();
}
