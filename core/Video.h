#pragma once
// Video frame extraction: not served on this platform.
#include <functional>
#include <string>

namespace GM {

class Video {
public:
    static void extractImageFromVideo(const std::string&, std::function<void(std::string)>) {}
    static void cancelExtractImageFromVideo() {}
};

} // namespace GM
