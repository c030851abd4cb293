// The player's side of what beaten fighters drop: the glowing pick-up buttons over a dropped weapon, book or
// skin; the kungfu bag of the books collected in this battle; and the replacement of a fighter by one built
// for another book.
#include <algorithm>

#include "battle/GameItem.h"
#include "battle/GameScene.h"
#include "core/GameGlobals.h"
#include "core/GameManager.h"
#include "core/Local.h"
#include "core/SoundManager.h"
#include "engine/Actions.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "fighter/GroundInfo.h"
#include "fighter/MatchstickPlayer.h"
#include "records/BattleLevelInfo.h"
#include "records/BattleRoleInfo.h"
#include "records/GameItemInfo.h"
#include "records/PlayerInfo.h"
#include "records/SkillBookInfo.h"
#include "records/SkillInfo.h"

namespace {

// The first two tags find the glow and button already on a weapon, so a repeated hint reuses them
// instead of adding a second pair. kBookHintTag marks a hint that can still be collected;
// collectDroppedRecord sets it to 0.
constexpr int kGlowTag = 456;
constexpr int kButtonTag = 123;
constexpr int kBookHintTag = 1;
constexpr float kHintSeconds = 5.f;
constexpr float kGlowScale = 0.66f;
constexpr float kGlowTurn = 60.f;
constexpr float kNearPickUp = 100.f;
constexpr uint8_t kGreyIcon = 166;
constexpr const char* kSelectFrame = "clickPage/kungfu/selectKungfu/select.png";

// Null when there is no profile or no battle level in it, so callers test the result.
BattleLevelInfo* battleLevel() {
    PlayerInfo* p = GM::profile();
    return p ? p->curBattleLevelInfo : nullptr;
}

// The glow behind a pick-up button, turning 60° a second.
engine::Sprite* makeGlow() {
    engine::Sprite* glow = engine::Sprite::create("itemBgLight.png");
    if (!glow) glow = engine::Sprite::create();
    glow->setScale(kGlowScale);
    glow->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.f, kGlowTurn)));
    return glow;
}

} // namespace

// ---- Pick-up hints ----------------------------------------------------------------------------------------

void GameScene::runWinContinuationIfWaiting() {
    if (battleRunning || !battleEndCallback) return;
    // Taken out and cleared before the call, so it runs once even if it leads back here, and a new
    // callback it stores is not wiped. The explicit null is needed because a moved-from
    // std::function may still hold something.
    std::function<void()> once = std::move(battleEndCallback);
    battleEndCallback = nullptr;
    once();
}

// Shows the hint on the weapon itself, so p is in the item's coordinates. Left alone, the weapon
// is removed after five seconds; a tap sends the main fighter to fetch it.
void GameScene::showUseItemHintAtPos(FighterItem* dropped, engine::Vec2 p) {
    // The fighter hints only at the weapons it drops in this battle.
    auto* item = static_cast<GameItem*>(dropped);
    if (!item) return;
    engine::Node* glow = item->getChildByTag(kGlowTag);
    if (!glow) {
        glow = makeGlow();
        glow->setPosition(p);
        item->addChild(glow, 0, kGlowTag);
    }
    // The action holds the weapon, so it lives until the callback has run even if removeSelf drops
    // the last other reference. The weapon goes first, then a waiting end of battle may continue.
    engine::RefPtr<GameItem> keep(item);
    item->runAction(engine::Sequence::create(engine::DelayTime::create(kHintSeconds),
                                             engine::CallFunc::create([this, keep] {
                                                 keep->removeSelf();
                                                 runWinContinuationIfWaiting();
                                             })));
    auto* button = dynamic_cast<engine::ui::Button*>(item->getChildByTag(kButtonTag));
    if (!button) {
        const std::string icon = item->itemInfo ? item->itemInfo->iconFileName : std::string();
        button = engine::ui::Button::create("res/weaponIcon/" + icon);
        button->setScale(0.7f);
        item->addChild(button, 1, kButtonTag);
    }
    glow->runAction(engine::FadeOut::create(kHintSeconds));
    button->runAction(engine::FadeOut::create(kHintSeconds));
    button->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    button->setPosition(p);
    button->setSwallowTouches(false);
    // Weak, because the button belongs to the weapon and a strong reference in its listener would
    // keep both alive. Once the weapon is gone, pickUpDroppedWeapon gets null and does nothing.
    engine::WeakRef<GameItem> watched(item);
    button->addTouchEventListener([this, watched](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        if (type == engine::ui::Widget::TouchEventType::ENDED) pickUpDroppedWeapon(watched);
    });
}

