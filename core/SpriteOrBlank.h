#pragma once
// A sprite of an image, or an empty sprite when the image cannot be loaded: the battle's hint, HUD and
// control pieces keep their place and behaviour without their picture.
#include <string>

#include "engine/Sprite.h"

inline engine::Sprite* spriteOrBlank(const std::string& image) {
    engine::Sprite* sprite = engine::Sprite::create(image);
    return sprite ? sprite : engine::Sprite::create();
}
