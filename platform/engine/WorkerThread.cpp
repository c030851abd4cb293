/*
 * Runs a body on its own thread, tied to the engine's clock by a ticket taken before the thread
 * starts. A thread still joinable is joined before its handle is destroyed or overwritten.
 */
#include "engine/WorkerThread.h"

#include <utility>

#include "engine/Clock.h"

namespace engine {

WorkerThread::WorkerThread(std::function<void()> body) {
    const Clock::WorkerTicket ticket = Clock::registerWorker();
    m_thread = std::thread([ticket, body = std::move(body)] {
        Clock::enterWorker(ticket);
        if (body) body();
    });
}

WorkerThread& WorkerThread::operator=(WorkerThread&& other) noexcept {
    if (this != &other) {
        // Assigning over a joinable std::thread would call std::terminate.
        if (m_thread.joinable()) m_thread.join();
        m_thread = std::move(other.m_thread);
    }
    return *this;
}

WorkerThread::~WorkerThread() {
    if (m_thread.joinable()) m_thread.join();
}

void WorkerThread::join() {
    if (m_thread.joinable()) m_thread.join();
}

void WorkerThread::detach() {
    if (m_thread.joinable()) m_thread.detach();
}

void WorkerThread::startDetached(std::function<void()> body) {
    // After detach the temporary is no longer joinable, so its destructor does not wait.
    WorkerThread(std::move(body)).detach();
}

} // namespace engine
