#pragma once
// A named pool of worker threads that grows on demand up to a limit and retires idle workers.
//
// libskyrest allocates this class with its own `new` and calls the exported members, so both
// libraries must agree on its layout: change no member without changing the size check below
// and rebuilding every library that includes this header.

#include <devscout/export.h>

#include <concurrentqueue/blockingconcurrentqueue.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

class DEVSCOUT_API ThreadPool {
 public:
  using Job = std::function<void()>;

  // No thread is started here. A limit of 0 or less means 1, so jobs never wait for a worker
  // that can never exist (std::thread::hardware_concurrency() may return 0).
  ThreadPool(int maximum, std::string const& name);
  // Stops the pool, drops the jobs nobody has taken and waits for every worker to end.
  // Must not run on one of the pool's own workers.
  ~ThreadPool();

  ThreadPool(ThreadPool const&) = delete;
  ThreadPool& operator=(ThreadPool const&) = delete;

  // Queues a copy of the job and starts a worker when the job finds none waiting.
  // false: the pool is stopped, the job is empty, or it could not be queued. Never throws.
  bool enqueue_(Job const& job);
  // Starts up to n more workers, never beyond the limit. A thread the system refuses to make
  // is given up quietly; the jobs wait for the next worker.
  void start(int n);
  // Returns once no worker is alive; leaves the queue and the stop flag alone.
  void waitAll();
  // Refuses new jobs and wakes the waiting workers; each ends after its current job.
  void notifyStop();
  // Destroys every job no worker has taken and returns once no worker is alive. Without
  // notifyStop the pool runs jobs again afterwards. Not concurrently with enqueue_.
  void joinAll();

  // The body of every worker thread and one of its wait-and-run steps (true: the worker ends).
  void thread_func();
  bool run_one();

 private:
  // Called by a worker that wants to end; false when a job arrived meanwhile and it stays.
  bool retire();
  // No worker alive, and none still inside its retirement.
  bool idle() const;
  void wait_idle() const;
  void drop_queued();

  std::string name_;
  int maximum_;
  std::atomic<int> active_;
  moodycamel::BlockingConcurrentQueue<Job> queue_;
  std::atomic<bool> stop_;
};

static_assert(sizeof(ThreadPool) == 680, "ThreadPool's layout is shared with libskyrest");

// Gives the thread that name (at most 15 characters); failures are ignored.
DEVSCOUT_API void setThreadName(std::thread* thread, const char* name);
// The calling thread's identifier as a stream prints it.
DEVSCOUT_API std::string thread_id();
