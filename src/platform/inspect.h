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

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pp_for_each.h"

namespace wh {

class RefBase;
class RefListBase;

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
};

namespace detail {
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

#define WH_PP_VISIT_FIELD(f) visitor.field(#f, f);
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
