#include "process/ProcessResets.h"

#include <algorithm>
#include <utility>

#include "process/Assert.h"

namespace engine {

namespace {
struct Entry {
    std::string name;
    std::function<void()> reset;
};
std::vector<Entry>& entries() {
    static std::vector<Entry> all;
    return all;
}
} // namespace

void ProcessResets::add(const std::string& name, std::function<void()> reset) {
    QUORLIND_ASSERT_MAIN_THREAD("process state");
    auto& all = entries();
    if (std::any_of(all.begin(), all.end(), [&](const Entry& e) { return e.name == name; })) return;
    all.push_back({name, std::move(reset)});
}

void ProcessResets::runAll() {
    QUORLIND_ASSERT_MAIN_THREAD("process state");
    auto& all = entries();
    // A reset may make state that registers anew; index from the back so such additions are not lost.
    for (std::size_t i = all.size(); i-- > 0;) {
        std::function<void()> reset = all[i].reset;
        if (reset) reset();
    }
}

std::vector<std::string> ProcessResets::names() {
    std::vector<std::string> out;
    for (const Entry& e : entries())
        out.push_back(e.name);
    return out;
}

} // namespace engine
