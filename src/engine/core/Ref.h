// Checked references to engine objects: a Ref goes null when its object is destroyed,
// so a tween or delayed call on a destroyed door does nothing instead of crashing.
#pragma once

#include <memory>

namespace engine {

class Object;

// Shared by an object and every Ref to it; the object clears it in its destructor.
struct LifeToken {
    Object* object = nullptr;
};

// Base of everything a Ref can point at (game objects and components).
class Object {
public:
    Object() : token_(std::make_shared<LifeToken>(LifeToken{this})) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { token_->object = nullptr; }

    const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }

private:
    std::shared_ptr<LifeToken> token_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : token_(object ? object->lifeToken() : nullptr) {}

    T* get() const { return token_ && token_->object ? static_cast<T*>(token_->object) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool alive() const { return get() != nullptr; }
    // Identity of the object pointed at, valid even after its destruction (for kill-by-target lookups).
    const void* key() const { return token_.get(); }
    bool operator==(const Ref& other) const { return token_ == other.token_; }

private:
    std::shared_ptr<LifeToken> token_;
};

}  // namespace engine
