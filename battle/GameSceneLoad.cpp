/*
 * Plays a scripted climb up a tower and back down, then starts the battle through the player's
 * profile. init builds four stacked pictures and a floor label, and a second later a repeating
 * step takes over. The step climbs or descends by moving the pictures and recycling those that
 * leave the view, which is also how floors are counted, then redraws the label from m_floorNum.
 * The roof stops the step for a second and restarts it descending; floor 1 stops it for good and
 * leads to the battle.
 */
#include "battle/GameSceneLoad.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/GameManager.h"
#include "core/Local.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/Text.h"
#include "records/PlayerInfo.h"

namespace {
constexpr const char* kStepKey = "GameSceneLoad.step";

// A picture, or an empty sprite when the picture is missing so the scene still runs.
engine::Sprite* spriteOrBlank(const std::string& name) {
    if (engine::Sprite* sprite = engine::Sprite::create(name)) return sprite;
    return engine::Sprite::create();
}

// The buffer holds any int: 29 fixed characters, at most 11 for the number and the closing zero
// make 41 of 48.
std::string floorPicture(int number) {
    char name[48];
    std::snprintf(name, sizeof name, "res/GameSceneRes/louceng/%d.png", number);
    return name;
}

// Position and visibility are set together because an earlier floor's layout may have hidden the
// part.
void showAt(engine::Sprite* part, float x, float y) {
    part->setPosition(engine::Vec2(x, y));
    part->setVisible(true);
}

void showPictureAt(engine::Sprite* part, int number, float x, float y) {
    part->setTexture(floorPicture(number));
    showAt(part, x, y);
}
} // namespace

int GameSceneLoad::m_floorNum = 1;
int GameSceneLoad::s_speed = 0;

engine::Scene* GameSceneLoad::createScene(int unused) {
    engine::Scene* scene = engine::Scene::create();
    if (GameSceneLoad* layer = create(unused)) scene->addChild(layer);
    return scene;
}

GameSceneLoad* GameSceneLoad::create(int unused) {
    return engine::createObject<GameSceneLoad>(unused);
}

GameSceneLoad::~GameSceneLoad() {
    // The counter is static and outlives the layer, so without this the next climb would start at
    // the floor where this one was left.
    m_floorNum = 1;
}

bool GameSceneLoad::init(int unused) {
    if (!engine::Layer::init()) return false;
    loadBackGround(unused);
    loadUI(unused);
    scheduleOnce([this](float) { startClimbing(); }, 1.f, "GameSceneLoad.start");
    return true;
}

void GameSceneLoad::loadBackGround(int) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Layer* building = engine::Layer::create();
    building->setContentSize(engine::Size(win.width, win.height * 5.f));
    addChild(building);
    static const char* const kPictures[4] = {"res/GameSceneRes/1.png", "res/GameSceneRes/2.png",
                                             "res/GameSceneRes/3.png", "res/GameSceneRes/4.png"};
    for (int i = 0; i < 4; ++i) {
        engine::Sprite* piece = spriteOrBlank(kPictures[i]);
        // With the anchor in the lower left corner a piece's y is its bottom edge, which the wrap
        // tests in climb and descend rely on.
        piece->setAnchorPoint(engine::Vec2(0.f, 0.f));
        // Taken from the first picture before any position is worked out, and used for all four:
        // at 1000 the pieces start at 0, 1000, 2000 and 3000.
        if (i == 0) m_pieceHeight = piece->getContentSize().height;
        piece->setPosition(engine::Vec2(0.f, m_pieceHeight * static_cast<float>(i)));
        building->addChild(piece);
        m_pieces[i] = piece;
    }
}

