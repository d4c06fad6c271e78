/*
 * Turns the engine's state into lines of text and one hash over them. state_digest reads the
 * engine section by section and appends to a single list, while the helpers before it give
 * strings, positions and rotations a stable written form. The hash is taken over the finished
 * list, so the order of the sections and the exact wording of each line are part of the result.
 */
#include "app/state_digest.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <variant>

#include "platform/engine.h"
#include "platform/inspector.h"

namespace wh {

namespace {

std::string quoted(const std::string& text) { return InspectValue::of(text).to_string(); }

// `value` in whole units of 10^-places, written with that many decimals. Rounded as a whole
// number first, so that nothing prints as -0.000 and a value within half a unit of zero reads
// as zero whichever side it lies.
std::string fixed(double value, int places, long long wrap = 0)
{
    // Values past these limits skip the rounding, because llround has no defined result once the
    // scaled number leaves the range of long long. At three places 1e12 scales to 1e15, which
    // still fits.
    if (!std::isfinite(value) || std::fabs(value) > 1e12) return std::to_string(value);
    const double scale = std::pow(10.0, places);
    long long units = std::llround(value * scale);
    if (wrap != 0 && units == wrap) units = 0;  // 360.00° is 0.00°
    const bool negative = units < 0;
    const unsigned long long whole = static_cast<unsigned long long>(negative ? -units : units);
    const auto divisor = static_cast<unsigned long long>(scale);
    char text[48];
    // Zero padding keeps the decimals in place: 2.05 at two places is 205 units, split into 2 and
    // 5, and prints as 2.05 rather than 2.5.
    std::snprintf(text, sizeof text, "%s%llu.%0*llu", negative ? "-" : "", whole / divisor, places, whole % divisor);
    return text;
}

std::string position(const glm::vec3& p)
{
    return "(" + fixed(p.x, 3) + ", " + fixed(p.y, 3) + ", " + fixed(p.z, 3) + ")";
}

std::string rotation(const glm::quat& q)
{
    const glm::vec3 e = euler_degrees(q);
    // One turn in hundredths of a degree, so it has to change together with the 2 places passed
    // below. An angle of 359.996 rounds to 36000 units and is written as 0.00.
    constexpr long long full_turn = 36000;
    return "(" + fixed(e.x, 2, full_turn) + ", " + fixed(e.y, 2, full_turn) + ", " + fixed(e.z, 2, full_turn) + ")";
}

std::string fnv1a(const std::vector<std::string>& parts)
{
    std::uint64_t h = 14695981039346656037ull;
    auto add = [&h](unsigned char byte) {
        h ^= byte;
        h *= 1099511628211ull;
    };
    for (const std::string& part : parts) {
        for (const char c : part) add(static_cast<unsigned char>(c));
        // The line break marks where a part ends. Without it the parts "ab", "c" would hash the
        // same as "a", "bc".
        add('\n');
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

}  // namespace

StateDigest state_digest(Engine& engine)
{
    StateDigest out;
    auto& parts = out.parts;
    parts.push_back("scene " + quoted(engine.scene_name()));
    parts.push_back("speed " + InspectValue::of(static_cast<double>(engine.game_speed())).to_string());
    for (const SceneObject* o : engine.objects())
        parts.push_back("object " + quoted(o->name()) + (o->active_self() ? " on " : " off ") +
                        position(o->position()) + " " + rotation(o->rotation()));
    for (const std::string& key : engine.prefs().keys()) {
        const PrefValue value = engine.prefs().get(key);
        // Stays in the line when the value holds neither an integer nor a string.
        std::string shown = "absent";
        if (const auto* i = std::get_if<std::int32_t>(&value))
            shown = std::to_string(*i);
        else if (const auto* s = std::get_if<std::string>(&value))
            shown = quoted(*s);
        parts.push_back("pref " + quoted(key) + " " + shown);
    }
    const AdNetwork& ads = engine.ad_network();
    parts.push_back("advert " + std::string(to_string(ads.on_screen())));
    for (const auto& view : ads.live_banners())
        parts.push_back("banner " + std::to_string(view->slot()) + (view->loaded() ? " loaded" : " waiting") +
                        (view->shown() ? " shown" : " hidden"));
    for (const AdFormat format : ads.loaded_adverts()) parts.push_back("loaded " + std::string(to_string(format)));
    out.hash = fnv1a(parts);
    return out;
}

}  // namespace wh
