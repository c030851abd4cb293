// The battle layer's items.
#include "battle/GameItem.h"
#include "battle/GameScene.h"
#include "core/GameManager.h"
#include "core/JsonRead.h"
#include "fighter/MatchstickPlayer.h"

GameItem* GameScene::addGameItemWithItemConstId(const std::string& itemId) {
    auto* item = new GameItem();
    item->setName(itemId);
    item->setAttack(GM::jsonFloat(
        GM::jsonMember(GM::GameManager::sharedManager()->getGameItemConstInfo(itemId), "attack")));
    addChild(item);
    item->release();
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
    if (!item || item->category == "bamboo") return;
    engine::RefGuard keep(item); // alive until nobody refers to it any more
    for (MatchstickPlayer* role : PlayersArray)
        role->forgetGameItem(item);
    for (MatchstickPlayer* role : deadPlayersArray)
        role->forgetGameItem(item);
    if (focusNode == item) focusNode = nullptr;
    std::erase(foregroundProps, item);
    pillars.eraseObject(item);
    itemList.eraseObject(item);
}