void GameSceneLoad::loadUI(int) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::ui::Text* skipText =
        engine::ui::Text::create(GM::Local::localString("跳过"), GM::Local::gameFont(), 60.f);
    skipText->setTouchEnabled(true);
    skipText->setPosition(engine::Vec2(win.width - 100.f, win.height - 100.f));
    skipText->setName("skip");
    skipText->addClickEventListener([this](engine::Ref* sender) { skip(sender); });
    addChild(skipText, 1);

    engine::Sprite* under = spriteOrBlank("res/GameSceneRes/louceng/under.png");
    under->setPosition(engine::Vec2(win.width - 100.f, 250.f));
    addChild(under, 1);
    // Digits and signs are children of under, so their coordinates count from it. They start in
    // the layout setFloorNum gives floor 1, as the label is not redrawn before the first step.
    m_firstSign = spriteOrBlank("res/GameSceneRes/louceng/di.png");
    m_firstSign->setPosition(engine::Vec2(60.f, 280.f));
    under->addChild(m_firstSign);
    m_tensDigit = spriteOrBlank(floorPicture(1));
    m_tensDigit->setPosition(engine::Vec2(65.f, 270.f));
    m_tensDigit->setVisible(false);
    under->addChild(m_tensDigit);
    m_tenSign = spriteOrBlank(floorPicture(1));
    m_tenSign->setPosition(engine::Vec2(65.f, 210.f));
    m_tenSign->setVisible(false);
    under->addChild(m_tenSign);
    m_unitsDigit = spriteOrBlank(floorPicture(1));
    m_unitsDigit->setPosition(engine::Vec2(65.f, 210.f));
    under->addChild(m_unitsDigit);
    m_lastSign = spriteOrBlank("res/GameSceneRes/louceng/ceng.png");
    m_lastSign->setPosition(engine::Vec2(60.f, 140.f));
    under->addChild(m_lastSign);
}

engine::Sprite* GameSceneLoad::piece(int number) const {
    // Callers count from 1 and the array from 0, so piece(2) is m_pieces[1].
    if (number < 1 || number > 4) return nullptr;
    return m_pieces[number - 1];
}

// Also starts the descent, from reachRoof. Both run under one key, so unschedule(kStepKey) stops
// whichever is active.
void GameSceneLoad::startClimbing() {
    schedule([this](float dt) { step(dt); }, kStepKey);
}

void GameSceneLoad::step(float) {
    if (m_descending)
        descend();
    else
        climb();
    setFloorNum();
}

void GameSceneLoad::climb() {
    const int floorAtStart = m_floorNum;
    // Speed grows by one a step up to 200: 198 gives 199, and 199 or 200 gives 200. Above floor 10
    // one is taken off again, so 50 stays 50 while 200 settles at 199.
    int speed = s_speed > kMaxSpeed - 2 ? kMaxSpeed : s_speed + 1;
    if (m_floorNum > 10 && speed > 0) --speed; // the climb stops speeding up near the roof
    s_speed = speed;

    const float fall = static_cast<float>(speed);
    // Floor 6 holds the building to 10 a step whatever the speed. The floor at the start of the
    // step decides, so one counted below takes effect in the next step.
    const float buildingFall = floorAtStart == kChestFloor ? kChestFloorStep : fall;
    m_pieces[0]->setPositionY(m_pieces[0]->getPositionY() - fall);
    for (int i = 1; i < 4; ++i)
        m_pieces[i]->setPositionY(m_pieces[i]->getPositionY() - buildingFall);

    // A piece gone below the view goes on top of the one that was highest before it.
    static constexpr int kBelow[4] = {0, 3, 1, 2};
    // All pieces have moved by now, so the overshoot is kept and no gap opens: with a height of
    // 1000, m_pieces[1] at -1005 and m_pieces[3] at 995 put m_pieces[1] at 1995.
    for (int i = 1; i < 4; ++i) {
        engine::Sprite* piece = m_pieces[i];
        if (piece->getPositionY() > -m_pieceHeight) continue;
        piece->setPositionY(m_pieces[kBelow[i]]->getPositionY() + m_pieceHeight);
        ++m_floorNum;
        if (i == 1 && !m_piece2Second) {
            piece->setTexture("res/GameSceneRes/5.png");
            m_piece2Second = true;
        } else if (i == 2 && !m_piece3Second) {
            piece->setTexture("res/GameSceneRes/6.png");
            m_piece3Second = true;
        }
    }

    // The chest is made once, in the first step that starts on floor 6. The first step that starts
    // on another floor hides it and changes the pictures back; hiding it also keeps that branch
    // from running again.
    if (floorAtStart == kChestFloor && !m_chestShown) {
        showChest();
    } else if (floorAtStart != kChestFloor && m_chest && m_chest->isVisible()) {
        m_chest->setVisible(false);
        m_pieces[1]->setTexture("res/GameSceneRes/5.png");
        m_pieces[2]->setTexture("res/GameSceneRes/6.png");
        m_pieces[3]->setTexture("res/GameSceneRes/4.png");
    }

    if (m_floorNum >= kTopFloor) reachRoof();
}

