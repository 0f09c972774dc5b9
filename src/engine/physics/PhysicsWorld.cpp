/*
 * Mirrors the engine's colliders, rigid bodies and joints into a Bullet world and brings the
 * results back. Components register themselves as plain pointers, and their Bullet objects live in
 * per-component handles, so whatever the world or a compound points at has to be unhooked before
 * its handle is freed. A step runs in a fixed order: colliders settle their shape and owner,
 * bodies build compounds from those, joints link bodies already in the world, Bullet simulates,
 * and poses go back to the Transforms. Trigger overlaps are then tested pair by pair with separate
 * probe objects that are not added to the world.
 */
#include "engine/physics/PhysicsWorld.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/PhysicsHandles.h"
#include "engine/physics/RigidBody.h"

namespace engine {

// Member order matters: the world holds pointers to everything above it, so it is built last and
// destroyed first.
struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
};

namespace {

// How far a Transform may differ from the pose last recorded before SyncBodies takes it as moved
// by the game.
constexpr float kPoseTolerance = 1e-5f;

// Compares each position axis and the whole quaternion. The position tolerance grows with the
// largest coordinate of p1: with 1e-5 it is 0.00001 near the origin and 0.01 at x = 1000.
bool SamePose(const glm::vec3& p1, const glm::quat& q1, const glm::vec3& p2, const glm::quat& q2, float tolerance) {
    const glm::vec4 a(q1.x, q1.y, q1.z, q1.w), b(q2.x, q2.y, q2.z, q2.w);
    const float turn = std::min(glm::length(a - b), glm::length(a + b));  // q and -q are one rotation
    // Positions far from the origin round off more when a pose goes through a parent's matrix and back.
    const float reach = std::max({1.0f, std::abs(p1.x), std::abs(p1.y), std::abs(p1.z)});
    return glm::all(glm::lessThanEqual(glm::abs(p1 - p2), glm::vec3(tolerance * reach))) && turn <= tolerance;
}

// The collider's shape centre and axes in the world.
btTransform ColliderPose(const Collider& collider, const Collider::Shape& shape) {
    // The offset is only turned here, not scaled, so the shape must already hold it at world
    // scale.
    const glm::quat q = collider.transform().rotation();
    return ToBullet(collider.transform().position() + q * shape.offset, q);
}

// The meaning of dims depends on the kind: radius in x for a sphere, half extents for a box, and
// for a capsule radius, half the cylinder's length and axis (0 is X, 2 is Z, anything else Y).
// Bullet's capsule height leaves out the caps, so dims (0.5, 1, 2) give a cylinder of length 2
// along Z and 3 overall.
std::unique_ptr<btCollisionShape> MakeShape(const Collider::Shape& s) {
    switch (s.kind) {
        case Collider::Shape::Kind::Sphere:
            return std::make_unique<btSphereShape>(s.dims.x);
        case Collider::Shape::Kind::Box:
            return std::make_unique<btBoxShape>(ToBullet(s.dims));
        case Collider::Shape::Kind::Capsule:
            if (s.dims.z == 0.0f) return std::make_unique<btCapsuleShapeX>(s.dims.x, 2.0f * s.dims.y);
            if (s.dims.z == 2.0f) return std::make_unique<btCapsuleShapeZ>(s.dims.x, 2.0f * s.dims.y);
            return std::make_unique<btCapsuleShape>(s.dims.x, 2.0f * s.dims.y);
    }
    return std::make_unique<btSphereShape>(s.dims.x);
}

// Uses the same dims as MakeShape. A box multiplies half extents, hence the 8; a capsule is a
// cylinder plus one full sphere made of its two caps.
float Volume(const Collider::Shape& s) {
    constexpr float kPi = 3.14159265f;
    switch (s.kind) {
        case Collider::Shape::Kind::Sphere:
            return 4.0f / 3.0f * kPi * s.dims.x * s.dims.x * s.dims.x;
        case Collider::Shape::Kind::Box:
            return 8.0f * s.dims.x * s.dims.y * s.dims.z;
        case Collider::Shape::Kind::Capsule:
            return kPi * s.dims.x * s.dims.x * (2.0f * s.dims.y + 4.0f / 3.0f * s.dims.x);
    }
    return 0.0f;
}

// Diagonal inertia about the body's origin: the mass shared among the parts by volume, each part's own
// inertia turned into the body's axes and moved to the origin (parallel axes). Products of inertia are
// dropped: the body's axes are taken as its principal axes.
btVector3 Inertia(const std::vector<BodyHandles::Part>& parts, float mass) {
    // With no shape there is nothing to derive inertia from, and Bullet takes zero inertia as a
    // body that cannot be turned.
    if (parts.empty()) return btVector3(0.1f, 0.1f, 0.1f) * mass;  // a ball of radius 0.5
    float total = 0.0f;
    for (const auto& p : parts) total += Volume(p.desc);
    glm::mat3 sum(0.0f);
    for (const auto& p : parts) {
        // Volumes 3 and 1 split a mass of 8 into 6 and 2. If the volumes add up to zero, the parts
        // share equally instead of dividing by zero.
        const float share = total > 0.0f ? Volume(p.desc) / total : 1.0f / parts.size();
        const float m = mass * share;
        btVector3 local;
        p.shape->calculateLocalInertia(m, local);
        const glm::mat3 r = glm::mat3_cast(p.rotation);
        const glm::mat3 own =
            r * glm::mat3(glm::vec3(local.x(), 0, 0), glm::vec3(0, local.y(), 0), glm::vec3(0, 0, local.z())) *
            glm::transpose(r);
        const glm::vec3 d = p.position;
        // A part of mass 2 at (0, 3, 0) adds 18 about X and Z and nothing about Y, the axis it
        // lies on.
        const glm::mat3 shift = m * (glm::dot(d, d) * glm::mat3(1.0f) - glm::outerProduct(d, d));
        sum += own + shift;
    }
    return btVector3(sum[0][0], sum[1][1], sum[2][2]);
}

// Counts ancestors, so a root object has depth 0 and a parent is always lower than its children.
int Depth(const GameObject& o) {
    int depth = 0;
    for (const GameObject* p = o.parent(); p; p = p->parent()) ++depth;
    return depth;
}

// Keeps the smallest distance among a pair's contact points; negative means the shapes penetrate.
// It starts huge, so a pair that yields no point reads as apart.
struct DeepestContact : btCollisionWorld::ContactResultCallback {
    btScalar deepest = BT_LARGE_FLOAT;
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        deepest = std::min(deepest, point.getDistance());
        return 0;
    }
};

}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine) : EngineSystem(engine), bullet_(std::make_unique<Bullet>()) {
    bullet_->world.setGravity(ToBullet(gravity_));
}

