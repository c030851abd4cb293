/*
 * Turns sound ids, numbers, name stems and file lists into a path and hands it to the audio
 * engine. Effects end in playFile, which checks the effects switch, so the methods before it only
 * choose a file. Event ids are looked up in a map filled once by the constructor, and pick draws
 * one file from the list found. Music bypasses that path: its start and volume calls check the
 * music switch themselves. Both switches are read from the key-value store at construction and
 * written back when changed.
 */
#include "core/SoundManager.h"

#include <initializer_list>

#include "engine/AudioEngine.h"
#include "engine/Random.h"
#include "engine/UserDefault.h"
#include "process/Assert.h"
#include "process/ProcessResets.h"

engine::ProcessOwned<SoundManager> SoundManager::_sm_;

namespace {

// Put before bare file names. playSound and kMusicFile do not use it, as their paths are already
// complete.
constexpr const char* kSoundDir = "sound/";

// Three pairs for playRandom, then the numbered sounds 0..35.
constexpr const char* kSoundList[] = {
    "Atk1.wav",          "Atk2.wav",
    "Hit1.wav",          "Hit2.mp3",
    "StartGame2.wav",    "StartGame2.wav",
    "MenuBtn.mp3",       "sceneCanUse.wav",
    "openLock.mp3",      "sceneScroll.wav",
    "Golds.mp3",         "fullHPClicked.wav",
    "OpenBox.wav",       "BookSelect.mp3",
    "changeSkin.wav",    "SkillLevelup.wav",
    "bookFlight.wav",    "BossComein.wav",
    "BoxDropdown.wav",   "Levelup.wav",
    "StartGame.wav",     "Win.wav",
    "Lose.mp3",          "blast.wav",
    "flower.wav",        "trash.wav",
    "fruit.mp3",         "metaltablechair.wav",
    "playerLevelUP.wav", "vsEffect.wav",
    "drum.wav",          "cutdown.wav",
    "cutdownzero.wav",   "clicklantern.wav",
    "lanternstart.wav",  "seal.wav",
    "lottery.wav",       "readygo.wav",
    "summon.mp3",        "changeWeapon.mp3",
    "smallChapter.wav",  "weaponViewShow.mp3",
};
// 42 is 6 pair entries plus the 36 numbered sounds. play(int) checks its number against
// kNumberedSoundCount only, so a shorter list would let it read past the end: number 35 reads
// index 6 + 35 = 41, the last one.
static_assert(sizeof(kSoundList) / sizeof(kSoundList[0]) == 42);
constexpr int kRandomPairs = 3;
// The numbered sounds start after the pairs, so number 0 is index 6, "MenuBtn.mp3". Adding a pair
// moves this base with kRandomPairs.
constexpr int kNumberedBase = 2 * kRandomPairs;

// An initializer_list does not own its elements, so a group is usable only while the table that
// holds it lives. initSoundConfig copies the names into strings before its table goes.
struct SoundGroup {
    std::initializer_list<const char*> ids;
    std::initializer_list<const char*> files;
};

} // namespace

// After resetForTests the next call builds a new manager, so fetch the pointer again rather than
// keeping it across a reset.
SoundManager* SoundManager::sharedManager() {
    QUORLIND_ASSERT_MAIN_THREAD("the sound manager");
    if (!_sm_) {
        // The constructor is private, so std::make_unique could not call it.
        _sm_.reset(std::unique_ptr<SoundManager>(new SoundManager()));
        engine::ProcessResets::add("sound manager", &SoundManager::resetForTests);
    }
    return _sm_.get();
}

void SoundManager::resetForTests() {
    _sm_.reset();
}

SoundManager::SoundManager() {
    auto* kv = engine::UserDefault::getInstance();
    // A switch that was never stored counts as on.
    m_effectEnabled = kv->getBoolForKey(kEffectKey, true);
    m_bgmEnabled = kv->getBoolForKey(kMusicKey, true);
    initSoundConfig();
}

