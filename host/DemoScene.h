#pragma once
// The host's demonstration scene (see DemoApplication).
#include "engine/Scene.h"

class DemoScene : public engine::Scene {
public:
    static DemoScene* create();
    bool init() override;
    std::string describe() const override;

    int touchesSeen() const { return m_touches; }

private:
    int m_touches = 0;
};
