#pragma once
// Runs the built game as a child process with a script on its standard input and collects what
// it prints, for end-to-end checks.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace e2e {

struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A scratch folder removed when the test ends.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "hw-e2e-XXXXXX").string();
        path = mkdtemp(tmpl.data());
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// Runs `tarmac-comet --headless --script - <args>` with `script` on standard input.
inline RunResult runGame(const std::string& script, const std::vector<std::string>& args,
                         const std::filesystem::path& scratch) {
    auto in = scratch / "script.txt";
    auto out = scratch / "out.txt";
    auto err = scratch / "err.txt";
    std::ofstream(in) << script;
    pid_t pid = fork();
    if (pid == 0) {
        std::freopen(in.c_str(), "r", stdin);
        std::freopen(out.c_str(), "w", stdout);
        std::freopen(err.c_str(), "w", stderr);
        std::vector<std::string> all = {HW_GAME_BINARY, "--headless", "--script", "-"};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    RunResult r;
    r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    r.out = readFile(out);
    r.err = readFile(err);
    return r;
}

}  // namespace e2e
