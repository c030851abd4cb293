/*
 * Stores the body bytes; null data or a zero length empties the body.
 */
#include "engine/HttpRequest.h"

namespace engine {

void HttpRequest::setRequestData(const char* data, std::size_t length) {
    if (!data || length == 0) {
        m_data.clear();
        return;
    }
    m_data.assign(data, data + length);
}

} // namespace engine
