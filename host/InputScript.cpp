/*
 * Reads a script of touches into a list sorted by frame and plays it into the director's touch
 * dispatcher. parse() or load() fills the list, then the host calls dispatchFrame() with rising
 * frame numbers. The cursor m_next only moves forward, so each event is sent or dropped once until
 * the next parse() starts over.
 */
#include "InputScript.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"

// Replaces the earlier script and its counters. Use the events only after true: a bad line stops
// the parse before the list is sorted. Text without events is valid.
bool InputScript::parse(const std::string& text, std::string& error) {
    m_events.clear();
    m_next = m_sent = m_dropped = 0;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // load() reads in binary mode, so Windows line endings arrive here intact.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        std::istringstream fields(line);
        ScriptedTouch t;
        std::string kind, rest;
        // A sixth field is an error, so "12 down 0 100 200 # jump" is refused: '#' starts a
        // comment only at the beginning of a line.
        if (!(fields >> t.frame >> kind >> t.id >> t.x >> t.y) || (fields >> rest) || t.frame < 0) {
            error = "line " + std::to_string(number) + ": expected \"FRAME down|move|up|cancel ID X Y\"";
            return false;
        }
        if (kind == "down")
            t.kind = ScriptedTouch::Kind::Down;
        else if (kind == "move")
            t.kind = ScriptedTouch::Kind::Move;
        else if (kind == "up")
            t.kind = ScriptedTouch::Kind::Up;
        else if (kind == "cancel")
            t.kind = ScriptedTouch::Kind::Cancel;
        else {
            error = "line " + std::to_string(number) + ": unknown event \"" + kind + "\"";
            return false;
        }
        m_events.push_back(t);
    }
    // Stability keeps a down before its up when both name the same frame.
    std::stable_sort(m_events.begin(), m_events.end(),
                     [](const ScriptedTouch& a, const ScriptedTouch& b) { return a.frame < b.frame; });
    return true;
}

bool InputScript::load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    return parse(buffer.str(), error);
}

void InputScript::dispatchFrame(long frame, bool deliver) {
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // Takes overdue events as well, so a skipped frame number loses nothing: after frame 3, a call
    // for 6 sends those of 4, 5 and 6.
    while (m_next < m_events.size() && m_events[m_next].frame <= frame) {
        const ScriptedTouch& t = m_events[m_next++];
        // The cursor has already moved on, so dropped touches are not replayed when the app
        // returns.
        if (!deliver) {
            ++m_dropped;
            continue;
        }
        ++m_sent;
        const std::vector<engine::EventDispatcher::TouchPoint> points{{t.id, engine::Vec2(t.x, t.y)}};
        switch (t.kind) {
        case ScriptedTouch::Kind::Down:
            dispatcher->handleTouchesBegin(points);
            break;
        case ScriptedTouch::Kind::Move:
            dispatcher->handleTouchesMove(points);
            break;
        case ScriptedTouch::Kind::Up:
            dispatcher->handleTouchesEnd(points);
            break;
        case ScriptedTouch::Kind::Cancel:
            dispatcher->handleTouchesCancel(points);
            break;
        }
    }
}
