// Every screen the game's scripts reach shows one message at a time: each scenario script, the
// window's session scripts and the built-in demo, played through the headless runner with the
// frame view built after every frame and tap (support/played_script.h watches it), fail where
// two visible texts are drawn over each other with nothing opaque between them, or where a
// picture has no drawing. The level playthroughs are watched the same way in their own tests.
// Whether each script passes is its own test's business; here only what the screens show counts.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/scenario_runner.h"
#include "app/scenario_script.h"
#include "support/played_script.h"

namespace wh {
namespace {

namespace fs = std::filesystem;

const fs::path tests_dir = fs::path(__FILE__).parent_path();

struct Script {
    fs::path file;
    std::string scene;  // launched straight into it; empty: from the splash
    std::string name;   // for the test's name
};

void PrintTo(const Script& s, std::ostream* os) { *os << s.file.string(); }

// As ctest plays them: scripts in a folder named after a scene launch into it.
std::vector<Script> every_script()
{
    std::vector<Script> out;
    auto add = [&out](const fs::path& file, const std::string& scene) {
        std::string name = fs::relative(file, tests_dir.parent_path()).replace_extension().string();
        std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
        out.push_back({file, scene, name});
    };
    for (const fs::path& root : {tests_dir / "scenarios", tests_dir / "scenarios" / "halts", tests_dir / "window"})
        for (const fs::directory_entry& entry : fs::directory_iterator(root)) {
            if (entry.is_regular_file() && entry.path().extension() == ".scn") add(entry.path(), "");
            if (!entry.is_directory() || entry.path().filename() == "halts") continue;
            for (const fs::directory_entry& inner : fs::directory_iterator(entry.path()))
                if (inner.path().extension() == ".scn") add(inner.path(), entry.path().filename().string());
        }
    add(tests_dir.parent_path() / "data" / "demo.scn", "");
    std::sort(out.begin(), out.end(), [](const Script& a, const Script& b) { return a.name < b.name; });
    return out;
}

class EveryScript : public ::testing::TestWithParam<Script> {};

TEST_P(EveryScript, ShowsOneMessageAtATime)
{
    std::ifstream in(GetParam().file);
    std::stringstream text;
    text << in.rdbuf();
    const scenario::Script script = scenario::parse(text.str(), GetParam().file.filename().string());
    RunnerOptions options;
    options.scene = GetParam().scene;
    testing::play_script(script, options);  // the watch fails the test where two texts meet
}

INSTANTIATE_TEST_SUITE_P(Scripts, EveryScript, ::testing::ValuesIn(every_script()),
                         [](const ::testing::TestParamInfo<Script>& info) { return info.param.name; });

}  // namespace
}  // namespace wh