PhysicsWorld::~PhysicsWorld() {
    // Components are freed with the scene, before the services; anything left is only unhooked.
    for (FixedJoint* j : joints_) Release(*j);
    // Joints were released first because their constraints refer to these bodies. Bodies and
    // static objects are only taken out of the world here; the component handles own them.
    for (RigidBody* b : bodies_)
        if (b->handles_->inWorld) bullet_->world.removeRigidBody(b->handles_->body.get());
    for (Collider* c : colliders_)
        if (c->handles_->staticInWorld) bullet_->world.removeCollisionObject(c->handles_->staticObject.get());
}

void PhysicsWorld::setGravity(const glm::vec3& g) {
    if (g == gravity_) return;  // set every step by some callers: no wake-ups for nothing
    gravity_ = g;
    bullet_->world.setGravity(ToBullet(g));
    // A sleeping body would go on hanging still under the new gravity. The per-body value itself
    // is replaced in SyncSettings, since these bodies ignore the world's own gravity.
    for (RigidBody* b : bodies_)
        if (!b->isKinematic && b->handles_->inWorld) b->handles_->body->activate(true);
}

void PhysicsWorld::OnFixedStep(float dt) {
    Step(dt);
}

// Only records the pointer; the shape and any static object are made at the next SyncColliders.
void PhysicsWorld::Register(Collider* collider) {
    colliders_.push_back(collider);
}

// Must run while the collider's handles still exist, because both the owner's compound and the
// world may point into them.
void PhysicsWorld::Unregister(Collider* collider) {
    ColliderHandles& h = *collider->handles_;
    if (h.partOf) DetachPart(*h.partOf, *collider);
    if (h.staticInWorld) {
        bullet_->world.removeCollisionObject(h.staticObject.get());
        h.staticInWorld = false;
    }
    std::erase(colliders_, collider);
    // Reached without OnDestroy only when an object is freed outside the scene's destruction: drop its
    // contacts quietly, since nothing of it may be called any more.
    contacts_.Drop(collider);
}

