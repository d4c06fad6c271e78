// The desktop opener gets the address as one argument, never through a shell.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <sys/stat.h>

#include "platform/desktop_opener.h"
#include "support/temp_dir.h"
#include "support/browser_build.h"

namespace wh {
namespace {

// Puts a stand-in opener first on PATH that writes each argument it gets on a line of its own.
class DesktopOpenerTest : public ::testing::Test {
protected:
    DesktopOpenerTest() : saved_path_(std::getenv("PATH") ? std::getenv("PATH") : "")
    {
        const auto opener = dir.path() / "xdg-open";
        std::ofstream(opener) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args\"\n";
        chmod(opener.c_str(), 0755);
        setenv("PATH", (dir.path().string() + ":" + saved_path_).c_str(), 1);
    }
    ~DesktopOpenerTest() override { setenv("PATH", saved_path_.c_str(), 1); }

    // What the stand-in received, once it has written it.
    std::string received()
    {
        const auto args = dir.path() / "xdg-open.args";
        for (int i = 0; i < 200 && !std::ifstream(args).good(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::stringstream text;
        text << std::ifstream(args).rdbuf();
        return text.str();
    }

    testing::TempDir dir;

private:
    std::string saved_path_;
};

TEST_F(DesktopOpenerTest, TheAddressArrivesAsOneLiteralArgument)
{
    WH_SKIP_IN_BROWSER_BUILD(wh::testing::no_desktop);
    const std::string marker = (dir.path() / "ran").string();
    const std::string address = "https://store.example/apps?id=a b&hl=en;touch " + marker + " $(touch " + marker + ")";
    ASSERT_TRUE(open_with_desktop(address));
    EXPECT_EQ(received(), address + "\n");
    EXPECT_FALSE(std::ifstream(marker).good()) << "nothing in the address ran";
}

TEST_F(DesktopOpenerTest, AnAddressThatLooksLikeAnOptionIsRefused)
{
    EXPECT_FALSE(open_with_desktop("--help"));
    EXPECT_FALSE(open_with_desktop(""));
}

}  // namespace
}  // namespace wh
