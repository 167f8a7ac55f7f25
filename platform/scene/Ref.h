// A weak reference to a scene object or component: reads as null once the
// target is destroyed, so records that outlive their scene (a job whose
// destination was in an unloaded world) never point at freed memory.
#pragma once

#include <memory>

namespace engine {

// The token that a referable thing holds; references watch it.
class Lifetime {
public:
    Lifetime() : m_token(std::make_shared<char>(0)) {}
    Lifetime(const Lifetime&) : Lifetime() {}
    Lifetime& operator=(const Lifetime&) { return *this; }
    void end() { m_token.reset(); }
    std::weak_ptr<char> watch() const { return m_token; }

private:
    std::shared_ptr<char> m_token;
};

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) {
            m_ptr = target;
            m_alive = target->lifetime().watch();
        }
    }
    Ref(T& target) : Ref(&target) {}
    template <typename U>
    Ref(const Ref<U>& other) : m_ptr(other.get()), m_alive(other.m_alive) {}

    T* get() const { return m_alive.expired() ? nullptr : m_ptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
    void reset() { *this = Ref(); }

private:
    template <typename U>
    friend class Ref;
    T* m_ptr = nullptr;
    std::weak_ptr<char> m_alive;
};

}  // namespace engine
