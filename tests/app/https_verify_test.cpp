// HTTPS servers are verified: a certificate no trusted authority signed, or one that
// names another host, ends the transfer with a connection error and no body, through
// the blocking form and through the engine's worker alike. The certificates are made
// here, at test time, with OpenSSL: a self-signed one, and a small authority that signs
// one for 127.0.0.1 and one for another name.
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/engine.h"
#include "engine/net/web_requests.h"
#include "tests/support/temp_dir.h"

namespace {

using engine::WebRequest;
using engine::WebRequestResult;
using engine::WebRequests;
using engine::WebResponse;

// Certificates made with OpenSSL are served by a local TLS server, and the client's answer to each
// is checked. The fixture's constructor creates an authority and three server certificates that
// share one key, and writes them as PEM files. For each case the test starts a server on one of
// those files, sends the same request through the blocking call and through an engine, and expects
// both to agree. OpenSSL objects are held in unique_ptrs whose deleters call the matching free
// function.
struct KeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CertFree {
    void operator()(X509* c) const { X509_free(c); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

// An elliptic-curve key, much quicker to generate than an RSA key; the caller owns it.
Key NewKey() { return Key(EVP_EC_gen("P-256")); }

void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    // No configuration database is attached, so a value must be complete in itself and cannot
    // refer to a named section.
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    ASSERT_NE(ext, nullptr) << value;
    // The certificate takes its own copy, appended at the end by -1, so the local extension still
    // has to be freed.
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// A certificate for `commonName` with the subject names `altNames`, signed by `issuer`
// (itself when none), valid from an hour ago for a day.
Cert MakeCert(const char* commonName, const char* altNames, EVP_PKEY* key, X509* issuer, EVP_PKEY* issuerKey,
              bool authority) {
    // Every certificate of the process gets a new serial, because issuer and serial together are
    // meant to identify one certificate.
    static long serial = 1;
    Cert cert(X509_new());
    // The field counts from zero, so 2 means X.509 version 3, the version that allows extensions.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial++);
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24L * 3600);
    X509_set_pubkey(cert.get(), key);
    // This points into the certificate itself: entries added to it change the subject in place,
    // and it must not be freed.
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    // For a self-signed certificate the issuer name is copied from its own subject, so the subject
    // must be filled in first.
    X509* signer = issuer ? issuer : cert.get();
    X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
    AddExtension(cert.get(), signer, NID_basic_constraints, authority ? "critical,CA:TRUE" : "CA:FALSE");
    if (authority) AddExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    if (altNames) AddExtension(cert.get(), signer, NID_subject_alt_name, altNames);
    // Signing comes last because the signature covers every field set above; a later change would
    // make it invalid.
    X509_sign(cert.get(), issuerKey ? issuerKey : key, EVP_sha256());
    return cert;
}

void WritePem(const std::filesystem::path& file, X509* cert) {
    FILE* out = std::fopen(file.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    PEM_write_X509(out, cert);
    std::fclose(out);
}

// With no cipher and no passphrase the key is written unencrypted, so the server can load it
// without a prompt.
void WritePem(const std::filesystem::path& file, EVP_PKEY* key) {
    FILE* out = std::fopen(file.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    PEM_write_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(out);
}

// httplib's TLS server on an ephemeral port of 127.0.0.1 with one certificate.
class TlsServer {
public:
    TlsServer(const std::filesystem::path& cert, const std::filesystem::path& key)
        : server_(cert.c_str(), key.c_str()) {
        server_.Get("/secret", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("the body a refused client never sees", "text/plain");
        });
        // One request per connection, so each request needs a TLS handshake of its own.
        server_.set_keep_alive_max_count(1);
        // Binding before the thread starts makes the port known to Url() as soon as the
        // constructor returns.
        port_ = server_.bind_to_any_port("127.0.0.1");
        // listen_after_bind blocks until the server stops, hence the thread. The wait that follows
        // lets a client connect as soon as the object exists.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~TlsServer() {
        // stop() makes the listening call return; without it the join would wait forever.
        server_.stop();
        thread_.join();
    }
    bool valid() const { return server_.is_valid() && port_ > 0; }
    // The address is numeric, so it is matched against the certificate's IP subject name, not a
    // DNS one.
    std::string Url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/secret"; }

private:
    httplib::SSLServer server_;
    std::thread thread_;
    int port_ = 0;
};

class HttpsVerifyTest : public ::testing::Test {
protected:
    HttpsVerifyTest() {
        // The authority's key stays in memory and is needed only to sign; clients get just the
        // certificate in ca.pem.
        const Key caKey = NewKey();
        const Cert ca = MakeCert("Kestrel Test Authority", nullptr, caKey.get(), nullptr, nullptr, true);
        WritePem(CaFile(), ca.get());
        // One key serves every server certificate.
        serverKey_ = NewKey();
        WritePem(dir / "server.key", serverKey_.get());
        // It names the right host, so lack of trust is the only ground for refusing it.
        const Cert selfSigned = MakeCert("127.0.0.1", "IP:127.0.0.1", serverKey_.get(), nullptr, nullptr, false);
        WritePem(dir / "self.pem", selfSigned.get());
        const Cert good = MakeCert("127.0.0.1", "IP:127.0.0.1", serverKey_.get(), ca.get(), caKey.get(), false);
        WritePem(dir / "good.pem", good.get());
        // The authority signs this one properly, so with that authority trusted only the host name
        // can cause a refusal.
        const Cert otherHost =
            MakeCert("collector.invalid", "DNS:collector.invalid", serverKey_.get(), ca.get(), caKey.get(), false);
        WritePem(dir / "other.pem", otherHost.get());
    }

    std::filesystem::path CaFile() const { return dir / "ca.pem"; }
    std::filesystem::path KeyFile() const { return dir / "server.key"; }

    static WebRequest Get(const TlsServer& server, const std::string& caFile) {
        WebRequest request = WebRequest::Get(server.Url(), 5000);
        request.caFile = caFile;
        return request;
    }

    // The same request through the engine's worker and main-thread hand-back.
    static WebResponse SendThroughEngine(const WebRequest& request) {
        engine::Engine eng;
        auto& requests = eng.Service<WebRequests>();
        auto op = requests.Start(request);
        // The loop is bounded: 200 rounds with a 50 ms wait each come to about 10 s, so a stuck
        // transfer fails the check below instead of hanging. Each round also runs a frame, which
        // the hand-back to the main thread needs.
        for (int i = 0; i < 200 && !op->isDone(); ++i) {
            requests.WaitForCompletion(std::chrono::milliseconds(50));
            eng.RunFrames(1);
        }
        // ASSERT cannot be used here, since it returns no value and this function must return a
        // response.
        EXPECT_TRUE(op->isDone());
        return op->response();
    }

    kestrel::test::TempDir dir;
    Key serverKey_;
};

TEST_F(HttpsVerifyTest, CertificatesThatProveNothingAreRefusedAndAVouchedOneIsAccepted) {
    struct Case {
        const char* name;
        const char* cert;
        bool trustTheAuthority;
        bool accepted;
    };
    // Good.pem appears twice and differs only in whether the authority is trusted, which shows
    // that trust decides the outcome. Trusting the authority must not help self.pem, which it
    // never signed.
    const Case cases[] = {
        {"self-signed, system authorities", "self.pem", false, false},
        {"self-signed, the test authority", "self.pem", true, false},
        {"signed for another host", "other.pem", true, false},
        {"signed by an authority the system does not know", "good.pem", false, false},
        {"signed for this host by a trusted authority", "good.pem", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The server lives for one case; its destructor stops it before the next certificate is
        // served.
        TlsServer server(dir / c.cert, KeyFile());
        ASSERT_TRUE(server.valid());
        const WebRequest request = Get(server, c.trustTheAuthority ? CaFile().string() : std::string());
        // Both requests are finished before the first response is checked.
        for (const WebResponse& response : {WebRequests::SendBlocking(request), SendThroughEngine(request)}) {
            if (c.accepted) {
                EXPECT_EQ(response.result, WebRequestResult::Success) << response.error;
                EXPECT_EQ(response.text, "the body a refused client never sees");
                continue;
            }
            EXPECT_EQ(response.result, WebRequestResult::ConnectionError);
            // Zero stands for no HTTP status at all: the transfer must end before any reply is
            // taken from the server.
            EXPECT_EQ(response.responseCode, 0);
            EXPECT_TRUE(response.text.empty());
            EXPECT_FALSE(response.error.empty());
        }
    }
}

}  // namespace
