/*
 * Takes the words out of the object's text at the start, empties the text, and puts the words back
 * one 16-bit unit at a time with the cursor behind them. Each step decodes the UTF-8 text to
 * units, cuts the cursor, adds a unit and the cursor, and encodes the result again. The two
 * converters must therefore undo each other even for half a surrogate pair, since such a half sits
 * in the text between two steps. Both kinds of text run through the same routine, type_out.
 */
#include "shell/typewriter_ui.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "platform/scene_object.h"

namespace wh {

namespace {

// The texts hold UTF-8; the typewriter counts 16-bit units. A text cut between the two halves
// of a pair holds a lone surrogate, which is written as its own three bytes (as WTF-8 does) and
// read back as itself, so the next step completes the pair. A byte that starts no character
// reads as U+FFFD.
std::u16string to_units(std::string_view text)
{
    std::u16string units;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const auto follows = [&](std::size_t i) { return i < text.size() && (byte(i) & 0xC0u) == 0x80u; };
    for (std::size_t i = 0; i < text.size();) {
        const unsigned b = byte(i);
        std::uint32_t cp = 0xFFFD;
        std::size_t length = 1;
        if (b < 0x80u) {
            cp = b;
        } else if (b >= 0xC2u && b <= 0xDFu && follows(i + 1)) {
            // Lead bytes 0xC0 and 0xC1 are left out because they could only spell ASCII in two
            // bytes, an overlong form.
            cp = ((b & 0x1Fu) << 6) | (byte(i + 1) & 0x3Fu);
            length = 2;
        } else if (b >= 0xE0u && b <= 0xEFu && follows(i + 1) && follows(i + 2) && (b != 0xE0u || byte(i + 1) >= 0xA0u)) {
            // After 0xE0 a second byte below 0xA0 would be overlong. Surrogates, 0xED followed by
            // 0xA0 or more, are let through on purpose: from_units writes a lone half that way.
            cp = ((b & 0x0Fu) << 12) | ((byte(i + 1) & 0x3Fu) << 6) | (byte(i + 2) & 0x3Fu);
            length = 3;
        } else if (b >= 0xF0u && b <= 0xF4u && follows(i + 1) && follows(i + 2) && follows(i + 3) &&
                   (b != 0xF0u || byte(i + 1) >= 0x90u) && (b != 0xF4u || byte(i + 1) <= 0x8Fu)) {
            // The bounds on the second byte keep the result between U+10000 and U+10FFFF, the
            // range a surrogate pair can hold.
            cp = ((b & 0x07u) << 18) | ((byte(i + 1) & 0x3Fu) << 12) | ((byte(i + 2) & 0x3Fu) << 6) |
                 (byte(i + 3) & 0x3Fu);
            length = 4;
        }
        if (cp > 0xFFFFu) {
            // U+1F600 becomes 0xF600 here; its upper bits, 0x3D, give 0xD83D and its lower ten,
            // 0x200, give 0xDE00.
            cp -= 0x10000u;
            units += static_cast<char16_t>(0xD800u + (cp >> 10));
            units += static_cast<char16_t>(0xDC00u + (cp & 0x3FFu));
        } else {
            units += static_cast<char16_t>(cp);
        }
        // An unreadable byte moves on by one only, so a good character right after it is still
        // read.
        i += length;
    }
    return units;
}

std::string from_units(std::u16string_view units)
{
    std::string text;
    const auto put = [&](std::uint32_t cp) {
        if (cp < 0x80u) {
            text += static_cast<char>(cp);
        } else if (cp < 0x800u) {
            text += static_cast<char>(0xC0u | (cp >> 6));
            text += static_cast<char>(0x80u | (cp & 0x3Fu));
        } else if (cp < 0x10000u) {
            text += static_cast<char>(0xE0u | (cp >> 12));
            text += static_cast<char>(0x80u | ((cp >> 6) & 0x3Fu));
            text += static_cast<char>(0x80u | (cp & 0x3Fu));
        } else {
            text += static_cast<char>(0xF0u | (cp >> 18));
            text += static_cast<char>(0x80u | ((cp >> 12) & 0x3Fu));
            text += static_cast<char>(0x80u | ((cp >> 6) & 0x3Fu));
            text += static_cast<char>(0x80u | (cp & 0x3Fu));
        }
    };
    for (std::size_t i = 0; i < units.size(); ++i) {
        const std::uint32_t u = units[i];
        const bool high = u >= 0xD800u && u <= 0xDBFFu;
        if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00u && units[i + 1] <= 0xDFFFu) {
            // Joins the pair again: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200, which is
            // U+1F600. The extra step skips the low half just used.
            put(0x10000u + ((u - 0xD800u) << 10) + (units[i + 1] - 0xDC00u));
            ++i;
        } else {
            put(u);
        }
    }
    return text;
}

// Cuts `count` units off the end of `units`, never below empty.
void cut(std::u16string& units, std::size_t count) { units.erase(units.size() - std::min(count, units.size())); }

}  // namespace

void typewriterUI::start()
{
    _text = object().get<Text>();
    _tmpProText = object().get<RichText>();
    if (Text* basic = _text.get_if()) {
        writer = basic->text;
        // Cleared after the copy is taken, because type_out builds on whatever the text holds and
        // would otherwise add the words to themselves.
        basic->text.clear();
        start_routine(TypeWriterText());
    }
    if (RichText* advanced = _tmpProText.get_if()) {
        writer = advanced->text;
        advanced->text.clear();
        start_routine(TypeWriterTMP());
    }
}

Routine typewriterUI::TypeWriterText() { return type_out(_text.get_if(), "_text"); }

Routine typewriterUI::TypeWriterTMP() { return type_out(_tmpProText.get_if(), "_tmpProText"); }

// The target is taken by value because the routine outlives the call that starts it; field has to
// be a string that lasts as long, as the literals passed here do.
Routine typewriterUI::type_out(Ref<TextBase> target, const char* field)
{
    target.bind_name(component_name, field);
    target->text = leadingCharBeforeDelay ? leadingChar : std::string();
    co_await wait_seconds(delayBeforeStart);

    // The words as they stand after the wait.
    const std::u16string words = to_units(writer);
    for (const char16_t c : words) {
        std::u16string shown = to_units(target->text);
        const std::u16string cursor = to_units(leadingChar);
        // With "Hi" and the cursor "_", the text goes from empty to "H_", is cut to "H", becomes
        // "Hi_" and ends as "Hi". On the first step without an early cursor there is nothing to
        // cut.
        if (!shown.empty()) cut(shown, cursor.size());
        shown += c;
        shown += cursor;
        target->text = from_units(shown);
        co_await wait_seconds(timeBtwChars);
    }
    // The last character's wait has passed by now, so the cursor stays for one more interval
    // before it goes.
    if (!leadingChar.empty()) {
        std::u16string shown = to_units(target->text);
        cut(shown, to_units(leadingChar).size());
        target->text = from_units(shown);
    }
}

}  // namespace wh
