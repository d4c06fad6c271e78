#include "platform/inspector.h"

#include <charconv>
#include <charconv>
#include <cstdio>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/rigid_body.h"
#include "platform/ui_button.h"
#include "platform/ui_image.h"
#include "platform/ui_text.h"
#include "platform/vehicle_controller.h"

namespace wh {

namespace {

// The shortest decimal that reads back as the same value (as a float where the value is one),
// in plain notation: a script can paste it back as a literal.
std::string number_text(double v)
{
    if (v == 0) return "0";  // never "-0"
    char buffer[400];
    const auto f = static_cast<float>(v);
    const auto [end, error] = static_cast<double>(f) == v
                                  ? std::to_chars(buffer, buffer + sizeof buffer, f, std::chars_format::fixed)
                                  : std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed);
    if (error != std::errc()) return std::to_string(v);
    return std::string(buffer, end);
}

std::string quoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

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

// Where a path stands while it is walked.
struct Cursor {
    InspectValue value;
    const RefListBase* list = nullptr;  // a list field, waiting for [i]
    std::vector<std::string>* names = nullptr;  // a list of names, waiting for [i]
    std::string* text = nullptr;        // the string field behind `value`, for typing
};

// Finds one field by name and reads it.
class FieldReader : public FieldVisitor {
public:
    explicit FieldReader(std::string_view wanted) : wanted_(wanted) {}
    std::optional<Cursor> found;

    void field(const char* name, bool& v) override { take(name, InspectValue::of(v)); }
    void field(const char* name, int& v) override { take(name, InspectValue::of(static_cast<long long>(v))); }
    void field(const char* name, float& v) override { take(name, InspectValue::of(static_cast<double>(v))); }
    void field(const char* name, std::string& v) override
    {
        if (take(name, InspectValue::of(v))) found->text = &v;
    }
    void field(const char* name, RefBase& v) override { take(name, of_ref(v)); }
    void field(const char* name, RefListBase& v) override
    {
        if (take(name, InspectValue{})) found->list = &v;
    }
    void field(const char* name, std::vector<std::string>& v) override
    {
        if (take(name, InspectValue{})) found->names = &v;
    }

private:
    bool take(const char* name, InspectValue v)
    {
        if (found || wanted_ != name) return false;
        found = Cursor{std::move(v)};
        return true;
    }
    std::string_view wanted_;
};

// Every field, printed.
class FieldPrinter : public FieldVisitor {
public:
    std::vector<std::pair<std::string, std::string>> out;

    void field(const char* name, bool& v) override { out.emplace_back(name, InspectValue::of(v).to_string()); }
    void field(const char* name, int& v) override { out.emplace_back(name, InspectValue::of(static_cast<long long>(v)).to_string()); }
    void field(const char* name, float& v) override { out.emplace_back(name, InspectValue::of(static_cast<double>(v)).to_string()); }
    void field(const char* name, std::string& v) override { out.emplace_back(name, InspectValue::of(v).to_string()); }
    void field(const char* name, RefBase& v) override { out.emplace_back(name, of_ref(v).to_string()); }
    void field(const char* name, std::vector<std::string>& v) override
    {
        std::string s = "[";
        for (std::size_t i = 0; i < v.size(); ++i) s += (i ? ", " : "") + InspectValue::of(v[i]).to_string();
        out.emplace_back(name, s + "]");
    }
    void field(const char* name, RefListBase& v) override
    {
        std::string s = "[";
        for (std::size_t i = 0; i < v.size(); ++i) s += (i ? ", " : "") + of_ref(v.entry(i)).to_string();
        out.emplace_back(name, s + "]");
    }
};

template <class T>
T* on(SceneObject& o)
{
    return o.get<T>();
}

// A property of a scene object, or nullopt when the object has no such property.
std::optional<InspectValue> property(SceneObject& o, std::string_view name)
{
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
    return std::nullopt;
}

std::optional<int> parse_index(std::string_view s)
{
    int i = 0;
    auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), i);
    if (error != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return i;
}

}  // namespace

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
    case Kind::text: return quoted(text);
    case Kind::vector:
        return "(" + number_text(vector.x) + "," + number_text(vector.y) + "," + number_text(vector.z) + ")";
    case Kind::object: return object->name();
    }
    return "absent";
}

