#pragma once
// The game's one client of the game server, which carries the asynchronous PvP mode, and the keeper of the
// local list of PvP records ("pkRecord.json", enciphered in the writable directory).
//
// Every request is one HTTP POST through the engine's client (worker thread); every reply reaches its
// callback on the main thread. The server is outside input: a reply counts only when it is a JSON object
// whose "code" is the integer 0, and what its "data" holds is type-checked where it is used.
//
// Made on first use and kept for the process (tests may reset it). Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <json/value.h>

#include "process/ProcessOwned.h"

class NetWork {
public:
    using Callback = std::function<void(bool ok, Json::Value data)>;
    using LossCallback = std::function<void(int goldLost)>;

    static constexpr const char* kRecordFileName = "pkRecord.json";
    static constexpr const char* kRecordCountKey = "_twPKRecordCount_";
    static constexpr const char* kActionPath = "/kungfu/app/";
    static constexpr unsigned kKeptRecords = 20;
    static constexpr int kConnectTimeoutSeconds = 8;
    static constexpr int kReadTimeoutSeconds = 10;

    static NetWork* sharedInstance();
    // Tests: forget the instance, as in a new process (the record file is read again on next use).
    static void resetForTests();

    // POSTs `body` to <server base address>/kungfu/app/<action>.do. The callback gets (true, "data") for a
    // reply object with "code" 0, (false, "data") for another code, (false, null) for a failed transfer or a
    // reply that is not a JSON object.
    void sendRequest(const std::string& action, const std::string& body, Callback callback);
    // A reply body as sendRequest's callback hears it: whether it is an object with "code" 0, and its
    // "data" (null for a body that is not a JSON object).
    static bool readReply(const std::string& text, Json::Value& data);

    // "upData" json=<description>; a success marks the description as uploaded for this process.
    void upData(const std::string& json, Callback callback);
    // "pkQuest" uid[, tid]; uploads the profile's description first while it has not been uploaded, and
    // asks only when that upload succeeded. The data of a success is the opponent's description.
    void pkQuest(const std::string& uid, const std::string& tid, Callback callback);
    // "pkResult" uid, tid, pkresult (1 won, 0 lost).
    void pkResult(const std::string& uid, const std::string& tid, int result, Callback callback);
    // "pkData": fetches the records newer than the last kept one, appends them, counts them in
    // "_twPKRecordCount_" and calls back with the gold lost in them (0 after a failure); the list is written
    // after every reply.
    void pkData(const std::string& uid, LossCallback callback);
    // A "pkData" reply's records taken (before the list is written): answers the gold lost in them.
    int takePkData(bool ok, const Json::Value& data);
    // "updToken" uid, token: registers the device's push token when it is longer than one character.
    void synRegisterDeviceToken(const std::string& uid);
    // One push to a beaten player. Sends nothing without a push endpoint and server key in the settings, or
    // for a token of two characters or fewer. The reply is ignored.
    void sendNotification(const std::string& token, const std::string& name);

    Json::Value& getPKRecord() { return m_pkRecord; }
    // Marks record `index` as revenged (an index outside the list marks nothing), then writes the list.
    void savePKRecord(int index);
    // The account login is not served on this platform.
    void login(const std::string&, Callback) {}

    bool isUploaded() const { return m_bUploaded; }

    // A form value, percent-encoded (letters, digits and "-_.~" as they are, space as "+").
    static std::string urlEncode(const std::string& value);

    NetWork(const NetWork&) = delete;
    NetWork& operator=(const NetWork&) = delete;

private:
    NetWork();
    ~NetWork() = default;
    void loadPKRecord();
    std::string recordFilePath() const;
    // The last record's integer "pid" (0 when it has none that is an integer). The list must not be empty.
    int64_t lastRecordPid() const;
    // Appends the object records of a "pkData" reply; answers how many it took and the gold lost in them.
    void takeRecords(const Json::Value& records, int& taken, int& goldLost);

    friend std::default_delete<NetWork>;
    static engine::ProcessOwned<NetWork> s_instance;
    Json::Value m_pkRecord;
    bool m_bUploaded = false;
};
