/*
 * Builds a node around one texture: both factories end in initWithTexture, which refuses a null
 * texture, so a failed image lookup gives a null node.
 */
#include "engine/SpriteBatchNode.h"

#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace engine {

SpriteBatchNode* SpriteBatchNode::create(const std::string& imageName, int capacity) {
    return createWithTexture(TextureCache::getInstance()->addImage(imageName), capacity);
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, int capacity) {
    auto* node = new SpriteBatchNode();
    if (node->initWithTexture(texture, capacity)) return static_cast<SpriteBatchNode*>(node->autorelease());
    delete node;
    return nullptr;
}

SpriteBatchNode::~SpriteBatchNode() {
    if (m_texture) m_texture->release();
}

bool SpriteBatchNode::initWithTexture(Texture2D* texture, int capacity) {
    if (!texture || !Node::init()) return false;
    // Balanced by the release in the destructor, which tests for null because a failed init leaves
    // m_texture unset.
    texture->retain();
    m_texture = texture;
    m_capacity = capacity > 0 ? capacity : kDefaultCapacity;
    return true;
}

} // namespace engine
