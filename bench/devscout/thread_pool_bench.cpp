// ThreadPool against a plain mutex + condition-variable pool, both with four workers:
// jobs per second with 1, 4 and 8 producers, and the time from enqueue to the job's start
// (median and 99th percentile) on a warm pool, with and without a pause between jobs. Read the figures as ratios of the two pools
// in the same run.
#include <devscout/thread_pool.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Both pools get this many workers. With 8 producers there are more threads submitting than
// running jobs, with 4 as many, with 1 fewer.
constexpr int workers = 4;
constexpr int jobs_per_producer = 20000;
constexpr int pings_per_producer = 2000;

using clock_type = std::chrono::steady_clock;

// The baseline: fixed workers taking jobs from a deque under one mutex.
class PlainPool {
 public:
  // Threads start in the constructor body, when every member is already initialised, so a worker
  // may lock the mutex and look at the queue at once.
  explicit PlainPool(int threads) {
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
  }
  // Jobs already queued still run before the join returns, because a worker leaves only once the
  // queue is empty.
  ~PlainPool() {
    {
      // stop_ changes under the mutex so that a worker which has just found nothing to do cannot
      // miss the notification between its check and its sleep.
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    ready_.notify_all();
    for (auto& t : threads_) t.join();
  }
  bool enqueue_(std::function<void()> const& job) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      jobs_.push_back(job);
    }
    // Notifies after the lock is released, so the woken worker does not run straight into a mutex
    // still held here.
    ready_.notify_one();
    return true;
  }

 private:
  void work() {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        // The predicate is checked again on each wake-up, which covers spurious ones and a job
        // that another worker took first.
        ready_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
        if (stop_ && jobs_.empty()) return;
        // The job is moved out under the lock and run after it, so a long job does not hold up
        // producers or other workers.
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      job();
    }
  }

  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> jobs_;
  bool stop_ = false;
  std::vector<std::thread> threads_;
};

template <typename Pool>
Pool& warm_pool() {
  // One pool per type, shared by all benchmarks of that type and deliberately left allocated, so
  // its threads start once, ahead of the timed loops.
  static Pool* pool = [] {
    if constexpr (std::is_same_v<Pool, ThreadPool>) {
      return new ThreadPool(workers, "bench");
    } else {
      return new PlainPool(workers);
    }
  }();
  return *pool;
}

// Starts the producers and returns when all have finished. The join is what lets body capture the
// caller's locals by reference.
template <typename Pool>
void run_producers(int producers, std::function<void(int)> const& body) {
  std::vector<std::thread> threads;
  for (int p = 0; p < producers; ++p) threads.emplace_back(body, p);
  for (auto& t : threads) t.join();
}

// Times a whole round: starting the producers, queueing, and running the last job. With 8
// producers a round is 8 * 20000 = 160000 jobs.
template <typename Pool>
void BM_Throughput(benchmark::State& state) {
  Pool& pool = warm_pool<Pool>();
  int const producers = static_cast<int>(state.range(0));
  long const total = static_cast<long>(producers) * jobs_per_producer;
  std::atomic<long> done{0};
  for (auto _ : state) {
    done = 0;
    run_producers<Pool>(producers, [&](int) {
      for (int i = 0; i < jobs_per_producer; ++i) {
        // Retries until the pool accepts the job, so exactly total jobs run and the wait below can
        // end. PlainPool accepts at the first try.
        while (!pool.enqueue_([&done] { done.fetch_add(1, std::memory_order_relaxed); })) {
        }
      }
    });
    while (done.load(std::memory_order_acquire) != total) std::this_thread::yield();
  }
  state.SetItemsProcessed(state.iterations() * total);
}

// Each producer has one job outstanding at a time, so the queue stays short: at most 8 jobs wait
// for the 4 workers.
template <typename Pool>
void BM_EnqueueToStart(benchmark::State& state) {
  Pool& pool = warm_pool<Pool>();
  int const producers = static_cast<int>(state.range(0));
  std::vector<double> latencies;
  std::mutex latencies_mutex;
  for (auto _ : state) {
    run_producers<Pool>(producers, [&](int) {
      std::vector<double> mine;
      mine.reserve(pings_per_producer);
      for (int i = 0; i < pings_per_producer; ++i) {
        std::atomic<bool> started{false};
        auto const queued = clock_type::now();
        double latency = 0;
        // The job writes to locals of the producer's loop body. They stay alive because the
        // producer spins until started is set, the job's last access to them; the release store
        // and acquire load also make latency visible.
        pool.enqueue_([&] {
          latency = std::chrono::duration<double, std::micro>(clock_type::now() - queued).count();
          started.store(true, std::memory_order_release);
        });
        while (!started.load(std::memory_order_acquire)) {
        }
        mine.push_back(latency);
        // A pause between jobs: 0 finds a worker still spinning for work, 50 us finds the
        // workers gone to sleep.
        auto const until = clock_type::now() + std::chrono::microseconds(state.range(1));
        while (clock_type::now() < until) {
        }
      }
      // Taken once per producer, after its last ping, so merging does not disturb that producer's
      // own samples.
      std::lock_guard<std::mutex> lock(latencies_mutex);
      latencies.insert(latencies.end(), mine.begin(), mine.end());
    });
  }
  std::sort(latencies.begin(), latencies.end());
  state.counters["median_us"] = latencies[latencies.size() / 2];
  // Samples of all 3 iterations are pooled. One producer gives 3 * 2000 = 6000, so the median is
  // element 3000 and the 99th percentile element 5940.
  state.counters["p99_us"] = latencies[latencies.size() * 99 / 100];
}

}  // namespace

// Real time is used because the work happens on producer and worker threads, which the CPU time of
// the benchmark's own thread would leave out.
BENCHMARK_TEMPLATE(BM_Throughput, ThreadPool)->Arg(1)->Arg(4)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Throughput, PlainPool)->Arg(1)->Arg(4)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_EnqueueToStart, ThreadPool)
    ->ArgsProduct({{1, 4, 8}, {0, 50}})->UseRealTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_EnqueueToStart, PlainPool)
    ->ArgsProduct({{1, 4, 8}, {0, 50}})->UseRealTime()->Iterations(3)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
