#pragma once
// Analytics events through the Java layer.
#include <string>

namespace GM {

class UMeng {
public:
    static void event(const std::string& id, const std::string& label);
    static void event(const std::string&, float) {}
};

} // namespace GM
