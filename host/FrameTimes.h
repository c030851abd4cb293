#pragma once
// --realtime: each frame's work timed against the frame's deadline (its share of 1/60 s), as a device that
// shows every frame would meet or miss it. A frame is late when its work (touches, the director's frame with
// its drawing, the host's own work) takes longer than the frame interval; the report gives how many were,
// the slowest with their wall and processor times (the processor time of the main thread, which the
// machine's other work does not lengthen).
#include <cstdio>
#include <vector>

class FrameTimes {
public:
    explicit FrameTimes(double intervalSeconds) : m_interval(intervalSeconds) {}

    // A moment on the two clocks a frame is timed with.
    struct Mark {
        double wallMs = 0;
        double cpuMs = 0;
    };
    static Mark now();
    // The frame's work ran from `start` to `end`. The host reads the clocks once a frame and hands the same
    // marks to every report, so a frame has one time and a report over part of the run counts no frame the
    // whole run's report does not.
    void add(long frame, const Mark& start, const Mark& end);

    long frames() const { return m_frames; }
    long late() const { return m_late; }
    // "<title>: 600 frames, 3 late (over 16.7 ms; 1 by processor time alone); slowest: frame 221 35.2 ms
    // (31.0 ms processor), …"
    void print(std::FILE* out, const char* title) const;

private:
    struct Frame {
        long number = 0;
        double wallMs = 0;
        double cpuMs = 0;
    };
    static constexpr std::size_t kSlowestKept = 5;

    double m_interval;
    long m_frames = 0;
    long m_late = 0;
    long m_processorOverInterval = 0; // frames whose processor time alone passes the interval
    std::vector<Frame> m_slowest;     // by wall time, slowest first
};
