/*
 * Builds a bone's world matrix from its local pose and reads angle and scale back from that
 * matrix. Parents must be updated before their children, because a child multiplies by whatever
 * its parent holds. Resetting the local pose leaves the world values unchanged until the next
 * update.
 */
#include "skeleton/Bone.h"

#include <cmath>
#include <numbers>

namespace skeleton {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.f;
constexpr float kRadToDeg = 180.f / std::numbers::pi_v<float>;
} // namespace

void Bone::setToSetupPose() {
    m_x = m_data->x;
    m_y = m_data->y;
    m_rotation = m_data->rotation;
    m_scaleX = m_data->scaleX;
    m_scaleY = m_data->scaleY;
}

void Bone::updateWorldTransform(bool flipX) {
    const float r = m_rotation * kDegToRad;
    const float cs = std::cos(r), sn = std::sin(r);
    const float la = cs * m_scaleX, lb = -sn * m_scaleY;
    const float lc = sn * m_scaleX, ld = cs * m_scaleY;
    if (!m_parent) {
        // Mirroring is a reflection of skeleton space in its y axis, applied above the roots.
        const float m = flipX ? -1.f : 1.f;
        // Negating just the x row turns a root at 30 degrees with positive scale to 150; children
        // inherit the mirroring through their parent's matrix.
        m_a = m * la;
        m_b = m * lb;
        m_c = lc;
        m_d = ld;
        m_worldX = m * m_x;
        m_worldY = m_y;
        return;
    }
    const Bone& p = *m_parent;
    m_a = p.m_a * la + p.m_b * lc;
    m_b = p.m_a * lb + p.m_b * ld;
    m_c = p.m_c * la + p.m_d * lc;
    m_d = p.m_c * lb + p.m_d * ld;
    m_worldX = p.m_a * m_x + p.m_b * m_y + p.m_worldX;
    m_worldY = p.m_c * m_x + p.m_d * m_y + p.m_worldY;
}

float Bone::getWorldRotation() const {
    return std::atan2(m_c, m_a) * kRadToDeg;
}
float Bone::getWorldScaleX() const {
    // The length of the x axis, so the sign is lost: a local scale of -2 on a root reads back as
    // 2.
    return std::sqrt(m_a * m_a + m_c * m_c);
}
float Bone::getWorldScaleY() const {
    return std::sqrt(m_b * m_b + m_d * m_d);
}

} // namespace skeleton
