// The client checks the server's certificate: a loopback HTTPS server with a certificate of its
// own making (trusted by nobody) is refused during the handshake, before any request is sent, so
// no header or body (a bearer token, a password) reaches an unverified peer.

#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <stdlib.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/http/HttpClient.h"
#include "tests/support/MainThreadPump.h"

namespace vxc::platform::http {
namespace {

namespace fs = std::filesystem;

// A key and a self-signed certificate for 127.0.0.1, written as PEM files into a fresh directory.
class SelfSignedCertificate {
public:
    SelfSignedCertificate() {
        std::string pattern = (fs::temp_directory_path() / "vxc-tls-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        _dir = pattern;

        std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
        std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), X509_free);
        if (!key || !cert) throw std::runtime_error("could not make a key or a certificate");
        X509_set_version(cert.get(), 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert.get()), 0);
        X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
        X509_set_pubkey(cert.get(), key.get());
        X509_NAME* name = X509_get_subject_name(cert.get());
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        X509_set_issuer_name(cert.get(), name);
        // The address matches, so only the missing trust can fail the check.
        X509_EXTENSION* san = X509V3_EXT_conf_nid(nullptr, nullptr, NID_subject_alt_name, "IP:127.0.0.1");
        X509_add_ext(cert.get(), san, -1);
        X509_EXTENSION_free(san);
        if (X509_sign(cert.get(), key.get(), EVP_sha256()) == 0) throw std::runtime_error("could not sign");

        Write(KeyPath(), [&](FILE* f) {
            return PEM_write_PrivateKey(f, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
        });
        Write(CertPath(), [&](FILE* f) { return PEM_write_X509(f, cert.get()); });
    }
    ~SelfSignedCertificate() { fs::remove_all(_dir); }

    std::string KeyPath() const { return (_dir / "key.pem").string(); }
    std::string CertPath() const { return (_dir / "cert.pem").string(); }

private:
    template <class F>
    static void Write(const std::string& path, F write) {
        FILE* file = std::fopen(path.c_str(), "w");
        if (file == nullptr) throw std::runtime_error("could not open " + path);
        const int written = write(file);
        std::fclose(file);
        if (written != 1) throw std::runtime_error("could not write " + path);
    }

    fs::path _dir;
};

TEST(HttpsTest, AServerWhoseCertificateNobodyTrustsIsRefusedBeforeTheRequestIsSent) {
    SelfSignedCertificate certificate;
    httplib::SSLServer server(certificate.CertPath().c_str(), certificate.KeyPath().c_str());
    ASSERT_TRUE(server.is_valid());
    std::atomic<int> handled{0};
    server.Get("/ping", [&](const httplib::Request&, httplib::Response& response) {
        ++handled;
        response.set_content("pong", "text/plain");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    // Bound sockets listen already: a connection waits in the backlog until the loop accepts it.
    std::thread listener([&] { server.listen_after_bind(); });

    HttpClient client;
    auto task = client.Send(HttpRequest{"GET",
                                        "https://127.0.0.1:" + std::to_string(port) + "/ping",
                                        {{"Authorization", "Bearer secret"}},
                                        ""});
    const bool done = testing::PumpMainThreadUntil([&] { return task.IsDone(); });
    server.stop();
    listener.join();

    ASSERT_TRUE(done) << "no reply in time";
    const HttpReply& reply = task.Result();
    EXPECT_FALSE(reply.completed);
    EXPECT_EQ(reply.failure, HttpFailure::Connection);
    EXPECT_NE(reply.description.find("certificate"), std::string::npos) << reply.description;
    EXPECT_EQ(handled.load(), 0) << "the request reached an unverified server";
}

}  // namespace
}  // namespace vxc::platform::http
