// The hub opens these screens by the makers registered here, as the library loads: the hub sits below the
// screens and cannot name them.
#include "hub/HubScreens.h"
#include "screens/KungfuLayer.h"
#include "screens/PersonalLayer.h"
#include "screens/SelectKungfu.h"
#include "screens/SettingLayer.h"
#include "screens/helpLayer.h"

namespace {

[[maybe_unused]] const bool kRegistered = [] {
    HubScreens screens;
    screens.kungfu = []() -> BasicLayer* { return KungfuLayer::create(); };
    screens.help = [](SkillBookInfo* book, int index) -> BasicLayer* {
        return helpLayer::createKungfu(book, index);
    };
    screens.personal = []() -> BasicLayer* { return PersonalLayer::create(); };
    screens.settings = []() -> BasicLayer* { return SettingLayer::create(); };
    screens.selection = [](int card) -> engine::Node* { return SelectKungfu::create(card); };
    HubScreens::set(screens);
    return true;
}();

} // namespace
