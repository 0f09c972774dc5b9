/*
 * Stores only local position, rotation and scale, and works out world values by recursing through
 * the parents on every call. Nothing is cached, so moving a parent shows in its children at once,
 * and the cost of a world query grows with depth. World setters convert their argument into the
 * parent's space and store the local result.
 */
#include "engine/core/Transform.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

float NormalizeAngle(float degrees) {
    // fmod keeps the sign of its input: -90 stays -90 and becomes 270 below.
    float a = std::fmod(degrees, 360.0f);
    if (a < 0.0f) a += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, which must wrap to 0.
    if (a >= 360.0f) a -= 360.0f;
    return a;
}

glm::quat QuatFromEuler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The rightmost factor acts first, hence z, x, y.
    return glm::normalize(qy * qx * qz);
}

glm::vec3 EulerFromQuat(const glm::quat& q) {
    // R = Ry * Rx * Rz; glm matrices are indexed [column][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    const float m12 = m[2][1];
    // This element is -sin(x). Rounding may push it just past 1, where asin would give NaN.
    const float sx = glm::clamp(-m12, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y = 0.0f;
    float z = 0.0f;
    // Near x = ±90 degrees, y and z turn about the same axis and cannot be told apart; the other
    // branch leaves z at 0 and gives y the whole turn.
    if (std::abs(sx) < 0.9999999f) {
        z = std::atan2(m[0][1], m[1][1]);
        y = std::atan2(m[2][0], m[2][2]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {NormalizeAngle(glm::degrees(x)), NormalizeAngle(glm::degrees(y)), NormalizeAngle(glm::degrees(z))};
}

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

glm::vec3 Transform::localEulerAngles() const { return EulerFromQuat(localRotation_); }
void Transform::setLocalEulerAngles(const glm::vec3& degrees) { localRotation_ = QuatFromEuler(degrees); }
glm::vec3 Transform::eulerAngles() const { return EulerFromQuat(rotation()); }
void Transform::setEulerAngles(const glm::vec3& degrees) { setRotation(QuatFromEuler(degrees)); }

glm::mat4 Transform::localMatrix() const {
    glm::mat4 m = glm::mat4_cast(localRotation_);
    // Scaling the columns applies scale before rotation; the translation comes last.
    m[0] *= localScale_.x;
    m[1] *= localScale_.y;
    m[2] *= localScale_.z;
    m[3] = glm::vec4(localPosition_, 1.0f);
    return m;
}

glm::mat4 Transform::localToWorldMatrix() const {
    const Transform* p = parent();
    return p ? p->localToWorldMatrix() * localMatrix() : localMatrix();
}

glm::vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? glm::vec3(p->localToWorldMatrix() * glm::vec4(localPosition_, 1.0f)) : localPosition_;
}

void Transform::setPosition(const glm::vec3& world) {
    const Transform* p = parent();
    // Needs an invertible parent matrix, so no scale up the chain may be zero.
    localPosition_ = p ? glm::vec3(p->worldToLocalMatrix() * glm::vec4(world, 1.0f)) : world;
}

glm::quat Transform::rotation() const {
    const Transform* p = parent();
    return p ? glm::normalize(p->rotation() * localRotation_) : localRotation_;
}

void Transform::setRotation(const glm::quat& world) {
    const Transform* p = parent();
    // Solves parent * local = world: with turns about one axis, parent 30 and world 90 degrees
    // store 60.
    localRotation_ = glm::normalize(p ? glm::inverse(p->rotation()) * world : world);
}

glm::vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? p->lossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1.0f));
}

}  // namespace engine
