#include "engine/ImageDecodeQueue.h"

#include <algorithm>

#include "engine/Texture2D.h"

namespace engine {

bool ImageDecodeQueue::Job::finished() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_finished;
}

ImageDecodeQueue::ImageDecodeQueue(int workers) : m_maxWorkers(std::max(1, workers)) {}

ImageDecodeQueue::~ImageDecodeQueue() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        m_queue.clear();
    }
    m_wake.notify_all();
    for (std::thread& t : m_threads)
        t.join();
}

int ImageDecodeQueue::workersFor(unsigned cores) {
    // Three at most: the loading's pictures are done long before the frames that show them with three, and
    // more would take cores from the rest of the device.
    return static_cast<int>(std::clamp(cores, 2u, 4u)) - 1;
}

std::shared_ptr<ImageDecodeQueue::Job> ImageDecodeQueue::push(std::string fullPath) {
    auto job = std::make_shared<Job>(std::move(fullPath));
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.push_back(job);
        // A thread for each job pushed, up to the most: a few pictures need no more threads than that.
        if (m_threads.size() < static_cast<std::size_t>(m_maxWorkers))
            m_threads.emplace_back([this] { run(); });
    }
    m_wake.notify_one();
    return job;
}

void ImageDecodeQueue::run() {
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_stopping) return;
            job = std::move(m_queue.front());
            m_queue.pop_front();
        }
        int w = 0, h = 0;
        std::vector<uint32_t> pixels;
        const bool ok = Texture2D::decodeImageFile(job->m_fullPath, w, h, pixels);
        {
            std::lock_guard<std::mutex> lock(job->m_mutex);
            job->m_ok = ok;
            job->m_width = w;
            job->m_height = h;
            job->m_pixels = std::move(pixels);
            job->m_finished = true;
        }
        job->m_done.notify_all();
    }
}

bool ImageDecodeQueue::take(const std::shared_ptr<Job>& job, int& width, int& height,
                            std::vector<uint32_t>& pixels) {
    {
        // Asked for now: it goes before the pictures that are wanted later.
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = std::find(m_queue.begin(), m_queue.end(), job);
        if (it != m_queue.end() && it != m_queue.begin()) {
            m_queue.erase(it);
            m_queue.push_front(job);
        }
    }
    std::unique_lock<std::mutex> lock(job->m_mutex);
    job->m_done.wait(lock, [&] { return job->m_finished; });
    if (!job->m_ok) return false;
    width = job->m_width;
    height = job->m_height;
    pixels = std::move(job->m_pixels);
    job->m_ok = false;
    return true;
}

void ImageDecodeQueue::cancel(const std::shared_ptr<Job>& job) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = std::find(m_queue.begin(), m_queue.end(), job);
    if (it != m_queue.end()) m_queue.erase(it);
}

} // namespace engine
