#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

namespace korvane::test
{

/** Stops the test program with a message when the scope it guards runs longer than its limit:
    a guard against hangs (which would otherwise stall the run), not a speed target. */
class HangGuard
{
public:
    HangGuard (std::chrono::milliseconds limit, std::string what)
        : watcher ([this, limit, what = std::move (what)] {
              std::unique_lock<std::mutex> lock (mutex);

              if (! finishedInTime.wait_for (lock, limit, [this] { return finished; }))
              {
                  std::cerr << "Hang guard: " << what << " took over " << limit.count() << " ms" << std::endl;
                  std::abort();
              }
          })
    {
    }

    ~HangGuard()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            finished = true;
        }

        finishedInTime.notify_one();
        watcher.join();
    }

    HangGuard (const HangGuard&) = delete;
    HangGuard& operator= (const HangGuard&) = delete;

private:
    std::mutex mutex;
    std::condition_variable finishedInTime;
    bool finished = false;
    std::thread watcher; // last: it starts once the members it waits on exist
};

} // namespace korvane::test
