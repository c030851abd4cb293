#pragma once
// A frame animation: sprite frames shown one after another, each for `delayPerUnit` seconds, `loops` times
// (0 counts as once); optionally the sprite's original frame comes back at the end.
#include <string>

#include "engine/Ref.h"
#include "engine/Vector.h"

namespace engine {

class SpriteFrame;

class Animation : public Ref {
public:
    static Animation* create();
    static Animation* createWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delayPerUnit = 0.f,
                                             unsigned int loops = 1);
    bool init() { return true; }
    bool initWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delayPerUnit, unsigned int loops);

    void addSpriteFrame(SpriteFrame* frame);
    // The whole image of that name as a frame (numbered-file animations); false when the image is unknown.
    bool addSpriteFrameWithFile(const std::string& imageName);
    const Vector<SpriteFrame*>& getFrames() const { return m_frames; }

    void setDelayPerUnit(float seconds) { m_delayPerUnit = seconds; }
    float getDelayPerUnit() const { return m_delayPerUnit; }
    void setLoops(unsigned int loops) { m_loops = loops; }
    unsigned int getLoops() const { return m_loops; }
    void setRestoreOriginalFrame(bool restore) { m_restoreOriginalFrame = restore; }
    bool getRestoreOriginalFrame() const { return m_restoreOriginalFrame; }
    // One pass: frames × delay.
    float getDuration() const { return static_cast<float>(m_frames.size()) * m_delayPerUnit; }

    Animation* clone() const;

private:
    Vector<SpriteFrame*> m_frames;
    float m_delayPerUnit = 0.f;
    unsigned int m_loops = 1;
    bool m_restoreOriginalFrame = false;
};

} // namespace engine
