#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include <glib.h>

#include "platform/bridge/call.h"

namespace pellavo {

// Runs the blocking file work of the bridge's calls (the fs service,
// write_export, the dropped-file read) on a thread of its own, one job after
// another in the order they came, and answers each call on the GLib main
// context the worker was made on, so the window keeps drawing and taking
// input meanwhile. The replies never leave the main thread: only the work
// goes to the worker, and a job that throws is answered with an internal
// error.
class FileWorker {
public:
    using Work = std::function<bridge::Answer()>;

    // Made on the main thread.
    FileWorker();
    // Runs what is still queued (writes the page is waiting for), then ends
    // the thread. Answers that were not delivered by then are dropped.
    ~FileWorker();
    FileWorker(const FileWorker&) = delete;
    FileWorker& operator=(const FileWorker&) = delete;

    // `work` must touch nothing that the main thread uses.
    void submit(Work work, bridge::Reply reply);

private:
    struct Job {
        Work work;
        bridge::Reply reply;
        bridge::Answer answer;
    };

    void run();
    void deliver(std::unique_ptr<Job> job);

    GMainContext* context_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::unique_ptr<Job>> jobs_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace pellavo
