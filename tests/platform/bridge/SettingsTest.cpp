/*
 * Checks how Settings turns a JSON file or text into values, a source state and a list of refused
 * fields. Bad input does not end in an error: a missing or malformed file leaves the defaults, and
 * a refused field keeps its default and is named in problems(). The source tells the outcomes
 * apart: Missing, Malformed, Partial or File. Most tests work on their own Settings object; the
 * last one replaces the process-wide current settings.
 */
#include "bridge/Settings.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "jsontext/JsonText.h"

using bridge::Settings;

namespace {

void writeFile(const std::string& path, const std::string& text) {
    // Binary mode keeps line breaks as given, and the temporary stream closes at the end of the
    // statement, so the file is complete before it is read.
    std::ofstream(path, std::ios::binary) << text;
}

TEST(Settings, HostSettingsFileHoldsTheBuiltInDefaults) {
    // The path is joined at compile time, so the macro has to be a string literal.
    const Settings file = Settings::fromFile(QUORLIND_SOURCE_DIR "/host/settings.json");
    EXPECT_EQ(file.source(), Settings::Source::File);
    EXPECT_TRUE(file.problems().empty());
    // Ties the host's file to the built-in defaults: changing a compared value in only one of them
    // fails here.
    EXPECT_TRUE(file.sameValues(Settings()));
    EXPECT_FALSE(file.hasPushServerKey());
    EXPECT_TRUE(file.hasCipherKey());
    EXPECT_FALSE(Settings().hasCipherKey()); // no key is built into the program

    EXPECT_EQ(file.cipherKey().size(), 16u);
    EXPECT_NE(file.adUnitId(0), file.adUnitId(1));
    EXPECT_EQ(file.serverBaseUrl(), "http://127.0.0.1:8080");
    // Asserted, not just expected, because the next line dereferences the optional.
    ASSERT_TRUE(file.javaAnswers().deviceHeightWidthScale.has_value());
    EXPECT_FLOAT_EQ(*file.javaAnswers().deviceHeightWidthScale, 0.5625f);
    EXPECT_FALSE(file.javaAnswers().imei.has_value()); // the device id is not a setting
}

TEST(Settings, MissingOrMalformedFilesGiveTheDefaults) {
    support::TempDir dir;
    // Gives balanced brackets: nested(2) is "[[]]".
    const auto nested = [](int levels) {
        return std::string(static_cast<std::size_t>(levels), '[') +
               std::string(static_cast<std::size_t>(levels), ']');
    };
    // Taken from the parser, so the boundary cases move with it. The surrounding object counts as
    // a level: nested(limit) inside it is one too deep, while nested(limit - 1) just fits.
    const int limit = jsontext::kMaxDepth;
    struct Case {
        const char* name;
        std::optional<std::string> text; // none: no file
        Settings::Source source;
    };
    // The comment cases guard the depth check: a quote inside a comment must not open a string and
    // hide the 1200 brackets after it. Brackets inside a real string are plain text, so 3000 of
    // them are accepted.
    const Case cases[] = {
        {"missing", std::nullopt, Settings::Source::Missing},
        {"empty", "", Settings::Source::Malformed},
        {"not json", "cipherKey = 1,2,3", Settings::Source::Malformed},
        {"cut short", "{\"cipherKey\": [81, 117", Settings::Source::Malformed},
        {"an array", "[1, 2, 3]", Settings::Source::Malformed},
        {"trailing garbage", "{} {}", Settings::Source::Malformed},
        {"empty object", "{}", Settings::Source::File},
        {"nested 1001 deep", "{\"javaLayer\":" + nested(1001) + "}", Settings::Source::Malformed},
        {"nested one past the limit", "{\"other\":" + nested(limit) + "}", Settings::Source::Malformed},
        {"nested up to the limit", "{\"other\":" + nested(limit - 1) + "}", Settings::Source::File},
        {"a comment holding a quote", "{\"other\":/*\"*/" + nested(1200) + "/*\"*/}",
         Settings::Source::Malformed},
        {"a line comment holding a quote", "{\"other\"://\"\n" + nested(1200) + "}",
         Settings::Source::Malformed},
        {"brackets in a text", "{\"other\":\"" + std::string(3000, '[') + "\"}", Settings::Source::File},
    };
    for (const Case& c : cases) {
        const std::string path = dir.file(std::string(c.name) + ".json");
        // Without a text no file is written, which keeps a missing file apart from an empty one,
        // whose source is Malformed.
        if (c.text) writeFile(path, *c.text);
        const Settings s = Settings::fromFile(path);
        EXPECT_EQ(s.source(), c.source) << c.name;
        EXPECT_TRUE(s.sameValues(Settings())) << c.name;
    }
    // The path exists but holds no readable text, so it counts as Malformed and not as Missing.
    EXPECT_EQ(Settings::fromFile(dir.path()).source(), Settings::Source::Malformed) << "a directory";
}

TEST(Settings, ReadsEveryField) {
    const Settings s = Settings::fromJsonText(R"({
        "cipherKey": [65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80],
        "pushServerKey": [107, 101, 121, 45, 49],
        "adUnitIds": ["unit-a", "unit-b"],
        "serverBaseUrl": "http://10.0.0.2:9000/",
        "pushEndpoint": "https://push.example.test/send",
        "writableDirectory": "/tmp/quorlind-data",
        "javaLayer": {
            "deviceLanguage": "zh-CN", "deviceHeightWidthScale": 0.75, "deviceName": "Tablet",
            "versionName": "2.3.4", "token": "tok", "moreGameName": "Other", "friendGameUid": "F1",
            "rewardAdAvailable": false, "fullScreenAdAvailable": null,
            "adShowSeconds": 0.25, "adReloadSeconds": 0, "rewardAdWatchedToEnd": false
        }
    })");
    EXPECT_EQ(s.source(), Settings::Source::File);
    // Keys are given as arrays of byte values: 65 becomes "A" and 80 becomes "P".
    EXPECT_EQ(s.cipherKey(), "ABCDEFGHIJKLMNOP");
    ASSERT_TRUE(s.hasPushServerKey());
    EXPECT_EQ(s.pushServerKey(), "key-1");
    EXPECT_EQ(s.adUnitId(0), "unit-a");
    EXPECT_EQ(s.adUnitId(1), "unit-b");
    // Any index but 0 is expected to give the second unit; there is no range error.
    EXPECT_EQ(s.adUnitId(-1), "unit-b");
    // The trailing slash of the given address is dropped.
    EXPECT_EQ(s.serverBaseUrl(), "http://10.0.0.2:9000");
    EXPECT_EQ(s.pushEndpoint(), "https://push.example.test/send");
    EXPECT_EQ(s.writableDirectory(), "/tmp/quorlind-data");
    EXPECT_EQ(s.deviceLanguage(), "zh-CN");

