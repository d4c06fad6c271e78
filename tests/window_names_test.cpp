// The window knows the game by its frame view's roles, never by its names: no string literal in
// src/app/window equals a name the game uses — a picture, texture, clip or handler name of any
// scene, or a store key. The names are collected from the game itself (every scene, played up,
// and the store keys' own header), so a name added tomorrow is checked too.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/play_driver.h"
#include "content/artwork.h"
#include "core/store_keys.h"
#include "platform/audio_source.h"
#include "platform/ui_button.h"
#include "platform/ui_image.h"
#include "platform/visual.h"

namespace wh {
namespace {

namespace fs = std::filesystem;

const fs::path source_root = fs::path(__FILE__).parent_path().parent_path() / "src";

struct Literal {
    int line;
    std::string text;
    std::string call = {};  // the function the literal is the first argument of, if any

    bool operator==(const Literal&) const = default;
    friend void PrintTo(const Literal& l, std::ostream* os) { *os << l.line << ":\"" << l.text << "\" in " << l.call; }
};

bool identifier_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The name of the function whose call opens just before s[at] ("f(" in `f("x")`), or "".
std::string called(const std::string& s, std::size_t at)
{
    std::size_t i = at;
    while (i > 0 && std::isspace(static_cast<unsigned char>(s[i - 1]))) --i;
    if (i == 0 || s[i - 1] != '(') return {};
    --i;
    while (i > 0 && std::isspace(static_cast<unsigned char>(s[i - 1]))) --i;
    const std::size_t end = i;
    while (i > 0 && identifier_char(s[i - 1])) --i;
    return s.substr(i, end - i);
}

// The string literals of C++ source, as the compiler reads them: comments, character literals
// and numbers (with their digit separators) are not strings; raw strings are taken whole.
std::vector<Literal> string_literals(const std::string& s)
{
    std::vector<Literal> out;
    int line = 1;
    std::size_t i = 0;
    auto advance = [&](std::size_t to) {
        for (; i < to && i < s.size(); ++i)
            if (s[i] == '\n') ++line;
    };
    while (i < s.size()) {
        const char c = s[i];
        if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
            advance(s.find('\n', i));
        } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            const std::size_t end = s.find("*/", i + 2);
            advance(end == std::string::npos ? s.size() : end + 2);
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            while (i < s.size() && (identifier_char(s[i]) || s[i] == '.' || s[i] == '\'')) ++i;
        } else if (identifier_char(c)) {
            const std::size_t start = i;
            while (i < s.size() && identifier_char(s[i])) ++i;
            const std::string word = s.substr(start, i - start);
            if (i < s.size() && s[i] == '"' && !word.empty() && word.back() == 'R' &&
                (word == "R" || word == "u8R" || word == "uR" || word == "UR" || word == "LR")) {
                const std::size_t open = s.find('(', i);
                const std::string close = ")" + s.substr(i + 1, open - i - 1) + "\"";
                const std::size_t end = s.find(close, open);
                const int at = line;
                const std::string text = s.substr(open + 1, end - open - 1);
                advance(end + close.size());
                out.push_back({at, text, called(s, start)});
            }
        } else if (c == '\'') {
            ++i;
            while (i < s.size() && s[i] != '\'') i += s[i] == '\\' ? 2 : 1;
            ++i;
        } else if (c == '"') {
            const std::string call = called(s, i);
            std::string text;
            ++i;
            while (i < s.size() && s[i] != '"') {
                if (s[i] == '\\' && i + 1 < s.size()) {
                    const char e = s[i + 1];
                    text += e == 'n' ? '\n' : e == 't' ? '\t' : e;
                    i += 2;
                } else {
                    text += s[i++];
                }
            }
            ++i;
            out.push_back({line, text, call});
        } else {
            advance(i + 1);
        }
    }
    return out;
}

std::string read(const fs::path& file)
{
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(WindowNames, TheScannerFindsTheLiteralsTheCompilerSees)
{
    struct Case {
        const char* source;
        std::vector<Literal> literals;
    };
    const Case cases[] = {
        {R"(f("menu");)", {{1, "menu", "f"}}},
        {R"(std::getenv( "HOME"))", {{1, "HOME", "getenv"}}},
        {"// \"coin\"\n/* \"pause\" */ g(\"RESUME\");", {{2, "RESUME", "g"}}},
        {R"(char q = '"'; h("gamesound", 'x');)", {{1, "gamesound", "h"}}},
        {R"(int n = 1'000'000; s = "a\"b";)", {{1, "a\"b"}}},
        {"const char* v = R\"(line \"one\"\nline two)\";\nw(u8\"x\");",
         {{1, "line \"one\"\nline two"}, {3, "x"}}},
        {"s = R\"gl(a )\" b)gl\";", {{1, "a )\" b"}}},
    };
    for (const Case& c : cases) EXPECT_EQ(string_literals(c.source), c.literals) << c.source;
}

// Every name the game uses for something the window might be tempted to look for, with what
// kind of name it is.
std::map<std::string, std::string> game_names()
{
    std::map<std::string, std::string> names;
    auto add = [&names](const std::string& name, const char* kind) {
        if (!name.empty()) names.emplace(name, kind);
    };
    PlayDriver driver;
    Engine& engine = driver.engine();
    for (const std::string& scene : engine.scenes().names()) {
        driver.launch(scene);
        driver.frames(2);
        for (Component* c : engine.components()) {
            for (const char* handler : c->handler_names()) add(handler, "handler");
            if (auto* b = dynamic_cast<Button*>(c))
                for (const ButtonBinding& binding : b->bindings) add(binding.handler, "handler");
            if (auto* i = dynamic_cast<Image*>(c)) add(i->picture, "picture");
            if (auto* v = dynamic_cast<Visual*>(c); v != nullptr && v->material) add(v->material->main_texture, "texture");
            if (auto* a = dynamic_cast<AudioSource*>(c)) add(a->clip, "clip");
        }
    }
    for (const std::string& p : engine.looks().picture_names()) add(p, "picture");
    for (const std::string& t : engine.looks().texture_names()) add(t, "texture");
    for (const Literal& key : string_literals(read(source_root / "core" / "store_keys.h"))) add(key.text, "store key");
    for (int k = 0; k < content::truck_skin_count; ++k) add(keys::TextureUnlocked(k), "store key");
    return names;
}

TEST(WindowNames, NoLiteralInTheWindowIsANameTheGameUses)
{
    const std::map<std::string, std::string> names = game_names();
    // The collection reaches every kind of name.
    for (const char* known : {"gamesound", "menu", "coin", "RESUME", "pause", "arrow_left", "text_field", "truck_skin_2"})
        EXPECT_TRUE(names.count(known)) << known;
    int files = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(source_root / "app" / "window")) {
        const fs::path& file = entry.path();
        if (file.extension() != ".h" && file.extension() != ".cpp") continue;
        ++files;
        for (const Literal& literal : string_literals(read(file))) {
            // An environment variable's name is the system's ("HOME"), not the game's.
            if (literal.call == "getenv") continue;
            if (auto at = names.find(literal.text); at != names.end())
                ADD_FAILURE() << file.filename().string() << ":" << literal.line << ": \"" << literal.text
                              << "\" is the game's " << at->second << " name: read the frame view's role instead";
        }
    }
    EXPECT_GT(files, 10);
}

}  // namespace
}  // namespace wh
