#pragma once
// The screens the hub opens (its menu's pop-ups and a map card's book selection) belong to the layer above
// it: that layer registers how each is made as its library loads. A screen not registered opens nothing.
class BasicLayer;
class SkillBookInfo;
namespace engine {
class Node;
}

struct HubScreens {
    BasicLayer* (*kungfu)() = nullptr;
    BasicLayer* (*help)(SkillBookInfo* book, int index) = nullptr;
    BasicLayer* (*personal)() = nullptr;
    BasicLayer* (*settings)() = nullptr;
    // The pre-battle book selection for the map card at `card`.
    engine::Node* (*selection)(int card) = nullptr;

    static void set(const HubScreens& screens);
    static const HubScreens& registered();
};
