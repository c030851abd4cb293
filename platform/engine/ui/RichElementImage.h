/*
 * Holds the path of a picture beside the values that rich text parts share; the picture itself is
 * loaded later, when RichText lays out its parts.
 */
#pragma once
#include <string>

#include "engine/ui/RichElement.h"

namespace engine::ui {

// A picture placed in the line like a character.
class RichElementImage : public RichElement {
public:
    static RichElementImage* create(int tag, const Color3B& color, uint8_t opacity,
                                    const std::string& filePath) {
        return createObject<RichElementImage>(tag, color, opacity, filePath);
    }
    RichElementImage() : RichElement(Type::IMAGE) {}
    bool init(int tag, const Color3B& color, uint8_t opacity, const std::string& filePath) {
        m_filePath = filePath;
        return RichElement::init(tag, color, opacity);
    }
    // formatText reads this at each layout to load the picture and take its size.
    const std::string& getFilePath() const { return m_filePath; }

private:
    std::string m_filePath;
};

} // namespace engine::ui
