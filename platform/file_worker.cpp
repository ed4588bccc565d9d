#include "platform/file_worker.h"

#include <cstdio>
#include <exception>

namespace pellavo {

FileWorker::FileWorker() : context_(g_main_context_ref_thread_default()), thread_([this] { run(); }) {}

FileWorker::~FileWorker() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    ready_.notify_one();
    thread_.join();
    g_main_context_unref(context_);
}

void FileWorker::submit(Work work, bridge::Reply reply) {
    auto job = std::make_unique<Job>(Job{std::move(work), std::move(reply), {}});
    {
        const std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    ready_.notify_one();
}

void FileWorker::run() {
    for (;;) {
        std::unique_ptr<Job> job;
        {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        try {
            job->answer = job->work();
        } catch (const std::exception& error) {
            job->answer = bridge::Answer::failure(std::string("Interner Fehler: ") + error.what(), 500);
        } catch (...) {
            job->answer = bridge::Answer::failure("Interner Fehler.", 500);
        }
        job->work = nullptr;
        deliver(std::move(job));
    }
}

void FileWorker::deliver(std::unique_ptr<Job> job) {
    // Always through a source of the main context, never called here: the
    // job, with its reply, is answered and destroyed by the thread that runs
    // that context. (g_main_context_invoke would run it on this thread
    // whenever the context is free, as it is after the loop has ended.)
    GSource* source = g_idle_source_new();
    g_source_set_priority(source, G_PRIORITY_DEFAULT);
    g_source_set_callback(
        source,
        [](gpointer data) -> gboolean {
            auto* job = static_cast<Job*>(data);
            try {
                job->reply(std::move(job->answer));
            } catch (const std::exception& error) {
                std::fprintf(stderr, "answering a file call failed: %s\n", error.what());
            }
            return G_SOURCE_REMOVE;
        },
        job.release(), [](gpointer data) { delete static_cast<Job*>(data); });
    g_source_attach(source, context_);
    g_source_unref(source);
}

}  // namespace pellavo
