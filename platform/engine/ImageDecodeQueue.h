#pragma once
// Worker threads that decode image files ahead of the frame that shows them. The texture cache queues a
// picture it will be asked for soon (a loading frame knows what the hub and the floors to come use); the frame
// that asks for it takes the decoded pixels, waiting for a decode still running, which holds up the frame's
// wall time but spends none of the main thread's processor time. Decoding touches nothing the game shares, so
// the pixels, and everything built from them on the main thread, are the same as a decode in the frame.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class ImageDecodeQueue {
public:
    // One picture on its way: filled by a worker, read by the main thread once finished.
    class Job {
    public:
        explicit Job(std::string fullPath) : m_fullPath(std::move(fullPath)) {}
        const std::string& fullPath() const { return m_fullPath; }
        // Whether the decode has finished (well or not).
        bool finished() const;

    private:
        friend class ImageDecodeQueue;
        const std::string m_fullPath;
        mutable std::mutex m_mutex;
        std::condition_variable m_done;
        bool m_finished = false;
        bool m_ok = false;
        int m_width = 0;
        int m_height = 0;
        std::vector<uint32_t> m_pixels;
    };

    // Up to `workers` threads, started with the first job.
    explicit ImageDecodeQueue(int workers);
    // Jobs not started are dropped; the ones being decoded finish first.
    ~ImageDecodeQueue();
    ImageDecodeQueue(const ImageDecodeQueue&) = delete;
    ImageDecodeQueue& operator=(const ImageDecodeQueue&) = delete;

    // Queues the file's decode behind the others.
    std::shared_ptr<Job> push(std::string fullPath);
    // Waits for the job (moving it ahead of the queue when no worker has taken it yet) and takes its pixels:
    // false when the file could not be decoded. A job is taken once.
    bool take(const std::shared_ptr<Job>& job, int& width, int& height, std::vector<uint32_t>& pixels);
    // Drops a job nobody will take: not decoded when no worker has started it.
    void cancel(const std::shared_ptr<Job>& job);

    // The workers the cache keeps on a machine with this many cores: one core stays the main thread's.
    static int workersFor(unsigned cores);

private:
    void run();

    const int m_maxWorkers;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::shared_ptr<Job>> m_queue;
    std::vector<std::thread> m_threads;
    bool m_stopping = false;
};

} // namespace engine