void GameScene::pickUpDroppedWeapon(GameItem* item) {
    MatchstickPlayer* role = mainRole;
    if (!item || !role) return;
    ++pickedWeaponCount;
    // Cancels the five-second removal, so the weapon does not vanish while the fighter is on its
    // way.
    item->stopAllActions();
    role->targetItem = item;
    // Only the horizontal gap counts: 80 chooses the near skill and mode, 100 already the far
    // ones.
    const float d = std::fabs(item->getPositionX() - role->getPositionX());
    const bool near = d < kNearPickUp;
    SkillInfo* skill =
        role->getOneRandomSkillInfoWithSubType(near ? "toPickUpItemNear" : "toPickUpItem", false, -1);
    item->pickMode = near ? "pickUpItemNear" : "pickUpItem";
    if (!skill) return;
    // It walks to the skill's reach from the item, on the side it comes from, and picks it up.
    const float r = skill->range;
    // With a range of 30 and the item at 500, a fighter at 420 is sent to 470 and one at 700 to
    // 530. At equal x it takes the left side.
    const float x =
        item->getPositionX() < role->getPositionX() ? item->getPositionX() + r : item->getPositionX() - r;
    role->addOneMoveTask(engine::Vec2(x, item->getPositionY()), true, false, 30.f, 0.f, false);
    role->addOneDoSkillTask(skill->name);
}

// Builds the hint as a node of its own on baseLayer, unlike the weapon hint, which hangs on the
// item. A tap within five seconds passes it to collectDroppedRecord. For a record dropped in
// battle the level's hint count goes up here and comes down when a collected hint arrives.
void GameScene::showUseGameItemHintAtPos(GameItemInfo* record, engine::Vec2 p, float scale, bool) {
    if (!record || !baseLayer) return;
    if (record->droppedInBattle)
        if (BattleLevelInfo* level = battleLevel()) ++level->itemHintNum;
    engine::Node* node = engine::Node::create();
    node->setTag(kBookHintTag);
    baseLayer->addChild(node);
    node->addChild(makeGlow());
    engine::ui::Button* button = engine::ui::Button::create(record->iconFileName);
    // Lets the stamp, a child of the button, fade with it; only the node's direct children get a
    // fade of their own.
    button->setCascadeOpacityEnabled(true);
    node->addChild(button);
    PlayerInfo* pi = GM::profile();
    if (record->category == "skillbook" && pi && pi->hasOwnedSkillbook(record->realGameItemId)) {
        engine::Sprite* stamp =
            engine::Sprite::create(GM::Local::isChineseVersion() ? "public/have.png" : "public/have-en.png");
        if (stamp) {
            const engine::Size s = stamp->getContentSize();
            const engine::Size b = button->getContentSize();
            const std::string& icon = record->iconFileName;
            // The letters may stand anywhere in the path, folder names included. The stamp is set
            // in by half its size to lie flush in the corner: 40 by 20 on a 100 by 100 button is
            // centred at (20, 90) on the left or (80, 90) on the right.
            const bool leftCorner = icon.find("gs") != std::string::npos ||
                                    icon.find("qs") != std::string::npos ||
                                    icon.find("js") != std::string::npos;
            stamp->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            stamp->setPosition(leftCorner ? engine::Vec2(s.width * 0.5f, b.height - s.height * 0.5f)
                                          : engine::Vec2(b.width - s.width / 2, b.height - s.height / 2));
            button->addChild(stamp);
        }
    }
    for (engine::Node* faded : node->getChildren())
        faded->runAction(engine::FadeOut::create(kHintSeconds));
    // Lifts the hint by half the button's scaled height: 120 high at scale 0.5 gives 30.
    node->setPosition(p + engine::Vec2(0.f, button->getContentSize().height * 0.5f * scale));
    button->setScale(scale);
    button->setSwallowTouches(false);

    // The record is released exactly once: by the expiry or by the collection, whichever comes first.
    auto held = std::make_shared<engine::RefPtr<GameItemInfo>>(record);
    // Both callbacks share one holder, so when either empties it the other sees that. The listener
    // holds the node weakly, as the button is the node's child and a strong reference would form a
    // cycle.
    engine::WeakRef<engine::Node> watched(node);
    node->runAction(engine::Sequence::create(engine::DelayTime::create(kHintSeconds),
                                             engine::CallFunc::create([this, held, node] {
                                                 runWinContinuationIfWaiting();
                                                 *held = nullptr;
                                                 node->removeFromParent();
                                             })));
    button->addTouchEventListener(
        [this, held, watched, button](engine::Ref*, engine::ui::Widget::TouchEventType t) {
            engine::Node* hint = watched;
            if (t != engine::ui::Widget::TouchEventType::ENDED || !hint || !*held) return;
            // The fade runs from 255 to 0 in five seconds, so a nearly invisible button stops
            // reacting for about the last 0.6 seconds.
            if (hint->getTag() != kBookHintTag || button->getOpacity() < 31) return;
            collectDroppedRecord(hint, button, held);
        });
}

