#include "engine/HttpClient.h"

#include <atomic>
#include <curl/curl.h>
#include <string>
#include <thread>
#include <vector>

#include "engine/Director.h"
#include "engine/HttpRequest.h"
#include "engine/HttpResponse.h"

namespace engine {

namespace {

// Bumped by every cancel: a worker whose generation is old stops at its next poll, and a reply whose
// generation is old is dropped on the main thread instead of calling back. A plain global (trivially
// destructible) so workers and queued replies can read it at any point of the process's life, exit included.
std::atomic<std::uint64_t> g_generation{1};

// The replies of transfers still in flight when the process exits: their requests' callbacks may hold
// anything, so nothing is destroyed that late; they stay here, reachable, until the process is gone.
std::vector<HttpResponse*>& leftAtExit() {
    static auto* replies = new std::vector<HttpResponse*>();
    return *replies;
}

std::unique_ptr<HttpClient>& instanceSlot() {
    static std::unique_ptr<HttpClient> instance;
    return instance;
}

// How often a worker looks at the cancel flag while waiting on its socket.
constexpr int kPollMillis = 20;

struct BodySink {
    std::vector<char>* out = nullptr;
    std::size_t cap = 0;
    bool overflowed = false;
};

std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<BodySink*>(user);
    const std::size_t n = size * count;
    // Past the cap the transfer is broken off (a short count stops it): a server cannot fill the memory.
    if (n > sink->cap - sink->out->size()) {
        sink->overflowed = true;
        return 0;
    }
    sink->out->insert(sink->out->end(), data, data + n);
    return n;
}

std::size_t appendHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* out = static_cast<std::vector<std::string>*>(user);
    std::string line(data, size * count);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    if (line.rfind("HTTP/", 0) == 0) {
        out->clear(); // a new status line (e.g. after "100 Continue") starts the header block again
    } else if (!line.empty()) {
        out->push_back(std::move(line));
    }
    return size * count;
}

} // namespace

struct HttpClient::Transfer {
    // Copied from the request on the main thread when it is sent.
    HttpRequest::Type type = HttpRequest::Type::GET;
    std::string url;
    std::vector<char> body;
    std::vector<std::string> headers;
    long connectMillis = 0;
    long totalMillis = 0;
    std::size_t maxResponseBytes = 0;
    std::uint64_t generation = 0;

    HttpResponse* response = nullptr;    // one reference, handed to the main thread with the reply
    std::atomic<bool> handedOver{false}; // the reply was posted (the posted task owns the reference)
    std::atomic<bool> finished{false};
    std::thread thread;
};

HttpClient* HttpClient::getInstance() {
    static std::once_flag curlReady;
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    auto& slot = instanceSlot();
    if (!slot) slot.reset(new HttpClient());
    // Made after libcurl (and the TLS library under it) registered its own exit handlers, so this runs before
    // them at exit: transfers stop and workers are joined while the libraries they use still work.
    struct ExitGuard {
        ~ExitGuard() {
            if (auto& s = instanceSlot()) s->abortAll(false);
        }
    };
    static ExitGuard guard;
    return slot.get();
}

void HttpClient::destroyInstance() {
    auto& slot = instanceSlot();
    if (!slot) return;
    slot->abortAll(true);
    slot.reset();
}

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() {
    abortAll(false);
}

void HttpClient::setTimeoutForConnect(int seconds) {
    if (seconds > 0) m_connectTimeout = seconds;
}

void HttpClient::setTimeoutForRead(int seconds) {
    if (seconds > 0) m_readTimeout = seconds;
}

void HttpClient::setMaxResponseBytes(std::size_t bytes) {
    if (bytes > 0) m_maxResponseBytes = bytes;
}

std::size_t HttpClient::getTransfersInFlight() const {
    std::lock_guard lock(m_mutex);
    std::size_t n = 0;
    for (const auto& t : m_transfers)
        if (!t->finished) ++n;
    return n;
}

