/*
 * Turns the state of live components into text or typed values, either by printing the fields of
 * one component or by following a path to a single value. Both rely on visit_fields, which hands a
 * component's fields to a visitor: FieldPrinter collects what it is shown, while FieldReader keeps
 * the first field whose name matches. resolve and text_at share walk, which finds the starting
 * component through the cached scene order and then replaces a Cursor at each step of the path.
 * The order is rebuilt when the engine's hierarchy generation differs from the one stored with it.
 * Values and cursors hold raw pointers into scene objects and components, so they must not outlive
 * them.
 */
#include "platform/inspector.h"

#include "platform/text_escape.h"

#include <algorithm>
#include "platform/std_compat.h"
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "platform/camera.h"
#include "platform/colour.h"
#include "platform/engine.h"
#include "platform/material.h"
#include "platform/rigid_body.h"
#include "platform/ui_button.h"
#include "platform/ui_image.h"
#include "platform/ui_text.h"
#include "platform/vehicle_controller.h"
#include "platform/visual.h"

namespace wh {

namespace {

// The shortest decimal that reads back as the same value (as a float where the value is one),
// in plain notation: a script can paste it back as a literal.
std::string number_text(double v)
{
    // Negative zero compares equal to zero, so both leave here.
    if (v == 0) return "0";  // never "-0"
    // Plain notation can be long: the largest double has 309 digits before the point, and the
    // smallest needs over 320 after it.
    char buffer[400];
    const auto f = static_cast<float>(v);
    // A float widened to double carries extra digits: 0.1f would print as 0.10000000149011612.
    // When the value survives the trip through float, the float overload is used and gives "0.1".
    const auto [end, error] = static_cast<double>(f) == v
                                  ? std::to_chars(buffer, buffer + sizeof buffer, f, std::chars_format::fixed)
                                  : std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed);
    if (error != std::errc()) return std::to_string(v);
    // to_chars writes no terminating NUL, so the string is built from the range up to `end`.
    return std::string(buffer, end);
}

// Wraps a reference as a value. One that yields no object stays at the default kind, absent, so
// Kind::object from here comes with a non-null object.
InspectValue of_ref(const RefBase& ref)
{
    InspectValue v;
    if (SceneObject* o = ref.object()) {
        v.kind = InspectValue::Kind::object;
        v.object = o;
        v.component = ref.component();
    }
    return v;
}

// ---- Engine value types, as dump shows them ----

// #RRGGBBAA, each channel rounded to 0..255.
std::string colour_text(const Colour& c)
{
    // Clamping first keeps each channel to two hex digits. 0.5 gives 127.5, which lround takes
    // away from zero to 128, printed as 80.
    auto byte = [](float v) { return static_cast<unsigned>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    return buffer;
}

std::string vec2_text(const glm::vec2& v) { return "(" + number_text(v.x) + "," + number_text(v.y) + ")"; }

// A null material prints as absent. The texture goes through InspectValue, so it appears quoted
// and escaped, while the colour is bare.
std::string material_text(const std::shared_ptr<Material>& m)
{
    if (!m) return "absent";
    return "{texture " + InspectValue::of(m->main_texture).to_string() + ", colour " + colour_text(m->colour) + "}";
}

// Gives shape, size, offset and colour in one line, such as "box (1,1,1) at (0,0.5,0) #FF0000FF".
std::string part_text(VisualPart& p)
{
    return EnumField(p.shape).name() + " " + InspectValue::of(p.size).to_string() + " at " +
           InspectValue::of(p.offset).to_string() + " " + colour_text(p.colour);
}

std::string binding_text(const ButtonBinding& b)
{
    // This kind shows the object and the state it is switched to, as in "Door on". Any other kind
    // shows a call, as in "Shop.Buy(3)", with the brackets left out when there is no argument.
    if (b.kind == ButtonBinding::Kind::switch_object)
        return of_ref(b.object).to_string() + (b.on ? " on" : " off");
    const Component* target = b.target.get_if();
    return std::string(target != nullptr ? target->type_name() : "absent") + "." + b.handler +
           (b.argument ? "(" + std::to_string(*b.argument) + ")" : "");
}

// ---- Printing, as dump shows each field ----

// "a, b" for entries, "name a, name b" for members.
std::string joined(const std::vector<FieldView>& parts, bool with_names)
{
    // Only names and values are joined, not `parts`, because a nested list or record already has
    // its whole text in its value.
    std::string s;
    for (std::size_t i = 0; i < parts.size(); ++i)
        s += (i ? ", " : "") + (with_names ? parts[i].name + " " : "") + parts[i].value;
    return s;
}

// Prints each field shown to it, with a list's entries and a record's members below it.
class FieldPrinter : public FieldVisitor {
public:
    // One entry per field, in the order visited. Nested records and lists are printed by a
    // FieldPrinter of their own, so their members do not mix with these.
    std::vector<FieldView> out;

    void field(const char* name, bool& v) override { put(name, InspectValue::of(v).to_string()); }
    // The cast picks an overload: a plain int converts equally well to bool, long long and double,
    // so the call would be ambiguous.
    void field(const char* name, int& v) override { put(name, InspectValue::of(static_cast<long long>(v)).to_string()); }
    void field(const char* name, long long& v) override { put(name, InspectValue::of(v).to_string()); }
    void field(const char* name, float& v) override { put(name, InspectValue::of(static_cast<double>(v)).to_string()); }
    void field(const char* name, std::string& v) override { put(name, InspectValue::of(v).to_string()); }
    void field(const char* name, RefBase& v) override { put(name, of_ref(v).to_string()); }
    void field(const char* name, RefListBase& v) override
    {
        std::vector<FieldView> entries;
        for (std::size_t i = 0; i < v.size(); ++i) entries.push_back({entry_name(i), of_ref(v.entry(i)).to_string(), {}});
        list(name, std::move(entries));
    }
    // Two numbers are printed here, whereas FieldReader widens the same field to three with z 0.
    void field(const char* name, glm::vec2& v) override { put(name, vec2_text(v)); }
    void field(const char* name, glm::vec3& v) override { put(name, InspectValue::of(v).to_string()); }
    // A rotation shows as Euler degrees, as an object's rotation does.
    void field(const char* name, glm::quat& v) override { put(name, InspectValue::of(euler_degrees(v)).to_string()); }
    void field(const char* name, Colour& v) override { put(name, colour_text(v)); }
    void field(const char* name, const EnumField& v) override { put(name, v.name()); }
    void field(const char* name, std::shared_ptr<Material>& v) override { put(name, material_text(v)); }
    void field(const char* name, std::vector<VisualPart>& v) override { list(name, texts(v, part_text)); }
    void field(const char* name, std::vector<ButtonBinding>& v) override { list(name, texts(v, binding_text)); }
    void field(const char* name, const RecordField& v) override
    {
        // An absent record gets no parts, and its members are not visited.
        if (v.absent()) return put(name, "absent");
        FieldPrinter members;
        v.visit_members(members);
        // The braces are evaluated left to right, so the joined text is made before members.out is
        // moved into the entry.
        out.push_back({name, "{" + joined(members.out, true) + "}", std::move(members.out)});
    }
    void field(const char* name, const ListField& v) override
    {
        FieldPrinter entries;
        // The entry reports itself to the visitor under the name passed in. That name is a
        // temporary, which is enough because put and list copy it into a std::string.
        for (std::size_t i = 0; i < v.size(); ++i) v.visit_entry(i, entries, entry_name(i).c_str());
        list(name, std::move(entries.out));
    }

private:
    static std::string entry_name(std::size_t i) { return "[" + std::to_string(i) + "]"; }
    // Builds the entries for a vector whose items each have a text function, such as part_text.
    // The entries have no parts below them.
    template <class T, class F>
    static std::vector<FieldView> texts(std::vector<T>& items, F&& text_of)
    {
        std::vector<FieldView> entries;
        for (std::size_t i = 0; i < items.size(); ++i) entries.push_back({entry_name(i), text_of(items[i]), {}});
        return entries;
    }
    void put(const char* name, std::string value) { out.push_back({name, std::move(value), {}}); }
    void list(const char* name, std::vector<FieldView> entries)
    {
        // The text must be made before the next line moves the entries away.
        std::string value = "[" + joined(entries, false) + "]";
        out.push_back({name, std::move(value), std::move(entries)});
    }
};

std::string record_text(const RecordField& record)
{
    FieldPrinter printer;
    // The record overload adds exactly one entry, whether the record is absent or not, so front()
    // has something to return.
    printer.field("", record);
    return printer.out.front().value;
}

// ---- Reading one field by name ----

// Where a path stands while it is walked.
struct Cursor {
    // A default cursor reads as absent and allows no further step. walk assigns a whole new Cursor
    // at each step, so nothing left from the previous one, such as a list or material, can affect
    // the next.
    Cursor() = default;
    explicit Cursor(InspectValue v, std::string* behind = nullptr) : value(std::move(v)), text(behind) {}

    // Stays absent while `refs` or `list` is set, since a list has no value of its own. walk
    // refuses a path that ends there rather than return that absent value.
    InspectValue value;
    const RefListBase* refs = nullptr;  // a list of references, waiting for [i]
    std::optional<ListField> list;      // any other list, waiting for [i]
    std::optional<RecordField> record;  // a record that is there, for its members
    std::string* text = nullptr;        // the string field behind `value`, for typing
    Material* material = nullptr;       // a material field, for its .texture and .colour
};

// Finds one field by name and reads it. Every field passes by; only the wanted one is read.
class FieldReader : public FieldVisitor {
public:
    // The name is held as a view, so the string behind it must outlast the reader.
    explicit FieldReader(std::string_view wanted) : wanted_(wanted) {}
    std::optional<Cursor> found;

    // The read is passed as a lambda so that fields with other names are not converted or
    // formatted.
    void field(const char* name, bool& v) override { take(name, [&] { return InspectValue::of(v); }); }
    void field(const char* name, int& v) override
    {
        take(name, [&] { return InspectValue::of(static_cast<long long>(v)); });
    }
    void field(const char* name, long long& v) override { take(name, [&] { return InspectValue::of(v); }); }
    void field(const char* name, float& v) override
    {
        take(name, [&] { return InspectValue::of(static_cast<double>(v)); });
    }
    void field(const char* name, std::string& v) override
    {
        // Besides the copied value, the address of the field itself is kept, which is what text_at
        // hands out.
        if (take(name, [&] { return InspectValue::of(v); })) found->text = &v;
    }
    void field(const char* name, RefBase& v) override { take(name, [&] { return of_ref(v); }); }
    void field(const char* name, RefListBase& v) override
    {
        if (take(name, [] { return InspectValue{}; })) found->refs = &v;
    }
    void field(const char* name, glm::vec2& v) override
    {
        // Values have only a three-part vector kind, so z is filled with 0.
        take(name, [&] { return InspectValue::of(glm::vec3(v, 0.0f)); });
    }
    void field(const char* name, glm::vec3& v) override { take(name, [&] { return InspectValue::of(v); }); }
    void field(const char* name, glm::quat& v) override
    {
        take(name, [&] { return InspectValue::of(euler_degrees(v)); });
    }
    // The result is of the text kind, so to_string puts quotes round it, unlike the bare colour
    // FieldPrinter shows. `text` stays null because no string field lies behind it.
    void field(const char* name, Colour& v) override { take(name, [&] { return InspectValue::of(colour_text(v)); }); }
    void field(const char* name, const EnumField& v) override { take(name, [&] { return InspectValue::of(v.name()); }); }
    void field(const char* name, std::shared_ptr<Material>& v) override
    {
        // A null material reads as absent and leaves `material` null, so a further .texture or
        // .colour is refused by walk.
        if (take(name, [&] { return v ? InspectValue::of(material_text(v)) : InspectValue{}; }))
            found->material = v.get();
    }
    // A record reads as its printed text, an absent one as absent; the path may go on to a member.
    void field(const char* name, const RecordField& v) override
    {
        // The record is kept only when it is there. For an absent one, walk finds neither a record
        // nor an object to go on from, and reports that it has no field.
        if (take(name, [&] { return v.absent() ? InspectValue{} : InspectValue::of(record_text(v)); }) && !v.absent())
            found->record = v;
    }
    void field(const char* name, const ListField& v) override
    {
        if (take(name, [] { return InspectValue{}; })) found->list = v;
    }

private:
    // Whether `name` is the field wanted (and not found yet); if so, reads it with `read`.
    template <class Read>
    bool take(const char* name, Read&& read)
    {
        // The first field with the wanted name wins, and later ones of the same name are ignored.
        // The result tells the caller whether it may add to `found`.
        if (found || wanted_ != name) return false;
        found.emplace(read());
        return true;
    }
    std::string_view wanted_;
};

template <class T>
T* on(SceneObject& o)
{
    return o.get<T>();
}

// A property of a scene object, or nullopt when the object has no such property.
std::optional<InspectValue> property(SceneObject& o, std::string_view name)
{
    // These four names apply to any object. The ones below apply only if the object has the
    // matching component; otherwise the checks run through to nullopt.
    if (name == "active") return InspectValue::of(o.active_self());
    if (name == "shown") return InspectValue::of(o.active_in_hierarchy());
    if (name == "position") return InspectValue::of(o.position());
    if (name == "rotation") return InspectValue::of(euler_degrees(o.rotation()));
    if (name == "drag")
        if (auto* b = on<RigidBody>(o)) return InspectValue::of(static_cast<double>(b->drag));
    if (name == "kinematic")
        if (auto* b = on<RigidBody>(o)) return InspectValue::of(b->kinematic);
    if (name == "engine")
        if (auto* v = on<VehicleController>(o)) return InspectValue::of(v->engine_running);
    if (name == "enabled")
        if (auto* v = on<VehicleController>(o)) return InspectValue::of(v->enabled);
    if (name == "far")
        if (auto* c = on<Camera>(o)) return InspectValue::of(static_cast<double>(c->far_clip));
    if (name == "fill")
        if (auto* i = on<Image>(o)) return InspectValue::of(static_cast<double>(i->fill()));
    if (name == "picture")
        if (auto* i = on<Image>(o)) return InspectValue::of(i->picture);
    if (name == "text")
        if (auto* t = on<TextBase>(o)) return InspectValue::of(t->text);
    if (name == "interactable")
        if (auto* b = on<Button>(o)) return InspectValue::of(b->interactable);
    // A visual without a material gives an absent value, meaning the property exists but is empty.
    // An object without a visual has no such property and falls through to nullopt.
    if (name == "texture")  // the main texture of the object's visual's material
        if (auto* v = on<Visual>(o)) return v->material ? InspectValue::of(v->material->main_texture) : InspectValue{};
    return std::nullopt;
}

// A component number or list index: decimal digits only (no sign, no blanks), fitting an int.
std::optional<int> parse_index(std::string_view s)
{
    // The digit check comes first because from_chars would accept a leading minus. Callers rely on
    // the result not being negative when they turn it into a size_t.
    if (s.empty() || s.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    int i = 0;
    auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), i);
    // Catches numbers too large for an int: "2147483647" passes, "2147483648" does not. Leading
    // zeros are accepted, so "007" is 7.
    if (error != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return i;
}

}  // namespace

// Each overload sets the kind and its one matching member, leaving the others at their defaults,
// so read `kind` before any of them.
InspectValue InspectValue::of(bool b)
{
    InspectValue v;
    v.kind = Kind::boolean;
    v.boolean = b;
    return v;
}

InspectValue InspectValue::of(long long i)
{
    InspectValue v;
    v.kind = Kind::integer;
    v.integer = i;
    return v;
}

InspectValue InspectValue::of(double d)
{
    InspectValue v;
    v.kind = Kind::number;
    v.number = d;
    return v;
}

// Pass a std::string, not a bare literal: a char pointer converts to bool in preference to
// std::string and would select the boolean overload.
InspectValue InspectValue::of(std::string s)
{
    InspectValue v;
    v.kind = Kind::text;
    v.text = std::move(s);
    return v;
}

InspectValue InspectValue::of(const glm::vec3& p)
{
    InspectValue v;
    v.kind = Kind::vector;
    v.vector = p;
    return v;
}

std::string InspectValue::to_string() const
{
    switch (kind) {
    case Kind::absent: return "absent";
    case Kind::boolean: return boolean ? "true" : "false";
    case Kind::integer: return std::to_string(integer);
    case Kind::number: return number_text(number);
    // A name before :: is looked up among namespaces and types only, so text::quoted finds the
    // namespace although the member `text` has the same name.
    case Kind::text: return text::quoted(text);
    case Kind::vector:
        return "(" + number_text(vector.x) + "," + number_text(vector.y) + "," + number_text(vector.z) + ")";
    // The name is printed without quotes, and the component, if one is set, is not shown.
    case Kind::object: return object->name();
    }
    return "absent";
}

SceneOrder Inspector::in_scene_order() const
{
    // The returned SceneOrder shares the cached list, which raises its use count. That count is
    // how a later rebuild knows a walk still holds it.
    if (order_ && order_generation_ == engine_.hierarchy_generation()) return SceneOrder(order_);
    // A walk still holding the old list keeps it; the new one is built beside it.
    if (!order_ || order_.use_count() > 1) order_ = std::make_shared<std::vector<Component*>>();
    std::vector<Component*>& out = *order_;
    out.clear();
    // An explicit stack replaces recursion. Roots and children are pushed in reverse so that the
    // first is popped first: with roots A and B, and C under A, the stack starts as B, A and the
    // visits go A, C, B.
    std::vector<SceneObject*> stack;
    const std::vector<SceneObject*> all = engine_.objects();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if ((*it)->parent() == nullptr) stack.push_back(*it);
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        // An object's components are added when it is popped, before its children are, which puts
        // a parent's components ahead of its descendants'.
        for (const auto& c : o->components())
            if (!c->destroyed()) out.push_back(c.get());
        const auto& children = o->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (!(*it)->destroyed()) stack.push_back(*it);
    }
    // Stored together with the finished list; the next call compares it to decide whether the list
    // can be reused.
    order_generation_ = engine_.hierarchy_generation();
    ++order_builds_;
    return SceneOrder(order_);
}

