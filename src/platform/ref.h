#pragma once
// Checked references from components to scene objects and to other components.
//
// A component's fields that the scene fills are `Ref<T>` and `RefList<T>`. They hold handles, not
// pointers, so a reference to something destroyed reads as missing instead of dangling. Reaching
// through a missing reference or past the end of a list throws ContentError naming the component
// and the field; the engine catches it where it called the game (a hook, a button handler, one
// step of a routine), logs it as an error line and stops just that step. The game runs on.

#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/handle.h"

namespace wh {

class SceneObject;
class Component;

// A content or programming error met while running game code: a missing reference, a list
// index out of range. The text names the component and the field.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws ContentError with `what` unless `p` is set; returns *p.
template <class T>
T& require(T* p, const std::string& what)
{
    if (p == nullptr) throw ContentError(what + " is missing");
    return *p;
}

// The part of a reference that does not depend on its target type: the handle, and the names
// used in error lines and by the inspector.
class RefBase {
public:
    // Names the reference for error lines: `owner` is the component class, `field` its field.
    void bind_name(const char* owner, const char* field)
    {
        owner_ = owner;
        field_ = field;
    }
    std::string describe() const;

    // The target as an object (a component stands for its own object), or nullptr.
    SceneObject* object() const;
    // The target component, or nullptr (always nullptr for object references).
    Component* component() const;

    explicit operator bool() const { return HandleTable::resolve(handle_) != nullptr; }

protected:
    explicit RefBase(bool component) : component_(component) {}
    [[noreturn]] void throw_missing() const;

    Handle handle_;
    bool component_;
    const char* owner_ = nullptr;
    const char* field_ = nullptr;
};

template <class T>
class Ref : public RefBase {
public:
    static constexpr bool is_component = !std::is_same_v<T, SceneObject>;

    Ref() : RefBase(is_component) {}
    Ref(T* target) : RefBase(is_component) { *this = target; }  // NOLINT: implicit on purpose
    Ref(T& target) : Ref(&target) {}                              // NOLINT
    Ref(const Ref& other) : RefBase(is_component) { handle_ = other.handle_; }
    // Copying a reference copies its target, never its name: a field keeps its own name.
    Ref& operator=(const Ref& other)
    {
        handle_ = other.handle_;
        return *this;
    }
    Ref& operator=(T* target)
    {
        handle_ = target != nullptr ? target->handle() : Handle{};
        return *this;
    }

    // The target, or nullptr when the reference is empty or its target is gone.
    T* get_if() const
    {
        void* p = HandleTable::resolve(handle_);
        if constexpr (is_component)
            return static_cast<T*>(static_cast<Component*>(p));
        else
            return static_cast<SceneObject*>(p);
    }
    // The target; throws ContentError when it is missing.
    T& get() const
    {
        T* p = get_if();
        if (p == nullptr) throw_missing();
        return *p;
    }
    T* operator->() const { return &get(); }
    T& operator*() const { return get(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.handle_ == b.handle_; }
    friend bool operator==(const Ref& a, const T* b) { return a.get_if() == b; }
};

// A list of references filled in the scene (a per-level list, a list of camera views).
class RefListBase {
public:
    void bind_name(const char* owner, const char* field)
    {
        owner_ = owner;
        field_ = field;
    }
    virtual ~RefListBase() = default;
    virtual std::size_t size() const = 0;
    virtual const RefBase& entry(std::size_t i) const = 0;

protected:
    [[noreturn]] void throw_missing(long long index) const;
    std::string describe(long long index) const;

    const char* owner_ = nullptr;
    const char* field_ = nullptr;
};

template <class T>
class RefList : public RefListBase {
public:
    RefList() = default;
    RefList(std::initializer_list<T*> targets)
    {
        for (T* t : targets) items_.emplace_back(t);
    }
    RefList(const RefList& other) : RefListBase(), items_(other.items_) {}
    RefList& operator=(const RefList& other)
    {
        items_ = other.items_;
        return *this;
    }

    std::size_t size() const override { return items_.size(); }
    const RefBase& entry(std::size_t i) const override { return items_.at(i); }

    void push_back(T* target) { items_.emplace_back(target); }
    void resize(std::size_t n) { items_.resize(n); }
    void set(std::size_t i, T* target) { items_.at(i) = target; }

    // Entry i; throws ContentError when i is outside the list or the entry is missing.
    T& operator[](long long i) const
    {
        T* p = get_if(i);
        if (p == nullptr) throw_missing(i);
        return *p;
    }
    // Entry i, or nullptr when i is outside the list or the entry is missing.
    T* get_if(long long i) const
    {
        if (i < 0 || static_cast<std::size_t>(i) >= items_.size()) return nullptr;
        return items_[static_cast<std::size_t>(i)].get_if();
    }

private:
    std::vector<Ref<T>> items_;
};

}  // namespace wh
