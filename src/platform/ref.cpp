/*
 * Turns a reference's stored handle back into a live pointer and words the ContentError thrown
 * when there is none, so the templates in the header need not repeat either.
 */
#include "platform/ref.h"

#include "platform/component.h"
#include "platform/scene_object.h"

namespace wh {

namespace {
std::string qualified(const char* owner, const char* field)
{
    if (field == nullptr) return "an unnamed reference";
    return owner != nullptr ? std::string(owner) + "." + field : std::string(field);
}
}  // namespace

std::string RefBase::describe() const { return qualified(owner_, field_); }

void RefBase::throw_missing() const { throw ContentError(describe() + " is missing"); }

SceneObject* RefBase::object() const
{
    void* p = HandleTable::resolve(handle_);
    if (p == nullptr) return nullptr;
    // The table returns an untyped pointer, so it has to be cast to the type it was registered as;
    // component_ records which.
    return component_ ? &static_cast<Component*>(p)->object() : static_cast<SceneObject*>(p);
}

Component* RefBase::component() const
{
    return component_ ? static_cast<Component*>(HandleTable::resolve(handle_)) : nullptr;
}

std::string RefListBase::describe(long long index) const
{
    return qualified(owner_, field_) + "[" + std::to_string(index) + "]";
}

void RefListBase::throw_missing(long long index) const
{
    // The sign is tested before the cast, which would turn -1 into a huge size. Index 3 in a list
    // of 3 adds "(the list holds 3)"; an empty entry within range does not.
    if (index < 0 || static_cast<std::size_t>(index) >= size())
        throw ContentError(describe(index) + " is missing (the list holds " + std::to_string(size()) +
                           ")");
    throw ContentError(describe(index) + " is missing");
}

}  // namespace wh