std::vector<Component*> Inspector::in_scene_order() const
{
    std::vector<Component*> out;
    std::vector<SceneObject*> stack;
    const std::vector<SceneObject*> all = engine_.objects();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if ((*it)->parent() == nullptr) stack.push_back(*it);
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        for (const auto& c : o->components())
            if (!c->destroyed()) out.push_back(c.get());
        const auto& children = o->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (!(*it)->destroyed()) stack.push_back(*it);
    }
    return out;
}

Component* Inspector::find(std::string_view type_name, int skip) const
{
    for (Component* c : in_scene_order())
        if (type_name == c->type_name() && skip-- == 0) return c;
    return nullptr;
}

namespace {
// Walks `path`; on success the cursor, otherwise why it resolves to nothing.
std::variant<Cursor, std::string> walk(const Inspector& inspector, std::string_view path)
{
    std::size_t pos = path.find_first_of(".[");
    std::string_view head = path.substr(0, pos);
    int skip = 0;
    if (auto hash = head.find('#'); hash != std::string_view::npos) {
        auto n = parse_index(head.substr(hash + 1));
        if (!n || *n < 0) return "bad component number in \"" + std::string(head) + "\"";
        skip = *n;
        head = head.substr(0, hash);
    }
    Component* start = inspector.find(head, skip);
    if (start == nullptr) return "no live component \"" + std::string(path.substr(0, pos)) + "\"";

    Cursor cursor;
    cursor.value.kind = InspectValue::Kind::object;
    cursor.value.object = &start->object();
    cursor.value.component = start;

    while (pos != std::string_view::npos && pos < path.size()) {
        if (path[pos] == '[') {
            const std::size_t close = path.find(']', pos);
            if (close == std::string_view::npos) return "unclosed [ in \"" + std::string(path) + "\"";
            auto index = parse_index(path.substr(pos + 1, close - pos - 1));
            const std::string entry(path.substr(0, close + 1));
            if ((cursor.list == nullptr && cursor.names == nullptr) || !index)
                return "\"" + entry + "\" is not a list entry";
            const std::size_t size = cursor.list != nullptr ? cursor.list->size() : cursor.names->size();
            if (*index < 0 || static_cast<std::size_t>(*index) >= size)
                return "\"" + entry + "\" is outside the list (it holds " + std::to_string(size) + ")";
            const auto i = static_cast<std::size_t>(*index);
            if (cursor.list != nullptr)
                cursor = Cursor{of_ref(cursor.list->entry(i))};
            else
                cursor = Cursor{InspectValue::of((*cursor.names)[i]), nullptr, nullptr, &(*cursor.names)[i]};
            pos = close + 1;
            continue;
        }
        // '.' then a name
        const std::size_t begin = pos + 1;
        const std::size_t end = path.find_first_of(".[", begin);
        const std::string_view name = path.substr(begin, end == std::string_view::npos ? end : end - begin);
        const std::string where(path.substr(0, end));
        if (cursor.value.kind != InspectValue::Kind::object) return "\"" + std::string(path.substr(0, pos)) + "\" has no field \"" + std::string(name) + "\"";
        std::optional<Cursor> next;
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
    if (cursor.list != nullptr || cursor.names != nullptr)
        return "\"" + std::string(path) + "\" is a list; name an entry with [i]";
    return cursor;
}
}  // namespace

std::variant<InspectValue, std::string> Inspector::resolve(std::string_view path) const
{
    auto result = walk(*this, path);
    if (auto* why = std::get_if<std::string>(&result)) return *why;
    return std::get<Cursor>(result).value;
}

std::string* Inspector::text_at(std::string_view path) const
{
    auto result = walk(*this, path);
    auto* cursor = std::get_if<Cursor>(&result);
    if (cursor == nullptr) return nullptr;
    if (cursor->text != nullptr) return cursor->text;
    if (cursor->value.kind == InspectValue::Kind::object)
        if (auto* t = cursor->value.object->get<TextBase>()) return &t->text;
    return nullptr;
}

std::vector<std::pair<std::string, std::string>> Inspector::fields(Component& component)
{
    FieldPrinter printer;
    component.visit_fields(printer);
    return printer.out;
}

}  // namespace wh
