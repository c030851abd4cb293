// The game-server client's reading of a reply body, and of a "pkData" reply's records, which it keeps
// and writes to its enciphered list.
#include "FuzzInput.h"
#include "GameFuzz.h"
#include "core/NetWork.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::bootedProfile();
    fuzz::EndOfFrame endOfFrame;
    Json::Value reply;
    const bool ok = NetWork::readReply(std::string(fuzz::text(data, size)), reply);
    NetWork* network = NetWork::sharedInstance();
    if (network->takePkData(ok, reply) < 0) fuzz::fail("negative gold lost");
    // The list stays short enough for the screens: a long run keeps it from growing without end.
    Json::Value& records = network->getPKRecord();
    if (records.size() > 64) records = Json::Value(Json::arrayValue);
    return 0;
}
