#pragma once
// A configuration table being read a few entries a frame: its deciphered text, the reader's place in it and
// the entries read so far.
#include <string>

#include <json/value.h>

#include "core/GameManager.h"
#include "jsontext/JsonText.h"
#include "jsontext/StrictJsonReader.h"

namespace GM {

struct GameManager::PendingTable {
    explicit PendingTable(std::string deciphered)
        : text(std::move(deciphered)), reader(text, jsontext::kMaxDepth) {}
    PendingTable(const PendingTable&) = delete;
    PendingTable& operator=(const PendingTable&) = delete;

    std::string text; // declared before the reader, which reads it where it lies
    jsontext::StrictJsonReader reader;
    Json::Value table;
    bool begun = false;
};

} // namespace GM
