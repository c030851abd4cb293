#include "e2e/support/StandInServer.h"

#include <chrono>
#include <csignal>
#include <thread>

namespace e2e {

namespace {

// The text after `prefix` on its line of `out`, up to the first space ("" when the line is not there yet).
std::string valueAfter(const std::string& out, const std::string& prefix) {
    const std::size_t at = out.find(prefix);
    if (at == std::string::npos) return {};
    const std::size_t from = at + prefix.size();
    const std::size_t end = out.find_first_of(" \n", from);
    if (end == std::string::npos) return {}; // the line is not complete yet
    return out.substr(from, end - from);
}

} // namespace

StandInServer::~StandInServer() {
    stop();
}

bool StandInServer::start(const std::string& folder, double timeoutSeconds) {
    if (m_process) return false;
    m_db = folder + "/gameserver.sqlite";
    m_process = std::make_unique<HostRun>(gameServerProgram());
    m_process->args({"--port", "0", "--push-port", "0", "--db", m_db});
    if (!m_process->start()) return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (std::chrono::steady_clock::now() < deadline && m_process->running()) {
        const std::string out = output();
        m_baseUrl = valueAfter(out, "game server: ");
        m_pushEndpoint = valueAfter(out, "push service: ");
        if (!m_baseUrl.empty() && !m_pushEndpoint.empty()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    stop();
    return false;
}

void StandInServer::stop() {
    if (m_store) m_store->close();
    m_store.reset();
    if (!m_process) return;
    m_process->kill(SIGTERM);
    m_process->wait(10);
}

tools::GameServerStore& StandInServer::store() {
    if (!m_store) {
        m_store = std::make_unique<tools::GameServerStore>();
        m_store->open(m_db);
    }
    return *m_store;
}

std::string StandInServer::output() const {
    if (!m_process) return {};
    // The server's stdout is the run's captured stdout; while it runs, read the file as it stands.
    return m_process->running() ? m_process->stdoutSoFar() : m_process->result().out;
}

} // namespace e2e
