#pragma once
// A loading scene shown before a tower battle: the building scrolls down so the view seems to climb it, a
// vertical label counts the floors, a chest with a countdown passes on floor 6, the roof comes on floor 12,
// then the view drops back to floor 1 and enters the battle. "跳过" enters the battle at once. No screen of
// the game creates it: the battle is entered directly. Main thread only.
#include "engine/Layer.h"

namespace engine {
class Label;
class Scene;
class Sprite;
} // namespace engine

class GameSceneLoad : public engine::Layer {
public:
    static constexpr int kTopFloor = 12;
    static constexpr int kChestFloor = 6;
    static constexpr int kMaxSpeed = 200;
    static constexpr float kChestFloorStep = 10.f;
    static constexpr float kDescentStep = 900.f;

    // The floor shown; back to 1 whenever a scene of this kind is destroyed.
    static int m_floorNum;

    // A new scene holding a new GameSceneLoad (the argument has no effect).
    static engine::Scene* createScene(int unused);
    // The layer alone, or null when its set-up fails.
    static GameSceneLoad* create(int unused);
    ~GameSceneLoad() override;

    using engine::Layer::init;
    bool init(int unused);
    void loadBackGround(int unused);
    void loadUI(int unused);
    void skip(engine::Ref* sender);
    void setFloorNum();
    void timeUpdate(float dt);
    void enterGameScene(float dt);

    // The scroll speed lives for the whole process: a later scene starts where the last one ended.
    static int scrollSpeed() { return s_speed; }
    static void setScrollSpeed(int speed) { s_speed = speed; }

    bool isDescending() const { return m_descending; }
    float pieceHeight() const { return m_pieceHeight; }
    // Piece 1 is the ground floor, 2 to 4 the repeating building; null outside 1..4.
    engine::Sprite* piece(int number) const;
    engine::Sprite* chest() const { return m_chest; }
    engine::Label* countdown() const { return m_countdown; }
    engine::Sprite* tensDigit() const { return m_tensDigit; }
    engine::Sprite* tenSign() const { return m_tenSign; }
    engine::Sprite* unitsDigit() const { return m_unitsDigit; }
    engine::Sprite* firstSign() const { return m_firstSign; }
    engine::Sprite* lastSign() const { return m_lastSign; }

private:
    void startClimbing();
    void step(float dt);
    void climb();
    void descend();
    void showChest();
    void reachRoof();
    void enterBattle();

    static int s_speed;

    engine::Sprite* m_tensDigit = nullptr;
    engine::Sprite* m_tenSign = nullptr;
    engine::Sprite* m_unitsDigit = nullptr;
    engine::Sprite* m_firstSign = nullptr;
    engine::Sprite* m_lastSign = nullptr;
    bool m_descending = false;
    float m_pieceHeight = 0.f;
    engine::Sprite* m_pieces[4] = {};
    engine::Sprite* m_chest = nullptr;
    bool m_piece2Second = false;
    bool m_piece3Second = false;
    bool m_chestShown = false;
    engine::Label* m_countdown = nullptr;
    bool m_entered = false;
};
