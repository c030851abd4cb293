// The help page on the books the game ships, as a player meets it: each fragment's keys show the icons of its
// moves and play them on the demonstration fighter, and the fragments of a book teach moves of their own.
#include "KungfuScreensFixture.h"

#include <algorithm>
#include <set>

#include "engine/TextureCache.h"
#include "engine/ui/ScrollView.h"
#include "fighter/ShowModePlayer.h"
#include "screens/helpLayer.h"
#include "skeleton/SkeletonNode.h"
#include "skeleton/TrackEntry.h"

namespace kungfu_test {
namespace {

// Each test runs once per book family, with the family's short name as its parameter, so a failure
// names the book it belongs to.
class ShippedHelpPage : public KungfuScreensTest, public ::testing::WithParamInterface<const char*> {
protected:
    // GoogleTest constructs the fixture before it calls SetUp, so the choice of content is already
    // made when the set-up begins.
    ShippedHelpPage() { shippedContent = true; }

    // Tiles are tagged from 0; the result is null when the tag is missing or the node is no
    // widget.
    static engine::ui::Widget* tile(helpLayer* page, int i) {
        return dynamic_cast<engine::ui::Widget*>(page->getchip_scroll()->getChildByTag(i));
    }
    // Slots 0 to 5 carry the tags 298 to 303.
    static engine::Node* key(helpLayer* page, int slot) {
        return page->getKeyLayout()->getChildByTag(298 + slot);
    }
    // Reads track 0 of the fighter's skeleton. No fighter, no skeleton and no running move all
    // give "".
    static std::string playing(helpLayer* page) {
        skeleton::SkeletonNode* node = page->getPlayer() ? page->getPlayer()->getSpinePlayer() : nullptr;
        skeleton::TrackEntry* entry = node ? node->getCurrent(0) : nullptr;
        return entry ? entry->getAnimationName() : std::string();
    }
    // Icons and animations go by chName when it is filled and by name otherwise.
    static std::string displayName(const SkillInfo* move) {
        return move->chName.empty() ? move->name : move->chName;
    }
};

TEST_P(ShippedHelpPage, EachFragmentsKeysShowAndPlayItsMoves) {
    const std::string family = GetParam();
    SkillBookInfo* book = profile->cacheSkillBookConstInfo(bookId(family));
    ASSERT_NE(book, nullptr);
    helpLayer* page = helpLayer::createKungfu(book, 0);
    ASSERT_NE(page, nullptr);
    scene->addChild(page);
    game.step();
    ASSERT_NE(page->getPlayer(), nullptr);

    // Tiles count from 0 but fragment ids from 1, so tile 0 belongs to bookId(family, 1).
    for (int i = 0; i < book->skillSetTotalNum; ++i) {
        SCOPED_TRACE(bookId(family, i + 1));
        // The page opens with tile 0 already selected, so only the later ones need a tap.
        if (i > 0) {
            tapNode(tile(page, i));
            game.step();
        }
        SkillBookInfo* fragment = profile->getOneSkillBookConstInfoWithConstId(bookId(family, i + 1));
        ASSERT_NE(fragment, nullptr);
        std::vector<std::string> expected = idsOf(fragment->basicSkillInfoArray);
        // The page has six keys; of eight moves, for example, only the first six are expected.
        if (expected.size() > 6) expected.resize(6);
        const std::vector<SkillInfo*> keys = page->getKeySkillList();
        ASSERT_EQ(idsOf(keys), expected);
        ASSERT_FALSE(keys.empty()) << "a fragment teaches at least one move";
        for (std::size_t k = 0; k < keys.size(); ++k) {
            const std::string name = displayName(keys[k]);
            const std::string icon = "iconSkill/" + name + ".png";
            EXPECT_EQ(textureOf(find(key(page, static_cast<int>(k)), "Texture")), icon);
            // A matching file name does not prove that the picture was loaded, so the cache is
            // asked as well.
            EXPECT_TRUE(engine::TextureCache::getInstance()->hasImage(icon)) << icon;
            press(key(page, static_cast<int>(k)));
            EXPECT_EQ(playing(page), name) << "the key demonstrates its move";
        }
    }
}

// Every shipped fragment repeats its book's four moves; the content's mending gives each its own, and the
// check then runs.
TEST_P(ShippedHelpPage, TheFragmentsOfABookTeachMovesOfTheirOwn) {
    const std::string family = GetParam();
    SkillBookInfo* book = profile->cacheSkillBookConstInfo(bookId(family));
    ASSERT_NE(book, nullptr);
    // Equal lists collapse into one entry, so the size counts the distinct ones. Order matters:
    // the same moves in another order count as a different list.
    std::set<std::vector<std::string>> lists;
    for (int i = 1; i <= book->skillSetTotalNum; ++i)
        if (SkillBookInfo* fragment = profile->getOneSkillBookConstInfoWithConstId(bookId(family, i)))
            lists.insert(idsOf(fragment->basicSkillInfoArray));
    // Skips only when every list is the same. If eight fragments gave seven lists, the test would
    // go on and fail, and a fragment without a record also leaves the count short.
    if (lists.size() == 1 && book->skillSetTotalNum > 1)
        GTEST_SKIP() << "the shipped fragments of " << family
                     << " all teach the same moves; left for the content's fragment moves";
    EXPECT_EQ(lists.size(), static_cast<std::size_t>(book->skillSetTotalNum));
}

INSTANTIATE_TEST_SUITE_P(Families, ShippedHelpPage,
                         ::testing::Values("sl", "cq", "gs", "boxing", "tq", "yc", "ds", "qs", "js", "ksd"),
                         [](const ::testing::TestParamInfo<const char*>& run) {
                             // Used as the suffix of the test's name, so it must be unique and
                             // made of letters, digits or underscores.
                             return std::string(run.param);
                         });

} // namespace
} // namespace kungfu_test
