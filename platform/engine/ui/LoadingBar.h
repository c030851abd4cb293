#pragma once
// A bar that shows a percentage (0 … 100) of its picture, filling from the left (or from the right).
#include <string>

#include "engine/ui/Widget.h"
#include "engine/ui/WidgetImage.h"

namespace engine::ui {

class LoadingBar : public Widget {
public:
    enum class Direction { LEFT = 0, RIGHT = 1 };

    static LoadingBar* create();
    static LoadingBar* create(const std::string& texture, float percentage = 0.f);
    static LoadingBar* create(const std::string& texture, TextureResType type, float percentage = 0.f);
    bool init() override;
    bool init(const std::string& texture, TextureResType type, float percentage);

    void loadTexture(const std::string& texture, TextureResType type = TextureResType::LOCAL);
    const std::string& getTextureFile() const { return m_image.getName(); }
    // Clamped to 0 … 100.
    void setPercent(float percent);
    float getPercent() const { return m_percent; }
    void setDirection(Direction direction) { m_direction = direction; }
    Direction getDirection() const { return m_direction; }
    void setScale9Enabled(bool on) { m_scale9 = on; }
    bool isScale9Enabled() const { return m_scale9; }
    void setCapInsets(const Rect& insets) { m_capInsets = insets; }

    // The part of the content rectangle the bar covers at its percentage.
    Rect getFilledRect() const;
    void ignoreContentAdaptWithSize(bool ignore) override;
    void draw(DrawContext& context) override;
    std::string describe() const override;

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* from) override;

private:
    void adaptSize();

    WidgetImage m_image;
    float m_percent = 100.f;
    Direction m_direction = Direction::LEFT;
    bool m_scale9 = false;
    Rect m_capInsets;
};

} // namespace engine::ui
