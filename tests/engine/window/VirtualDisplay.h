// An Xvfb server of its own for a test (a free display number, 1280x720x24 unless told), stopped at
// the end.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace inward_test {

// Forks an Xvfb on the first display number that looks free and waits for its socket, so a caller
// gets either a started server or a reason. pid_ tells the two apart: it is set together with
// name_, and both ok() and the destructor go by it. Check ok() before using name(); when it is
// false, why() holds the reason.
class VirtualDisplay {
public:
    explicit VirtualDisplay(const std::string& screen = "1280x720x24") {
        if (access("/usr/bin/Xvfb", X_OK) != 0) {
            why_ = "Xvfb is not installed (package xvfb)";
            return;
        }
        // Starting from the process id makes parallel tests less likely to try the same number:
        // pid 1234 starts at 90 + 34 = 124.
        for (int n = 90 + int(getpid() % 50); n < 400; ++n) {
            const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
            if (std::filesystem::exists(lock) || std::filesystem::exists(socket)) continue;
            const pid_t pid = fork();
            if (pid == 0) {
                const std::string display = ":" + std::to_string(n);
                execl("/usr/bin/Xvfb", "Xvfb", display.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                      static_cast<char*>(nullptr));
                // Reached only if execl fails; _exit skips the exit handlers and stream buffers
                // copied from the parent.
                _exit(127);
            }
            if (pid < 0) break;
            // Up to 100 polls, 50 ms apart, give the server about 5 seconds.
            for (int i = 0; i < 100; ++i) {
                if (std::filesystem::exists(socket)) {
                    pid_ = pid;
                    name_ = ":" + std::to_string(n);
                    return;
                }
                int status = 0;
                if (waitpid(pid, &status, WNOHANG) == pid) break;  // lost the race for this number
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            if (!pid_) {
                kill(pid, SIGTERM);
                waitpid(pid, nullptr, 0);
            }
        }
        why_ = "Xvfb did not start";
    }
    ~VirtualDisplay() {
        if (!pid_) return;
        kill(pid_, SIGTERM);
        // Reaps the child, so no zombie outlives the object.
        waitpid(pid_, nullptr, 0);
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool ok() const { return pid_ != 0; }
    const std::string& name() const { return name_; }
    const std::string& why() const { return why_; }

private:
    pid_t pid_ = 0;
    std::string name_;
    std::string why_;
};

}  // namespace inward_test