// Takes the record, flies the hint to the main fighter and hands the gain over on arrival. The
// flight goes to where the fighter stood at the tap and does not follow it.
void GameScene::collectDroppedRecord(engine::Node* hint, engine::ui::Button* button,
                                     std::shared_ptr<engine::RefPtr<GameItemInfo>> held) {
    // The local reference, and then the copy in the arrival callback, keeps the record alive once
    // the shared holder is empty.
    engine::RefPtr<GameItemInfo> record = std::move(*held);
    *held = nullptr;
    if (record->category == "skillbook") SoundManager::sharedManager()->play(7);
    hint->setTag(0);
    // Without this the expiry could still remove the hint in mid-flight, and the arrival would
    // never come.
    hint->stopAllActions();
    button->setTouchEnabled(false);
    const engine::Vec2 to = mainRole ? mainRole->getPosition() : hint->getPosition();
    hint->runAction(engine::Sequence::create(engine::EaseIn::create(engine::MoveTo::create(0.5f, to), 3.f),
                                             engine::CallFunc::create([this, record, hint] {
                                                 // Read again on arrival, since the main fighter can
                                                 // be replaced during the half second. Without one
                                                 // the effect is left out, but a book still reaches
                                                 // the bag.
                                                 if (MatchstickPlayer* role = mainRole)
                                                     role->showUseOneGameItemEffect(record.get());
                                                 if (record->category == "skillbook")
                                                     addKungfuToBag(record->realGameItemId);
                                                 if (record->droppedInBattle)
                                                     if (BattleLevelInfo* level = battleLevel())
                                                         --level->itemHintNum;
                                                 hint->removeFromParent();
                                             })));
}

// ---- The kungfu bag ---------------------------------------------------------------------------------------

void GameScene::addKungfuToBag(const std::string& bookId) {
    PlayerInfo* p = GM::profile();
    SkillBookInfo* book = p ? p->getOneSkillBookConstInfoWithConstId(bookId) : nullptr;
    // Collecting a weapon book again lifts its broken mark, before switchKungfu redraws the
    // entries.
    if (book && book->hasWeapon) brokenWeaponBooks[bookId] = false;
    // The bag keeps one entry per book. The entry's name is the book id, which finds duplicates
    // here and tells the tap listener and switchKungfu which book is meant.
    for (engine::ui::Widget* entry : kungfuBagEntries)
        if (entry->getName() == bookId) {
            selectedKungfuBookId = bookId;
            switchKungfu(false);
            return;
        }
    if (!kungfuBagView) return;
    // Counted before the new entry goes in, so it is that entry's index: icons 100 wide put the
    // first three at x 30, 150 and 270.
    const std::size_t n = kungfuBagEntries.size();
    engine::Sprite* icon = engine::Sprite::create(book ? book->getIconFile(false) : std::string());
    if (!icon) icon = engine::Sprite::create();
    const engine::Size size = icon->getContentSize();
    engine::ui::Layout* entry = engine::ui::Layout::create();
    entry->setContentSize(size);
    engine::Sprite* frame = engine::Sprite::create(kSelectFrame);
    if (!frame) frame = engine::Sprite::create();
    frame->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    frame->setPosition(engine::Vec2(size.width / 2, size.height / 2));
    frame->setName("selectBG");
    frame->setVisible(false);
    entry->addChild(frame);
    icon->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    icon->setPosition(engine::Vec2(size.width / 2, size.height / 2));
    icon->setName("icon");
    entry->addChild(icon);
    entry->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    entry->setPosition(engine::Vec2((size.width + 20.f) * static_cast<float>(n) + 30.f,
                                    kungfuBagView->getContentSize().height * 0.5f));
    entry->setName(bookId);
    entry->setTouchEnabled(true);
    entry->setScale(0.9f);
    entry->addClickEventListener([this](engine::Ref* sender) {
        SoundManager::sharedManager()->play(0);
        auto* tapped = dynamic_cast<engine::Node*>(sender);
        // Tapping the selected book, or tapping while no battle runs, changes nothing, though the
        // click sound has already played.
        if (!tapped || tapped->getName() == selectedKungfuBookId || !battleRunning) return;
        selectedKungfuBookId = tapped->getName();
        switchKungfu(true);
    });
    kungfuBagView->addChild(entry);
    kungfuBagEntries.pushBack(entry);
    // The scroll area is at least 960 wide: with icons 100 wide, seven entries need 880 and get
    // 960, while eight get 1000.
    const float inner = (size.width + 20.f) * static_cast<float>(kungfuBagEntries.size()) + 40.f;
    kungfuBagView->setInnerContainerSize(engine::Size(std::max(960.f, inner), 200.f));
    selectedKungfuBookId = bookId;
    switchKungfu(false);
    // A single book leaves nothing to switch to, so the bar shows from the second one on.
    if (engine::Node* bar = kungfuBagView->getParent()) bar->setVisible(kungfuBagEntries.size() >= 2);
}