void SoundManager::initSoundConfig() {
    // Groups in the order they are filled; an id named twice would take the later list.
    const SoundGroup groups[] = {
        {{"sound_0001", "sound_0002"}, {"Run1.mp3", "Run2.mp3"}},
        {{"sound_0003", "sound_0004", "sound_0011", "sound_0013"}, {"Boy2.wav", "Boy3.wav"}},
        {{"sound_0005", "sound_0006", "sound_0010", "sound_0015", "sound_0016"},
         {"Atk2.wav", "Atk3.mp3", "Atk4.mp3", "Atk6.mp3", "Atk7.mp3"}},
        {{"sound_0007"}, {"Atk2.wav", "Atk7.mp3"}},
        {{"sound_0020"}, {"Atk3.mp3", "Atk4.mp3", "Atk6.mp3"}},
        {{"sound_0008", "sound_0009"},
         {"shout1.wav", "shout2.wav", "shout3.wav", "shout4.wav", "shout5.wav", "shout6.wav"}},
        {{"sound_0019"}, {"getHit2.mp3", "getHit4.mp3", "getHit11.mp3", "getHit7.m4a", "getHit8.m4a"}},
        {{"sound_0021"}, {"getHit5.mp3", "getHit10.mp3", "getHit6.m4a"}},
        {{"sound_0012"},
         {"Falldown1.wav", "Falldown2.wav", "Falldown3.wav", "Falldown4.wav", "Falldown5.wav"}},
        {{"sound_0017"}, {"Death2.mp3", "Death3.mp3", "Death5.mp3"}},
        {{"sound_0018"}, {"Death1.mp3", "Death4.mp3"}},
        {{"sound_0022"},
         {"staff1.wav", "staff2.wav", "staff3.wav", "staff4.wav", "staff5.wav", "staff6.mp3"}},
        {{"sound_0023"}, {"staffHitFloor.wav"}},
        {{"sound_0024"}, {"dao2.wav", "dao3.wav", "dao5.wav"}},
        {{"sound_0025"}, {"dao4.wav", "dao6.wav"}},
        {{"sound_0026"}, {"dao1.wav", "dao7.wav"}},
        {{"sound_0027"}, {"dao8.wav"}},
        {{"sound_0028", "sound_0036"}, {"daoHit1.wav", "daoHit2.wav"}},
        {{"sound_0030"}, {"climbStair1.mp3", "climbStair2.mp3", "climbStair3.mp3", "climbStair4.mp3"}},
        {{"sound_0031"}, {"swordSwing1.mp3", "swordSwing2.mp3", "swordSwing3.mp3"}},
        {{"sound_0032"}, {"swordSwingSlightly1.mp3", "swordSwingSlightly2.mp3"}},
        {{"sound_0033"}, {"swordJumpSwing.mp3"}},
        {{"sound_0034"}, {"swordPierce.mp3"}},
        {{"sound_0037"}, {"spear1.mp3"}},
        {{"sound_0038"}, {"dao4.wav"}},
        {{"sound_0039"}, {"Atk5.mp3", "Falldown1.wav", "Falldown2.wav"}},
        {{"sound_0040"}, {"Atk2.mp3"}},
        {{"sound_0041"}, {"boneBroken1.mp3", "boneBroken2.mp3", "boneBroken3.mp3"}},
        {{"sound_0042"}, {"slipping1.wav", "slipping2.wav", "slipping3.wav"}},
        {{"sound_0043"}, {"lowStamina1.wav", "lowStamina2.wav", "lowStamina3.wav"}},
        {{"sound_0044"}, {"dragStaff.wav"}},
        {{"sound_0045"}, {"boxing2.wav", "boxing8.wav", "boxing10.wav"}},
        {{"sound_0046"}, {"boxingAtk.mp3"}},
    };
    // The ids of a group get their own copies of the same list, so "sound_0003" and "sound_0004"
    // draw from the same two files but independently.
    for (const SoundGroup& group : groups) {
        const std::vector<std::string> files(group.files.begin(), group.files.end());
        for (const char* id : group.ids)
            m_eventSounds[id] = files;
    }
}

// Takes a complete path. With effects off it returns 0 without reaching the engine.
unsigned int SoundManager::playFile(const std::string& path) {
    if (!m_effectEnabled) return 0;
    return engine::AudioEngine::getInstance()->playEffect(path, false, 1.f, 0.f, 1.f);
}

// The result points into the given list, so it is valid only while that list lives unchanged. The
// empty check also prevents a remainder by zero. With 5 files and a random value of 12, 12 % 5 = 2
// gives the third file.
const std::string* SoundManager::pick(const std::vector<std::string>& files) const {
    if (files.empty()) return nullptr;
    return &files[engine::Random::arc4random() % files.size()];
}

unsigned int SoundManager::playEventEffect(const std::string& id) {
    const auto it = m_eventSounds.find(id);
    if (it == m_eventSounds.end()) return 0;
    const std::string* file = pick(it->second);
    return file ? playFile(kSoundDir + *file) : 0;
}

// Gives the bare name without "sound/", whatever the effects switch says. It makes its own draw,
// so a later playEventEffect with the same id may choose another file; to play the one named here,
// pass it to playEventEffectWithFileName.
std::string SoundManager::getEventEffectSoundFileName(const std::string& id) const {
    const auto it = m_eventSounds.find(id);
    if (it == m_eventSounds.end()) return {};
    const std::string* file = pick(it->second);
    return file ? *file : std::string();
}

