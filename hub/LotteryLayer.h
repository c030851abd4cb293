#pragma once
// The daily lottery wheel, a hub pop-up: eight prize cells around a start button. Each local day brings one
// free spin, then up to five spins paid by watching a rewarded video, the first at once and each further one
// 600 s after the last. A spin runs a light three laps round the cells, slowing down, and stops on the drawn
// prize (gold, a kungfu fragment, or both), which is granted and shown for 3 s while its gold flies to the
// hub's counter. The spins of the day live in the key-value store ("_lotteryNumb_", "_lotteryDay_",
// "_lotteryTime_"), which the hub's lottery button reads too. Main thread only.
#include <vector>

#include "core/BasicLayer.h"
#include "engine/RefPtr.h"

#include "records/SkillBookInfo.h"

namespace engine {
class Sprite;
namespace ui {
class Button;
class TextBMFont;
} // namespace ui
} // namespace engine

class LotteryLayer : public BasicLayer {
public:
    static constexpr const char* kLayoutFile = "res/clickPage/lottery/Layer.csb";
    static constexpr const char* kCountKey = "_lotteryNumb_";
    static constexpr const char* kDayKey = "_lotteryDay_";
    static constexpr const char* kWaitKey = "_lotteryTime_";
    static constexpr const char* kTimer = "time_win";
    static constexpr int kWaitSeconds = 600;
    static constexpr int kStartTag = 11;
    static constexpr int kPrizes = 8;
    static constexpr float kShowSeconds = 3.f;

    struct Prize {
        const char* label; // the cell's label key
        int gold;
        const char* reward; // the text beside the gold icon
        int picture;
        bool fragment;
    };
    // Prize n is kPrizeTable[n - 1].
    static const Prize kPrizeTable[kPrizes];

    static LotteryLayer* create();
    ~LotteryLayer() override;
    bool init() override;

    void loadUI();
    void LotteryChips(engine::Node* panel);
    void ReadTime();
    void startClick(engine::Ref* sender);
    // The prize of a spin, 1..8, from the platform's random source.
    static int winningOdds();
    void lotteryAnimation();
    // A random fragment of a random configured book; null when none can be drawn.
    static SkillBookInfo* defauleUpdateChip();
    void rewardView(int prize);
    void RecordingTime();
    void updateLab(engine::ui::TextBMFont* label);
    void statusSetting();

    // Where the ingots fly (world space); the hub sets the centre of its gold icon.
    void setFlyToPoint(const engine::Vec2& point) { m_flyTo = point; }

    virtual engine::Node* getRootNode() const { return m_rootNode; }
    virtual void setRootNode(engine::Node* node) { m_rootNode = node; }
    virtual engine::ui::Button* getStartBtn() const { return m_startBtn; }
    virtual void setStartBtn(engine::ui::Button* button) { m_startBtn = button; }
    virtual engine::Sprite* getWinningV() const { return m_winningV; }
    virtual void setWinningV(engine::Sprite* sprite) { m_winningV = sprite; }
    virtual engine::Sprite* getWinningSp() const { return m_winningSp; }
    virtual void setWinningSp(engine::Sprite* sprite) { m_winningSp = sprite; }
    bool isSpinning() const { return m_spinning; }
    bool isPrizeShown() const { return m_prizeShown; }
    bool isAdSpin() const { return m_adSpin; }

private:
    void spin();
    void close(engine::Ref* sender);
    engine::Node* panel() const;

    engine::Node* m_rootNode = nullptr;
    engine::ui::Button* m_startBtn = nullptr;
    engine::Sprite* m_winningV = nullptr;
    engine::Sprite* m_winningSp = nullptr;
    std::vector<engine::Sprite*> m_highlights;
    engine::Vec2 m_flyTo;
    engine::RefPtr<SkillBookInfo> m_fragment;
    double m_waitEnd = 0.0;
    bool m_adSpin = false;
    bool m_spinning = false;
    bool m_prizeShown = false;
};
