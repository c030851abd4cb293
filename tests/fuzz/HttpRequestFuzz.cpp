// The game-server stand-in's reading of a request head (request line and header lines) and of the body
// length it announces.
#include "FuzzInput.h"
#include "tools/gameserver/HttpServer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view head = fuzz::text(data, size);
    tools::HttpRequest request;
    if (tools::parseRequestHead(head, request) != 0) return 0;
    if (request.path.empty() || request.path.front() != '/') fuzz::fail("a request read without a path");
    int status = 0;
    const long long length = tools::requestBodyLength(request, status);
    if (length > static_cast<long long>(tools::HttpServer::kMaxBodyBytes)) fuzz::fail("a body past the cap");
    if (length < 0 && status == 0) fuzz::fail("an unusable length without a status");
    (void)request.header("Content-Type");
    return 0;
}
