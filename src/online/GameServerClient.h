#pragma once

#include <string>

// The answers of the game server that reach the Application, on the server client's worker thread.
class NetworkingDelegate {
  public:
    virtual ~NetworkingDelegate() = default;
    // The body of a successful "?cmd=get_config" answer.
    virtual void onConfigReceived(std::string text) = 0;
    // The body of a successful "?cmd=start_game" answer: the list of featured banners.
    virtual void onStartGameReceived(std::string text) = 0;
};

// The game server's client. Requests are only queued; answers come later through the delegate.
class GameServerClient {
  public:
    virtual ~GameServerClient() = default;
    virtual void setDelegate(NetworkingDelegate* delegate) = 0;
    virtual void sendStartGame() = 0;
    virtual void requestConfig() = 0;
    // Asks whether a reward is due; a granted reward is shown by the client.
    virtual void requestReward() = 0;
};
