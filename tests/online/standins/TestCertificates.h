#pragma once

#include <string>

#include "online/standins/StandInServer.h"

namespace standins {

// Certificates made with the openssl program in a fresh temporary folder, removed with the object:
// an authority the client is told to trust, and server identities for 127.0.0.1 signed by it, one
// for another name, one that has expired, and one signed by an authority nobody trusts.
class TestCertificates {
  public:
    TestCertificates();
    ~TestCertificates();
    TestCertificates(const TestCertificates&) = delete;
    TestCertificates& operator=(const TestCertificates&) = delete;

    bool ok() const { return ok_; }
    const std::string& caFile() const { return caFile_; }
    TlsIdentity good() const { return identity("good"); }
    TlsIdentity wrongName() const { return identity("wrong_name"); }
    TlsIdentity expired() const { return identity("expired"); }
    TlsIdentity unknownAuthority() const { return identity("unknown_ca"); }

  private:
    TlsIdentity identity(const std::string& name) const;
    bool run(const std::string& command) const;
    std::string folder_;
    std::string caFile_;
    bool ok_ = false;
};

}  // namespace standins
