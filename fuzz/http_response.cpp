// Bytes as a server's answer, read by the transport's own path: the head through the HTTP
// session, the sized, chunked or open-ended body through the same reader as the worker. Nothing
// crashes and no body longer than the cap is ever returned.
#include <sys/socket.h>
#include <unistd.h>

#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/Net/StreamSocket.h>
#include <Poco/Net/StreamSocketImpl.h>

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

#include "online/HttpUtils.h"

namespace {

constexpr size_t kCap = 1024;
constexpr size_t kLongestInput = 1u << 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kLongestInput) return 0;
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) return 0;
    int buffer = static_cast<int>(kLongestInput * 2);
    setsockopt(fds[1], SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
    size_t written = 0;
    while (written < size) {
        const ssize_t n = write(fds[1], data + written, size - written);
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    // The server is done: the client reads to the end of what it sent.
    shutdown(fds[1], SHUT_WR);
    try {
        Poco::Net::StreamSocket socket(new Poco::Net::StreamSocketImpl(fds[0]));
        Poco::Net::HTTPClientSession session(socket);
        session.setTimeout(Poco::Timespan(2, 0));
        Poco::Net::HTTPRequest request(Poco::Net::HTTPRequest::HTTP_GET, "/zentrialto/stats.php?cmd=reward",
                                       Poco::Net::HTTPMessage::HTTP_1_1);
        session.sendRequest(request);
        Poco::Net::HTTPResponse response;
        std::istream& in = session.receiveResponse(response);
        const std::string body = ofxHttpUtils::readBody(in, response, kCap);
        if (body.size() > kCap) std::abort();
    } catch (const Poco::Exception&) {
    } catch (const std::exception&) {
    }
    close(fds[1]);
    return 0;
}
