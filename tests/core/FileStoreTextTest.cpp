// The file store's own text writer and reader: what it writes is the JSON library's compact text byte for
// byte, and whatever it reads gives the document the library's reader gives (or fails where that fails).
#include <gtest/gtest.h>

#include <cmath>
#include <exception>
#include <limits>
#include <memory>
#include <string>

#include <json/json.h>

#include "core/AES.h"
#include "core/GameManager.h"
#include "jsontext/JsonText.h"
#include "support/GameHarness.h"

namespace {

using GM::GameManager;

std::string libraryCompactText(const Json::Value& doc) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, doc);
}

// The library's reader under the store's nesting limit (past it the library throws), comments not kept.
bool libraryParse(const std::string& text, Json::Value& out) {
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    builder["stackLimit"] = jsontext::kMaxDepth;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    try {
        return reader->parse(text.data(), text.data() + text.size(), &out, &errors);
    } catch (const std::exception&) {
        return false;
    }
}

class FileStoreTextTest : public ::testing::Test {
protected:
    GameManager* man() { return GameManager::sharedManager(); }
    std::string path() const { return game.writableDir() + "doc.json"; }
    support::GameHarness game;
};

TEST_F(FileStoreTextTest, TheStoredTextIsTheLibrarysCompactTextAndReadsBackEqual) {
    Json::Value doc(Json::objectValue);
    const double reals[] = {0.0,     -0.0,          0.1f,
                            0.1,     -123.25,       120.0,
                            1e15,    1e17,          1e20,
                            -1e-7,   1.0 / 3.0,     9007199254740993.0,
                            2.5e300, 123456789.125, std::numeric_limits<double>::max()};
    for (double r : reals)
        doc["reals"].append(r);
    doc["ints"].append(Json::Int64(std::numeric_limits<int64_t>::min()));
    doc["ints"].append(Json::Int64(std::numeric_limits<int64_t>::max()));
    doc["ints"].append(Json::UInt64(std::numeric_limits<uint64_t>::max()));
    doc["ints"].append(-1);
    doc["ints"].append(0u);
    doc["texts"].append("plain");
    doc["texts"].append("quote \" backslash \\ slash / tab \t line \n bell \x07");
    doc["texts"].append("李小龙");
    doc["texts"].append("\xF0\x9F\x98\x80"); // outside the basic plane: a surrogate pair
    doc["texts"].append(Json::Value(std::string("nul\0inside", 10)));
    doc["texts"].append("");
    doc["we\"ird key\n"] = true;
    doc["empty"]["object"] = Json::Value(Json::objectValue);
    doc["empty"]["array"] = Json::Value(Json::arrayValue);
    doc["empty"]["null"] = Json::Value();
    doc["flags"].append(false);
    doc["sparse"][3] = 7; // elements 0..2 are missing and written as null
    doc["nested"]["a"]["b"]["c"].append(Json::Value(Json::objectValue));

    man()->saveJsonDataToFile("doc.json", doc);
    const std::string text = GM::AES::getString(path());
    EXPECT_EQ(text, libraryCompactText(doc));

    // Read back as the library reads its own text (which keeps every value; a sparse array comes back whole
    // and an unsigned 0 as a plain 0).
    Json::Value back;
    ASSERT_TRUE(man()->loadJsonDataFromFile("doc.json", &back));
    Json::Value expected;
    ASSERT_TRUE(libraryParse(text, expected));
    EXPECT_EQ(back, expected);
    EXPECT_EQ(back["texts"], doc["texts"]);
    EXPECT_EQ(back["reals"], doc["reals"]);
    EXPECT_TRUE(std::signbit(back["reals"][1].asDouble()));
    EXPECT_TRUE(back["reals"][5].isDouble()) << "120.0 stays a real";

    // Values JSON has no form for are written as the library writes them.
    Json::Value odd(Json::arrayValue);
    odd.append(std::numeric_limits<double>::quiet_NaN());
    odd.append(std::numeric_limits<double>::infinity());
    odd.append(-std::numeric_limits<double>::infinity());
    man()->saveJsonDataToFile("doc.json", odd);
    EXPECT_EQ(GM::AES::getString(path()), libraryCompactText(odd));
}

