#pragma once
// Small pieces the kungfu screens share: typed child lookup that tolerates a missing parent, the image
// names of books, fragments and stamps, the book record of a grid position, the first six default moves,
// the tile selection marker and the scroll bar look of the tile lists.
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/Local.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"
#include "records/PlayerInfo.h"
#include "records/SkillBookInfo.h"
#include "records/SkillInfo.h"

namespace kungfu_parts {

// The keys show at most this many moves.
constexpr std::size_t kKeyCount = 6;
// The big key and the small keys after it.
constexpr int kFirstKeyTag = 298;
constexpr int kLastKeyTag = 303;
constexpr const char* kSelectMarker = "clickPage/kungfu/selectKungfu/select.png";
constexpr const char* kTileFont = "HelveticaNeueLT-Condensed";
constexpr float kFadeOutSeconds = 0.1f;

template <class T> T* child(const engine::Node* parent, const std::string& name) {
    return parent ? dynamic_cast<T*>(parent->getChildByName(name)) : nullptr;
}

inline std::string bookIcon(const std::string& category) {
    return "kungfuIcon/" + category + ".png";
}
inline std::string moveIcon(const SkillInfo& move) {
    return "iconSkill/" + move.chName + ".png";
}
// The picture of the fragment at `position` (from 0) that the player has not found.
inline std::string missingFragmentImage(const std::string& category, std::size_t position) {
    return "fragment/" + category + "/" + std::to_string(position + 1) + "_1.png";
}
inline std::string editorIcon(const std::string& category) {
    return "fragment/" + category + "/zs.png";
}
inline std::string ownedStamp() {
    return GM::Local::isChineseVersion() ? "public/have.png" : "public/have-en.png";
}
inline std::string collectStamp() {
    return GM::Local::isChineseVersion() ? "public/collect.png" : "public/collect-en.png";
}

// The player's own record of a whole book, else its configuration record, else null.
inline SkillBookInfo* bookRecord(const std::string& id) {
    PlayerInfo* p = GM::profile();
    if (!p) return nullptr;
    if (SkillBookInfo* own = p->getOneSkillBookWithConstId(id)) return own;
    return p->getOneSkillBookConstInfoWithConstId(id);
}

inline bool owns(const SkillBookInfo* book) {
    PlayerInfo* p = GM::profile();
    return book && p && p->hasOwnedSkillbook(book->id);
}

// The default moves the keys show: the first six of a longer list, else all of it.
inline std::vector<SkillInfo*> keyMovesOf(const SkillBookInfo* book) {
    std::vector<SkillInfo*> moves;
    if (!book) return moves;
    for (SkillInfo* move : book->basicSkillInfoArray) {
        if (moves.size() == kKeyCount) break;
        if (move) moves.push_back(move);
    }
    return moves;
}

// A sprite of the image, or an empty sprite when the image is unknown, so a missing picture never leaves a
// screen without the node it positions and animates.
inline engine::Sprite* sprite(const std::string& image) {
    if (engine::Sprite* s = engine::Sprite::create(image)) return s;
    return engine::Sprite::create();
}

// The hidden marker a selected tile shows behind itself.
inline void addSelectMarker(engine::Node* tile) {
    if (!tile) return;
    engine::Sprite* marker = sprite(kSelectMarker);
    marker->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const engine::Size& s = tile->getContentSize();
    marker->setPosition(s.width / 2, s.height / 2);
    marker->setVisible(false);
    marker->setName("select");
    tile->addChild(marker, -1);
}

// The fragment tiles of a book as the tile lists lay them out: three to a row from the top of the list's
// inner area, which grows to hold every row. The tiles replace whatever the list held and take touches.
template <class Tile> void layOutTileGrid(engine::ui::ScrollView* list, const std::vector<Tile*>& tiles) {
    constexpr std::size_t kColumns = 3;
    constexpr float kRowHeight = 215.f, kInnerWidth = 320.f;
    constexpr float kTileX = 120.f, kTileStepX = 192.f, kTileTop = 100.f, kTileStepY = 210.f;
    if (!list) return;
    const std::size_t rows = (tiles.size() + kColumns - 1) / kColumns;
    const float height = kRowHeight * static_cast<float>(rows);
    list->setInnerContainerSize(engine::Size(kInnerWidth, height));
    list->removeAllChildren();
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        Tile* tile = tiles[i];
        tile->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        tile->setPosition(kTileX + kTileStepX * static_cast<float>(i % kColumns),
                          height - kTileTop - kTileStepY * static_cast<float>(i / kColumns));
        list->addChild(tile);
        tile->setTouchEnabled(true);
    }
}

inline void showScrollBar(engine::ui::ScrollView* view) {
    if (!view) return;
    view->setScrollBarEnabled(true);
    view->setScrollBarAutoHideEnabled(false);
    view->setScrollBarOpacity(127);
    view->setScrollBarColor(engine::Color3B(255, 255, 255));
}

} // namespace kungfu_parts
