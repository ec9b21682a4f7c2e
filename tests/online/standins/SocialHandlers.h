#pragma once

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "online/standins/StandInServer.h"

namespace standins {

// Facebook's login dialog and Graph interface. /dialog/oauth answers 302 to its redirect_uri with
// a code and the state; /oauth/access_token takes that code with the PKCE verifier (or the
// secret) and gives the token; the Graph paths check the token.
class FacebookHandler {
  public:
    FacebookHandler(std::string appId, std::string secret) : appId_(std::move(appId)), secret_(std::move(secret)) {}

    StandInServer::Handler handler();
    Answer answer(const RecordedRequest& request);

    // The next share is answered 400 with the error code 2500 (once).
    void failNextShareWith2500();
    // Whether the login dialog redirects at all (false: it answers a page and waits).
    void setLoginRedirects(bool redirects);
    void setUserId(const std::string& id);
    // Page names whose lookup finds a "username".
    void addPage(const std::string& name);
    std::vector<std::string> postedMessages() const;
    std::string lastToken() const;

  private:
    std::string appId_;
    std::string secret_;
    mutable std::mutex lock_;
    std::map<std::string, std::string> codes_;  // code -> challenge
    std::set<std::string> tokens_;
    std::string lastToken_;
    std::vector<std::string> posted_;
    std::set<std::string> pages_;
    std::string userId_ = "100200300";
    bool fail2500_ = false;
    bool redirects_ = true;
    int counter_ = 0;
};

// The microblog's OAuth 1.0a interface. Every request's signature is checked (RFC 5849, with the
// host and its port as the request reached it); a repeated nonce with its time stamp is refused.
class MicroblogHandler {
  public:
    MicroblogHandler(std::string consumerKey, std::string consumerSecret, std::string account)
        : consumerKey_(std::move(consumerKey)), consumerSecret_(std::move(consumerSecret)),
          account_(std::move(account)) {}

    StandInServer::Handler handler();
    Answer answer(const RecordedRequest& request);

    std::vector<std::string> statuses() const;
    size_t rejected() const;
    void setFollowed(bool followed);

    // RFC 5849 signing written here on its own, for the checks.
    static std::string percentEncode(const std::string& text);
    static std::string signature(const std::string& method, const std::string& url,
                                 const std::multimap<std::string, std::string>& params,
                                 const std::string& consumerSecret, const std::string& tokenSecret);
    // The fields of an "OAuth k="v", ..." header, decoded.
    static std::map<std::string, std::string> parseHeader(const std::string& header);

  private:
    std::string consumerKey_;
    std::string consumerSecret_;
    std::string account_;
    mutable std::mutex lock_;
    std::map<std::string, std::string> secrets_;  // token -> its secret (request and access tokens)
    std::map<std::string, std::string> verifiers_;  // request token -> verifier
    std::map<std::string, std::string> callbacks_;  // request token -> callback
    std::set<std::string> access_;
    std::set<std::string> seen_;
    std::vector<std::string> statuses_;
    size_t rejected_ = 0;
    bool followed_ = true;
    int counter_ = 0;
};

}  // namespace standins
