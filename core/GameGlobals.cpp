#include "core/GameGlobals.h"

#include "process/ProcessResets.h"

namespace GM {

namespace {
constexpr float kStartRolesPosY = 225.f;
constexpr float kStartGroundY = 115.f;
constexpr float kStartMainRoleX = 900.f;
constexpr float kStartRoleScale = 1.f;
constexpr int kStartAtkMode = HandleModeManual;
} // namespace

float RolesPosY = kStartRolesPosY;
float defaultGroundY = kStartGroundY;
float MainRoleStartPosX = kStartMainRoleX;
float RoleScaleVar = kStartRoleScale;
int AtkMode = kStartAtkMode;

namespace {
void resetGlobals() {
    RolesPosY = kStartRolesPosY;
    defaultGroundY = kStartGroundY;
    MainRoleStartPosX = kStartMainRoleX;
    RoleScaleVar = kStartRoleScale;
    AtkMode = kStartAtkMode;
}
// The globals exist from the process's start, so their reset is registered then: a game that changed the
// floor or the control mode leaves the next game the values a fresh process starts with.
[[maybe_unused]] const bool g_resetRegistered =
    (engine::ProcessResets::add("game globals", &resetGlobals), true);
} // namespace

} // namespace GM