unsigned int SoundManager::playEventEffectWithFileName(const std::string& file) {
    return playFile(kSoundDir + file);
}

void SoundManager::play(int number) {
    if (number < 0 || number >= kNumberedSoundCount) return;
    playFile(std::string(kSoundDir) + kSoundList[kNumberedBase + number]);
}

void SoundManager::play(const std::string& file) {
    playFile(kSoundDir + file);
}

void SoundManager::play(const std::vector<std::string>& files) {
    if (const std::string* file = pick(files)) playFile(kSoundDir + *file);
}

unsigned int SoundManager::playSound(const std::string& path) {
    return playFile(path);
}

void SoundManager::playRandom(int kind, int pick) {
    if (kind < 0 || kind >= kRandomPairs) return;
    // A pick past the pair would read another kind's file (or past the list): nothing plays.
    if (pick > 1) return;
    // The lowest random bit chooses between the two files of the pair.
    if (pick < 0) pick = static_cast<int>(engine::Random::arc4random() & 1u);
    // Kind 1 with pick 1 reads index 2 * 1 + 1 = 3, "Hit2.mp3". Both entries of kind 2 are the
    // same file, so its pick makes no difference.
    playFile(std::string(kSoundDir) + kSoundList[2 * kind + pick]);
}

unsigned int SoundManager::playEffectAtIndex(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= m_indexedEffects.size()) return 0;
    const std::string* file = pick(m_indexedEffects[static_cast<std::size_t>(index)]);
    return file ? playFile(kSoundDir + *file) : 0;
}

// Expects files numbered from 1 to count without gaps, and a count above 0 because of the
// remainder. For "vase" with 7 files, a random value of 9 gives 9 % 7 + 1 = 3, so
// "sound/vase3.wav" plays.
void SoundManager::playFamily(const char* stem, int count, const char* extension) {
    const unsigned int n = engine::Random::arc4random() % static_cast<unsigned int>(count) + 1;
    playFile(std::string(kSoundDir) + stem + std::to_string(n) + extension);
}

void SoundManager::playTableChairSound() {
    playFamily("tablechair", 5, ".wav");
}
void SoundManager::playVaseSound() {
    playFamily("vase", 7, ".wav");
}
void SoundManager::playBlowPaintingSound() {
    playFamily("painting", 3, ".mp3");
}
void SoundManager::playVSSound() {
    playFamily("vs", 3, ".wav");
}

// Does not ask the effects switch, so a sound started earlier can still be stopped after effects
// are turned off.
void SoundManager::stopSound(unsigned int id) {
    engine::AudioEngine::getInstance()->stopEffect(id);
}

void SoundManager::playBGM(float volume) {
    if (!m_bgmEnabled) return;
    auto* audio = engine::AudioEngine::getInstance();
    audio->playBackgroundMusic(kMusicFile, true);
    audio->setBackgroundMusicVolume(volume);
}

// The track is only turned down, not halted, so it keeps its place moving while "paused".
void SoundManager::pauseBGM() {
    if (m_bgmEnabled) engine::AudioEngine::getInstance()->setBackgroundMusicVolume(0.1f);
}

// Goes to a fixed 0.5, not to the volume last given to playBGM or setBGMVolume; a caller wanting
// another level sets it afterwards.
void SoundManager::resumeBGM() {
    if (m_bgmEnabled) engine::AudioEngine::getInstance()->setBackgroundMusicVolume(0.5f);
}

void SoundManager::setBGMVolume(float volume) {
    if (m_bgmEnabled) engine::AudioEngine::getInstance()->setBackgroundMusicVolume(volume);
}

// Works with the music switch off too, so music can be stopped after the switch has changed.
void SoundManager::stopBGM() {
    engine::AudioEngine::getInstance()->stopBackgroundMusic(false);
}

// Governs later effects only; one already playing is not stopped here.
void SoundManager::setEffectEnable(bool on) {
    m_effectEnabled = on;
    auto* kv = engine::UserDefault::getInstance();
    kv->setBoolForKey(kEffectKey, on);
    kv->flush();
}

// Neither starts nor stops the track: the caller follows with playBGM or stopBGM. While the switch
// is off the volume calls do nothing, so a track left running keeps its last volume.
void SoundManager::setBGMEnable(bool on) {
    m_bgmEnabled = on;
    auto* kv = engine::UserDefault::getInstance();
    kv->setBoolForKey(kMusicKey, on);
    kv->flush();
}
