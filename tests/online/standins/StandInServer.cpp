#include "online/standins/StandInServer.h"

#include <Poco/Net/Context.h>
#include <Poco/Net/HTTPRequestHandler.h>
#include <Poco/Net/HTTPRequestHandlerFactory.h>
#include <Poco/Net/HTTPServer.h>
#include <Poco/Net/HTTPServerParams.h>
#include <Poco/Net/HTTPServerRequest.h>
#include <Poco/Net/HTTPServerRequestImpl.h>
#include <Poco/Net/HTTPServerResponse.h>
#include <Poco/Net/SecureServerSocket.h>
#include <Poco/Net/ServerSocket.h>
#include <Poco/Net/SSLManager.h>
#include <Poco/StreamCopier.h>
#include <Poco/URI.h>

#include <thread>

namespace standins {

struct StandInServer::State {
    mutable std::mutex lock;
    mutable std::condition_variable arrived;
    std::vector<RecordedRequest> requests;
    Failure failure;
    Handler handler;
    std::atomic<bool> stopping{false};
};

namespace {

// Sleeps in short steps so that a stopping server never waits long.
void pause(const StandInServer::State& state, std::chrono::milliseconds time) {
    const auto end = std::chrono::steady_clock::now() + time;
    while (!state.stopping.load() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

class RecordingHandler : public Poco::Net::HTTPRequestHandler {
  public:
    explicit RecordingHandler(std::shared_ptr<StandInServer::State> state) : state_(std::move(state)) {}

    void handleRequest(Poco::Net::HTTPServerRequest& request, Poco::Net::HTTPServerResponse& response) override {
        RecordedRequest recorded;
        recorded.method = request.getMethod();
        const std::string& target = request.getURI();
        const size_t question = target.find('?');
        recorded.path = target.substr(0, question);
        if (question != std::string::npos) recorded.query = target.substr(question + 1);
        recorded.params = decodeQuery(recorded.query);
        for (const auto& [name, value] : request) recorded.headers.emplace(name, value);
        Poco::StreamCopier::copyToString(request.stream(), recorded.body);
        Failure failure;
        StandInServer::Handler handler;
        {
            std::lock_guard<std::mutex> guard(state_->lock);
            state_->requests.push_back(recorded);
            failure = state_->failure;
            handler = state_->handler;
        }
        state_->arrived.notify_all();
        Answer answer = handler ? handler(recorded) : Answer();
        response.setKeepAlive(false);
        switch (failure.kind) {
            case Failure::None:
                break;
            case Failure::Status:
                answer.status = failure.status;
                break;
            case Failure::Delay:
                pause(*state_, failure.delay);
                break;
            case Failure::CutBody: {
                response.setStatus(static_cast<Poco::Net::HTTPResponse::HTTPStatus>(answer.status));
                response.setContentLength64(static_cast<Poco::Int64>(answer.body.size() + 100));
                std::ostream& out = response.send();
                out << answer.body.substr(0, answer.body.size() / 2);
                out.flush();
                static_cast<Poco::Net::HTTPServerRequestImpl&>(request).socket().shutdown();
                return;
            }
            case Failure::OversizedBody:
                answer.body.assign(failure.size, 'x');
                break;
            case Failure::CloseConnection:
                static_cast<Poco::Net::HTTPServerRequestImpl&>(request).socket().shutdown();
                return;
            case Failure::SlowTrickle:
            case Failure::Drip: {
                response.setStatus(static_cast<Poco::Net::HTTPResponse::HTTPStatus>(answer.status));
                if (failure.kind == Failure::SlowTrickle)
                    response.setContentLength64(static_cast<Poco::Int64>(answer.body.size()));
                else
                    response.setChunkedTransferEncoding(false);
                std::ostream& out = response.send();
                for (char c : answer.body) {
                    if (state_->stopping.load()) return;
                    out.put(c);
                    out.flush();
                    // The client went: the handler's thread is free for the next request.
                    if (!out) return;
                    pause(*state_, failure.delay);
                }
                return;
            }
        }
        response.setStatus(static_cast<Poco::Net::HTTPResponse::HTTPStatus>(answer.status));
        response.setContentType(answer.contentType);
        for (const auto& [name, value] : answer.headers) response.set(name, value);
        response.setContentLength64(static_cast<Poco::Int64>(answer.body.size()));
        response.send() << answer.body;
    }

  private:
    std::shared_ptr<StandInServer::State> state_;
};

class Factory : public Poco::Net::HTTPRequestHandlerFactory {
  public:
    explicit Factory(std::shared_ptr<StandInServer::State> state) : state_(std::move(state)) {}
    Poco::Net::HTTPRequestHandler* createRequestHandler(const Poco::Net::HTTPServerRequest&) override {
        return new RecordingHandler(state_);
    }

  private:
    std::shared_ptr<StandInServer::State> state_;
};

}  // namespace

std::map<std::string, std::string> decodeQuery(const std::string& query) {
    std::map<std::string, std::string> params;
    size_t pos = 0;
    while (pos <= query.size() && !query.empty()) {
        size_t end = query.find('&', pos);
        if (end == std::string::npos) end = query.size();
        const std::string field = query.substr(pos, end - pos);
        const size_t equals = field.find('=');
        auto decode = [](std::string text) {
            for (char& c : text)
                if (c == '+') c = ' ';
            std::string out;
            Poco::URI::decode(text, out);
            return out;
        };
        if (!field.empty())
            params[decode(field.substr(0, equals))] =
                equals == std::string::npos ? std::string() : decode(field.substr(equals + 1));
        pos = end + 1;
    }
    return params;
}

StandInServer::StandInServer(Handler handler, std::optional<TlsIdentity> tls) : state_(std::make_shared<State>()) {
    state_->handler = std::move(handler);
    Poco::Net::HTTPServerParams::Ptr params = new Poco::Net::HTTPServerParams;
    params->setMaxThreads(4);
    params->setMaxQueued(16);
    params->setKeepAlive(false);
    const Poco::Net::SocketAddress address("127.0.0.1", 0);
    if (tls) {
        Poco::Net::initializeSSL();
        Poco::Net::Context::Ptr context = new Poco::Net::Context(
            Poco::Net::Context::TLS_SERVER_USE, tls->keyFile, tls->certificateFile, "", Poco::Net::Context::VERIFY_NONE);
        Poco::Net::SecureServerSocket socket(address, 16, context);
        port_ = socket.address().port();
        server_ = std::make_unique<Poco::Net::HTTPServer>(new Factory(state_), socket, params);
        tls_ = true;
    } else {
        Poco::Net::ServerSocket socket(address);
        port_ = socket.address().port();
        server_ = std::make_unique<Poco::Net::HTTPServer>(new Factory(state_), socket, params);
    }
    server_->start();
}

StandInServer::~StandInServer() {
    state_->stopping = true;
    server_->stopAll(true);
}

std::string StandInServer::baseUrl() const {
    return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_);
}

std::vector<RecordedRequest> StandInServer::requests() const {
    std::lock_guard<std::mutex> guard(state_->lock);
    return state_->requests;
}

size_t StandInServer::requestCount() const {
    std::lock_guard<std::mutex> guard(state_->lock);
    return state_->requests.size();
}

bool StandInServer::waitForRequests(size_t count, std::chrono::milliseconds limit) const {
    std::unique_lock<std::mutex> guard(state_->lock);
    return state_->arrived.wait_for(guard, limit, [&] { return state_->requests.size() >= count; });
}

void StandInServer::setFailure(const Failure& failure) {
    std::lock_guard<std::mutex> guard(state_->lock);
    state_->failure = failure;
}

void StandInServer::setHandler(Handler handler) {
    std::lock_guard<std::mutex> guard(state_->lock);
    state_->handler = std::move(handler);
}

}  // namespace standins
