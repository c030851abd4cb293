// Checks layout documents: kinds, key types, unknown keys and duplicate names among siblings. Folders are
// searched for "*.csb.json". Prints one line per problem; exits 1 when any file has a problem, 2 on bad
// usage.
#include <json/json.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ui/LayoutSchema.h"
#include "jsontext/JsonText.h"

namespace fs = std::filesystem;

namespace {

// Prints each problem found in one file and returns false if it cannot be read, parsed or
// validated. An earlier stage that fails ends the check, so schema problems are listed only for
// valid JSON.
bool checkFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cout << path.string() << ": cannot be read\n";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    const std::string json = text.str();

    jsontext::Rules rules;
    rules.rejectTrailingText = true;
    rules.rejectDuplicateKeys = true;
    Json::Value document;
    std::string errors;
    if (!jsontext::parse(json, document, rules, &errors)) {
        std::cout << path.string() << ": not valid JSON: " << errors << "\n";
        return false;
    }
    std::vector<std::string> problems;
    const bool ok =
        engine::ui::LayoutSchema::validate(document, engine::ui::LayoutSchema::Mode::Strict, &problems);
    for (const std::string& p : problems)
        std::cout << path.string() << ": " << p << "\n";
    return ok;
}

bool isLayout(const fs::path& p) {
    const std::string name = p.filename().string();
    // The suffix has 9 characters. Asking for more than 9 keeps the subtraction from wrapping on
    // short names and refuses a bare ".csb.json", while "a.csb.json" passes.
    return name.size() > 9 && name.compare(name.size() - 9, 9, ".csb.json") == 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: layoutcheck FILE|FOLDER...\n";
        return 2;
    }
    int files = 0;
    bool ok = true;
    for (int i = 1; i < argc; ++i) {
        const fs::path arg(argv[i]);
        std::error_code ec;
        // With an error code the test does not throw. A path that does not exist counts as no
        // folder and goes to checkFile, which reports it as unreadable.
        if (fs::is_directory(arg, ec)) {
            for (auto it = fs::recursive_directory_iterator(arg, ec);
                 !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
                if (it->is_regular_file(ec) && isLayout(it->path())) {
                    ++files;
                    // checkFile stands left of && so that it still runs after an earlier failure;
                    // swapped, the first bad file would silence all later ones.
                    ok = checkFile(it->path()) && ok;
                }
            }
        } else {
            // A file named directly is checked whatever its suffix; the name filter applies only
            // to folder searches.
            ++files;
            ok = checkFile(arg) && ok;
        }
    }
    std::cout << files << " layout file(s) checked, " << (ok ? "no problems" : "problems found") << "\n";
    return ok ? 0 : 1;
}
