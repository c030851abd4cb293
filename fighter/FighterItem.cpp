/*
 * Holds the process-wide hook that builds body items.
 */
#include "fighter/FighterItem.h"

#include "records/GameItemInfo.h"

namespace {

// Constant-initialised, so no later dynamic initialisation can overwrite a maker registered during
// loading.
constinit FighterItem::BodyItemMaker g_bodyItemMaker = nullptr;

} // namespace

FighterItem::~FighterItem() = default;

void FighterItem::setBodyItemMaker(BodyItemMaker maker) {
    g_bodyItemMaker = maker;
}

engine::RefPtr<FighterItem> FighterItem::makeBodyItem() {
    return g_bodyItemMaker ? g_bodyItemMaker() : nullptr;
}
