#pragma once
// A bone of a skeleton node: its local pose (set by the animations each update, or by hand between updates)
// and its world transform in skeleton space, with the node's horizontal mirroring already applied, so a
// mirrored skeleton's bones report negated x directly. Skeleton space has y up and counter-clockwise
// rotation.
#include <vector>

#include "engine/Geometry.h"
#include "skeleton/SkeletonData.h"

namespace skeleton {

class Bone {
public:
    explicit Bone(const BoneData& data) : m_data(&data) { setToSetupPose(); }

    const BoneData& getData() const { return *m_data; }
    const std::string& getName() const { return m_data->name; }
    int getIndex() const { return m_data->index; }
    Bone* getParent() const { return m_parent; }
    // In bone order (the order of the skeleton file).
    const std::vector<Bone*>& getChildren() const { return m_children; }

    // Local pose relative to the parent. The next update poses the bone afresh from its setup pose and the
    // animations; a hand-set value lasts until then (call SkeletonNode::updateWorldTransform to see it).
    float getX() const { return m_x; }
    float getY() const { return m_y; }
    float getRotation() const { return m_rotation; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    void setX(float v) { m_x = v; }
    void setY(float v) { m_y = v; }
    void setRotation(float degrees) { m_rotation = degrees; }
    void setScaleX(float v) { m_scaleX = v; }
    void setScaleY(float v) { m_scaleY = v; }
    void setToSetupPose();

    // World transform (skeleton space) as of the last world-transform update.
    float getWorldX() const { return m_worldX; }
    float getWorldY() const { return m_worldY; }
    engine::Vec2 getWorldPosition() const { return {m_worldX, m_worldY}; }
    // Degrees counter-clockwise of the bone's x axis; a mirrored skeleton's unrotated bone points at 180.
    float getWorldRotation() const;
    float getWorldScaleX() const;
    float getWorldScaleY() const;
    // The 2 × 2 part of the world transform: x axis (a, c), y axis (b, d).
    float getA() const { return m_a; }
    float getB() const { return m_b; }
    float getC() const { return m_c; }
    float getD() const { return m_d; }
    // A point of the bone's own space in skeleton space.
    engine::Vec2 localToWorld(const engine::Vec2& p) const {
        return {m_a * p.x + m_b * p.y + m_worldX, m_c * p.x + m_d * p.y + m_worldY};
    }
    // The end of the bone (its length along its x axis) in skeleton space.
    engine::Vec2 getWorldTip() const { return localToWorld({m_data->length, 0.f}); }

private:
    friend class SkeletonNode;
    friend class AnimationState;
    // Computes the world transform from the parent's (already current); `flipX` mirrors a root bone.
    void updateWorldTransform(bool flipX);

    const BoneData* m_data;
    Bone* m_parent = nullptr;
    std::vector<Bone*> m_children;
    float m_x = 0.f, m_y = 0.f, m_rotation = 0.f, m_scaleX = 1.f, m_scaleY = 1.f;
    float m_a = 1.f, m_b = 0.f, m_c = 0.f, m_d = 1.f, m_worldX = 0.f, m_worldY = 0.f;
};

} // namespace skeleton
