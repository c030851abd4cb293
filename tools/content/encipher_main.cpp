// quorlind-encipher: enciphers content files with the file key of a settings file, through the same cipher
// the game reads them with.
//
//   quorlind-encipher --settings SETTINGS.json [--json] IN OUT [IN OUT ...]
//
// --json checks that each input is a JSON document before it is enciphered, so an authoring mistake stops the
// build instead of shipping a document the game cannot parse. Each output is replaced whole (temporary file,
// then rename). The key is never printed.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <json/json.h>

#include "bridge/AESUtils.h"
#include "bridge/Settings.h"
#include "jsontext/JsonText.h"

namespace {

bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

bool isJson(const std::string& text, std::string& errors) {
    jsontext::Rules rules;
    rules.rejectTrailingText = true;
    Json::Value doc;
    return jsontext::parse(text, doc, rules, &errors);
}

bool writeWhole(const std::string& path, const std::string& text) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path target(path);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << text;
        if (!out.flush()) return false;
    }
    fs::rename(temporary, target, ec);
    return !ec;
}

int usage() {
    std::fprintf(stderr, "usage: quorlind-encipher --settings SETTINGS.json [--json] IN OUT [IN OUT ...]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string settingsPath;
    bool checkJson = false;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--settings" && i + 1 < argc)
            settingsPath = argv[++i];
        else if (arg == "--json")
            checkJson = true;
        else
            files.push_back(arg);
    }
    if (settingsPath.empty() || files.empty() || files.size() % 2 != 0) return usage();

    const bridge::Settings settings = bridge::Settings::fromFile(settingsPath);
    if (settings.source() == bridge::Settings::Source::Missing ||
        settings.source() == bridge::Settings::Source::Malformed) {
        std::fprintf(stderr, "quorlind-encipher: cannot read the settings file %s\n", settingsPath.c_str());
        return 1;
    }
    const std::string key = settings.cipherKey();
    if (key.size() != bridge::AESUtils::kKeyLength) {
        std::fprintf(stderr, "quorlind-encipher: the settings' cipher key is not %zu characters\n",
                     bridge::AESUtils::kKeyLength);
        return 1;
    }

    for (std::size_t i = 0; i < files.size(); i += 2) {
        const std::string& in = files[i];
        const std::string& out = files[i + 1];
        std::string text;
        if (!readFile(in, text)) {
            std::fprintf(stderr, "quorlind-encipher: cannot read %s\n", in.c_str());
            return 1;
        }
        std::string errors;
        if (checkJson && !isJson(text, errors)) {
            std::fprintf(stderr, "quorlind-encipher: %s is not a JSON document:\n%s", in.c_str(),
                         errors.c_str());
            return 1;
        }
        const std::string enciphered = bridge::AESUtils::encrypt(key, text);
        if (enciphered.empty() || !writeWhole(out, enciphered)) {
            std::fprintf(stderr, "quorlind-encipher: cannot write %s\n", out.c_str());
            return 1;
        }
    }
    return 0;
}