void HttpClient::send(HttpRequest* request) {
    if (!request) return;
    auto transfer = std::make_unique<Transfer>();
    transfer->type = request->getRequestType();
    transfer->url = request->getUrl();
    transfer->body = request->getRequestData();
    transfer->headers = request->getHeaders();
    transfer->connectMillis = static_cast<long>(m_connectTimeout) * 1000;
    transfer->totalMillis = static_cast<long>(m_readTimeout) * 1000;
    transfer->maxResponseBytes = m_maxResponseBytes;
    transfer->generation = g_generation.load();
    transfer->response = new HttpResponse(request); // retains the request

    std::lock_guard lock(m_mutex);
    reapFinishedLocked();
    Transfer* raw = transfer.get();
    m_transfers.push_back(std::move(transfer));
    raw->thread = std::thread([raw] { run(*raw); });
}

void HttpClient::reapFinishedLocked() {
    for (auto it = m_transfers.begin(); it != m_transfers.end();) {
        if ((*it)->finished) {
            if ((*it)->thread.joinable()) (*it)->thread.join();
            it = m_transfers.erase(it);
        } else {
            ++it;
        }
    }
}

void HttpClient::cancelAll() {
    abortAll(true);
}

void HttpClient::abortAll(bool releaseUndelivered) {
    g_generation.fetch_add(1);
    std::list<std::unique_ptr<Transfer>> transfers;
    {
        std::lock_guard lock(m_mutex);
        transfers.swap(m_transfers);
    }
    for (auto& t : transfers) {
        if (t->thread.joinable()) t->thread.join();
        if (t->handedOver) continue;
        if (releaseUndelivered)
            t->response->release();
        else
            leftAtExit().push_back(t->response);
    }
}

void HttpClient::run(Transfer& t) {
    HttpResponse* response = t.response;
    char errorText[CURL_ERROR_SIZE] = {0};
    CURLcode result = CURLE_FAILED_INIT;
    long code = 0;
    bool cancelled = false;

    CURL* easy = curl_easy_init();
    CURLM* multi = easy ? curl_multi_init() : nullptr;
    curl_slist* headerList = nullptr;
    BodySink sink{&response->responseData(), t.maxResponseBytes, false};
    if (easy && multi) {
        for (const auto& line : t.headers)
            headerList = curl_slist_append(headerList, line.c_str());
        // No "Expect: 100-continue" round trip before larger bodies.
        headerList = curl_slist_append(headerList, "Expect:");

        curl_easy_setopt(easy, CURLOPT_URL, t.url.c_str());
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, t.connectMillis);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, t.totalMillis);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, appendBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
        // A declared length past the cap fails before anything is read.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.maxResponseBytes));
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, appendHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, &response->responseHeaders());
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headerList);
        if (t.type == HttpRequest::Type::POST) {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t.body.empty() ? "" : t.body.data());
        } else {
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        }

        curl_multi_add_handle(multi, easy);
        int running = 1;
        while (running > 0) {
            if (curl_multi_perform(multi, &running) != CURLM_OK) break;
            if (running == 0) break;
            if (g_generation.load() != t.generation) {
                cancelled = true;
                break;
            }
            curl_multi_poll(multi, nullptr, 0, kPollMillis, nullptr);
        }
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg == CURLMSG_DONE && msg->easy_handle == easy) result = msg->data.result;
        }
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
        curl_multi_remove_handle(multi, easy);
    }
    if (multi) curl_multi_cleanup(multi);
    if (easy) curl_easy_cleanup(easy);
    curl_slist_free_all(headerList);

    if (cancelled) {
        t.finished = true; // the canceller releases the response on the main thread
        return;
    }
    const bool completed = result == CURLE_OK;
    response->setResponseCode(completed ? code : 0);
    response->setSucceed(completed && code >= 200 && code < 300);
    if (!completed) {
        std::string why = sink.overflowed || result == CURLE_FILESIZE_EXCEEDED
                              ? "reply larger than " + std::to_string(t.maxResponseBytes) + " bytes"
                          : errorText[0] ? errorText
                                         : curl_easy_strerror(result);
        response->setErrorBuffer(std::move(why));
        response->responseData().clear();
        response->responseData().shrink_to_fit();
    }

    const std::uint64_t generation = t.generation;
    t.handedOver = true;
    Director::getInstance()->runOnMainThread([response, generation] {
        // Only the main thread touches reference counts.
        if (generation == g_generation.load()) {
            HttpRequest* request = response->getHttpRequest();
            if (request && request->getResponseCallback()) {
                response->retain(); // the callback may drop its own last reference to the request
                request->getResponseCallback()(instanceSlot().get(), response);
                response->release();
            }
        }
        response->release();
    });
    t.finished = true;
}

} // namespace engine
