#pragma once
// The outcome of one transfer. Succeeded means the transfer completed and the server answered with a 2xx
// status; a failing status still carries its code and body, a transfer that never got an answer (refused,
// unreachable, timed out, cancelled) has code 0 and an error text.
#include <string>
#include <vector>

#include "engine/Ref.h"

namespace engine {

class HttpRequest;

class HttpResponse : public Ref {
public:
    // Retains the request for the response's life.
    explicit HttpResponse(HttpRequest* request);
    ~HttpResponse() override;

    HttpRequest* getHttpRequest() const { return m_request; }
    bool isSucceed() const { return m_succeeded; }
    long getResponseCode() const { return m_code; }
    const std::vector<char>& getResponseData() const { return m_data; }
    std::string getResponseDataString() const { return std::string(m_data.begin(), m_data.end()); }
    // Header lines of the answer as received (status line excluded, no line ends).
    const std::vector<std::string>& getResponseHeaders() const { return m_headers; }
    // Why the transfer failed; empty when it completed (even with a failing status).
    const std::string& getErrorBuffer() const { return m_error; }

    // Filled by the client's worker before the response is handed to the main thread.
    void setSucceed(bool succeeded) { m_succeeded = succeeded; }
    void setResponseCode(long code) { m_code = code; }
    std::vector<char>& responseData() { return m_data; }
    std::vector<std::string>& responseHeaders() { return m_headers; }
    void setErrorBuffer(std::string error) { m_error = std::move(error); }

private:
    HttpRequest* m_request = nullptr;
    bool m_succeeded = false;
    long m_code = 0;
    std::vector<char> m_data;
    std::vector<std::string> m_headers;
    std::string m_error;
};

} // namespace engine
