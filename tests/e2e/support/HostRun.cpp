#include "e2e/support/HostRun.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace e2e {

std::string hostProgram() {
    return QUORLIND_HOST_PROGRAM;
}
std::string gameServerProgram() {
    return QUORLIND_GAMESERVER_PROGRAM;
}
std::string sourceDir() {
    return QUORLIND_SOURCE_DIR;
}
std::string binaryDir() {
    return QUORLIND_BINARY_DIR;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool writeFile(const std::string& path, const std::string& text) {
    const std::filesystem::path target(path);
    std::error_code ec;
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out.flush());
}

std::string HostResult::sanitizerReport() const {
    for (const char* marker : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer",
                               "runtime error:", "WARNING: ThreadSanitizer", "ERROR: ThreadSanitizer"}) {
        const std::size_t at = err.find(marker);
        if (at == std::string::npos) continue;
        const std::size_t begin = err.rfind('\n', at);
        const std::size_t from = begin == std::string::npos ? 0 : begin + 1;
        return err.substr(from, err.find('\n', at) - from);
    }
    return {};
}

HostRun::HostRun(std::string program) : m_program(std::move(program)) {}

HostRun::~HostRun() {
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
    }
}

HostRun& HostRun::arg(std::string value) {
    m_args.push_back(std::move(value));
    return *this;
}

HostRun& HostRun::args(std::initializer_list<std::string> values) {
    for (const std::string& value : values)
        m_args.push_back(value);
    return *this;
}

std::string HostRun::commandLine() const {
    std::string line = m_program;
    for (const std::string& a : m_args)
        line += " " + a;
    return line;
}

bool HostRun::start() {
    if (m_pid > 0 || m_dir.path().empty()) return false;
    m_result = HostResult{};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, m_dir.file("stdout").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, m_dir.file("stderr").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv;
    argv.push_back(m_program.data());
    for (std::string& a : m_args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int failed = ::posix_spawn(&pid, m_program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) return false;
    m_pid = pid;
    return true;
}

const HostResult& HostRun::wait(double timeoutSeconds) {
    if (m_pid <= 0) return m_result;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(m_pid, &status, WNOHANG);
        if (done == m_pid) break;
        if (done < 0) {
            m_pid = -1;
            collect();
            return m_result;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, &status, 0);
            m_result.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    m_pid = -1;
    if (WIFEXITED(status)) m_result.exitStatus = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) m_result.signal = WTERMSIG(status);
    collect();
    return m_result;
}

const HostResult& HostRun::run(double timeoutSeconds) {
    if (!start()) return m_result;
    return wait(timeoutSeconds);
}

bool HostRun::kill(int signal) {
    return m_pid > 0 && ::kill(m_pid, signal) == 0;
}

std::string HostRun::stdoutSoFar() const {
    return readFile(m_dir.file("stdout"));
}

std::string HostRun::stderrSoFar() const {
    return readFile(m_dir.file("stderr"));
}

void HostRun::collect() {
    m_result.out = readFile(m_dir.file("stdout"));
    m_result.err = readFile(m_dir.file("stderr"));
}

} // namespace e2e
