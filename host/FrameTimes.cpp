/*
 * Measures frames by elapsed time and by processor time, counts those over the interval and keeps
 * the slowest for a one-line report. The caller takes a mark with now() before and after a frame
 * and passes both to add().
 */
#include "FrameTimes.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace {

double wallMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Counts only the calling thread's work, so both marks of a frame must be taken on the same
// thread.
double threadCpuMs() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

} // namespace

FrameTimes::Mark FrameTimes::now() {
    return Mark{wallMs(), threadCpuMs()};
}

void FrameTimes::add(long frame, const Mark& start, const Mark& end) {
    const Frame f{frame, end.wallMs - start.wallMs, end.cpuMs - start.cpuMs};
    ++m_frames;
    const double intervalMs = m_interval * 1e3;
    // With an interval of 16.7 ms, a frame of 20 ms that used 5 ms of processor time is late but
    // not over by processor time: it mostly waited.
    if (f.wallMs > intervalMs) ++m_late;
    if (f.cpuMs > intervalMs) ++m_processorOverInterval;
    // The list stays sorted with the slowest first, so its last entry is the one to beat once it
    // is full. A frame that equals an entry goes after it.
    if (m_slowest.size() < kSlowestKept || f.wallMs > m_slowest.back().wallMs) {
        m_slowest.insert(std::upper_bound(m_slowest.begin(), m_slowest.end(), f,
                                          [](const Frame& a, const Frame& b) { return a.wallMs > b.wallMs; }),
                         f);
        if (m_slowest.size() > kSlowestKept) m_slowest.pop_back();
    }
}

void FrameTimes::print(std::FILE* out, const char* title) const {
    std::fprintf(out, "%s: %ld frames, %ld late (over %.1f ms; %ld by processor time alone)", title, m_frames,
                 m_late, m_interval * 1e3, m_processorOverInterval);
    for (std::size_t i = 0; i < m_slowest.size(); ++i)
        std::fprintf(out, "%s frame %ld %.1f ms (%.1f ms processor)", i == 0 ? "; slowest:" : ",",
                     m_slowest[i].number, m_slowest[i].wallMs, m_slowest[i].cpuMs);
    std::fprintf(out, "\n");
}