// Redraws the entries from brokenWeaponBooks and selectedKungfuBookId. With apply set, it then
// replaces the main fighter by one built for the selected book.
void GameScene::switchKungfu(bool apply) {
    for (engine::ui::Widget* entry : kungfuBagEntries) {
        const std::string& id = entry->getName();
        // Uses find because operator[] would add an entry for each book looked up; a book without
        // an entry counts as whole.
        auto it = brokenWeaponBooks.find(id);
        const bool broken = it != brokenWeaponBooks.end() && it->second;
        entry->setTouchEnabled(!broken);
        if (engine::Node* icon = entry->getChildByName("icon"))
            icon->setColor(broken ? engine::Color3B(kGreyIcon, kGreyIcon, kGreyIcon)
                                  : engine::Color3B::WHITE);
        if (engine::Node* frame = entry->getChildByName("selectBG"))
            frame->setVisible(id == selectedKungfuBookId);
    }
    if (apply && mainRole) changeRoleSkillBook(mainRole, selectedKungfuBookId, true);
}

// Only records the break. The entry turns grey and stops taking taps at the next switchKungfu.
void GameScene::mainRoleWeaponBroken(std::string& bookId) {
    brokenWeaponBooks[bookId] = true;
}

// ---- Replacing a fighter ----------------------------------------------------------------------------------

MatchstickPlayer* GameScene::changeRoleSkillBook(MatchstickPlayer* old, std::string bookId, bool isMain) {
    if (!old) return nullptr;
    // Held to the end because dismissing and removing the old fighter may drop its other
    // references while this method, and mainRole, still point to it.
    engine::RefPtr<MatchstickPlayer> keepOld(old);
    const engine::Vec2 position = old->getPosition();
    const auto facing = old->getdirection();
    MatchstickPlayer* role = nullptr;
    if (isMain) {
        role = MatchstickPlayer::createMainRole(this, bookId, "role_main_0001");
    } else {
        // A fighter other than the main one is rebuilt from its own role id, level and team, and
        // then gets the same record back.
        BattleRoleInfo* record = old->getRoleInfo();
        role = MatchstickPlayer::createRoleWithConfig(this, true, bookId,
                                                      record ? record->roleId : std::string(), old->level,
                                                      old->teamId, false, false);
        if (role && record) role->setTheRoleInfo(record);
    }
    // Nothing has been done to the old fighter yet, so on failure it stays in the battle as it
    // was.
    if (!role) return nullptr;
    role->setPosition(position);
    // Health, cooldown, ground and target carry over, so a change of book is neither a cure nor a
    // fresh start.
    role->setCurHP(old->getCurHP());
    role->setMaxHP(old->getMaxHP());
    // The flag and the last root position go together: the new fighter counts as already
    // following, from the old one's values.
    role->rootFollowStarted = true;
    role->lastRootX = old->lastRootX;
    role->lastRootY = old->lastRootY;
    role->depthZ = old->depthZ;
    role->groundY = old->groundY;
    role->curGround = old->curGround;
    role->curTarget = old->curTarget;
    role->showSkillName = old->showSkillName;
    role->keepBody = old->keepBody;
    role->setCDTime(old->getCDTime());
    role->setisBoss(old->getisBoss());
    BattleRoleInfo* newRecord = role->getRoleInfo();
    if (BattleRoleInfo* oldRecord = old->getRoleInfo(); oldRecord && newRecord) {
        // A broken weapon carries over only when the new record equips none; otherwise the new
        // fighter keeps its own weapon state.
        if (newRecord->equippedWeaponId.empty()) role->weaponBroken = old->weaponBroken;
        newRecord->skinInfo = oldRecord->skinInfo;
        role->setSkin(newRecord->skinInfo, true);
    }

    // The old fighter is taken out before the new one joins. For the main fighter, mainRole
    // changes in between, so it already names the new one when addRoleToBattle runs.
    old->removeWeaponInPackageIfNeeded();
    old->dismissRole();
    removeRole(old, true);

    if (isMain) mainRole = role;
    addRoleToBattle(role, isMain);
    if (facing == MatchstickPlayer::DirectionLeft) role->fixDirection(false);
    if (isMain) {
        // The skill buttons, the grid panels and the kungfu icon follow the new book.
        setTheSkillPanels(true);
        // Must be false: true would call changeRoleSkillBook again, and so on without end.
        switchKungfu(false);
    }
    return role;
}

