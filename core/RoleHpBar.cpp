/*
 * Builds the floating HP bar and turns a remaining fraction into layer images and a percentage.
 * initWithBgSpriteAndProgBar() has to run first, since updateWithValue() does nothing without a
 * progress bar. Each update shows the node and starts a timed action that hides it again.
 */
#include "core/RoleHpBar.h"

#include <algorithm>
#include <cmath>

#include "engine/ActionInstants.h"
#include "engine/DelayTime.h"
#include "engine/ProgressTimer.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"

namespace {

engine::Sprite* spriteOrEmpty(const std::string& image) {
    engine::Sprite* sprite = engine::Sprite::create(image);
    return sprite ? sprite : engine::Sprite::create();
}

} // namespace

std::string RoleHpBar::layerImageName(int layer) {
    return "HPBar/bar" + std::to_string(layer) + ".png";
}

std::string RoleHpBar::setLayerImage(engine::Sprite* sprite, int layer) {
    if (!sprite) return {};
    // A negative layer starts at 0, so the base image is tried in every case where no higher one
    // loads.
    for (int k = std::max(layer, 0); k >= 0; --k) {
        std::string name = layerImageName(k);
        if (sprite->setTexture(name)) return name;
    }
    return {};
}

bool RoleHpBar::initWithBgSpriteAndProgBar(std::string bg, std::string bar) {
    if (m_bgSprite) return true;
    m_bgSprite = spriteOrEmpty(bg);
    addChild(m_bgSprite);

    m_lowerSprite = spriteOrEmpty(bar);
    addChild(m_lowerSprite);
    m_lowerSprite->setVisible(false);

    m_progressBar = engine::ProgressTimer::create(spriteOrEmpty(bar));
    if (!m_progressBar) return false;
    addChild(m_progressBar);
    m_progressBar->setType(engine::ProgressTimer::Type::BAR);
    m_progressBar->setMidpoint(engine::Vec2(0.f, 0.5f));
    m_progressBar->setBarChangeRate(engine::Vec2(1.f, 0.f));
    m_progressBar->setPercentage(100.f);

    setVisible(false);
    return true;
}

void RoleHpBar::updateWithValue(float fraction, bool layered, int layers) {
    if (!m_progressBar) return;
    // A fighter whose maximum HP is 0 hands in NaN; an overkill hands in a negative fraction.
    if (!std::isfinite(fraction)) fraction = 0.f;
    fraction = std::clamp(fraction, 0.f, 1.f);

    float percentage = fraction * 100.f;
    if (layered && layers >= 1) {
        const float c = static_cast<float>(100.0 / layers);
        const float p = fraction * 100.f;
        // d is the layer the HP ends in. For 0.7 of 4 layers, c is 25, p is 70 and d is 2: layer 1
        // is drawn full behind and the bar shows (70 - 50) / 25 = 80% of layer 2. At full HP d is
        // 4 and the bar stands at 0, with layer 3 full behind it.
        const int d = static_cast<int>(p / c);
        if (d >= 1) {
            m_lowerImage = setLayerImage(m_lowerSprite, d - 1);
            m_lowerSprite->setVisible(true);
        } else {
            m_lowerSprite->setVisible(false);
        }
        m_progressImage = setLayerImage(m_progressBar->getSprite(), d);
        percentage = (p - c * d) / c * 100.f;
    }

    m_progressBar->setPercentage(percentage);
    setVisible(true);
    // ToggleVisibility flips the current state, so the node must be visible first and an earlier
    // sequence must be gone; one left running would flip the bar a second time and bring it back.
    stopAllActions();
    runAction(engine::Sequence::create(engine::DelayTime::create(kShowSeconds),
                                       engine::ToggleVisibility::create()));
}
