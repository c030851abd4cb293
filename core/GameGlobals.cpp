#include "core/GameGlobals.h"

namespace GM {

float RolesPosY = 225.f;
float defaultGroundY = 115.f;
float MainRoleStartPosX = 900.f;
float RoleScaleVar = 1.f;
int AtkMode = HandleModeManual;

} // namespace GM
