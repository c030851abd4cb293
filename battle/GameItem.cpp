#include "battle/GameItem.h"

#include "battle/SceneObject.h"
#include "core/JsonRead.h"
#include "engine/Sprite.h"
#include "fighter/BoneInfo.h"

GameItem* GameItem::create(int sceneObjectType) {
    GameItem* item = engine::createObject<GameItem>();
    if (!item) return nullptr;
    item->itemType = sceneObjectType;
    item->setName(SceneObject::nameForType(sceneObjectType));
    engine::Sprite* sprite = engine::Sprite::create(SceneObject::textureName(sceneObjectType));
    if (!sprite) sprite = engine::Sprite::create(); // a missing picture: an empty sprite, never a crash
    item->setContentSize(sprite->getContentSize());
    sprite->setPosition(
        engine::Vec2(sprite->getContentSize().width / 2, sprite->getContentSize().height / 2));
    item->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    item->addChild(sprite);
    item->picture = sprite;
    return item;
}

GameItem* GameItem::createWithJsonData(const Json::Value& data) {
    GameItem* item = engine::createObject<GameItem>();
    if (!item) return nullptr;
    item->setAttack(GM::jsonFloat(GM::jsonMember(data, "attack")));
    const std::string image = GM::jsonString(GM::jsonMember(data, "image"));
    engine::Sprite* sprite = image.empty() ? nullptr : engine::Sprite::create(image);
    if (!sprite) sprite = engine::Sprite::create();
    item->setContentSize(sprite->getContentSize());
    sprite->setPosition(
        engine::Vec2(sprite->getContentSize().width / 2, sprite->getContentSize().height / 2));
    item->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    item->addChild(sprite);
    item->picture = sprite;
    return item;
}

bool GameItem::init() {
    return engine::Node::init();
}

void GameItem::addContainerItems(int type, engine::Node* parent) {
    if (type < 0 || !parent) return;
    GameItem* content = create(type);
    if (!content) return;
    content->setBaseLine(baseLine + getContentSize().height * getScaleY());
    content->setPosition(
        engine::Vec2(getPositionX(), content->getBaseLine() + content->getContentSize().height / 2));
    parent->addChild(content, getLocalZOrder() + 1);
}

void GameItem::forgetRole(MatchstickPlayer* role) {
    if (!role) return;
    if (trigger == role) trigger = nullptr;
    if (holdingBone && holdingBone->ownerPlayer == role) holdingBone = nullptr;
}
