#pragma once
// The timed special offer: one kungfu book, the one the player has used most among those not yet owned in
// full, sold as the package of all its fragments for gold, for three days at a time with a countdown. The
// offer (book and end time) lives in the key-value store. Nothing opens this pop-up; the package list uses
// its family-code table (getIapProductWithKungfu). Main thread only.
#include <string>

#include "core/BasicLayer.h"
#include "engine/RefPtr.h"

#include "records/GameItemInfo.h"
#include "records/SkillBookInfo.h"

namespace engine::ui {
class Text;
}

// A whole book and how often it was used; larger counts first.
struct bookCountData {
    std::string id;
    int count = 0;
};
bool compareSort1(const bookCountData& a, const bookCountData& b);

class PopUpPurchaseLayer : public BasicLayer {
public:
    static constexpr const char* kLayoutFile = "res/clickPage/specialOffer/Layer.csb";
    static constexpr const char* kEndKey = "_DrawTime_";
    static constexpr const char* kBookKey = "_SpecialPackageTime_book_";
    static constexpr const char* kCountdownTimer = "time_sper";
    static constexpr double kPeriod = 259200.0;

    static PopUpPurchaseLayer* create();
    // "com.tarnwillow.<code>" for the ten family codes ("boxing" sells as "qj"); empty for any other text.
    static std::string getIapProductWithKungfu(const std::string& familyCode);
    // The most used book the player does not own in full, written to the store (empty when none
    // qualifies); null without any recorded use, and then nothing is written.
    static SkillBookInfo* RandomKungfu();
    // The countdown's text for that many whole seconds left.
    static std::string countdownText(long long remaining);

    bool init() override;
    void RecordingTime();
    void loadUI();
    void loadContent();
    void UpdateTime(engine::ui::Text* label);
    void BuyClick(engine::Ref* sender);

    virtual engine::Node* getRootNode() const { return m_rootNode; }
    virtual void setRootNode(engine::Node* node) { m_rootNode = node; }
    virtual engine::Node* getcontentNode() const { return m_contentNode; }
    virtual void setcontentNode(engine::Node* node) { m_contentNode = node; }
    SkillBookInfo* getOfferedBook() const { return m_book.get(); }
    double getEndTime() const { return m_endTime; }

private:
    void addStatsText(const std::string& text, const engine::Vec2& at);

    engine::Node* m_rootNode = nullptr;
    engine::RefPtr<SkillBookInfo> m_book;
    engine::Node* m_contentNode = nullptr;
    engine::RefPtr<GameItemInfo> m_weapon;
    double m_endTime = 0.0;
};
