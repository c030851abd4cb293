// The battle layer's items.
#include "battle/BattleCamera.h"
#include "battle/GameItem.h"
#include "battle/GameScene.h"
#include "core/GameManager.h"
#include "core/JsonRead.h"
#include "fighter/MatchstickPlayer.h"

GameItem* GameScene::addGameItemWithItemConstId(const std::string& itemId) {
    GameItem* item = GameItem::createWithConstId(itemId);
    if (!item) return nullptr;
    // Placed like a static prop: a fighter's hidden weapon is no floor item that strikes could kick about.
    Json::Value place(Json::objectValue);
    place["static"] = true;
    processAndAddItemWithJsonData(place, item);
    return item;
}

GameItem* GameScene::addGameItemWithJsonData(Json::Value& data) {
    GameItem* item = GameItem::createWithJsonData(data);
    if (!item) return nullptr;
    processAndAddItemWithJsonData(data, item);
    return item;
}

void GameScene::addGameItemToList(GameItem* item) {
    if (item) itemList.pushBack(item);
}

void GameScene::removeGameItem(GameItem* item) {
    // A bamboo stalk stays on the floor and in the list for good.
    if (!item || item->category == "bamboo") return;
    engine::RefGuard keep(item); // alive until it is out of every list
    // Whoever held, wore or went for it, and the camera, let go now.
    item->leavePlay();
    std::erase(foregroundProps, item);
    pillars.eraseObject(item);
    itemList.eraseObject(item);
}