void GameSceneLoad::showChest() {
    m_chestShown = true;
    m_chest = spriteOrBlank("treasurechest/1-1.png");
    const engine::Size size = m_chest->getContentSize();
    const engine::Vec2 centre(size.width / 2.f, size.height / 2.f);
    engine::Sprite* glow = spriteOrBlank("treasure_light.png");
    glow->setPosition(centre);
    m_chest->addChild(glow, -1);
    engine::Sprite* light = spriteOrBlank("res/GameSceneRes/guang.png");
    light->setPosition(centre);
    m_chest->addChild(light, -1);
    m_countdown = engine::Label::createWithBMFont("res/font/digitFont.fnt", "00:40:00");
    if (m_countdown) {
        m_countdown->setColor(engine::Color3B(209, 79, 0));
        m_countdown->setPosition(
            engine::Vec2(size.width / 2.f, size.height + m_countdown->getContentSize().height / 2.f));
        m_chest->addChild(m_countdown);
    }
    scheduleOnce([this](float dt) { timeUpdate(dt); }, 0.5f, "GameSceneLoad.countdown");

    // The chest hangs on a piece, not on the layer, so it scrolls with the building. The first of
    // m_pieces[1] and m_pieces[2] with its bottom edge within 0 to 900 takes it, otherwise
    // m_pieces[3].
    engine::Sprite* holder = m_pieces[3];
    for (int i = 1; i < 3; ++i) {
        const float y = m_pieces[i]->getPositionY();
        if (y >= 0.f && y <= 900.f) {
            holder = m_pieces[i];
            break;
        }
    }
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    m_chest->setPosition(engine::Vec2(win.width / 2.f, 300.f));
    holder->addChild(m_chest);
    m_pieces[1]->setTexture("res/GameSceneRes/3.png");
    m_pieces[2]->setTexture("res/GameSceneRes/2.png");
    m_pieces[3]->setTexture("res/GameSceneRes/2.png");
}

void GameSceneLoad::reachRoof() {
    // Lays the pieces out for the way down: the roof at 0, m_pieces[3] below it, and m_pieces[2]
    // above it, hidden until descend shows it.
    m_pieces[1]->setPositionY(0.f);
    m_pieces[1]->setTexture("res/GameSceneRes/top.png");
    m_pieces[2]->setPositionY(m_pieceHeight);
    m_pieces[2]->setVisible(false);
    m_pieces[3]->setPositionY(-m_pieceHeight);
    unschedule(kStepKey);
    scheduleOnce(
        [this](float) {
            m_descending = true;
            startClimbing();
        },
        1.f, "GameSceneLoad.roof");
}

