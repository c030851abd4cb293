#pragma once
// Scripted touches for the host. One event a line:
//
//   F down|move|up|cancel ID X Y
//
// F is the frame before which the event is sent (0: before the first frame), ID the touch id, X and Y design
// coordinates (origin bottom left, 2208 wide). Blank lines and lines starting with '#' are skipped. Events
// of one frame go in the order written; the file need not be sorted by frame.
#include <string>
#include <vector>

struct ScriptedTouch {
    enum class Kind { Down, Move, Up, Cancel };
    long frame = 0;
    Kind kind = Kind::Down;
    int id = 0;
    float x = 0.f;
    float y = 0.f;
};

class InputScript {
public:
    // False with "line N: why" in `error` for a malformed line.
    bool parse(const std::string& text, std::string& error);
    bool load(const std::string& path, std::string& error);

    // Sends every event due by frame `frame` (in order) to the director's touch dispatcher. With `deliver`
    // false they are dropped instead: an app in the background gets no touches.
    void dispatchFrame(long frame, bool deliver = true);

    const std::vector<ScriptedTouch>& events() const { return m_events; }
    std::size_t sentCount() const { return m_sent; }
    std::size_t droppedCount() const { return m_dropped; }

private:
    std::vector<ScriptedTouch> m_events; // sorted by frame, stable
    std::size_t m_next = 0;
    std::size_t m_sent = 0;
    std::size_t m_dropped = 0;
};