// The body starts with an empty compound and a mass of 1, and stays out of the world until
// AddToWorld.
void PhysicsWorld::Register(RigidBody* body) {
    BodyHandles& h = *body->handles_;
    h.compound = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, h.compound.get(), Inertia({}, 1.0f));
    h.body = std::make_unique<btRigidBody>(info);
    // Stops Bullet from overwriting the body's gravity when it is added or the world's gravity
    // changes, so SyncSettings can decide it per body from useGravity.
    h.body->setFlags(h.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    h.body->setUserPointer(body);
    bodies_.push_back(body);
}

// Constraints go first since they hold references to the Bullet body, then the body leaves the
// world. Colliders may outlive it, so their partOf and owner pointers are cleared too.
void PhysicsWorld::Unregister(RigidBody* body) {
    BodyHandles& h = *body->handles_;
    for (FixedJoint* j : joints_)
        if (j->handles_->heldA == h.body.get() || j->handles_->heldB == h.body.get()) Release(*j);
    if (h.inWorld) bullet_->world.removeRigidBody(h.body.get());
    h.inWorld = false;
    for (const auto& part : h.parts)
        if (part.collider->handles_->partOf == body) part.collider->handles_->partOf = nullptr;
    for (Collider* c : colliders_)
        if (c->handles_->owner == body) c->handles_->owner = nullptr;
    std::erase(bodies_, body);
}

void PhysicsWorld::Register(FixedJoint* joint) {
    joints_.push_back(joint);
}

void PhysicsWorld::Unregister(FixedJoint* joint) {
    Release(*joint);
    std::erase(joints_, joint);
}

// Does nothing when no constraint is held. Otherwise the held bodies must still exist, as Bullet
// reaches into them while removing it; that is why bodies release their joints before leaving the
// world.
void PhysicsWorld::Release(FixedJoint& joint) {
    JointHandles& h = *joint.handles_;
    if (!h.constraint) return;
    bullet_->world.removeConstraint(h.constraint.get());
    if (h.heldA) h.heldA->activate();
    h.constraint.reset();
    h.heldA = h.heldB = nullptr;
}

// Makes, keeps or drops each joint's constraint to match its fields. It runs after SyncBodies so
// that world membership and poses are already those of this step.
void PhysicsWorld::SyncJoints() {
    for (FixedJoint* joint : joints_) {
        JointHandles& h = *joint->handles_;
        RigidBody* own = joint->gameObject().GetComponent<RigidBody>();
        btRigidBody* a = own && own->live() && own->handles_->inWorld ? own->handles_->body.get() : nullptr;
        // A connectedBody that was never set leaves b null, which fixes the body to the world.
        bool want = joint->enabled && a != nullptr;
        btRigidBody* b = nullptr;
        if (want && joint->connectedBody.key()) {
            // Set once and since destroyed: nothing to hold on to (not the world).
            RigidBody* other = joint->connectedBody.get();
            if (!other || other == own || !other->live() || !other->handles_->inWorld)
                want = false;
            else
                b = other->handles_->body.get();
        }
        // When the connected body changes, the old constraint goes here and a new one is made
        // below in the same pass, at the poses of that moment.
        if (h.constraint && (!want || h.heldA != a || h.heldB != b)) Release(*joint);
        if (!want || h.constraint) continue;
        btTransform inA;
        inA.setIdentity();
        // Expresses A's current pose in B's space, so the constraint starts out satisfied and
        // pulls nothing. With A at (3, 0, 0) and B at (1, 0, 0), both unturned, inB is (2, 0, 0).
        const btTransform inB = b ? b->getWorldTransform().inverse() * a->getWorldTransform() : a->getWorldTransform();
        h.constraint = std::make_unique<btFixedConstraint>(*a, b ? *b : btTypedConstraint::getFixedBody(), inA, inB);
        // The flag turns off collisions between the two linked bodies, which may well overlap.
        bullet_->world.addConstraint(h.constraint.get(), true);
        h.heldA = a;
        h.heldB = b;
        a->activate();
        if (b) b->activate();
    }
}

