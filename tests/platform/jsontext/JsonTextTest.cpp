// The one reader of outside JSON text: limits, comments and the two readers behind it agree.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "jsontext/JsonText.h"
#include "jsontext/KeyPool.h"
#include "jsontext/StrictJsonReader.h"

namespace {

using jsontext::kMaxDepth;

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// `levels` arrays one inside the other around `inner`.
std::string arrays(int levels, const std::string& inner = "") {
    // Only the innermost array holds `inner`: arrays(2, "1") is [[1]] and arrays(2) is [[]].
    return repeat("[", levels) + inner + repeat("]", levels);
}

// `levels` objects one inside the other ({"k":{"k":...}}), the innermost holding `inner` or empty.
std::string objects(int levels, const std::string& inner = "") {
    std::string out;
    // Opens all levels but the last, which the line after the loop writes: objects(3) opens two,
    // adds {} and closes two, giving {"k":{"k":{}}}. With one level the loop and the closing
    // repeat both run zero times.
    for (int i = 0; i < levels - 1; ++i)
        out += "{\"k\":";
    out += inner.empty() ? "{}" : "{\"k\":" + inner + "}";
    return out + repeat("}", levels - 1);
}

// One text and the answer expected for it. `what` is printed when a check fails, so a failing row
// can be found in its table.
struct Case {
    const char* what;
    std::string text;
    bool reads;
};

TEST(JsonTextTest, NestingLimitHoldsWithAndWithoutExtensions) {
    // A scalar takes a level of its own: kMaxDepth - 1 arrays around a 1 just fit, kMaxDepth
    // arrays around it do not, while empty arrays may go to kMaxDepth. The rows with a quote
    // inside a comment catch a depth count that takes that quote for the start of a text and so
    // skips the 1200 brackets after it. The rows with brackets inside a text check the opposite
    // mistake.
    const Case cases[] = {
        {"arrays at the limit", arrays(kMaxDepth), true},
        {"arrays one past the limit", arrays(kMaxDepth + 1), false},
        {"a scalar inside arrays at the limit", arrays(kMaxDepth - 1, "1"), true},
        {"a scalar one past the limit", arrays(kMaxDepth, "1"), false},
        {"objects at the limit", objects(kMaxDepth), true},
        {"objects one past the limit", objects(kMaxDepth + 1), false},
        {"block comment, at the limit", "/* x */" + arrays(kMaxDepth), true},
        {"block comment, past the limit", "/* x */" + arrays(kMaxDepth + 1), false},
        {"line comment, at the limit", "// x\n" + arrays(kMaxDepth), true},
        {"line comment, past the limit", "// x\n" + arrays(kMaxDepth + 1), false},
        {"trailing comma, past the limit", arrays(kMaxDepth + 1, "1,"), false},
        {"objects with a comment, at the limit", "/**/" + objects(kMaxDepth), true},
        {"objects with a comment, past the limit", "/**/" + objects(kMaxDepth + 1), false},
        {"a commented scalar inside arrays at the limit", "/**/" + arrays(kMaxDepth - 1, "1"), true},
        {"a commented scalar one past the limit", "/**/" + arrays(kMaxDepth, "1"), false},
        {"a comment holding a quote before deep arrays",
         "{\"code\":0,\"data\":/*\"*/" + arrays(1200) + "/*\"*/}", false},
        {"a line comment holding a quote before deep arrays",
         "{\"code\":0,\"data\"://\"\n" + arrays(1200) + "//\"\n}", false},
        {"brackets inside a text do not nest", "[\"" + repeat("[", 5000) + "\"]", true},
        {"brackets inside a text in a commented document", "/**/[\"" + repeat("{", 5000) + "\"]", true},
        {"very deep nesting", arrays(100000), false},
        {"not JSON", "{\"a\":", false},
        {"empty text", "", false},
    };
    for (const Case& c : cases) {
        // Starts as a known string so that a refused parse which wrote part of a document, or
        // cleared the value, would be noticed below.
        Json::Value out("untouched");
        EXPECT_EQ(jsontext::parse(c.text, out), c.reads) << c.what;
        if (!c.reads) {
            EXPECT_EQ(out, Json::Value("untouched")) << c.what;
        }
    }
}

TEST(JsonTextTest, AReaderMayAskForLessDepth) {
    jsontext::Rules rules;
    // With a limit of 3, three arrays read and four do not. The commented text must meet the same
    // lowered limit as the plain one.
    rules.maxDepth = 3;
    Json::Value out;
    EXPECT_TRUE(jsontext::parse(arrays(3), out, rules));
    EXPECT_FALSE(jsontext::parse(arrays(4), out, rules));
    EXPECT_FALSE(jsontext::parse("/**/" + arrays(4), out, rules));
    rules.maxDepth = kMaxDepth * 4; // never above the shared limit
    EXPECT_FALSE(jsontext::parse(arrays(kMaxDepth + 1), out, rules));
}

TEST(JsonTextTest, StrictAndExtendedTextsReadAlike) {
    Json::Value strict;
    Json::Value commented;
    // The raw string holds the escape as it stands and the ordinary string below doubles its
    // backslash, so both parses meet the same escaped character. The second text differs only by
    // its comments, which the strict reader does not accept, so the comparison sets one reader
    // against the other.
    ASSERT_TRUE(jsontext::parse(R"({"a":[1,2.5,"t\u00e9",true,null],"b":{"c":-7}})", strict));
    ASSERT_TRUE(jsontext::parse("// note\n{\"a\":[1,2.5,\"t\\u00e9\",true,null],/* x */\"b\":{\"c\":-7}}",
                                commented));
    EXPECT_EQ(strict, commented);
    // Equality alone would also hold if both readers turned 1 into a double, so the number types
    // are checked on their own.
    EXPECT_TRUE(strict["a"][0].isInt());
    EXPECT_TRUE(strict["a"][1].isDouble());
}

// A table read a few members at a time reads as it reads whole, whatever the slice; what the whole read
// refuses, some slice refuses.
TEST(JsonTextTest, AnObjectReadMembersAtATimeReadsAsItReadsWhole) {
    using Step = jsontext::StrictJsonReader::Step;
    // Drives the sliced reading: beginObject once, then readMembers for as long as it answers
    // More. The cap on calls turns a reader that makes no progress into a returned More, which
    // fails the caller's check instead of hanging the test.
    const auto readInSlices = [](const std::string& text, std::size_t bytes, Json::Value& out) {
        jsontext::StrictJsonReader reader(text, kMaxDepth);
        Step step = reader.beginObject(out);
        int calls = 0;
        while (step == Step::More && ++calls < 1000)
            step = reader.readMembers(out, bytes);
        return step;
    };
    const std::string table = R"( {"a": {"x": [1, 2.5, "té"]}, "b": [], "c": {"d": {"e": null}}, "f": -3} )";
    Json::Value whole;
    ASSERT_TRUE(jsontext::parse(table, whole));
    // One byte is less than any member of the table needs, and the last size covers the whole
    // text, so the result may not depend on where a slice ends.
    for (std::size_t bytes : {std::size_t{1}, std::size_t{12}, table.size()}) {
        Json::Value sliced;
        EXPECT_EQ(readInSlices(table, bytes, sliced), Step::Read) << bytes;
        EXPECT_EQ(sliced, whole) << bytes;
    }
    // A default Json::Value is null, so isObject below shows that the reader made an object even
    // though there was no member to add.
    Json::Value empty;
    EXPECT_EQ(readInSlices(" {} ", 1, empty), Step::Read);
    EXPECT_TRUE(empty.isObject());

    // Each row must end in NotStrict; `reads` is not looked at here. In the first row the two "a"
    // keys are the first and third members, so with one-byte slices a repeat has to be noticed
    // against members read by earlier calls.
    const Case refused[] = {
        {"a key again in a later slice", R"({"a": 1, "b": 2, "a": 3})", false},
        {"a root that is not an object", "[1, 2]", false},
        {"text after the root", R"({"a": 1} x)", false},
        {"a trailing comma", R"({"a": 1,})", false},
        {"a comment", R"({"a": 1 /* c */})", false},
        {"cut short", R"({"a": 1, "b": )", false},
    };
    for (const Case& c : refused) {
        Json::Value out;
        EXPECT_EQ(readInSlices(c.text, 1, out), Step::NotStrict) << c.what;
    }
    // The object is level one, so the kMaxDepth arrays inside it reach one level too many. The
    // text also lacks its closing brace, yet the answer must be TooDeep: the limit is met before
    // the end of the text is.
    Json::Value deep;
    EXPECT_EQ(readInSlices(R"({"k":)" + arrays(kMaxDepth), 1, deep), Step::TooDeep);
}

TEST(JsonTextTest, RulesApplyToEveryText) {
    jsontext::Rules strictRules;
    strictRules.rejectDuplicateKeys = true;
    strictRules.rejectTrailingText = true;
    Json::Value out;
    EXPECT_FALSE(jsontext::parse(R"({"a":1,"a":2})", out, strictRules));
    EXPECT_FALSE(jsontext::parse(R"({"a":1} x)", out, strictRules));
    // A comment after the root does not count as trailing text, even when trailing text is
    // refused.
    EXPECT_TRUE(jsontext::parse(R"({"a":1} // end)", out, strictRules));
    // Without the rules the library's reading holds: the later key wins, trailing text is ignored.
    ASSERT_TRUE(jsontext::parse(R"({"a":1,"a":2})", out));
    EXPECT_EQ(out["a"].asInt(), 2);
    EXPECT_TRUE(jsontext::parse(R"({"a":1} x)", out));
    EXPECT_FALSE(jsontext::parse("[NaN]", out));
    // Starts from default rules again: special numbers are refused until a caller asks for them,
    // as the check above shows.
    jsontext::Rules floats;
    floats.allowSpecialFloats = true;
    EXPECT_TRUE(jsontext::parse("[NaN,-Infinity]", out, floats));
}

// Texts are scanned many bytes at a time: an escape, the closing quote or a raw control character is found
// wherever it falls, and bytes from 0x80 up are text.
TEST(JsonTextTest, LongTextsFindEveryStopWhereverItFalls) {
    // The literal is cut in two after \xa6 because the letters A to F are hex digits and would
    // otherwise be read as part of that escape.
    const std::string body = "abcdefghijklmnopqrstuvwxyz\xc3\xa9\xe6\xad\xa6"
                             "ABCDEFGHIJ"; // 41 bytes
    using jsontext::StrictJsonReader;
    // Calls the strict reader itself. Through parse, a text it turns down could still be read by
    // the library's reader, and a stop missed by the scan would go unseen.
    const auto strict = [](const std::string& text, Json::Value& out) {
        return StrictJsonReader(text, kMaxDepth).read(out);
    };
    // Runs from 0 to 41 inclusive, so the stop is also tried as the very first and the very last
    // thing in the text. Some cuts fall inside a character: at 27, head ends with \xc3 and tail
    // begins with \xa9, and both halves must still come back byte for byte.
    for (std::size_t at = 0; at <= body.size(); ++at) {
        const std::string head = body.substr(0, at);
        const std::string tail = body.substr(at);
        Json::Value out;
        ASSERT_EQ(strict("[\"" + head + "\\n" + tail + "\"]", out), StrictJsonReader::Result::Read) << at;
        EXPECT_EQ(out[0].asString(), head + "\n" + tail) << at;
        // Moves the first text's closing quote through every position, and with it the place where
        // the second text starts. At 0 the first text is empty, at 41 the second.
        ASSERT_EQ(strict("[\"" + head + "\",\"" + tail + "\"]", out), StrictJsonReader::Result::Read) << at;
        EXPECT_EQ(out[0].asString(), head) << at;
        EXPECT_EQ(out[1].asString(), tail) << at;
        // A raw control character is not strict JSON (the library's reader then reads the text).
        EXPECT_EQ(strict("[\"" + head + "\x01" + tail + "\"]", out), StrictJsonReader::Result::NotStrict)
            << at;
        EXPECT_EQ(strict("[\"" + head + tail, out), StrictJsonReader::Result::NotStrict)
            << at; // never closed
    }
}

// Keys kept for the process read as copied keys do, whatever they hold; the documents share one copy of each.
TEST(JsonTextTest, KeptKeysReadAsCopiedKeys) {
    jsontext::Rules keep;
    keep.keepKeys = true;
    const char* texts[] = {
        R"({"a":1,"b":{"a":[{"c":2.5},{"c":"x"}]},"":null})",
        R"({"t\u00e9":1,"q\"k":2,"nul\u0000in":3,"é":4})", // escaped, quoted, a zero byte, non-ASCII
        R"({"a":1,"a":2})",                                // given twice: the library's reading, later wins
        "{\"a\":1, // a comment: the library's reader\n\"b\":2}",
    };
    for (const char* text : texts) {
        Json::Value copied;
        Json::Value kept;
        ASSERT_TRUE(jsontext::parse(text, copied)) << text;
        ASSERT_TRUE(jsontext::parse(text, kept, keep)) << text;
        EXPECT_EQ(kept, copied) << text;
        EXPECT_EQ(kept.getMemberNames(), copied.getMemberNames()) << text;
        const Json::Value copy = kept; // a copy of a kept document outlives it
        // Drops the kept document before its copy is compared, so the copy's keys may not depend
        // on the document they came from.
        kept = Json::Value();
        EXPECT_EQ(copy, copied) << text;
    }
    // The repeated key sits in a nested object, so the rule has to hold below the root and
    // together with kept keys.
    keep.rejectDuplicateKeys = true;
    Json::Value out;
    EXPECT_FALSE(jsontext::parse(R"({"a":{"k":1,"k":2}})", out, keep));

    Json::Value first;
    Json::Value second;
    ASSERT_TRUE(jsontext::parse(R"({"shared key":1})", first, keep));
    ASSERT_TRUE(jsontext::parse(R"({"shared key":2})", second, keep));
    // memberName gives a pointer to the key's characters, and EXPECT_EQ on two such pointers
    // compares addresses, not text. Equal addresses mean that both documents use one stored key.
    const char* end = nullptr;
    EXPECT_EQ(first.begin().memberName(&end), second.begin().memberName(&end));
}