// ---- Fellows and the combo hint ---------------------------------------------------------------------------

std::vector<MatchstickPlayer*> GameScene::getFellowsArrayForMainRole() const {
    // A dead fellow is still listed until it is marked as removed. The pointers hold no reference,
    // so the list should not be kept.
    std::vector<MatchstickPlayer*> fellows;
    if (!mainRole) return fellows;
    for (MatchstickPlayer* role : PlayersArray)
        if (role != mainRole && !role->removedFromBattle && role->teamId == mainRole->teamId)
            fellows.push_back(role);
    return fellows;
}

// Bars go to fellows by their order in PlayersArray, with the same filter as
// getFellowsArrayForMainRole. Fellows beyond the number of bars get none.
void GameScene::updateTheFellowHPBar() {
    if (fellowHpBars.empty() || !mainRole) return;
    std::size_t i = 0;
    for (MatchstickPlayer* role : PlayersArray) {
        if (i >= fellowHpBars.size()) break;
        if (role == mainRole || role->removedFromBattle || role->teamId != mainRole->teamId) continue;
        engine::ui::LoadingBar* bar = fellowHpBars[i];
        engine::ui::LoadingBar* powerBar = i < fellowPowerBars.size() ? fellowPowerBars[i] : nullptr;
        // Counted before the exits below, so a dead fellow keeps its slot: with the first one
        // dead, the second still uses bar 1, not bar 0.
        ++i;
        if (!bar) continue;
        engine::Node* holder = bar->getParent() ? bar->getParent()->getParent() : nullptr;
        if (role->getDead() || role->getToBeDead()) {
            bar->setPercent(0.f);
            if (holder) holder->setVisible(false);
            continue;
        }
        if (holder) holder->setVisible(true);
        const float maxHp = role->getMaxHP();
        // A maximum of 0 shows an empty bar instead of dividing by zero.
        bar->setPercent(maxHp > 0.f ? role->getCurHP() * 100.f / maxHp : 0.f);
        BattleRoleInfo* record = role->getRoleInfo();
        if (!powerBar || !record || record->maxStamina <= 0.f) continue;
        // Both marks are divided by the same maximum to compare with s. With a maximum of 100 and
        // marks at 80 and 20, 85 shows power.png, 10 shows power3.png, and 50, or exactly 80 or
        // 20, shows power2.png.
        const float s = record->stamina / record->maxStamina;
        powerBar->setPercent(s * 100.f);
        // Full of fight above the recovery mark, spent below the exhaustion mark, recovering between.
        const char* image =
            s > record->offensiveStateStartStamina / record->maxStamina ? "playerinfobar/power.png"
            : s < record->offensiveStateEndStamina / record->maxStamina ? "playerinfobar/power3.png"
                                                                        : "playerinfobar/power2.png";
        if (powerBar->getTextureFile() != image) powerBar->loadTexture(image);
    }
}

void GameScene::showUseComboHint() {
    if (mainRole) mainRole->showComboLabel(true, true);
}

void GameScene::hideUseComboHint() {
    if (mainRole) mainRole->hideComboLabel();
}

void GameScene::NoviceArrowTimeout() {
    // The flag is tested and then cleared, so a late or repeated timeout does not schedule the
    // step again.
    if (!scenePaused) return;
    scenePaused = false;
    // Each fighter goes back to normal speed before stepping resumes; any other time scale it had
    // is not restored.
    for (MatchstickPlayer* role : PlayersArray)
        role->setTimeScale(1.f);
    scheduleStep();
}
