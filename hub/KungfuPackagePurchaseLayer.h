#pragma once
// The package list: each of the ten kungfu books sold as the package of all its fragments, for gold, two
// entries a row in a scroll view. The hub opens it (popUPInAppView) from the shop's package button and by its
// first-failure rule; it closes through its close delegate. Main thread only.
#include "core/BasicLayer.h"

class KungfuPackagePurchaseLayer : public BasicLayer {
public:
    static constexpr const char* kLayoutFile = "res/clickPage/specialOffer/KungfuPackage.csb";
    static constexpr float kRowGap = 40.f;
    static constexpr float kColumnStep = 500.f;
    static constexpr float kLeft = 20.f;
    static constexpr int kRows = 5;

    static KungfuPackagePurchaseLayer* create();
    bool init() override;
    void updateUI();
    void loadPackageItems(engine::Node* node);
    void buyPackage(engine::Ref* sender);

    virtual engine::Node* getRootNode() const { return m_rootNode; }
    virtual void setRootNode(engine::Node* node) { m_rootNode = node; }

private:
    engine::Node* m_rootNode = nullptr;
};
