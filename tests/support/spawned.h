#pragma once
// A program started without a shell, as a desktop starts it, its standard output and error going
// to a file: the window tests start the game's programs and the tools around them this way.

#include <fcntl.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace wh::testing {

// Starts `words` (the program, found on PATH unless it is a path, then its arguments) with both
// its outputs going to `output`; its process id, or -1.
inline pid_t start_program(std::vector<std::string> words, const std::filesystem::path& output)
{
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    return spawned == 0 ? pid : -1;
}

struct Ran {
    int status = -1;  // the exit status; -1 when it did not start or did not exit by itself
    std::string out;  // what it wrote
};

// Waits for the program started by start_program() and reads what it wrote.
inline Ran finish_program(pid_t pid, const std::filesystem::path& output)
{
    Ran ran;
    if (pid < 0) return ran;
    int status = 0;
    waitpid(pid, &status, 0);
    ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(output);
    std::stringstream text;
    text << in.rdbuf();
    ran.out = text.str();
    return ran;
}

}  // namespace wh::testing
