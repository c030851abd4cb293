// The props of the tower floor, placed one item page at a time from the level table.
#include <algorithm>
#include <cmath>

#include "battle/BaseGameScene.h"
#include "battle/GameItem.h"
#include "battle/SceneObject.h"
#include "core/GameManager.h"
#include "core/JsonRead.h"
#include "engine/Sprite.h"

void BaseGameScene::loadGameItems() {
    // Entry 0 is page -3, so six entries cover pages -3 to 2.
    for (std::size_t i = 0; i < pageList.size(); ++i)
        loadItemsAtPage(static_cast<int>(i) - 3);
}

void BaseGameScene::checkSceneCenterChanged(float) {
    if (!baseLayer) return;
    const float width = getContentSize().width;
    // d is the screen centre in base-layer coordinates; |d| / width is rounded to the nearest
    // whole and the sign put back, which treats both sides alike. With width 1000 and the layer at
    // x -700, d is 1200 and p is 1. Loading p and both neighbours covers whatever part of the next
    // page is already visible.
    const float d = width / 2 - baseLayer->getPositionX();
    int p = static_cast<int>(std::floor((width / 2 + std::fabs(d)) / width));
    if (d < 0.f) p = -p;
    loadItemsAtPage(p - 1);
    loadItemsAtPage(p);
    loadItemsAtPage(p + 1);
    currentFocusPageChanged(p);
}

void BaseGameScene::loadItemsAtPage(int page) {
    if (std::find(loadedItemPages.begin(), loadedItemPages.end(), page) != loadedItemPages.end()) return;
    // Recorded before the data is looked up, so each page is built at most once and the camera may
    // ask for it as often as it likes.
    loadedItemPages.push_back(page);
    if (!baseLayer) return;
    // The floor's props sit under the battle layer's level id, which is empty in every battle.
    const Json::Value& subScenes =
        GM::jsonMember(GM::GameManager::sharedManager()->getLevelInfo(""), "sub_scenes");
    if (!subScenes.isArray() || subScenes.empty()) return;
    const int count = static_cast<int>(subScenes.size());
    // Pages repeat the sub-scenes in both directions. The double remainder keeps the index from
    // going negative: page -1 of 4 gives -1, then 3.
    const Json::Value& entries = GM::jsonMember(subScenes[((page % count) + count) % count], "items");
    if (!entries.isArray()) return;

    const float width = getContentSize().width;
    GameItem* parent = nullptr;
    engine::Vector<GameItem*> children;
    bool plainSinceParent = false;
    // Hands the gathered children to the open parent and ends the group. With no parent, or no
    // children yet, everything stays as it is, so parent, plain, child closes only at the child,
    // while parent, child, child, plain closes at the plain prop with two children.
    auto closeGroup = [&] {
        if (!parent || children.empty()) return;
        parent->setContentItems(children);
        children.clear();
        parent = nullptr;
        plainSinceParent = false;
    };
    for (const Json::Value& entry : entries) {
        const std::string name = GM::jsonString(GM::jsonMember(entry, "name"));
        const std::string container = GM::jsonString(GM::jsonMember(entry, "container"));
        const SceneObjectType type = SceneObject::typeForItemName(name);
        const std::string itemId = itemIdForPropName(name, !container.empty());
        GameItem* prop = nullptr;
        if (!itemId.empty()) {
            prop =
                GameItem::createWithJsonData(GM::GameManager::sharedManager()->getGameItemConstInfo(itemId));
            if (prop) {
                prop->setItemType(type);
                prop->setBattleLayer(this);
            }
        } else {
            prop = GameItem::create(type);
        }
        if (!prop) continue;
        const float y = GM::jsonFloat(GM::jsonMember(entry, "y"));
        if (GM::jsonHasMember(entry, "scale")) {
            const float scale = GM::jsonFloat(GM::jsonMember(entry, "scale"));
            prop->setScale(scale);
            // setScale() leaves the content size alone, so that size and the prop's own width and
            // height are scaled by hand; the placement below uses the result. A prop 100 high at
            // scale 0.5 gets its position at y + 25.
            prop->setContentSize(
                engine::Size(prop->getContentSize().width * scale, prop->getContentSize().height * scale));
            prop->width *= scale;
            prop->height *= scale;
        }
        prop->setPosition(
            engine::Vec2(width * static_cast<float>(page) + GM::jsonFloat(GM::jsonMember(entry, "x")),
                         y + prop->getContentSize().height / 2));
        prop->setBaseLine(y);
        if (GM::jsonBool(GM::jsonMember(entry, "flip")) && prop->getPicture())
            prop->getPicture()->setScaleX(-prop->getPicture()->getScaleX());
        if (GM::jsonHasMember(entry, "rotate"))
            prop->setRotation(GM::jsonFloat(GM::jsonMember(entry, "rotate")));
        const int order = drawOrderForZ(GM::jsonInt(GM::jsonMember(entry, "z")));
        baseLayer->addChild(prop, order);
        prop->checkSpecifyAniamtion();
        if (!container.empty()) prop->addContainerItems(SceneObject::typeForItemName(container), baseLayer);

        const bool isStatic = GM::jsonBool(GM::jsonMember(entry, "static"));
        // Table props always join the scene's list. Of the others, static ones and group children
        // stay off it; the children are handed to their parent instead.
        bool joinsList = !itemId.empty();
        if (isStatic) {
            plainSinceParent = parent != nullptr;
        } else {
            prop->setLevOrder(order);
            prop->setBattleLayer(this);
            if (SceneObject::isParentContentsType(type)) {
                parent = prop;
                plainSinceParent = false;
                joinsList = true;
            } else if (SceneObject::isChildContentsType(type)) {
                children.pushBack(prop);
            } else {
                if (parent) plainSinceParent = true;
                joinsList = true;
            }
        }
        // A group closes at the first point after a plain prop where a parent is open with children.
        if (plainSinceParent) closeGroup();
        if (joinsList) addGameItemToList(prop);
    }
    // A page whose list ends inside an open group hands the gathered children to their parent.
    closeGroup();
}