// Texts are checked for bytes to escape sixteen at a time, the last step overlapping: one such byte at any
// place of a text of any length around those steps, in keys and values, is written as the library writes it.
TEST_F(FileStoreTextTest, OneByteToEscapeAnywhereInATextIsEscaped) {
    Json::Value doc(Json::objectValue);
    for (std::size_t size = 0; size <= 40; ++size) {
        doc["plain"].append(std::string(size, 'k'));
        for (std::size_t at = 0; at < size; ++at)
            for (const char c : {'"', '\\', '\n', '\x7f', '\xc3'}) {
                std::string text(size, 'k');
                text[at] = c;
                if (c == '\xc3') text.insert(at + 1, 1, '\xa9'); // a whole character: é
                doc["texts"].append(text);
                doc["keys"][text] = static_cast<int>(at);
            }
    }
    man()->saveJsonDataToFile("doc.json", doc);
    EXPECT_EQ(GM::AES::getString(path()), libraryCompactText(doc));
}

TEST_F(FileStoreTextTest, AnyTextReadsAsTheLibraryReadsIt) {
    const std::string texts[] = {
        R"({"a":1,"b":[1,2.5,-0,-0.0,1e3,1E-3,0.1],"c":"x","d":null,"e":true,"f":false})",
        " \r\n\t{ \"spaced\" :\t[ 1 , 2 ] }\n ",
        R"({"a":"\u00e9\u4e2d\ud83d\ude00\"\\\/\b\f\n\r\t"})",
        R"(["\u0000"])",
        "[12345678901234567, 123456789012345678, 1234567890123456789, 12345678901234567890, "
        "-9223372036854775808]",
        "[123456789012345678901234567890]",
        "[1e400, -1e400]",
        "[1e-400]",
        "[5e-324, 2.2250738585072014e-308]",
        "[01]",
        "[1.]",
        "[.5]",
        "[+1]",
        "[1,]",
        R"({"a":1,})",
        R"({"a":1,"a":2})",
        "// a comment\n{\"a\":1}",
        "{\"a\":/* inline */1}",
        "\xEF\xBB\xBF{\"bom\":1}",
        "{} trailing",
        "[tru]",
        "[nul]",
        "\"raw\ttab\"",
        R"(["\ud800"])",
        R"(["\udc00"])",
        R"(["\ud800\u0041"])",
        R"(["\x"])",
        "[\"unterminated",
        "7",
        "  \"root text\"  ",
        R"({"k" 1})",
        std::string(jsontext::kMaxDepth, '[') + std::string(jsontext::kMaxDepth, ']'),
        std::string(jsontext::kMaxDepth + 1, '[') + std::string(jsontext::kMaxDepth + 1, ']'),
        "/**/" + std::string(jsontext::kMaxDepth, '[') + std::string(jsontext::kMaxDepth, ']'),
        "/**/" + std::string(jsontext::kMaxDepth + 1, '[') + std::string(jsontext::kMaxDepth + 1, ']'),
    };
    for (const std::string& text : texts) {
        support::GameHarness::writeEnciphered(path(), text);
        Json::Value expected;
        const bool expectedOk = libraryParse(text, expected);
        Json::Value got("untouched");
        const bool ok = man()->loadJsonDataFromFile("doc.json", &got);
        EXPECT_EQ(ok, expectedOk) << text;
        if (ok && expectedOk) {
            EXPECT_EQ(got, expected) << text;
            EXPECT_EQ(libraryCompactText(got), libraryCompactText(expected)) << text;
        }
        if (!ok) {
            EXPECT_EQ(got, Json::Value("untouched")) << text;
        }
    }
}

} // namespace