// A text with more new names than the pool keeps still reads whole (its later keys are copied), and readers
// on several threads share the pool.
TEST(JsonTextTest, KeptKeysHaveABoundAndAreSharedAcrossThreads) {
    jsontext::Rules keep;
    keep.keepKeys = true;
    std::string flood = "{";
    const std::string pad(60, 'k');
    // Each name is the 60 pad characters plus at least one digit, so this many names hold more
    // than kMaxBytes in all, and the pool cannot take every one.
    const int count = static_cast<int>(jsontext::KeyPool::kMaxBytes / pad.size()) + 100;
    for (int i = 0; i < count; ++i)
        flood += (i ? ",\"" : "\"") + pad + std::to_string(i) + "\":" + std::to_string(i);
    flood += "}";
    Json::Value out;
    ASSERT_TRUE(jsontext::parse(flood, out, keep));
    ASSERT_EQ(out.size(), static_cast<Json::ArrayIndex>(count));
    // Looks up one key from each end of the flood, since the last is read after the bound has been
    // passed.
    EXPECT_EQ(out[pad + std::to_string(count - 1)].asInt(), count - 1);
    EXPECT_EQ(out[pad + "0"].asInt(), 0);

    std::vector<std::thread> readers;
    // Sized before the threads start and not resized while they run, so each thread can write its
    // own element without a lock.
    std::vector<Json::Value> read(4);
    for (std::size_t t = 0; t < read.size(); ++t)
        readers.emplace_back([&read, &keep, t] {
            // For t = 0 this is {"thread":{"k0":[1,2],"same":true}}. "thread" and "same" are
            // common to the four readers while k0 to k3 differ, so the threads both look for the
            // same names and bring new ones.
            const std::string text = R"({"thread":{"k)" + std::to_string(t) + R"(":[1,2],"same":true}})";
            for (int i = 0; i < 50; ++i)
                jsontext::parse(text, read[t], keep);
        });
    for (auto& reader : readers)
        reader.join();
    // Reads the results only after the joins above, when no thread can still be writing them.
    for (std::size_t t = 0; t < read.size(); ++t)
        EXPECT_EQ(read[t]["thread"]["k" + std::to_string(t)][1].asInt(), 2) << t;
}

