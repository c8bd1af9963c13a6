#pragma once

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <linux/capability.h>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace testing_support {

// The game's program run as a separate process, the way a player or a script runs it.
struct ChildProgram {
    std::vector<std::string> args;
    // Where the standard output goes: a pipe the test reads (unset), a file such as /dev/full, or
    // nowhere at all (closed).
    std::optional<std::filesystem::path> stdoutFile{};
    bool closeStdout{false};
    // Runs without HOME and XDG_DATA_HOME in a working folder that is deleted before the start.
    bool withoutAnyFolder = false;
    // Permission bits bind the program even when the tests run as root.
    bool withoutWriteOverride = false;

    struct Result {
        int exitCode = -1; // -1 when it did not exit by itself
        int signal = 0;
        std::string out;
        std::string err;
    };

    // Starts the program; the caller waits for it (see run).
    pid_t start(int& outPipe, int& errPipe) const {
        int out[2] = {-1, -1};
        int err[2] = {-1, -1};
        if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
            return -1;
        }
        const pid_t pid = fork();
        if (pid == 0) {
            if (closeStdout) {
                close(STDOUT_FILENO);
            } else if (stdoutFile) {
                const int file = open(stdoutFile->c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                dup2(file, STDOUT_FILENO);
            } else {
                dup2(out[1], STDOUT_FILENO);
            }
            dup2(err[1], STDERR_FILENO);
            if (withoutAnyFolder) {
                unsetenv("HOME");
                unsetenv("XDG_DATA_HOME");
                char folder[] = "/tmp/knockabout-gone-XXXXXX";
                if (mkdtemp(folder) == nullptr || chdir(folder) != 0 || rmdir(folder) != 0) {
                    _exit(99);
                }
            }
            if (withoutWriteOverride) {
                prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0);
            }
            std::vector<char*> argv{const_cast<char*>(KNOCKABOUT_BINARY)};
            for (const std::string& arg : args) {
                argv.push_back(const_cast<char*>(arg.c_str()));
            }
            argv.push_back(nullptr);
            execv(KNOCKABOUT_BINARY, argv.data());
            _exit(98);
        }
        close(out[1]);
        close(err[1]);
        outPipe = out[0];
        errPipe = err[0];
        return pid;
    }

    // Reads both pipes to their end.
    static void drain(int outPipe, int errPipe, std::string& out, std::string& err) {
        pollfd fds[2] = {{outPipe, POLLIN, 0}, {errPipe, POLLIN, 0}};
        std::string* sinks[2] = {&out, &err};
        int open = 2;
        while (open > 0) {
            if (poll(fds, 2, -1) < 0 && errno != EINTR) {
                break;
            }
            for (int i = 0; i < 2; ++i) {
                if (fds[i].fd >= 0 && (fds[i].revents & (POLLIN | POLLHUP)) != 0) {
                    char buffer[4096];
                    const ssize_t count = read(fds[i].fd, buffer, sizeof buffer);
                    if (count > 0) {
                        sinks[i]->append(buffer, static_cast<std::size_t>(count));
                    } else {
                        close(fds[i].fd);
                        fds[i].fd = -1;
                        --open;
                    }
                }
            }
        }
    }

    static Result finish(pid_t pid, int status) {
        Result result;
        if (pid > 0 && WIFEXITED(status)) {
            result.exitCode = WEXITSTATUS(status);
        } else if (pid > 0 && WIFSIGNALED(status)) {
            result.signal = WTERMSIG(status);
        }
        return result;
    }

    // Runs the program to its end.
    Result run() const {
        int outPipe = -1;
        int errPipe = -1;
        const pid_t pid = start(outPipe, errPipe);
        std::string out;
        std::string err;
        drain(outPipe, errPipe, out, err);
        int status = 0;
        waitpid(pid, &status, 0);
        Result result = finish(pid, status);
        result.out = std::move(out);
        result.err = std::move(err);
        return result;
    }
};

// The lines of `text`.
inline std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

} // namespace testing_support
