// The profile's save document. For now it holds the player's uid only; the save document's own issue writes
// the whole profile here.
#include <json/value.h>

#include "core/GameManager.h"
#include "core/Platform.h"
#include "records/PlayerInfo.h"

std::string PlayerInfo::getUUID() const {
    return GM::Platform::getDeviceUUID();
}

void PlayerInfo::saveJsonData() {
    Json::Value doc(Json::objectValue);
    doc["uuid"] = getUUID();
    GM::GameManager::sharedManager()->saveJsonDataToFile(kSaveFileName, doc);
}
