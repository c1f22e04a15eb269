// object.hpp: what scene objects and components share: a lifetime that weak references can
// test, so tweens, routines and handlers never reach an object after it has been destroyed.
#pragma once

#include <cstdint>
#include <memory>

namespace engine {

struct Lifetime {
    bool alive = true;
    // How many lifetimes have ended so far. One seen alive while the count stood at n is
    // still alive while it stands at n, so a walk over many holders (the frame's tweens) reads
    // their lifetimes only after something was destroyed.
    static inline std::uint64_t ended = 0;
    void End() {
        if (alive) ++ended;
        alive = false;
    }
};

class Object {
  public:
    Object() : life_(std::make_shared<Lifetime>()) {}
    virtual ~Object() { life_->End(); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // False once the engine has destroyed the object (the end of the frame of Destroy).
    bool IsAlive() const { return life_->alive; }
    const std::shared_ptr<Lifetime>& lifetime() const { return life_; }

  protected:
    void MarkDead() { life_->End(); }

  private:
    std::shared_ptr<Lifetime> life_;
};

// A weak reference to a scene object or component: empty once the object is destroyed.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : life_(object ? object->lifetime() : nullptr), ptr_(object) {}
    Ref(T& object) : life_(object.lifetime()), ptr_(&object) {}
    template <class U>
    Ref(const Ref<U>& other) : life_(other.lifetime()), ptr_(other.get()) {}

    T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    const std::shared_ptr<Lifetime>& lifetime() const { return life_; }
    void reset() { life_.reset(), ptr_ = nullptr; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }

  private:
    std::shared_ptr<Lifetime> life_;
    T* ptr_ = nullptr;
};

}  // namespace engine
