/*
 * Runs the game binary once to its end and hands back its exit code and both output streams.
 * RunKestrel sends the streams to files in a temporary folder and reads them after the child has
 * ended, so a child with much output never blocks on a full pipe.
 */
#include "tests/support/run_kestrel.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "tests/support/temp_dir.h"

extern char** environ;

namespace kestrel::test {

namespace fs = std::filesystem;

// Empty lines are kept, but a final newline adds none: "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> Finished::ErrLines() const {
    std::vector<std::string> lines;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

fs::path KestrelBinary() {
    if (const char* env = std::getenv("KESTREL_BINARY"); env && *env) return env;
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    // The binary is looked for one folder above the test program's own: /build/tests/t gives
    // /build/kestrel.
    return ec ? fs::path() : self.parent_path().parent_path() / "kestrel";
}

Finished RunKestrel(const std::vector<std::string>& args) {
    TempDir dir;
    const std::string out = (dir / "out").string(), err = (dir / "err").string();
    std::vector<std::string> words{KestrelBinary().string()};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    Finished finished;
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) return finished;
    int status = 0;
    // A signal can interrupt the wait while the child still runs, so EINTR only means waiting
    // again.
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return finished;
    // A child ended by a signal has no exit code, so status then keeps its initial value.
    if (WIFEXITED(status)) finished.status = WEXITSTATUS(status);
    finished.out = ReadFile(out);
    finished.err = ReadFile(err);
    return finished;
}

}  // namespace kestrel::test
