// The battle layer's items, as far as the fighters need them so far.
#include "battle/GameItem.h"
#include "battle/GameScene.h"
#include "core/GameManager.h"
#include "core/JsonRead.h"

GameItem* GameScene::addGameItemWithItemConstId(const std::string& itemId) {
    auto* item = new GameItem();
    item->setName(itemId);
    item->setAttack(GM::jsonFloat(
        GM::jsonMember(GM::GameManager::sharedManager()->getGameItemConstInfo(itemId), "attack")));
    addChild(item);
    item->release();
    return item;
}
