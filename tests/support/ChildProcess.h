#pragma once

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace kavo::testsupport {

// A program a desktop test runs next to itself: either talking to it over
// its stdin and stdout, or with its output thrown away. Killed at the end if
// still running (continued first, in case a test stopped it).
class ChildProcess {
public:
    enum class Output {
        talk,       // stdin and stdout are pipes to the test
        discard,    // stdout goes to /dev/null
        discardAll, // stdout and stderr go to /dev/null
    };

    explicit ChildProcess(std::vector<std::string> arguments, Output output = Output::talk) {
        std::vector<char*> argv;
        for (auto& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        int toChild[2] = {-1, -1}, fromChild[2] = {-1, -1};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (output == Output::talk) {
            if (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0) {
                posix_spawn_file_actions_destroy(&actions);
                return;
            }
            posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
            posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
        } else {
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
            if (output == Output::discardAll) posix_spawn_file_actions_adddup2(&actions, 1, 2);
        }
        if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        if (output == Output::talk) {
            close(toChild[0]);
            close(fromChild[1]);
            in_ = toChild[1];
            out_ = fromChild[0];
        }
    }
    ~ChildProcess() {
        kill();
        if (in_ >= 0) close(in_);
        if (out_ >= 0) close(out_);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    void kill() {
        if (pid_ > 0 && !status()) {
            ::kill(pid_, SIGCONT);
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            status_ = 128 + SIGKILL;
        }
    }
    // The exit status once it has ended.
    std::optional<int> status() {
        int raw = 0;
        if (!status_ && pid_ > 0 && ::waitpid(pid_, &raw, WNOHANG) == pid_)
            status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        return status_;
    }
    // Waits at most `bound` for the end; the exit status, none on time-out.
    std::optional<int> wait(std::chrono::milliseconds bound) {
        const auto deadline = std::chrono::steady_clock::now() + bound;
        while (!status() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return status_;
    }

    // The next line the child writes, waiting at most `bound` (talk only).
    std::optional<std::string> readLine(std::chrono::milliseconds bound = std::chrono::seconds(10)) {
        const auto deadline = std::chrono::steady_clock::now() + bound;
        for (;;) {
            if (auto end = buffer_.find('\n'); end != std::string::npos) {
                std::string line = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                return line;
            }
            // Once the time is up, one last look without waiting.
            const auto left = std::max(std::chrono::milliseconds(0),
                                       std::chrono::duration_cast<std::chrono::milliseconds>(
                                           deadline - std::chrono::steady_clock::now()));
            pollfd ready{out_, POLLIN, 0};
            if (out_ < 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0)
                return std::nullopt;
            char chunk[256];
            const ssize_t got = read(out_, chunk, sizeof chunk);
            if (got <= 0) return std::nullopt;
            buffer_.append(chunk, static_cast<std::size_t>(got));
        }
    }
    // Sends a line (talk only).
    bool send(const std::string& line) {
        const std::string text = line + "\n";
        return in_ >= 0 &&
               write(in_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    }
    // Sends a command line and waits for the child's "ok".
    bool command(const std::string& line) { return send(line) && readLine() == "ok"; }

private:
    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    std::string buffer_;
    std::optional<int> status_;
};

// Runs a program to its end (at most 20 s); its exit status, -1 on time-out.
inline int runProgram(std::vector<std::string> arguments,
                      ChildProcess::Output output = ChildProcess::Output::discard) {
    ChildProcess child(std::move(arguments), output);
    return child.wait(std::chrono::seconds(20)).value_or(-1);
}

} // namespace kavo::testsupport
