// The update check's transport against a local TLS server standing in for
// the update site: a certificate authority and a server certificate for
// updates.kavo.test are made with the openssl tool when the tests start,
// and the client reaches the host name at 127.0.0.1 with peer and host-name
// verification on. Also: what oversized bodies and redirects come to.
#include "core/AppLanguage.h"
#include "platform/HttpError.h"
#include "platform/fake/FakeDesktop.h"
#include "platform/fake/FakeDialogs.h"
#include "platform/fake/FakeMainQueue.h"
#include "platform/fake/FakeSystemVersion.h"
#include "platform/linux/curl/CurlHttpClient.h"
#include "tests/support/GzipResponse.h"
#include "tests/support/TempFolder.h"
#include "trakko/UpdateController.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <httplib.h>
#include <memory>
#include <optional>
#include <stdlib.h>
#include <string>
#include <thread>
#include <vector>

namespace kavo {
namespace {

namespace fs = std::filesystem;

// Both names are routed to the local TLS site and both are in the server certificate, so a
// redirect from one to the other succeeds and the final host tells them apart.
const std::string host = "updates.kavo.test";
const std::string otherHost = "other.kavo.test";
const std::string releaseFile =
    R"({"version":"1.3.0","build":120,"minimumMacOS":13,"notes":"Rettelser."})";
// The controller's own cap; the refusal text below shows it as 16384 bytes.
constexpr std::size_t limit = UpdateController::bodyLimit;

// A CA and a server certificate it signed for both test hosts, made fresh.
class TestAuthority {
public:
    // Writes the server extension file, then runs three openssl steps in the temp folder: a
    // self-signed CA with a P-256 key, a key and signing request for the server, and the CA's
    // signature over that request with the extension.
    TestAuthority() {
        const fs::path dir = folder_.path();
        testsupport::writeFile(dir / "server.ext",
                               "subjectAltName=DNS:" + host + ",DNS:" + otherHost +
                                   "\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n");
        const std::string d = dir.string();
        // -nodes leaves the keys unencrypted, so the TLS server can load server.key without a
        // passphrase.
        const std::string key = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
        const std::string script =
            "cd '" + d + "' && openssl req -x509" + key +
            " -keyout ca.key -out ca.pem -days 2 -subj '/CN=kavo test authority'"
            " -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign"
            " && openssl req" +
            key + " -keyout server.key -out server.csr -subj '/CN=" + host +
            "' && openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial"
            " -days 2 -extfile server.ext -out server.pem";
        // The whole chain runs in one subshell so a single redirect hides all its output; a
        // failing step stops the chain, gives a non-zero status and leaves made() false.
        made_ = std::system(("(" + script + ") >/dev/null 2>&1").c_str()) == 0;
    }