// Makes a force use the fields as they are now, not as of the last step: after mass goes from 1 to
// 4, an impulse of 8 adds a speed of 2, not 8.
void PhysicsWorld::Prepare(RigidBody& body) {
    if (body.live() && !body.handles_->inWorld) AddToWorld(body);
    SyncSettings(body);
}

void PhysicsWorld::AddToWorld(RigidBody& body) {
    BodyHandles& h = *body.handles_;
    if (h.inWorld) return;
    // Settings come before the add because Bullet picks the collision filter group from the body's
    // kinematic flag at that moment.
    SyncSettings(body);
    bullet_->world.addRigidBody(h.body.get());
    h.inWorld = true;
}

// Joints let go first, and SyncJoints makes them again once the body is back, at the poses it then
// has. The fresh flag makes SyncBodies place the body from its Transform.
void PhysicsWorld::RemoveFromWorld(RigidBody& body) {
    BodyHandles& h = *body.handles_;
    if (!h.inWorld) return;
    for (FixedJoint* j : joints_)
        if (j->handles_->heldA == h.body.get() || j->handles_->heldB == h.body.get()) Release(*j);
    bullet_->world.removeRigidBody(h.body.get());
    h.inWorld = false;
    // Back in play it starts again from its Transform, at rest.
    h.body->setLinearVelocity(btVector3(0, 0, 0));
    h.body->setAngularVelocity(btVector3(0, 0, 0));
    h.body->clearForces();
    h.fresh = true;
}

// Mass, kinematic state and gravity are written only when they differ from what was last applied,
// so a resting body is not woken at each step.
void PhysicsWorld::SyncSettings(RigidBody& body) {
    BodyHandles& h = *body.handles_;
    btRigidBody& b = *h.body;
    const bool kinematic = body.isKinematic;
    float mass = body.mass;
    // Written as a negated test so that NaN fails it too. A mass of 0 would turn the body static
    // in Bullet. The warning is logged once per body.
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        if (!h.warnedMass)
            spdlog::warn("RigidBody on \"{}\" has mass {}; it weighs 1e-7 kg instead", body.gameObject().name(), mass);
        h.warnedMass = true;
        mass = 1e-7f;
    }
    if (kinematic != h.kinematicApplied || mass != h.massApplied || h.massDirty) {
        // The filter group is fixed when a body is added, so a change of kinematic state needs a
        // removal and a new add.
        const bool readd = h.inWorld && kinematic != h.kinematicApplied;
        if (readd) bullet_->world.removeRigidBody(&b);
        if (kinematic) {
            b.setCollisionFlags(b.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            b.setMassProps(0.0f, btVector3(0, 0, 0));
            // A kinematic body must not fall asleep, and Bullet does not leave this state through
            // an ordinary activate, which is why the way back below forces ACTIVE_TAG.
            b.forceActivationState(DISABLE_DEACTIVATION);
        } else {
            b.setCollisionFlags(b.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            b.setMassProps(mass, Inertia(h.parts, mass));
            if (h.kinematicApplied) b.forceActivationState(ACTIVE_TAG);
        }
        if (kinematic != h.kinematicApplied) {
            // A body let go keeps none of the speed it was moved with.
            b.setLinearVelocity(btVector3(0, 0, 0));
            b.setAngularVelocity(btVector3(0, 0, 0));
            b.setInterpolationLinearVelocity(btVector3(0, 0, 0));
            b.setInterpolationAngularVelocity(btVector3(0, 0, 0));
        }
        // Setting the mass changes only the local inertia; the world tensor that torques use has
        // to be refreshed separately.
        b.updateInertiaTensor();
        if (readd) bullet_->world.addRigidBody(&b);
        h.kinematicApplied = kinematic;
        h.massApplied = mass;
        h.massDirty = false;
        b.activate();
    }
    b.setLinearFactor(body.freezePosition ? btVector3(0, 0, 0) : btVector3(1, 1, 1));
    b.setAngularFactor(body.freezeRotation ? btVector3(0, 0, 0) : btVector3(1, 1, 1));
    const btVector3 g = body.useGravity && !kinematic ? ToBullet(gravity_) : btVector3(0, 0, 0);
    if (g != b.getGravity()) {
        b.setGravity(g);
        if (!kinematic) b.activate();
    }
    // A Bullet body has one friction and one bounciness, so the first part, the earliest created
    // of its colliders, sets them for the whole compound.
    if (!h.parts.empty()) {
        b.setFriction(h.parts.front().collider->friction);
        b.setRestitution(h.parts.front().collider->bounciness);
    }
}

// Gathers the solid colliders this body owns and swaps the compound only if the set, a shape or a
// relative pose changed. It reads owner, shape and built, so SyncColliders must have run first.
void PhysicsWorld::RebuildParts(RigidBody& body) {
    BodyHandles& h = *body.handles_;
    const glm::vec3 origin = body.transform().position();
    const glm::quat inverse = glm::inverse(body.transform().rotation());
    std::vector<BodyHandles::Part> wanted;
    for (Collider* c : colliders_) {
        const ColliderHandles& ch = *c->handles_;
        if (!ch.live || ch.owner != &body || c->isTrigger || !ch.shape) continue;
        const glm::quat q = c->transform().rotation();
        const glm::vec3 p = c->transform().position() + q * ch.built.offset;
        // Turns the world pose into the body's space. For a body at (10, 0, 0) turned 90 degrees
        // about Y, a shape at (10, 0, 2) becomes a part at (-2, 0, 0).
        wanted.push_back({c, ch.shape.get(), ch.built, inverse * (p - origin), glm::normalize(inverse * q)});
    }
    const bool same = wanted.size() == h.parts.size() &&
                      std::equal(wanted.begin(), wanted.end(), h.parts.begin(), [](const auto& x, const auto& y) {
                          // The relative poses are recomputed from world poses and carry rounding;
                          // an exact test would rebuild moving bodies again and again, losing
                          // their cached contacts.
                          return x.collider == y.collider && x.shape == y.shape &&
                                 SamePose(x.position, x.rotation, y.position, y.rotation, 1e-5f);
                      });
    if (same) return;
    btRigidBody& b = *h.body;
    const bool wasIn = h.inWorld;
    if (wasIn) bullet_->world.removeRigidBody(&b);
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(wanted.size()));
    for (const auto& part : wanted) compound->addChildShape(ToBullet(part.position, part.rotation), part.shape);
    // The body switches to the new compound before the next line frees the old one.
    b.setCollisionShape(compound.get());
    h.compound = std::move(compound);
    // A collider moved to another body may already have been claimed by it earlier in this pass,
    // so only links that still name this body are cleared.
    for (const auto& part : h.parts)
        if (part.collider->handles_->partOf == &body) part.collider->handles_->partOf = nullptr;
    for (const auto& part : wanted) part.collider->handles_->partOf = &body;
    h.parts = std::move(wanted);
    // SyncSettings, called next by SyncBodies, works out the inertia again from the new parts.
    h.massDirty = true;
    if (wasIn) bullet_->world.addRigidBody(&b);
}

