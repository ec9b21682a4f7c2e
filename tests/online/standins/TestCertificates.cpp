#include "online/standins/TestCertificates.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace standins {

TestCertificates::TestCertificates() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zentri-certs-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return;
    folder_ = pattern;
    caFile_ = folder_ + "/ca.pem";
    const std::string f = folder_ + "/";
    const std::string key = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
    std::ofstream(f + "ip.ext") << "subjectAltName=IP:127.0.0.1\n";
    std::ofstream(f + "name.ext") << "subjectAltName=DNS:elsewhere.invalid\n";
    auto server = [&](const std::string& name, const std::string& ca, const std::string& ext,
                      const std::string& days) {
        return run("openssl req" + key + " -keyout " + f + name + ".key -out " + f + name +
                   ".csr -subj /CN=stand-in") &&
               run("openssl x509 -req -in " + f + name + ".csr -CA " + f + ca + ".pem -CAkey " + f + ca +
                   ".key -CAcreateserial -out " + f + name + ".pem -days " + days + " -extfile " + f + ext);
    };
    ok_ = run("openssl req -x509" + key + " -keyout " + f + "ca.key -out " + f +
              "ca.pem -days 2 -subj /CN=stand-in-authority") &&
          run("openssl req -x509" + key + " -keyout " + f + "other_ca.key -out " + f +
              "other_ca.pem -days 2 -subj /CN=unknown-authority") &&
          server("good", "ca", "ip.ext", "2") && server("wrong_name", "ca", "name.ext", "2") &&
          server("expired", "ca", "ip.ext", "-1") && server("unknown_ca", "other_ca", "ip.ext", "2");
}

TestCertificates::~TestCertificates() {
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
}

TlsIdentity TestCertificates::identity(const std::string& name) const {
    return TlsIdentity{folder_ + "/" + name + ".pem", folder_ + "/" + name + ".key"};
}

bool TestCertificates::run(const std::string& command) const {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace standins
