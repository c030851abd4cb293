#pragma once
// One run of a program as a child process: the desktop host `quorlind` (the default) or any other binary,
// with its stdout and stderr captured in files of the run's own temporary directory.
//
//   e2e::HostRun host;                                   // the build tree's quorlind
//   host.args({"--frames", "330", "--writable", dir, "--input", script});
//   const e2e::HostResult& r = host.run();               // start, then wait (SIGKILL after the time-out)
//   EXPECT_EQ(r.exitStatus, 0) << r.out << r.err;
//   EXPECT_EQ(r.sanitizerReport(), "");
//
// start() and wait() apart let a test run several children at once or kill one (`kill(SIGKILL)`).
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

#include "support/TempDir.h"

namespace e2e {

// The programs of this build tree and the source tree's folders.
std::string hostProgram();
std::string gameServerProgram();
std::string sourceDir(); // without a trailing '/'
std::string binaryDir();

struct HostResult {
    std::optional<int> exitStatus; // when the child exited
    std::optional<int> signal;     // when a signal ended it
    bool timedOut = false;         // wait() gave up and killed it
    std::string out;               // stdout
    std::string err;               // stderr

    // The first line of a sanitizer's report in stderr ("" when there is none).
    std::string sanitizerReport() const;
};

class HostRun {
public:
    explicit HostRun(std::string program = hostProgram());
    ~HostRun(); // a child still running is killed and reaped
    HostRun(const HostRun&) = delete;
    HostRun& operator=(const HostRun&) = delete;

    HostRun& arg(std::string value);
    HostRun& args(std::initializer_list<std::string> values);
    const std::vector<std::string>& arguments() const { return m_args; }
    // The whole command line, for failure messages.
    std::string commandLine() const;

    // Spawns the child; false when it could not be started.
    bool start();
    bool running() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }
    // Waits until the child ends; after `timeoutSeconds` it is killed with SIGKILL (timedOut set).
    const HostResult& wait(double timeoutSeconds = 200);
    // start() then wait(); a failed start answers a result with neither status nor signal.
    const HostResult& run(double timeoutSeconds = 200);
    // Sends a signal to a running child; false when there is none.
    bool kill(int signal);
    // stdout and stderr as written so far (the child may still be running).
    std::string stdoutSoFar() const;
    std::string stderrSoFar() const;
    const HostResult& result() const { return m_result; }

private:
    void collect();

    std::string m_program;
    std::vector<std::string> m_args;
    support::TempDir m_dir{"quorlind-e2e-run"};
    pid_t m_pid = -1;
    HostResult m_result;
};

// The whole file at `path` ("" when it cannot be read).
std::string readFile(const std::string& path);
// Writes `text` as the whole file at `path`, folders made as needed; false on failure.
bool writeFile(const std::string& path, const std::string& text);

} // namespace e2e