    bridge::JavaAnswers expected;
    expected.isCN = true; // from the language, as no edition is given
    expected.deviceName = "Tablet";
    expected.verName = "2.3.4";
    expected.token = "tok";
    expected.moreGameName = "Other";
    expected.friendGameUid = "F1";
    expected.deviceHeightWidthScale = 0.75f;
    expected.hasRewardAd = false;
    // fullScreenAdAvailable null: no answer
    EXPECT_EQ(s.javaAnswers(), expected);
    // Zero is a valid reload time and is not taken for a missing value.
    EXPECT_EQ(s.adBehaviour(), (bridge::AdBehaviour{0.25, 0.0, false}));

    // A given edition outranks the language: "zh" alone would make isCN true. The comparison is
    // with an optional, so an absent answer would not pass as false.
    EXPECT_EQ(Settings::fromJsonText(R"({"javaLayer": {"deviceLanguage": "zh", "edition": "English"}})")
                  .javaAnswers()
                  .isCN,
              false);
}

TEST(Settings, InvalidFieldsKeepTheirDefaultsAndAreNamedWithoutValues) {
    // Each field breaks its own rule: 3 key bytes where 16 are needed, one ad unit where two are,
    // a scheme that is not accepted, a negative scale, an unknown edition and a text in place of a
    // flag.
    const Settings s = Settings::fromJsonText(R"({
        "cipherKey": [81, 117, 111],
        "pushServerKey": [107, 13, 10, 101],
        "adUnitIds": ["only-one"],
        "serverBaseUrl": "ftp://somewhere",
        "javaLayer": {"deviceHeightWidthScale": -1, "edition": "Klingon", "rewardAdAvailable": "yes"}
    })");
    const Settings defaults;
    EXPECT_EQ(s.source(), Settings::Source::Partial);
    EXPECT_EQ(s.cipherKey(), defaults.cipherKey());
    EXPECT_FALSE(s.hasPushServerKey()); // a line break could forge a header line: the key is refused
    EXPECT_EQ(s.adUnitId(0), defaults.adUnitId(0));
    EXPECT_EQ(s.serverBaseUrl(), defaults.serverBaseUrl());
    EXPECT_EQ(s.javaAnswers(), defaults.javaAnswers());
    // The order is that of the checks, not of the text: the edition is named before the scale,
    // though the JSON gives the scale first. Nested fields carry their parent's name.
    const std::vector<std::string> named = {"cipherKey",
                                            "pushServerKey",
                                            "adUnitIds",
                                            "serverBaseUrl",
                                            "javaLayer.edition",
                                            "javaLayer.deviceHeightWidthScale",
                                            "javaLayer.rewardAdAvailable"};
    EXPECT_EQ(s.problems(), named);
}

TEST(Settings, CurrentSettingsAreLoadedOnceAndShared) {
    support::TempDir dir;
    const std::string path = dir.file("settings.json");
    writeFile(path, R"({"adUnitIds": ["first", "second"]})");
    EXPECT_EQ(Settings::loadCurrent(path), Settings::Source::File);
    EXPECT_EQ(Settings::current().adUnitId(0), "first");
    // A failed load replaces the current settings too: "first" does not survive, and the defaults
    // are left in place for later tests.
    EXPECT_EQ(Settings::loadCurrent(dir.file("absent.json")), Settings::Source::Missing);
    EXPECT_TRUE(Settings::current().sameValues(Settings()));
}

} // namespace
