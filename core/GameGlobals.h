#pragma once
// Globals of the game shared by the battle, the fighter and the profile: where fighters stand on a floor and
// how the player controls the battle. Plain variables of the main thread.

namespace GM {

// The battle control mode.
enum HandleMode : int {
    HandleModeAuto = 0,
    HandleModeSemiAuto = 1,
    HandleModeManual = 2,
};

// The fighters' baseline y on the current floor (the battle scenes set it).
extern float RolesPosY;
// The ground y on the current floor; the battle scenes keep it at RolesPosY - 110.
extern float defaultGroundY;
// Where the player's fighter starts on a floor.
extern float MainRoleStartPosX;
// Scale applied to fighters when they are built.
extern float RoleScaleVar;
// The current battle control mode (a HandleMode).
extern int AtkMode;

// The design space every layout is made for: width 2208, and 1242 high on a 16:9 device.
constexpr float kDesignWidth = 2208.f;
constexpr float kLayoutDesignHeight = 1242.f;

} // namespace GM
