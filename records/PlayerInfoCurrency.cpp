// The profile's currencies and experience: gold (with the gold-gain sound) and coins, each with its lifetime
// counter in the save document's "record" object, the cumulative experience and the level computed from it.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "core/GameManager.h"
#include "core/SceneRegistry.h"
#include "core/SoundManager.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scheduler.h"
#include "process/ProcessResets.h"
#include "records/PlayerInfo.h"
#include "records/ProfileFighter.h"

using GM::GameManager;

namespace {

// A stored gold amount this large can only come from a tampered save: it is replaced.
constexpr int32_t kGoldTamperThreshold = 999999;
constexpr int32_t kGoldTamperReplacement = 100;
// lostCoin never takes the coins below this floor.
constexpr int32_t kLostCoinFloor = 1000;
constexpr int kTaskRewardCoins = 1000;

// The gold-gain sound: UI sound 4, every 0.1 s, at most 7 plays.
constexpr int kGoldSoundNumber = 4;
constexpr float kGoldSoundInterval = 0.1f;
constexpr int kGoldSoundMaxRepeat = 6;
constexpr const char* kGoldSoundKeyPrefix = "_schedule_";

// The top of the level table (getLevel stops there).
constexpr int kMaxLevel = 70;

int32_t clampToInt32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, 0, std::numeric_limits<int32_t>::max()));
}

// Adds `amount` to the counter `key` of the "record" object. Counters are unsigned: a negative amount lowers
// the counter but never below 0 (a wrapped counter would read as an enormous total).
void addToRecordCounter(Json::Value& record, const char* key, int64_t amount) {
    if (!record.isObject()) record = Json::Value(Json::objectValue);
    Json::Value& counter = record[key];
    uint64_t current = 0;
    if (counter.isUInt64())
        current = counter.asUInt64();
    else if (counter.isNumeric() && counter.asDouble() > 0.0)
        current = counter.asDouble() >= 18446744073709551615.0 ? std::numeric_limits<uint64_t>::max()
                                                               : static_cast<uint64_t>(counter.asDouble());
    uint64_t next = current;
    if (amount >= 0) {
        const auto add = static_cast<uint64_t>(amount);
        next = current > std::numeric_limits<uint64_t>::max() - add ? std::numeric_limits<uint64_t>::max()
                                                                    : current + add;
    } else {
        const uint64_t sub = static_cast<uint64_t>(-(amount + 1)) + 1;
        next = current > sub ? current - sub : 0;
    }
    counter = Json::Value(static_cast<Json::UInt64>(next));
}

// The experience needed to reach `level` from nothing, summed in single precision and truncated each step.
int64_t totalExpForLevel(int level) {
    int64_t total = 0;
    for (int l = 2; l <= level; ++l)
        total =
            static_cast<int64_t>(static_cast<float>(total) + GameManager::getLevelUpExpNeededForRoleLevel(l));
    return total;
}

// Process-wide: each gain gets its own timer key, so two gains in one frame both sound.
int s_goldSoundCounter = 0;

void playGoldGainSound(int amount) {
    // The timer belongs to the running battle, else the hub, and ends with that layer.
    engine::Node* target = SceneRegistry::activeLayer();
    if (!target) return;
    static const bool registered =
        (engine::ProcessResets::add("gold-sound counter", [] { s_goldSoundCounter = 0; }), true);
    (void)registered;
    const std::string key = kGoldSoundKeyPrefix + std::to_string(s_goldSoundCounter++);
    const auto repeat = static_cast<unsigned int>(std::min(amount, kGoldSoundMaxRepeat));
    engine::Director::getInstance()->getScheduler()->schedule(
        [](float) { SoundManager::sharedManager()->play(kGoldSoundNumber); }, target, kGoldSoundInterval,
        repeat, 0.f, !target->isRunning(), key);
}

} // namespace

// ---- Gold

int PlayerInfo::getGold() {
    if (gold >= kGoldTamperThreshold) gold = kGoldTamperReplacement;
    return gold;
}

void PlayerInfo::addGold(int n) {
    if (n < 1) return;
    gold = clampToInt32(static_cast<int64_t>(gold) + n);
    addToRecordCounter(getRecordData(), "RD10", n);
    playGoldGainSound(n);
}

bool PlayerInfo::spendGold(int n) {
    // A price the player cannot pay is refused whole: a purchase never hands out goods for part of it.
    if (n < 1 || n > gold) return false;
    gold -= n;
    addToRecordCounter(getRecordData(), "RD12", n);
    SoundManager::sharedManager()->play(kGoldSoundNumber);
    return true;
}

void PlayerInfo::offlineLostGold(int n) {
    if (n < 1) return;
    gold = clampToInt32(static_cast<int64_t>(gold) - n);
}

// ---- Coins

void PlayerInfo::addCoin(int n) {
    coin = clampToInt32(static_cast<int64_t>(coin) + n);
    addToRecordCounter(getRecordData(), "RD09", n);
}

void PlayerInfo::spendCoin(int n) {
    coin = clampToInt32(static_cast<int64_t>(coin) - n);
    addToRecordCounter(getRecordData(), "RD11", n);
}

void PlayerInfo::lostCoin(int n) {
    if (n < 1 || coin <= kLostCoinFloor) return;
    coin = static_cast<int32_t>(std::max<int64_t>(kLostCoinFloor, static_cast<int64_t>(coin) - n));
    saveJsonData();
}

void PlayerInfo::addTaskRewardCoins() {
    addCoin(kTaskRewardCoins);
    saveJsonData();
}

// ---- Experience and level

void PlayerInfo::setExp(int64_t exp) {
    const int oldLevel = getLevel();
    curExp = exp;
    const int newLevel = getLevel();
    if (newLevel <= oldLevel) return;
    if (dataPlayer) ProfileFighter::setLevel(*dataPlayer.get(), newLevel);
    if (levelupHandler) levelupHandler(newLevel);
}

void PlayerInfo::addExp(int n) {
    setExp(curExp + n);
}

void PlayerInfo::setLevel(int level) {
    setExp(totalExpForLevel(level));
}

int PlayerInfo::getExpForDisplay() const {
    const int level = getLevel();
    // At the top of the table the bar shows full: the last level's need out of itself.
    if (level >= kMaxLevel) return getLevelUpExpForDisplay();
    return static_cast<int>(curExp - totalExpForLevel(level));
}

int PlayerInfo::getLevelUpExpForDisplay() const {
    const int level = getLevel();
    const int next = level >= kMaxLevel ? kMaxLevel : level + 1;
    return static_cast<int>(GameManager::getLevelUpExpNeededForRoleLevel(next));
}