Component* Inspector::find(std::string_view type_name, int skip) const
{
    // `skip` goes down only when the name matches, because && stops early otherwise. With skip 2,
    // two matches are passed over and the third is returned. The loop's SceneOrder keeps the list
    // alive meanwhile.
    for (Component* c : in_scene_order())
        if (type_name == c->type_name() && skip-- == 0) return c;
    return nullptr;
}

namespace {
// Walks `path`; on success the cursor, otherwise why it resolves to nothing.
std::variant<Cursor, std::string> walk(const Inspector& inspector, std::string_view path)
{
    // With no separator, pos is npos, the head is the whole path and the loop below does not run.
    std::size_t pos = path.find_first_of(".[");
    std::string_view head = path.substr(0, pos);
    int skip = 0;
    // "Probe#2.steps" gives the head "Probe#2", so skip is 2 and the name searched for is "Probe".
    // "Probe#" fails, since an empty number is not accepted.
    if (auto hash = head.find('#'); hash != std::string_view::npos) {
        auto n = parse_index(head.substr(hash + 1));
        if (!n) return "bad component number in \"" + std::string(head) + "\"";
        skip = *n;
        head = head.substr(0, hash);
    }
    Component* start = inspector.find(head, skip);
    if (start == nullptr) return "no live component \"" + std::string(path.substr(0, pos)) + "\"";

    Cursor cursor;
    // The walk starts on the component together with its object, so the first name can be one of
    // the component's fields or a property of the object.
    cursor.value.kind = InspectValue::Kind::object;
    cursor.value.object = &start->object();
    cursor.value.component = start;

    // At the top of each pass, pos is at a '.' or '['. It becomes npos after a last name and
    // path.size() after a last ']', and either ends the loop.
    while (pos != std::string_view::npos && pos < path.size()) {
        if (path[pos] == '[') {
            const std::size_t close = path.find(']', pos);
            if (close == std::string_view::npos) return "unclosed [ in \"" + std::string(path) + "\"";
            auto index = parse_index(path.substr(pos + 1, close - pos - 1));
            const std::string entry(path.substr(0, close + 1));
            if (!index) return "bad index in \"" + entry + "\"";
            // Keeps the rule that pos lands on a separator: "a[0]b" is refused here, as otherwise
            // the 'b' would be skipped as if it were a dot.
            if (close + 1 < path.size() && path[close + 1] != '.' && path[close + 1] != '[')
                return "expected . or [ after \"" + entry + "\"";
            if (cursor.refs == nullptr && !cursor.list) return "\"" + entry + "\" is not a list entry";
            // The check above guarantees that one of the two is set, so the list can be
            // dereferenced when refs is null.
            const std::size_t size = cursor.refs != nullptr ? cursor.refs->size() : cursor.list->size();
            // Indexes start at 0, so a list holding 3 accepts 0 to 2.
            if (static_cast<std::size_t>(*index) >= size)
                return "\"" + entry + "\" is outside the list (it holds " + std::to_string(size) + ")";
            const auto i = static_cast<std::size_t>(*index);
            if (cursor.refs != nullptr) {
                cursor = Cursor{of_ref(cursor.refs->entry(i))};
            } else {
                // The reader wants the empty name and the entry is visited under the empty name,
                // so they match without building an "[i]" text.
                FieldReader reader("");
                cursor.list->visit_entry(i, reader, "");
                if (!reader.found) return "\"" + entry + "\" resolves to nothing";  // an entry of a kind it cannot read
                cursor = *reader.found;
            }
            pos = close + 1;
            continue;
        }
        // '.' then a name
        const std::size_t begin = pos + 1;
        const std::size_t end = path.find_first_of(".[", begin);
        // When no separator follows, npos serves as the length and takes the rest. A path ending
        // in '.' puts begin at path.size(), which substr allows, and gives an empty name.
        const std::string_view name = path.substr(begin, end == std::string_view::npos ? end : end - begin);
        const std::string where(path.substr(0, end));
        // Materials and records are tried before the object check below because their values are
        // texts, which that check would refuse.
        if (Material* m = cursor.material) {
            // Passing the address of main_texture lets text_at reach the string; the colour is a
            // text made on the spot and has no such address.
            if (name == "texture")
                cursor = Cursor{InspectValue::of(m->main_texture), &m->main_texture};
            else if (name == "colour")
                cursor = Cursor{InspectValue::of(colour_text(m->colour))};
            else
                return "\"" + where + "\" resolves to nothing";
            pos = end;
            continue;
        }
        if (const auto& record = cursor.record) {
            FieldReader reader(name);
            // `record` refers into the cursor, so the cursor may be replaced only after the visit
            // is over.
            record->visit_members(reader);
            if (!reader.found) return "\"" + where + "\" resolves to nothing";
            cursor = *reader.found;
            pos = end;
            continue;
        }
        // Only an object can be stepped into from here. Numbers, texts, vectors, absent references
        // and lists without an index stop with this reason.
        if (cursor.value.kind != InspectValue::Kind::object) return "\"" + std::string(path.substr(0, pos)) + "\" has no field \"" + std::string(name) + "\"";
        std::optional<Cursor> next;
        // The component's own fields come first, so one named "text" or "position" hides the
        // object's property of that name. A reference that names no component goes straight to the
        // properties.
        if (Component* c = cursor.value.component) {
            FieldReader reader(name);
            c->visit_fields(reader);
            next = reader.found;
        }
        if (!next)
            if (auto p = property(*cursor.value.object, name)) next = Cursor{*p};
        if (!next) return "\"" + where + "\" resolves to nothing";
        cursor = *next;
        pos = end;
    }
    // Without this, a path ending at a list would return the absent value its cursor holds, as if
    // nothing were there.
    if (cursor.refs != nullptr || cursor.list)
        return "\"" + std::string(path) + "\" is a list; name an entry with [i]";
    return cursor;
}
}  // namespace

