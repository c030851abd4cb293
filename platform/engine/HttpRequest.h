#pragma once
// One HTTP request: method, address, body bytes, extra header lines and the function that receives the reply
// on the main thread. Built and sent on the main thread; HttpClient copies what the transfer needs when it is
// sent, so changing a request afterwards does not change a transfer in flight.
#include <functional>
#include <string>
#include <vector>

#include "engine/Ref.h"

namespace engine {

class HttpClient;
class HttpResponse;

class HttpRequest : public Ref {
public:
    enum class Type { GET, POST };
    using ResponseCallback = std::function<void(HttpClient*, HttpResponse*)>;

    // Auto-released; `new HttpRequest()` gives one the caller releases.
    static HttpRequest* create() { return createObject<HttpRequest>(); }
    HttpRequest() = default;
    bool init() { return true; }

    void setRequestType(Type type) { m_type = type; }
    Type getRequestType() const { return m_type; }

    void setUrl(std::string url) { m_url = std::move(url); }
    const std::string& getUrl() const { return m_url; }

    // The body, byte for byte (it may hold any byte, zero included).
    void setRequestData(const char* data, std::size_t length);
    const std::vector<char>& getRequestData() const { return m_data; }
    std::size_t getRequestDataSize() const { return m_data.size(); }

    // Whole header lines, e.g. "Content-Type: application/json".
    void setHeaders(std::vector<std::string> headers) { m_headers = std::move(headers); }
    const std::vector<std::string>& getHeaders() const { return m_headers; }

    // A free text the caller may use to tell its requests apart.
    void setTag(std::string tag) { m_tag = std::move(tag); }
    const std::string& getTag() const { return m_tag; }

    void setResponseCallback(ResponseCallback callback) { m_callback = std::move(callback); }
    const ResponseCallback& getResponseCallback() const { return m_callback; }

private:
    Type m_type = Type::GET;
    std::string m_url;
    std::vector<char> m_data;
    std::vector<std::string> m_headers;
    std::string m_tag;
    ResponseCallback m_callback;
};

} // namespace engine