void PhysicsWorld::DetachPart(RigidBody& body, Collider& collider) {
    BodyHandles& h = *body.handles_;
    auto it = std::find_if(h.parts.begin(), h.parts.end(), [&](const auto& p) { return p.collider == &collider; });
    if (it == h.parts.end()) return;
    // The shape is about to be freed or replaced: the compound must not keep pointing at it.
    const bool wasIn = h.inWorld;
    if (wasIn) bullet_->world.removeRigidBody(h.body.get());
    h.compound->removeChildShape(it->shape);
    h.parts.erase(it);
    if (collider.handles_->partOf == &body) collider.handles_->partOf = nullptr;
    h.massDirty = true;
    if (wasIn) bullet_->world.addRigidBody(h.body.get());
}

// Sorts each collider into one of three roles: part of a body, static object, or trigger, which
// gets only a probe. Solid live colliders without an owner become static.
void PhysicsWorld::SyncColliders() {
    for (Collider* c : colliders_) {
        ColliderHandles& h = *c->handles_;
        h.live = c->live();
        h.owner = h.live ? c->attachedRigidBody() : nullptr;
        const bool wantStatic = h.live && !c->isTrigger && !h.owner;
        if (!wantStatic && h.staticInWorld) {
            bullet_->world.removeCollisionObject(h.staticObject.get());
            h.staticInWorld = false;
        }
        if (!h.live) continue;
        const Collider::Shape shape = c->WorldShape();
        if (!h.shape || !(shape == h.built)) {
            // Everything that uses the old shape lets go before the assignment below frees it; the
            // probe and static object are pointed at the new shape right after.
            if (h.partOf) DetachPart(*h.partOf, *c);
            if (h.staticInWorld) {
                bullet_->world.removeCollisionObject(h.staticObject.get());
                h.staticInWorld = false;
            }
            h.shape = MakeShape(shape);
            h.built = shape;
            if (h.probe) h.probe->setCollisionShape(h.shape.get());
            if (h.staticObject) h.staticObject->setCollisionShape(h.shape.get());
        }
        if (!wantStatic) continue;
        if (!h.staticObject) {
            h.staticObject = std::make_unique<btCollisionObject>();
            h.staticObject->setCollisionShape(h.shape.get());
            h.staticObject->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            h.staticObject->setUserPointer(c);
        }
        // Set at every step so the static shape follows its Transform. It has no velocity, so a
        // moved one jumps rather than sweeps.
        h.staticObject->setWorldTransform(ColliderPose(*c, h.built));
        h.staticObject->setFriction(c->friction);
        h.staticObject->setRestitution(c->bounciness);
        if (!h.staticInWorld) {
            // The mask leaves out the static group, so static objects are not paired with each
            // other, nor with kinematic bodies, which Bullet files in that group too.
            bullet_->world.addCollisionObject(h.staticObject.get(), btBroadphaseProxy::StaticFilter,
                                              btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            h.staticInWorld = true;
        }
    }
}

void PhysicsWorld::SyncBodies(float dt) {
    for (RigidBody* body : bodies_) {
        BodyHandles& h = *body->handles_;
        if (!body->live()) {
            RemoveFromWorld(*body);
            continue;
        }
        // Order counts: new parts mark the mass dirty, SyncSettings then applies it, and only then
        // may the body enter the world.
        RebuildParts(*body);
        SyncSettings(*body);
        AddToWorld(*body);
        btRigidBody& b = *h.body;
        const glm::vec3 p = body->transform().position();
        const glm::quat q = body->transform().rotation();
        // WriteBack recorded the pose it left, so a difference here means the game moved the
        // Transform since.
        const bool moved = !SamePose(p, q, h.lastPosition, h.lastRotation, kPoseTolerance);
        if (h.fresh || h.teleport || (!body->isKinematic && moved)) {
            // Put there: no sweep, so a kinematic body pushes nothing on the way.
            b.setWorldTransform(ToBullet(p, q));
            b.setInterpolationWorldTransform(b.getWorldTransform());
            if (body->isKinematic) {
                b.setInterpolationLinearVelocity(btVector3(0, 0, 0));
                b.setInterpolationAngularVelocity(btVector3(0, 0, 0));
            }
            b.updateInertiaTensor();
            b.activate();
            h.fresh = h.teleport = false;
        } else if (body->isKinematic) {
            // Moving 0.1 in a step of 0.02 seconds gives a speed of 5, which pushes what it meets;
            // an unmoved body gets zero.
            b.setWorldTransform(ToBullet(p, q));  // Bullet derives its velocity from the last pose
        }
        h.lastPosition = p;
        h.lastRotation = q;
        if (!body->isKinematic) {
            // Dividing slows the body without ever reversing it: speed 10 with drag 1 and a step
            // of 0.02 becomes about 9.8, and even drag 100 leaves 3.3. Negative drag counts as
            // zero.
            b.setLinearVelocity(body->freezePosition
                                    ? btVector3(0, 0, 0)
                                    : b.getLinearVelocity() / (1.0f + std::max(0.0f, body->drag) * dt));
            b.setAngularVelocity(body->freezeRotation
                                     ? btVector3(0, 0, 0)
                                     : b.getAngularVelocity() / (1.0f + std::max(0.0f, body->angularDrag) * dt));
        }
    }
}

// Were a child written first, moving its parent afterwards would carry it away from its simulated
// pose.
void PhysicsWorld::WriteBack() {
    std::vector<RigidBody*>& moving = writeScratch_;
    moving.clear();
    for (RigidBody* body : bodies_)
        if (body->handles_->inWorld && !body->isKinematic) moving.push_back(body);
    // Parents first: a child body's local pose is taken against its parent's new pose.
    std::stable_sort(moving.begin(), moving.end(), [](const RigidBody* x, const RigidBody* y) {
        return Depth(x->gameObject()) < Depth(y->gameObject());
    });
    for (RigidBody* body : moving) {
        BodyHandles& h = *body->handles_;
        btRigidBody& b = *h.body;
        const float maxSpin = std::max(0.0f, body->maxAngularVelocity);
        const btVector3 w = b.getAngularVelocity();
        // Scales the spin down and keeps its axis: (0, 10, 0) with a limit of 7 becomes (0, 7, 0).
        // This happens after the step, so the limit takes effect from the next one.
        if (w.length() > maxSpin) b.setAngularVelocity(w.length() > 0 ? w * (maxSpin / w.length()) : w);
        const btTransform& t = b.getWorldTransform();
        body->transform().setPosition(ToGlm(t.getOrigin()));
        body->transform().setRotation(ToGlm(t.getRotation()));
        // Read back from the Transform rather than from Bullet, so rounding through the parent's
        // matrix is included and does not look like a move by the game.
        h.lastPosition = body->transform().position();
        h.lastRotation = body->transform().rotation();
    }
}

void PhysicsWorld::Step(float dt) {
    if (contacts_.delivering()) return;  // a callback asked for a step: contacts are already being reported
    // Negated so that NaN is turned away along with zero and negative steps.
    if (!(dt > 0.0f)) return;
    SyncColliders();
    SyncBodies(dt);
    SyncJoints();
    // Zero substeps makes Bullet advance once by exactly dt, with no time carried over and no
    // interpolated poses.
    bullet_->world.stepSimulation(dt, 0, dt);
    WriteBack();
    FindContacts();
    // Counted after the reports, so a trigger callback still sees the number of steps before this
    // one.
    ++steps_;
}

// Uses live and owner as SyncColliders left them at the start of the step, but poses from after
// WriteBack.
void PhysicsWorld::FindContacts() {
    contacts_.BeginStep();

    // Every live shape at its pose after the step; pairs are culled by bounds, then tested exactly.
    std::vector<Collider*>& live = liveScratch_;
    live.clear();
    bool anyTrigger = false;
    for (Collider* c : colliders_) {
        ColliderHandles& h = *c->handles_;
        if (!h.live || !h.shape) continue;
        if (!h.probe) {
            h.probe = std::make_unique<btCollisionObject>();
            h.probe->setCollisionShape(h.shape.get());
            h.probe->setUserPointer(c);
        }
        h.probe->setWorldTransform(ColliderPose(*c, h.built));
        live.push_back(c);
        anyTrigger = anyTrigger || c->isTrigger;
    }
    // The pair loop is quadratic, 4950 pairs for 100 colliders, so it is skipped when no trigger
    // is live.
    if (anyTrigger) {
        std::vector<std::array<btVector3, 2>> bounds(live.size());
        for (std::size_t i = 0; i < live.size(); ++i) {
            const ColliderHandles& h = *live[i]->handles_;
            h.shape->getAabb(h.probe->getWorldTransform(), bounds[i][0], bounds[i][1]);
        }
        for (std::size_t i = 0; i < live.size(); ++i) {
            for (std::size_t j = i + 1; j < live.size(); ++j) {
                Collider* a = live[i];
                Collider* b = live[j];
                if (!a->isTrigger && !b->isTrigger) continue;
                if (&a->gameObject() == &b->gameObject()) continue;
                const RigidBody* ownerA = a->handles_->owner;
                const RigidBody* ownerB = b->handles_->owner;
                if (ownerA == ownerB) continue;  // no body at all, or two shapes of one body
                // Cheap box test that spares most distant pairs the exact shape test below.
                if (!TestAabbAgainstAabb2(bounds[i][0], bounds[i][1], bounds[j][0], bounds[j][1])) continue;
                DeepestContact result;
                bullet_->world.contactPairTest(a->handles_->probe.get(), b->handles_->probe.get(), result);
                if (!(result.deepest < 0.0f)) continue;  // touching is not overlapping
                contacts_.Touch(a, b);
            }
        }
    }
    // Runs even if no trigger was live, so that contacts from the step before can still end.
    contacts_.ReportStep();
}

std::size_t PhysicsWorld::contactCount() const {
    return contacts_.Count();
}

bool PhysicsWorld::InContact(const Collider& a, const Collider& b) const {
    return contacts_.InContact(a, b);
}

void PhysicsWorld::OnColliderDestroyed(Collider& collider, bool objectGoing) {
    contacts_.OnColliderDestroyed(collider, objectGoing);
}

}  // namespace engine
