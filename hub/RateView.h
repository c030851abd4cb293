#pragma once
// The rating dialog: asks the player to rate the app, once per app version ("__hasRatedThisApp__" followed
// by the version name). Nothing in the game opens it. Main thread only.
#include <string>

#include "core/BasicLayer.h"

class RateView : public BasicLayer {
public:
    static constexpr const char* kLayoutFile = "comments.csb";
    static constexpr int kZOrder = 251;

    static RateView* create();
    static std::string ratedKey();
    // Opens the dialog on parent unless this version was rated; flag is not used.
    static void show(engine::Node* parent, bool flag);
    bool init() override;
};
