#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// Writes files on a thread of its own, each through fileaccess::replaceWhole (a temporary file in
// the same folder renamed over the old one), in the order they were handed over. A write of a file
// waits until the earlier write of that file is on disk, so the file never lags more than one write
// behind what was handed over. Failures are logged and counted, and the bytes of a file whose last
// write failed are kept until a write of it succeeds (retryFailed hands them over again). Its owner
// waits for the writes (finish) before it reads, lists or deletes the files; the destructor writes
// what is left.
class SaveWriter {
  public:
    SaveWriter();
    ~SaveWriter();
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    // Queues the bytes (moved in) for the file at `path`.
    void write(const std::string& path, std::string bytes);
    // Waits until every write queued so far is done.
    void finish();
    // Waits until the writes of the file at `path` are done.
    void finish(const std::string& path);
    // Writes that failed since the writer was made.
    std::size_t failures() const;
    // The files whose last write failed, in path order.
    std::vector<std::string> failing() const;
    bool isFailing(const std::string& path) const;
    // Hands the kept bytes of every failing file over again, unless a newer write of it waits.
    void retryFailed();
    // Stops keeping the failed writes of the file at `path` and of every file below it.
    void forget(const std::string& path);

  private:
    void run();
    bool busyWith(const std::string& path) const;

    mutable std::mutex lock_;
    std::condition_variable changed_;
    std::deque<std::pair<std::string, std::string>> queue_;
    bool writing_ = false;
    std::string writingPath_;
    std::size_t failures_ = 0;
    std::map<std::string, std::string> failed_;
    bool stopping_ = false;
    std::thread thread_;
};
