#pragma once
// Fields and handlers by name.
//
// Every component lists its fields once, with WH_FIELDS, and its button handlers (also the
// operations reachable as delayed calls by name) once, with WH_HANDLERS. The engine uses the
// field list to give each reference its name for error lines; the runner, the window's debug
// panel and tests read fields through the same list (`GAMEPLAY.LEVELINDEX`).
//
//     class NextTrigger : public wh::Component {
//         WH_COMPONENT(NextTrigger)
//     public:
//         wh::Ref<wh::SceneObject> Particle;
//         WH_FIELDS(Particle)
//         void collect();
//         WH_HANDLERS(collect)
//     };

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/fwd.hpp>

#include "platform/pp_for_each.h"

namespace wh {

class RefBase;
class RefListBase;
struct ButtonBinding;
struct Colour;
struct Material;
struct VisualPart;

// An enum field seen by name: its value as a number and the names of its values, in order. An
// enum lists its names with a function `enum_names(E)` beside it (found by argument lookup).
class EnumField {
public:
    template <class E>
        requires std::is_enum_v<E>
    explicit EnumField(E& value)
        : value_(&value), names_(enum_names(value)), get_(&get_as<E>), set_(&set_as<E>)
    {
    }
    int get() const { return get_(value_); }
    void set(int v) const { set_(value_, v); }
    std::span<const char* const> names() const { return names_; }
    // The value's name, or its number when it has none.
    std::string name() const
    {
        const int v = get();
        if (v >= 0 && static_cast<std::size_t>(v) < names_.size()) return names_[static_cast<std::size_t>(v)];
        return std::to_string(v);
    }

private:
    template <class E>
    static int get_as(const void* p)
    {
        return static_cast<int>(*static_cast<const E*>(p));
    }
    template <class E>
    static void set_as(void* p, int v)
    {
        *static_cast<E*>(p) = static_cast<E>(v);
    }

    void* value_;
    std::span<const char* const> names_;
    int (*get_)(const void*);
    void (*set_)(void*, int);
};

// Sees each listed field of a component. Override the kinds of interest; the rest are skipped.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void field(const char* /*name*/, bool& /*value*/) {}
    virtual void field(const char* /*name*/, int& /*value*/) {}
    virtual void field(const char* /*name*/, float& /*value*/) {}
    virtual void field(const char* /*name*/, std::string& /*value*/) {}
    // A list of pictures or other names.
    virtual void field(const char* /*name*/, std::vector<std::string>& /*value*/) {}
    virtual void field(const char* /*name*/, RefBase& /*value*/) {}
    virtual void field(const char* /*name*/, RefListBase& /*value*/) {}
    virtual void field(const char* /*name*/, glm::vec2& /*value*/) {}
    virtual void field(const char* /*name*/, glm::vec3& /*value*/) {}
    virtual void field(const char* /*name*/, glm::quat& /*value*/) {}
    virtual void field(const char* /*name*/, Colour& /*value*/) {}
    virtual void field(const char* /*name*/, const EnumField& /*value*/) {}
    // A shared material; empty when the field has none.
    virtual void field(const char* /*name*/, std::shared_ptr<Material>& /*value*/) {}
    virtual void field(const char* /*name*/, std::vector<VisualPart>& /*value*/) {}
    virtual void field(const char* /*name*/, std::vector<ButtonBinding>& /*value*/) {}
};

// One listed field to the visitor: enums as EnumField, everything else as itself.
template <class T>
void visit_field(FieldVisitor& visitor, const char* name, T& value)
{
    if constexpr (std::is_enum_v<T>)
        visitor.field(name, EnumField(value));
    else
        visitor.field(name, value);
}

