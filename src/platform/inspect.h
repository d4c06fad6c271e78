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
//
// A field is a number, a text, an enum, a vector, a rotation, a colour, a reference, a
// material, a record, a shared record (absent or there), or a std::vector of any of these. A
// record is a plain struct whose members are read by name (`banner[2].BannerPosition`); it lists
// them once, beside the struct, with WH_RECORD:
//
//     struct CarStats { std::string CarName; std::vector<float> Stats; };
//     WH_RECORD(CarStats, CarName, Stats)
//
// A type that answers through its functions instead (the ad network's views and adverts)
// writes that `visit_fields(FieldVisitor&, T&)` by hand and shows the visitor copies. What the
// visitor sees as a copy — those readings, a constant, a whole number of another type — is for
// reading only.
//
// A field of a type the visitor cannot see does not compile.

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

class FieldVisitor;

template <class T>
void visit_field(FieldVisitor& visitor, const char* name, T& value);

// A record: a struct with a `visit_fields(FieldVisitor&, T&)` beside it (WH_RECORD).
template <class T>
concept Record = requires(FieldVisitor& visitor, T& record) { visit_fields(visitor, record); };

// A record field seen through its members; absent for a shared record that is not there.
class RecordField {
public:
    template <Record R>
    explicit RecordField(R* record) : record_(record), visit_(&visit_as<R>)
    {
    }
    bool absent() const { return record_ == nullptr; }
    // Shows each member to the visitor, as a field; nothing when absent.
    void visit_members(FieldVisitor& visitor) const
    {
        if (record_ != nullptr) visit_(record_, visitor);
    }

private:
    template <class R>
    static void visit_as(void* record, FieldVisitor& visitor)
    {
        visit_fields(visitor, *static_cast<R*>(record));
    }

    void* record_;
    void (*visit_)(void*, FieldVisitor&);
};

// A std::vector field seen entry by entry, whatever its entries are.
class ListField {
public:
    template <class T>
    explicit ListField(std::vector<T>& list) : list_(&list), size_(&size_as<T>), visit_(&visit_as<T>)
    {
    }
    std::size_t size() const { return size_(list_); }
    // Shows entry `i` (below size()) to the visitor, as a field named `name`.
    void visit_entry(std::size_t i, FieldVisitor& visitor, const char* name) const { visit_(list_, i, visitor, name); }

private:
    template <class T>
    static std::size_t size_as(const void* list)
    {
        return static_cast<const std::vector<T>*>(list)->size();
    }
    template <class T>
    static void visit_as(void* list, std::size_t i, FieldVisitor& visitor, const char* name)
    {
        visit_field(visitor, name, (*static_cast<std::vector<T>*>(list))[i]);
    }

    void* list_;
    std::size_t (*size_)(const void*);
    void (*visit_)(void*, std::size_t, FieldVisitor&, const char*);
};

// Sees each listed field of a component. Override the kinds of interest; the rest are skipped.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void field(const char* /*name*/, bool& /*value*/) {}
    virtual void field(const char* /*name*/, int& /*value*/) {}
    // A whole number of another type, as a copy.
    virtual void field(const char* /*name*/, long long& /*value*/) {}
    virtual void field(const char* /*name*/, float& /*value*/) {}
    virtual void field(const char* /*name*/, std::string& /*value*/) {}
    virtual void field(const char* /*name*/, RefBase& /*value*/) {}
    virtual void field(const char* /*name*/, RefListBase& /*value*/) {}
    virtual void field(const char* /*name*/, glm::vec2& /*value*/) {}
    virtual void field(const char* /*name*/, glm::vec3& /*value*/) {}
    virtual void field(const char* /*name*/, glm::quat& /*value*/) {}
    virtual void field(const char* /*name*/, Colour& /*value*/) {}
    virtual void field(const char* /*name*/, const EnumField& /*value*/) {}
    // A shared material; empty when the field has none.
    virtual void field(const char* /*name*/, std::shared_ptr<Material>& /*value*/) {}
    // The engine's own lists, each shown in one short form of its own.
    virtual void field(const char* /*name*/, std::vector<VisualPart>& /*value*/) {}
    virtual void field(const char* /*name*/, std::vector<ButtonBinding>& /*value*/) {}
    virtual void field(const char* /*name*/, const RecordField& /*value*/) {}
    // Any other std::vector.
    virtual void field(const char* /*name*/, const ListField& /*value*/) {}
};

namespace detail {
template <class T>
struct SharedRecord : std::false_type {};
template <Record R>
struct SharedRecord<std::shared_ptr<R>> : std::true_type {};
template <class T>
struct Vector : std::false_type {};
template <class T, class A>
struct Vector<std::vector<T, A>> : std::bool_constant<!std::is_same_v<T, bool>> {};
template <class T>
inline constexpr bool unreadable = false;
}  // namespace detail

// One listed field to the visitor, as the kind it is: what the visitor has an overload for as
// itself, then enums, whole numbers of other types, records, shared records and lists.
template <class T>
void visit_field(FieldVisitor& visitor, const char* name, T& value)
{
    if constexpr (std::is_const_v<T>) {
        static_assert(!std::is_same_v<std::remove_const_t<T>, std::string>,
                      "a constant text would be seen as a copy, which cannot be typed into");
        std::remove_const_t<T> copy = value;
        visit_field(visitor, name, copy);
    } else if constexpr (std::is_enum_v<T>) {
        visitor.field(name, EnumField(value));
    } else if constexpr (requires { visitor.field(name, value); }) {
        visitor.field(name, value);
    } else if constexpr (std::is_integral_v<T>) {
        long long copy = static_cast<long long>(value);
        visitor.field(name, copy);
    } else if constexpr (Record<T>) {
        visitor.field(name, RecordField(&value));
    } else if constexpr (detail::SharedRecord<T>::value) {
        visitor.field(name, RecordField(value.get()));
    } else if constexpr (detail::Vector<T>::value) {
        visitor.field(name, ListField(value));
    } else {
        static_assert(detail::unreadable<T>, "the inspector cannot see a field of this type");
    }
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

#define WH_PP_VISIT_MEMBER(m) ::wh::visit_field(visitor, #m, record.m);
// Lists a record's members by name; put it beside the struct, in the struct's namespace.
#define WH_RECORD(Type, ...)                                                \
    inline void visit_fields(::wh::FieldVisitor& visitor, Type& record)     \
    {                                                                       \
        WH_FOR_EACH(WH_PP_VISIT_MEMBER, __VA_ARGS__)                        \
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