    bool made() const { return made_; }
    std::string caFile() const { return (folder_.path() / "ca.pem").string(); }
    std::string certificate() const { return (folder_.path() / "server.pem").string(); }
    std::string key() const { return (folder_.path() / "server.key").string(); }

private:
    // Holds every generated file; the files last as long as the authority.
    testsupport::TempFolder folder_;
    bool made_ = false;
};

// Serves on 127.0.0.1 in a thread of its own, counting the requests it gets.
template <class Server> class Serving {
public:
    // Forwards its arguments to the server, here the certificate and key paths for SSLServer.
    template <class... Args>
    explicit Serving(Args&&... args)
        : server_(std::forward<Args>(args)...) {}
    // stop() ends listen_after_bind on the serving thread, so the join returns.
    ~Serving() {
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }

    Server& server() { return server_; }
    void start() {
        // Binds to a free port the system picks; port() reports it later.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Waits until the server runs, so a request sent right after start() is not refused.
        while (!server_.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    int port() const { return port_; }
    void count() { ++requests_; }
    int requests() const { return requests_; }

private:
    Server server_;
    std::thread thread_;
    int port_ = 0;
    // Atomic because handlers increment it on the server's thread while the test reads it.
    std::atomic<int> requests_ = 0;
};

// The client with the test's routing and trust, which only a subclass may set.
class RoutedClient final : public CurlHttpClient {
public:
    // Passes UpdateController::sessionTimeouts, so the client times out as the update check's
    // does.
    explicit RoutedClient(TestOptions options)
        : CurlHttpClient(UpdateController::sessionTimeouts, std::move(options)) {}
};

class UpdateHttpTest : public ::testing::Test {
protected:
    // Builds everything once for the suite and keeps it in static members, because the handlers
    // are capture-free lambdas that reach plain_ through the class. The plain server starts before
    // the site, so the /plain redirect can read its port.
    static void SetUpTestSuite() {
        authority_ = new TestAuthority;
        // A failure here stops the setup before either server is built.
        ASSERT_TRUE(authority_->made()) << "the openssl tool could not make the test certificates";
        site_ = new Serving<httplib::SSLServer>(authority_->certificate().c_str(),
                                                authority_->key().c_str());
        plain_ = new Serving<httplib::Server>();
        ASSERT_TRUE(site_->server().is_valid()) << "the TLS server cannot use its certificate";
        plain_->server().Get(".*", [](const httplib::Request&, httplib::Response& res) {
            plain_->count();
            res.set_content(releaseFile, "application/json");
        });
        plain_->start();
        serveSite(site_->server());
        site_->start();
    }
    static void TearDownTestSuite() {
        delete site_;
        delete plain_;
        delete authority_;
    }

    static void serveSite(httplib::SSLServer& s) {
        auto redirect = [](std::string location) {
            return [location](const httplib::Request&, httplib::Response& res) {
                res.set_redirect(location);
            };
        };
        // Replies with size spaces as one body of fixed length, so the size is known from the
        // headers before the body is read.
        auto zeros = [](std::size_t size) {
            return [size](const httplib::Request&, httplib::Response& res) {
                res.set_content(std::string(size, ' '), "application/octet-stream");
            };
        };
        s.Get("/updates.json", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(releaseFile, "application/json");
        });
        s.Get("/same-host", redirect("https://" + host + "/updates.json"));
        s.Get("/other-host", redirect("https://" + otherHost + "/updates.json"));
        // The part before @ is user information, so the real host is otherHost even though the
        // text spells ours first.
        s.Get("/user-name", redirect("https://" + host + "@" + otherHost + "/updates.json"));
        s.Get("/plain", [](const httplib::Request&, httplib::Response& res) {
            // Built when the request arrives, from the plain server's port.
            res.set_redirect("http://127.0.0.1:" + std::to_string(plain_->port()) +
                             "/updates.json");
        });
        // Redirects to itself until the client's redirect cap ends it.
        s.Get("/loop", redirect("https://" + host + "/loop"));
        // Exactly at the limit must pass; one byte more must fail.
        s.Get("/length-at-limit", zeros(limit));
        s.Get("/length-over", zeros(limit + 1));
        s.Get("/chunked-over", [](const httplib::Request&, httplib::Response& res) {
            // Sends 1000-byte pieces with no length: offsets 0 to 16000 each write one, 17 pieces
            // or 17000 bytes, before offset 17000 exceeds the limit and ends the stream. The
            // client can only find the excess while reading.
            res.set_chunked_content_provider("application/octet-stream",
                                             [](std::size_t offset, httplib::DataSink& sink) {
                                                 const std::size_t piece = 1000;
                                                 if (offset > limit) {
                                                     sink.done();
                                                     return true;
                                                 }
                                                 const std::string bytes(piece, ' ');
                                                 return sink.write(bytes.data(), bytes.size());
                                             });
        });
        s.Get("/gzip-over", [](const httplib::Request&, httplib::Response& res) {
            // The same limit for a gzip-encoded reply, built by the support helper with limit + 1
            // as its first argument.
            testsupport::sendGzip(res, std::make_shared<testsupport::GzipZeros>(limit + 1, 1));
        });
    }

    static std::string route(const std::string& name) {
        return name + ":443:127.0.0.1:" + std::to_string(site_->port());
    }
    // Trusts the test authority; both test hosts lead to the local site.
    static CurlHttpClient::TestOptions routed() {
        return {authority_->caFile(), {route(host), route(otherHost)}};
    }

    // Sets the request up as the update check does: its timeout, redirect cap, https-only rule and
    // body limit.
    static HttpRequest get(const std::string& path) {
        HttpRequest request;
        request.url = "https://" + host + path;
        request.timeout = UpdateController::sessionTimeouts.request;
        request.followRedirects = true;
        request.maxRedirects = UpdateController::maxRedirects;
        request.httpsOnly = true;
        request.bodyLimit = limit;
        return request;
    }

    // The reply, or the transport's description of why there is none.
    static std::string outcome(CurlHttpClient& client, const HttpRequest& request,
                               HttpResponse* response = nullptr) {
        // A status code comes back as its number, such as "200", and an HttpError as "error: "
        // plus its text, so every case compares against one string.
        try {
            HttpResponse reply = client.send(request);
            if (response) *response = reply;
            return std::to_string(reply.statusCode);
        } catch (const HttpError& e) {
            return std::string("error: ") + e.what();
        }
    }

    static TestAuthority* authority_;
    static Serving<httplib::SSLServer>* site_;
    static Serving<httplib::Server>* plain_;
};

TestAuthority* UpdateHttpTest::authority_ = nullptr;
Serving<httplib::SSLServer>* UpdateHttpTest::site_ = nullptr;
Serving<httplib::Server>* UpdateHttpTest::plain_ = nullptr;

TEST_F(UpdateHttpTest, ACheckAgainstTheSiteOffersTheRelease) {
    RoutedClient client(routed());
    HttpResponse response;
    // The response reports the scheme and host where the request ended, which the redirect test
    // relies on.
    EXPECT_EQ(outcome(client, get("/updates.json"), &response), "200");
    EXPECT_EQ(response.body, releaseFile);
    EXPECT_EQ(response.urlScheme, "https");
    EXPECT_EQ(response.urlHost, host);

    // The whole check, through the real transport.
    FakeMainQueue queue;
    FakeDialogs dialogs;
    FakeDesktop desktop;
    FakeSystemVersion system;
    // The installed 1.2.9 build 99 is older than the served 1.3.0 build 120, so once the main
    // queue runs the reply the check ends in one question dialog.
    UpdateController updates(
        {queue, std::make_shared<RoutedClient>(routed()), dialogs, desktop, system},
        AppInfo{"1.2.9", 99, host}, AppLanguage::danish);
    updates.check();
    queue.runUntilIdle();
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions[0].message, "kavo flow 1.3.0 er klar");
}

// Without the test authority the site is a stranger: the system's trust
// store decides, and no environment variable adds to it. With the authority
// but under a name its certificate does not carry, the host check refuses.
TEST_F(UpdateHttpTest, TrustAndHostNamesAreAlwaysChecked) {
    struct Case {
        const char* name;
        CurlHttpClient::TestOptions options;
        std::string url;
        std::string refusal;
    };
    const std::vector<Case> cases = {
        {"no test authority",
         {"", {route(host)}},
         "https://" + host + "/updates.json",
         "SSL certificate problem"},
        {"a name the certificate lacks",
         {authority_->caFile(), {route("wrong.kavo.test")}},
         "https://wrong.kavo.test/updates.json",
         "subject name matches"},
        {"the bare address",
         {authority_->caFile(), {}},
         "https://127.0.0.1:" + std::to_string(site_->port()) + "/updates.json",
         "subject name matches"},
    };
    ::setenv("SSL_CERT_FILE", authority_->caFile().c_str(), 1);
    ::setenv("CURL_CA_BUNDLE", authority_->caFile().c_str(), 1);
    // Both variables point at the test authority while the cases run; the first case still fails,
    // so neither variable adds to the client's trust.
    for (const auto& k : cases) {
        RoutedClient client(k.options);
        // Starts from the usual request and swaps in the case's URL, keeping the https-only rule
        // and the limits.
        HttpRequest request = get("");
        request.url = k.url;
        const std::string result = outcome(client, request);
        EXPECT_NE(result, "200") << k.name;
        EXPECT_NE(result.find(k.refusal), std::string::npos) << k.name << ": " << result;
    }
    ::unsetenv("SSL_CERT_FILE");
    ::unsetenv("CURL_CA_BUNDLE");
}

TEST_F(UpdateHttpTest, ABodyOverTheLimitFailsHoweverItArrives) {
    struct Case {
        const char* path;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"/length-at-limit", true},
        {"/length-over", false},
        {"/chunked-over", false},
        {"/gzip-over", false},
    };
    // One client serves every case, so a refused body must leave it usable for the next.
    RoutedClient client(routed());
    for (const auto& k : cases) {
        HttpResponse response;
        const std::string result = outcome(client, get(k.path), &response);
        if (k.accepted) {
            EXPECT_EQ(result, "200") << k.path;
            EXPECT_EQ(response.body.size(), limit) << k.path;
        } else {
            // Every case fails with the same message, whether the size came from a length header,
            // a chunked stream or a gzip body.
            EXPECT_EQ(result, "error: The reply is larger than 16384 bytes") << k.path;
        }
    }
}

// Redirects are followed over https only. Where they end is reported as
// the transport reads it, so the check sees another host even behind a
// user name that spells ours; a redirect to plain http is refused before
// anything goes out in the clear.
TEST_F(UpdateHttpTest, RedirectsStayOnHttps) {
    struct Case {
        const char* path;
        std::string outcome;
        std::string finalHost;
    };
    const std::vector<Case> cases = {
        {"/same-host", "200", host},      {"/other-host", "200", otherHost},
        {"/user-name", "200", otherHost}, {"/plain", "error", ""},
        {"/loop", "error", ""},
    };
    RoutedClient client(routed());
    for (const auto& k : cases) {
        HttpResponse response;
        const std::string result = outcome(client, get(k.path), &response);
        // Only the prefix is compared, so error cases match whatever transport text follows
        // "error".
        EXPECT_EQ(result.substr(0, k.outcome.size()), k.outcome) << k.path << ": " << result;
        if (k.outcome == "200") {
            EXPECT_EQ(response.urlScheme, "https") << k.path;
            EXPECT_EQ(response.urlHost, k.finalHost) << k.path;
            EXPECT_EQ(response.body, releaseFile) << k.path;
        }
    }
    // The https-only refusal comes before any connection: the plain server saw no request.
    EXPECT_EQ(plain_->requests(), 0) << "a request went out over plain http";

    // The same redirect, for a caller that allows http, does reach it: the
    // plain server is there to be reached.
    HttpRequest open = get("/plain");
    // Only the httpsOnly flag differs from the refused /plain case above, and the counter rises
    // from 0 to 1.
    open.httpsOnly = false;
    EXPECT_EQ(outcome(client, open), "200");
    EXPECT_EQ(plain_->requests(), 1);
}

} // namespace
} // namespace kavo
