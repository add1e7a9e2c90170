// What the libcurl client reads out of a URL, and that the program's own
// update client can only ever trust the system and reach real hosts.
#include "platform/linux/curl/CurlHttpClient.h"
#include "platform/linux/curl/UrlOrigin.h"
#include "trakko/UpdateController.h"

#include <gtest/gtest.h>
#include <string>
#include <type_traits>
#include <vector>

namespace kavo {
namespace {

TEST(UrlOriginTest, TheHostIsWhatTheUrlReachesNotWhatItStartsWith) {
    struct Case {
        std::string url;
        UrlOrigin origin;
    };
    const std::vector<Case> cases = {
        {"https://updates.kavo.test/updates.json", {"https", "updates.kavo.test"}},
        {"HTTPS://UPDATES.kavo.test/", {"https", "UPDATES.kavo.test"}},
        {"https://updates.kavo.test:8443/x", {"https", "updates.kavo.test"}},
        {"https://updates.kavo.test@evil.example/updates.json", {"https", "evil.example"}},
        {"https://updates.kavo.test:pw@evil.example/", {"https", "evil.example"}},
        {"https://updates.kavo.test.evil.example/updates.json",
         {"https", "updates.kavo.test.evil.example"}},
        {"https://evil.example/updates.kavo.test", {"https", "evil.example"}},
        {"https://evil.example/?updates.kavo.test", {"https", "evil.example"}},
        {"https://evil.example#@updates.kavo.test", {"https", "evil.example"}},
        {"http://updates.kavo.test/updates.json", {"http", "updates.kavo.test"}},
        {"https://[::1]:8443/", {"https", "[::1]"}},
        {"", {}},
        {"updates.kavo.test/updates.json", {}},
        {"https://", {}},
    };
    for (const auto& k : cases) {
        const UrlOrigin origin = UrlOrigin::of(k.url);
        EXPECT_EQ(origin.scheme, k.origin.scheme) << k.url;
        EXPECT_EQ(origin.host, k.origin.host) << k.url;
    }
}

// Routing and trust of the tests' own can be set by a subclass only; a
// client built as the program builds its update client has none.
TEST(CurlUpdateClientTest, TheProgramsUpdateClientTrustsOnlyTheSystem) {
    static_assert(
        !std::is_constructible_v<CurlHttpClient, HttpSessionTimeouts, CurlHttpClient::TestOptions>);
    const CurlHttpClient client(UpdateController::sessionTimeouts);
    EXPECT_EQ(client.testOptions(), CurlHttpClient::TestOptions{});
    EXPECT_EQ(client.timeouts(), (HttpSessionTimeouts{10, 15}));
}

} // namespace
} // namespace kavo