void GameSceneLoad::descend() {
    m_pieces[2]->setVisible(true);
    for (int i = 1; i < 4; ++i) {
        engine::Sprite* piece = m_pieces[i];
        // The mirror of the wrap in climb. The 900 is added after the wrap, so with a height of
        // 1000 a piece at 2700 goes to -1000 and ends the step at -100.
        if (piece->getPositionY() >= 2.f * m_pieceHeight) {
            piece->setPositionY(-m_pieceHeight);
            if (i == 1 && m_piece2Second) {
                piece->setTexture("res/GameSceneRes/5.png");
                m_piece2Second = false;
            } else if (i == 2 && m_piece3Second) {
                piece->setTexture("res/GameSceneRes/6.png");
                m_piece3Second = false;
            }
            --m_floorNum;
        }
        piece->setPositionY(piece->getPositionY() + kDescentStep);
    }
    if (m_floorNum > 1) return;
    unschedule(kStepKey);
    // The descent does not move m_pieces[0], which still lies where the climb left it, so the
    // ground floor is put back by hand.
    m_pieces[0]->setPositionY(0.f);
    m_pieces[1]->setPositionY(m_pieceHeight);
    m_pieces[1]->setTexture("res/GameSceneRes/2.png");
    m_pieces[2]->setVisible(false);
    m_pieces[3]->setVisible(false);
    scheduleOnce([this](float dt) { enterGameScene(dt); }, 1.f, "GameSceneLoad.enter");
}

void GameSceneLoad::timeUpdate(float) {
    // The countdown is only for show: 00:40:00 changes here half a second after the chest appears,
    // and once more 0.7 seconds later.
    if (!m_countdown) return;
    m_countdown->setString("00:39:59");
    scheduleOnce(
        [this](float) {
            if (m_countdown) m_countdown->setString("00:39:58");
        },
        0.7f, "GameSceneLoad.countdown2");
}

void GameSceneLoad::skip(engine::Ref*) {
    enterBattle();
}

void GameSceneLoad::enterGameScene(float) {
    enterBattle();
}

void GameSceneLoad::enterBattle() {
    // Skip and the end of the descent both lead here; the battle is entered once.
    if (m_entered) return;
    // Set before the call, and the timers are dropped as well, so a tap on skip also ends the
    // scroll and any pending pause.
    m_entered = true;
    unscheduleAllCallbacks();
    if (PlayerInfo* profile = GM::GameManager::sharedManager()->getPlayerInfo()) profile->enterGameScene();
}

void GameSceneLoad::setFloorNum() {
    // A descent can pass several floors in one frame; the label never shows less than floor 1.
    const int n = std::max(m_floorNum, 1);
    // The label reads downwards: first sign, tens, ten sign, units, last sign. 15 shows the ten
    // sign and 5, 20 a 2 and the ten sign, 23 a 2, the ten sign and 3; the outer signs move apart
    // to make room.
    if (n == 1) {
        m_tensDigit->setVisible(false);
        m_tenSign->setVisible(false);
        showPictureAt(m_unitsDigit, 1, 65.f, 210.f);
        showAt(m_firstSign, 60.f, 280.f);
        showAt(m_lastSign, 60.f, 140.f);
    } else if (n < 10) {
        showPictureAt(m_unitsDigit, n, 65.f, 210.f);
        showAt(m_firstSign, 60.f, 280.f);
        showAt(m_lastSign, 60.f, 140.f);
    } else if (n == 10) {
        showPictureAt(m_tenSign, 10, 65.f, 210.f);
        m_unitsDigit->setVisible(false);
    } else if (n < 20) {
        showPictureAt(m_tenSign, 10, 65.f, 250.f);
        showPictureAt(m_unitsDigit, n % 10, 65.f, 190.f);
        showAt(m_firstSign, 60.f, 320.f);
        showAt(m_lastSign, 60.f, 120.f);
    } else if (n % 10 == 0) {
        showPictureAt(m_tensDigit, n / 10, 65.f, 250.f);
        showPictureAt(m_tenSign, 10, 65.f, 190.f);
        m_unitsDigit->setVisible(false);
        showAt(m_firstSign, 60.f, 320.f);
        showAt(m_lastSign, 60.f, 120.f);
    } else {
        showPictureAt(m_tensDigit, n / 10, 65.f, 270.f);
        showPictureAt(m_tenSign, 10, 65.f, 210.f);
        showPictureAt(m_unitsDigit, n % 10, 65.f, 150.f);
        showAt(m_firstSign, 60.f, 340.f);
        showAt(m_lastSign, 60.f, 80.f);
    }
}
