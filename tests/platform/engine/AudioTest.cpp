// The recording audio backend: what each call leaves in the record, ids, missing files, virtual time.
#include <gtest/gtest.h>

#include "StorageTestDirectory.h"
#include "engine/AudioEngine.h"
#include "engine/Clock.h"
#include "support/EngineHarness.h"

namespace {

using engine::AudioEngine;
using engine::AudioEvent;
using Action = engine::AudioEvent::Action;

// Each test starts with a new engine instance, since the ids and the record live in that
// singleton: the first effect is 1 and the record is empty. The instance is dropped again before
// the base fixture is torn down.
class AudioTest : public storage_test::StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        AudioEngine::destroyInstance();
        // Four bytes are enough, because the tests only depend on the file being there; nothing
        // has to be decoded.
        writeRaw(resPath("sound/Atk2.wav"), "RIFF");
        writeRaw(resPath("sound/bgm1.wav"), "RIFF");
    }
    void TearDown() override {
        AudioEngine::destroyInstance();
        StorageTest::TearDown();
    }
    static AudioEngine* audio() { return AudioEngine::getInstance(); }

    // Supplies the virtual time stamped on each event: 30 steps are 500 ms, whatever the real time
    // taken.
    support::EngineHarness harness;
};

TEST_F(AudioTest, EffectsGetFreshIdsAndEveryCallIsRecordedWithItsVirtualTime) {
    const unsigned a = audio()->playEffect("sound/Atk2.wav");
    harness.step(30); // 0.5 s
    // The arguments after the name are loop, pitch, pan and volume, as the checks on the second
    // event confirm. The event keeps them even though the file does not exist.
    const unsigned b = audio()->playEffect("sound/nothere.mp3", true, 1.5f, -0.5f, 0.25f);
    const unsigned c = audio()->playEffect("sound/Atk2.wav");
    EXPECT_EQ(a, 1u);
    EXPECT_EQ(b, 2u) << "a missing file still gets an id";
    EXPECT_EQ(c, 3u);
    EXPECT_EQ(audio()->playingEffectCount(), 2u) << "the missing one is silent";
    harness.step(60);
    audio()->stopEffect(a);
    // This id was never given out. The call is still recorded, with the id and an empty file name.
    audio()->stopEffect(99);
    audio()->stopAllEffects();
    EXPECT_EQ(audio()->playingEffectCount(), 0u);

    const auto& r = audio()->getRecord();
    // Three plays and three stops, in the order of the calls. Nothing is added for the frames
    // stepped in between.
    ASSERT_EQ(r.size(), 6u);
    EXPECT_EQ(r[0].action, Action::PlayEffect);
    EXPECT_EQ(r[0].file, "sound/Atk2.wav");
    EXPECT_FALSE(r[0].loop);
    EXPECT_FLOAT_EQ(r[0].volume, 1.f);
    EXPECT_EQ(r[0].id, a);
    EXPECT_FALSE(r[0].missing);
    EXPECT_EQ(r[0].timeMillis, 0);

    EXPECT_EQ(r[1].file, "sound/nothere.mp3");
    EXPECT_TRUE(r[1].missing);
    EXPECT_TRUE(r[1].loop);
    EXPECT_FLOAT_EQ(r[1].pitch, 1.5f);
    EXPECT_FLOAT_EQ(r[1].pan, -0.5f);
    EXPECT_FLOAT_EQ(r[1].volume, 0.25f);
    EXPECT_EQ(r[1].timeMillis, 500);

    EXPECT_EQ(r[3].action, Action::StopEffect);
    EXPECT_EQ(r[3].id, a);
    EXPECT_EQ(r[3].file, "sound/Atk2.wav") << "a stop names the effect it stopped";
    // 30 + 60 frames at 1/60 s.
    EXPECT_EQ(r[3].timeMillis, 1500);
    EXPECT_EQ(r[4].id, 99u);
    EXPECT_EQ(r[4].file, "") << "an unknown id stops nothing";
    EXPECT_EQ(r[5].action, Action::StopAllEffects);
    EXPECT_EQ(audio()->countOf(Action::PlayEffect), 3u);
}

TEST_F(AudioTest, BackgroundMusicLoopsChangesVolumeAndStopsKeepingItsData) {
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    audio()->playBackgroundMusic("sound/bgm1.wav", true);
    audio()->setBackgroundMusicVolume(0.5f);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    audio()->setBackgroundMusicVolume(0.1f);
    // Above the range, so it is limited to 1, and the record below holds the limited value and not
    // 1.7.
    audio()->setBackgroundMusicVolume(1.7f);
    EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), 1.f);
    audio()->stopBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    EXPECT_EQ(audio()->getBackgroundMusicFile(), "sound/bgm1.wav") << "stopped without releasing its data";

    // A reference to the live record, so the entries are checked before the last stop adds another
    // one.
    const auto& r = audio()->getRecord();
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[0].action, Action::PlayMusic);
    EXPECT_TRUE(r[0].loop);
    EXPECT_FALSE(r[0].missing);
    EXPECT_EQ(r[1].action, Action::SetMusicVolume);
    EXPECT_FLOAT_EQ(r[1].volume, 0.5f);
    EXPECT_FLOAT_EQ(r[2].volume, 0.1f);
    EXPECT_FLOAT_EQ(r[3].volume, 1.f);
    EXPECT_EQ(r[4].action, Action::StopMusic);
    // Stopping without an argument keeps the data, and the file name with it; passing true, as at
    // the end of this test, clears the name.
    EXPECT_FALSE(r[4].releaseData);
    EXPECT_STREQ(AudioEvent::actionName(r[4].action), "stopBackgroundMusic");

    audio()->stopBackgroundMusic(true);
    EXPECT_EQ(audio()->getBackgroundMusicFile(), "");
}

TEST_F(AudioTest, MissingMusicIsSilentAndTheRecordClearsWhileIdsGoOn) {
    // The request is recorded with its missing mark, but the music does not count as playing.
    audio()->playBackgroundMusic("sound/none.wav", true);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    ASSERT_EQ(audio()->getRecord().size(), 1u);
    EXPECT_TRUE(audio()->getRecord()[0].missing);

    const unsigned first = audio()->playEffect("sound/Atk2.wav");
    // Clearing empties the list of events only; the id counter belongs to the instance and goes
    // on.
    audio()->clearRecord();
    EXPECT_TRUE(audio()->getRecord().empty());
    EXPECT_EQ(audio()->playEffect("sound/Atk2.wav"), first + 1) << "ids are never reused in a run";
    // A new instance starts counting from 1 again, which is what the fixture relies on between
    // tests.
    AudioEngine::destroyInstance();
    EXPECT_EQ(audio()->playEffect("sound/Atk2.wav"), 1u);
}

} // namespace
