#pragma once
// The PvP challenge-record screen: the local PvP records (challenges made and received, newest first) with
// revenge against a player who won a challenge against the player, a search of the game server for a
// random opponent with a ten-second countdown, the PvP kungfu choice and the friend challenge. Nothing in
// the game opens it; it is built by constructing it and running init.
//
// Server replies may come after the screen went: both the search and the revenge reply act on the screen
// only while it is live (the profile's part of a revenge reply still runs). Records and replies are outside
// input and are type-checked where read. Main thread only.
#include <string>

#include <json/value.h>

#include "core/BasicLayer.h"

namespace engine::ui {
class Button;
class Layout;
class ScrollView;
class Text;
} // namespace engine::ui

class Props : public BasicLayer {
public:
    static constexpr const char* kLayoutFile = "res/clickPage/props/view.csb";
    static constexpr const char* kSearchTimer = "_findPlayer_";
    static constexpr float kSearchStep = 0.1f;
    static constexpr float kSearchSeconds = 10.f;
    static constexpr int kGoldNeeded = 1000;
    static constexpr int kChallengeGold = 1000;
    static constexpr float kRowHeight = 100.f;
    static constexpr const char* kDefaultBook = "whole_book_0001_1";

    static Props* create();
    Props();
    ~Props() override;
    bool init() override;
    // The live screen, null when none.
    static Props* live() { return s_live; }

    void loadUI();
    void loadViewModel(const Json::Value& records);
    void searchPKPlayer();
    void revengePKPlayer(const std::string& uid, int index);
    bool checkGoldEngough();
    static void useDefaultWeapon();
    // A row's text for a record (its format localised, then the time and the name put in).
    static std::string recordText(const Json::Value& record);

    virtual engine::Node* getRootNode() const { return m_rootNode; }
    virtual void setRootNode(engine::Node* node) { m_rootNode = node; }
    virtual engine::ui::ScrollView* getRootScroll() const { return m_rootScroll; }
    virtual void setRootScroll(engine::ui::ScrollView* view) { m_rootScroll = view; }
    virtual engine::ui::Layout* getLayoutView() const { return m_layoutView; }
    virtual void setLayoutView(engine::ui::Layout* layout) { m_layoutView = layout; }
    virtual engine::ui::Layout* getBlackView() const { return m_blackView; }
    virtual void setBlackView(engine::ui::Layout* layout) { m_blackView = layout; }

    engine::ui::Button* getSearchButton() const { return m_searchBtn; }
    engine::ui::Text* getSearchButtonText() const { return m_searchBtnText; }
    engine::ui::Button* getKungfuButton() const { return m_kungfuBtn; }
    engine::ui::Text* getSearchingText() const { return m_searchingText; }
    engine::ui::Text* getPlayerNameText() const { return m_playerNameText; }
    bool isOpponentFound() const { return m_opponentFound; }
    bool isSearching() const { return isScheduled(kSearchTimer); }

private:
    void searchStep(float dt);
    void restore();
    void searchReply(bool ok, const Json::Value& data);
    static void revengeReply(bool ok, const Json::Value& data, int index);
    void addRecordRow(const Json::Value& record, int index, int row, float height);
    engine::ui::Button* makeButton(const std::string& label, const engine::Vec2& at);
    void leaveForBattle();

    static Props* s_live;

    engine::Node* m_rootNode = nullptr;
    engine::ui::ScrollView* m_rootScroll = nullptr;
    engine::ui::Layout* m_layoutView = nullptr;
    engine::ui::Layout* m_blackView = nullptr;
    float m_searchTime = 0.f;
    bool m_opponentFound = false;
    engine::ui::Text* m_titleText = nullptr;
    engine::ui::Button* m_closeBtn = nullptr;
    engine::ui::Button* m_searchBtn = nullptr;
    engine::ui::Text* m_searchBtnText = nullptr;
    engine::ui::Button* m_kungfuBtn = nullptr;
    engine::ui::Text* m_searchingText = nullptr;
    engine::ui::Text* m_playerNameText = nullptr;
};
