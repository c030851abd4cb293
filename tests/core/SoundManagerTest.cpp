// The sound manager's switches and plays, as the recording audio backend hears them.
#include <gtest/gtest.h>

#include "core/SoundManager.h"
#include "engine/AudioEngine.h"
#include "engine/Random.h"
#include "engine/UserDefault.h"
#include "support/GameHarness.h"

namespace {

using Action = engine::AudioEvent::Action;

// Plays sounds through SoundManager and checks what reached the audio engine by reading the
// engine's list of recorded events. Where a sound is picked at random, the test scripts the random
// numbers first, so the expected file can be worked out by hand. The later tests turn the separate
// effect and music switches off and check which calls still get through, and that the effects
// setting outlives a simulated restart.
class SoundManagerTest : public ::testing::Test {
protected:
    // Fetched anew at each call instead of being stored, so a test that simulates a restart does
    // not go on using an earlier pointer.
    SoundManager* sm() { return SoundManager::sharedManager(); }
    const std::vector<engine::AudioEvent>& record() {
        return engine::AudioEngine::getInstance()->getRecord();
    }
    // Keeps only the effect plays, in the order they happened, so music and stop events do not
    // disturb the comparisons.
    std::vector<std::string> effectFiles() {
        std::vector<std::string> files;
        for (const auto& e : record())
            if (e.action == Action::PlayEffect) files.push_back(e.file);
        return files;
    }
    support::GameHarness game;
};

TEST_F(SoundManagerTest, EventSoundsPickFromTheirListByTheRandomNumber) {
    engine::Random::script({7});
    const unsigned id = sm()->playEventEffect("sound_0012"); // five falls: 7 mod 5 = 2
    // An id of 0 means that nothing was played, as the unknown ids below show.
    EXPECT_NE(id, 0u);
    ASSERT_EQ(record().size(), 1u);
    EXPECT_EQ(record()[0].file, "sound/Falldown3.wav");
    EXPECT_FALSE(record()[0].loop);
    EXPECT_FLOAT_EQ(record()[0].volume, 1.f);
    EXPECT_EQ(record()[0].id, id);

    EXPECT_EQ(sm()->playEventEffect("sound_0014"), 0u); // no such id
    EXPECT_EQ(sm()->playEventEffect("sound_0035"), 0u);
    // No number is scripted for these plays, so all five must give the same file whatever is
    // drawn.
    for (int i = 0; i < 5; ++i)
        sm()->playEventEffect("sound_0023");
    EXPECT_EQ(effectFiles(),
              (std::vector<std::string>{"sound/Falldown3.wav", "sound/staffHitFloor.wav",
                                        "sound/staffHitFloor.wav", "sound/staffHitFloor.wav",
                                        "sound/staffHitFloor.wav", "sound/staffHitFloor.wav"}));
    // The group filled later for the same ids: 0036 shares 0028's list.
    engine::Random::script({1});
    // The lookup returns the bare file name; the "sound/" folder seen in the recorded events is
    // added when the sound is played.
    EXPECT_EQ(sm()->getEventEffectSoundFileName("sound_0036"), "daoHit2.wav");
    EXPECT_EQ(sm()->getEventEffectSoundFileName("sound_0029"), "");
}

TEST_F(SoundManagerTest, TheTableHasFortyThreeIds) {
    int known = 0;
    // Probes past the known ids on purpose: 43 of the 50 have a file, and the other 7, sound_0029
    // among them, return an empty name.
    for (int n = 1; n <= 50; ++n) {
        char id[16];
        std::snprintf(id, sizeof id, "sound_%04d", n);
        if (!sm()->getEventEffectSoundFileName(id).empty()) ++known;
    }
    EXPECT_EQ(known, 43);
}

TEST_F(SoundManagerTest, NumberedSoundsAndRandomPairs) {
    // Of the twelve calls in this test seven record an effect; the others, such as play(-1), pass
    // silently and leave no gap in the list.
    sm()->play(13);
    sm()->play(9);
    sm()->play(0);
    sm()->play(35);
    sm()->play(36);
    sm()->play(-1);
    sm()->playRandom(2, -1);
    sm()->playRandom(3, 0);
    sm()->playRandom(-1, 0);
    sm()->playRandom(0, 2); // past the pair: nothing
    sm()->playRandom(1, 1);
    // Scripted only now, so the earlier playRandom(2, -1) cannot use it up. A second argument of
    // -1 leaves the choice to chance: 3 has lowest bit 1, which picks Atk2.wav from pair 0.
    engine::Random::script({3});
    sm()->playRandom(0, -1); // lowest bit 1
    EXPECT_EQ(effectFiles(),
              (std::vector<std::string>{"sound/Levelup.wav", "sound/SkillLevelup.wav", "sound/MenuBtn.mp3",
                                        "sound/weaponViewShow.mp3", "sound/StartGame2.wav", "sound/Hit2.mp3",
                                        "sound/Atk2.wav"}));
}

TEST_F(SoundManagerTest, FamiliesPathsListsAndIndexes) {
    // Each of the next four calls takes one number, so their order has to match this list. For the
    // vase, 13 mod 7 + 1 = 7 gives vase7.wav.
    engine::Random::script({4, 13, 2, 0});
    sm()->playTableChairSound();   // 4 mod 5 + 1
    sm()->playVaseSound();         // 13 mod 7 + 1
    sm()->playBlowPaintingSound(); // 2 mod 3 + 1
    sm()->playVSSound();           // 0 mod 3 + 1
    // playSound uses the path as given, while play with a text puts "sound/" in front of it.
    sm()->playSound("effects/raw.wav");
    sm()->play(std::string("Win.wav"));
    sm()->play(std::vector<std::string>{});
    EXPECT_EQ(sm()->playEffectAtIndex(0), 0u);
    EXPECT_EQ(sm()->playEffectAtIndex(-3), 0u);
    EXPECT_EQ(effectFiles(),
              (std::vector<std::string>{"sound/tablechair5.wav", "sound/vase7.wav", "sound/painting3.mp3",
                                        "sound/vs1.wav", "effects/raw.wav", "sound/Win.wav"}));
}

TEST_F(SoundManagerTest, EffectsSwitchPersistsAndSilences) {
    sm()->setEffectEnable(false);
    EXPECT_EQ(sm()->playEventEffect("sound_0001"), 0u);
    sm()->play(0);
    EXPECT_EQ(sm()->playSound("sound/x.wav"), 0u);
    EXPECT_TRUE(effectFiles().empty());

    // A later run starts with effects off, read from the flushed store.
    game.simulateRestart();
    EXPECT_FALSE(SoundManager::sharedManager()->getEffectEnable());
    // The music switch is stored apart from the effects switch and stays on.
    EXPECT_TRUE(SoundManager::sharedManager()->getBGMEnable());
}

TEST_F(SoundManagerTest, StopAlwaysWorks) {
    // Started while effects are still on, to get an id that can be stopped after the switch goes
    // off.
    const unsigned id = sm()->playEventEffect("sound_0044");
    sm()->setEffectEnable(false);
    sm()->stopSound(id);
    ASSERT_EQ(record().back().action, Action::StopEffect);
    EXPECT_EQ(record().back().id, id);
}

TEST_F(SoundManagerTest, MusicFollowsItsSwitch) {
    auto* audio = engine::AudioEngine::getInstance();
    auto count = [&](Action a) { return audio->countOf(a); };
    sm()->playBGM(0.5f);
    ASSERT_EQ(count(Action::PlayMusic), 1u);
    // The iterator points into the live record, so it is read at once, before further calls can
    // append events and invalidate it.
    const auto music = std::find_if(record().begin(), record().end(), [](const engine::AudioEvent& e) {
        return e.action == Action::PlayMusic;
    });
    EXPECT_EQ(music->file, "sound/bgm1.wav");
    EXPECT_TRUE(music->loop);
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.5f);
    // Pausing only lowers the volume to 0.1; resuming brings back the 0.5 given to playBGM.
    sm()->pauseBGM();
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.1f);
    sm()->resumeBGM();
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.5f);

    sm()->setBGMEnable(false);
    EXPECT_EQ(count(Action::StopMusic), 0u); // the switch starts or stops nothing itself
    // With the switch off, neither setting the volume nor pausing changes it, so it stays at 0.5.
    sm()->setBGMVolume(0.9f);
    sm()->pauseBGM();
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.5f);
    // Stopping still reaches the engine with the switch off, whereas the playBGM after it adds no
    // second PlayMusic.
    sm()->stopBGM();
    ASSERT_EQ(count(Action::StopMusic), 1u);
    EXPECT_FALSE(record().back().releaseData);
    sm()->playBGM(0.5f);
    EXPECT_EQ(count(Action::PlayMusic), 1u);
    // The fallback passed is true, so a false here can only come from the stored setting.
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("__GameBackgroundMusic__", true));
}

} // namespace
