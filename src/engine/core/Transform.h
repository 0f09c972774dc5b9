// Position, rotation and scale of a game object relative to its parent; world values derived on demand.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const;

    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void setLocalPosition(const glm::vec3& p) { localPosition_ = p; }
    void setLocalRotation(const glm::quat& q) { localRotation_ = glm::normalize(q); }
    void setLocalScale(const glm::vec3& s) { localScale_ = s; }

    // Euler angles in degrees, each in [0, 360): rotation about z, then x, then y (fixed axes).
    glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(const glm::vec3& degrees);
    glm::vec3 eulerAngles() const;
    void setEulerAngles(const glm::vec3& degrees);

    glm::mat4 localMatrix() const;
    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

    glm::vec3 position() const;
    void setPosition(const glm::vec3& world);
    glm::quat rotation() const;
    void setRotation(const glm::quat& world);
    // Product of the scales up the chain (exact only without rotated non-uniform scales).
    glm::vec3 lossyScale() const;

    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;

private:
    GameObject& owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
};

// Quaternion from Euler degrees composed z first, then x, then y.
glm::quat QuatFromEuler(const glm::vec3& degrees);
// Inverse of QuatFromEuler, each angle normalised to [0, 360).
glm::vec3 EulerFromQuat(const glm::quat& q);
// Angle in [0, 360).
float NormalizeAngle(float degrees);

}  // namespace engine