std::variant<InspectValue, std::string> Inspector::resolve(std::string_view path) const
{
    auto result = walk(*this, path);
    // A string in walk's result means failure. A text value that was found is wrapped in an
    // InspectValue, so the two cannot be confused.
    if (auto* why = std::get_if<std::string>(&result)) return *why;
    return std::get<Cursor>(result).value;
}

std::string* Inspector::text_at(std::string_view path) const
{
    auto result = walk(*this, path);
    auto* cursor = std::get_if<Cursor>(&result);
    if (cursor == nullptr) return nullptr;
    // A string field, or a material's texture, is returned directly, so writing through the
    // pointer changes the component or material itself.
    if (cursor->text != nullptr) return cursor->text;
    // A path that stops at an object can still be typed into if the object has a text component,
    // so the path need not end in ".text".
    if (cursor->value.kind == InspectValue::Kind::object)
        if (auto* t = cursor->value.object->get<TextBase>()) return &t->text;
    return nullptr;
}

std::vector<FieldView> Inspector::field_views(Component& component)
{
    FieldPrinter printer;
    component.visit_fields(printer);
    // `out` is a member of a local rather than a local itself, so without std::move it would be
    // copied.
    return std::move(printer.out);
}

std::vector<std::pair<std::string, std::string>> Inspector::fields(Component& component)
{
    std::vector<std::pair<std::string, std::string>> out;
    // field_views returns a fresh vector that lives until the loop ends, so its strings can be
    // moved out. The nested parts are dropped, but their text is already in each value.
    for (FieldView& f : field_views(component)) out.emplace_back(std::move(f.name), std::move(f.value));
    return out;
}

}  // namespace wh