TEST(JsonTextTest, ErrorsAreReportedOnlyWhenAskedFor) {
    Json::Value out;
    std::string error;
    EXPECT_FALSE(jsontext::parse(arrays(kMaxDepth + 1), out, {}, &error));
    EXPECT_FALSE(error.empty());
    // Emptied so that the second check cannot pass on the message left by the first. One text goes
    // without a comment and the other with one, so a message is wanted on both ways through the
    // reader.
    error.clear();
    EXPECT_FALSE(jsontext::parse("/**/" + arrays(kMaxDepth + 1), out, {}, &error));
    EXPECT_FALSE(error.empty());
}

TEST(JsonTextTest, TypedLookUpsNeverStop) {
    Json::Value doc;
    ASSERT_TRUE(jsontext::parse(R"({"a":[1],"n":5})", doc));
    // Compares addresses: find answers a pointer to the member inside the document, not to a copy.
    EXPECT_EQ(jsontext::find(doc, "a"), &doc["a"]);
    EXPECT_EQ(jsontext::find(doc, "b"), nullptr);
    // A number or an array asked for a member, like the object asked for an index at the end, must
    // answer null. The library's own operator[] treats such a mismatch as an error.
    EXPECT_EQ(jsontext::find(doc["n"], "a"), nullptr);
    EXPECT_EQ(jsontext::find(doc["a"], "a"), nullptr);
    EXPECT_NE(jsontext::at(doc["a"], 0), nullptr);
    EXPECT_EQ(jsontext::at(doc["a"], 1), nullptr);
    EXPECT_EQ(jsontext::at(doc, 0), nullptr);
}

} // namespace