namespace detail {
template <std::size_t A, std::size_t B>
constexpr std::array<const char*, A + B> join_names(const std::array<const char*, A>& a,
                                                    const std::array<const char*, B>& b)
{
    std::array<const char*, A + B> out{};
    for (std::size_t i = 0; i < A; ++i) out[i] = a[i];
    for (std::size_t i = 0; i < B; ++i) out[A + i] = b[i];
    return out;
}
template <class Self, class Base>
void call_handler(Self& self, void (Base::*fn)(), std::optional<int> /*arg*/)
{
    (self.*fn)();
}
template <class Self, class Base>
void call_handler(Self& self, void (Base::*fn)(int), std::optional<int> arg)
{
    (self.*fn)(arg.value_or(0));
}
}  // namespace detail

}  // namespace wh

// Names the component class; put it first in the class body.
#define WH_COMPONENT(Name)                                                  \
public:                                                                     \
    using Self = Name;                                                      \
    static constexpr const char* component_name = #Name;                    \
    const char* type_name() const override { return component_name; }      \
                                                                            \
private:

#define WH_PP_VISIT_FIELD(f) ::wh::visit_field(visitor, #f, f);
// Lists the component's fields by name, private and static ones included.
#define WH_FIELDS(...)                                                      \
public:                                                                     \
    void visit_fields(::wh::FieldVisitor& visitor) override                 \
    {                                                                       \
        WH_FOR_EACH(WH_PP_VISIT_FIELD, __VA_ARGS__)                         \
    }

#define WH_PP_CALL_HANDLER(h)                                               \
    if (name == #h) {                                                       \
        ::wh::detail::call_handler(*this, &Self::h, arg);                   \
        return true;                                                        \
    }
#define WH_PP_HANDLER_NAME(h) #h,
// Lists the operations that buttons and delayed calls reach by name: `void f()` or `void f(int)`.
#define WH_HANDLERS(...)                                                    \
public:                                                                     \
    bool call_handler(std::string_view name, std::optional<int> arg) override \
    {                                                                       \
        (void)arg;                                                          \
        WH_FOR_EACH(WH_PP_CALL_HANDLER, __VA_ARGS__)                        \
        return false;                                                       \
    }                                                                       \
    std::span<const char* const> handler_names() const override            \
    {                                                                       \
        static constexpr const char* names[] = {WH_FOR_EACH(WH_PP_HANDLER_NAME, __VA_ARGS__)}; \
        return names;                                                       \
    }

// A plain class that a component owns and whose operations are the component's handlers too
// (the in-level controls of both mode controllers) lists them with WH_MEMBER_HANDLERS; the
// component then names that member once, with WH_HANDLERS_WITH, instead of forwarding each one.
#define WH_MEMBER_HANDLERS(...)                                             \
public:                                                                     \
    bool call_handler(std::string_view name, std::optional<int> arg)        \
    {                                                                       \
        (void)arg;                                                          \
        WH_FOR_EACH(WH_PP_CALL_HANDLER, __VA_ARGS__)                        \
        return false;                                                       \
    }                                                                       \
    static constexpr auto handler_name_list = std::to_array<const char*>({WH_FOR_EACH(WH_PP_HANDLER_NAME, __VA_ARGS__)});

// WH_HANDLERS with a member's handlers taken in: the component's own come first, then the
// member's, and a name is looked up in the same order.
#define WH_HANDLERS_WITH(member, ...)                                       \
public:                                                                     \
    bool call_handler(std::string_view name, std::optional<int> arg) override \
    {                                                                       \
        WH_FOR_EACH(WH_PP_CALL_HANDLER, __VA_ARGS__)                        \
        return member.call_handler(name, arg);                              \
    }                                                                       \
    std::span<const char* const> handler_names() const override            \
    {                                                                       \
        static constexpr auto names = ::wh::detail::join_names(             \
            std::to_array<const char*>({WH_FOR_EACH(WH_PP_HANDLER_NAME, __VA_ARGS__)}), \
            std::remove_cvref_t<decltype(member)>::handler_name_list);     \
        return names;                                                       \
    }
