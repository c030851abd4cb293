#pragma once
// A node holding many sprites of one image. Drawing is no different from a plain parent here (there is no GPU
// batch); the node keeps the texture so children can be made from it.
#include <string>

#include "engine/Node.h"

namespace engine {

class Texture2D;

class SpriteBatchNode : public Node {
public:
    static constexpr int kDefaultCapacity = 29;

    // Null when the image is unknown.
    static SpriteBatchNode* create(const std::string& imageName, int capacity = kDefaultCapacity);
    static SpriteBatchNode* createWithTexture(Texture2D* texture, int capacity = kDefaultCapacity);

    SpriteBatchNode() = default;
    ~SpriteBatchNode() override;
    bool initWithTexture(Texture2D* texture, int capacity);

    Texture2D* getTexture() const { return m_texture; }
    int getCapacity() const { return m_capacity; }
    std::string describe() const override { return "SpriteBatchNode"; }

private:
    Texture2D* m_texture = nullptr;
    int m_capacity = kDefaultCapacity;
};

} // namespace engine
