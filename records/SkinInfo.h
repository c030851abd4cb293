#pragma once
// The look of a stick fighter: which texture each body part wears (part ids are decimal numbers held as text)
// and the tint colour its shader receives. Held by value by the profile, the battle roles and the fighters.
#include <string>

#include "records/InfoWithJsonData.h"

class SkinInfo final : public InfoWithJsonData {
public:
    SkinInfo() = default;
    // Each part id stored as its decimal text.
    SkinInfo(int bodyId, int legId, int armId);
    SkinInfo(const SkinInfo&) = default;
    SkinInfo(SkinInfo&&) = default;
    SkinInfo& operator=(const SkinInfo&) = default;
    SkinInfo& operator=(SkinInfo&&) = default;
    ~SkinInfo() = default;

    // Copies the parts and the colour; the mirror and hasConstData stay.
    void updateWithSkinInfo(const SkinInfo& other);
    // The skin's set id: its body, or its leg when the body is empty.
    std::string getCurSkinSetId() const;

    // {"body", "leg", "arm" (texts), "startColorX", "startColorY", "startColorZ" (reals)}; the mirror is not
    // touched.
    Json::Value getJsonData() override;
    // Each of the six keys present sets its field; a missing key leaves it.
    void updateWithJsonData(Json::Value& json) override;

    struct Color3 {
        float x = 0.f;
        float y = 0.f;
        float z = 0.f;
        bool operator==(const Color3&) const = default;
    };

    std::string body = "2";
    std::string leg = "2";
    std::string arm = "2";
    Color3 startColor;
};
