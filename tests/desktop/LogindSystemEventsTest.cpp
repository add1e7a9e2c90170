// The logind adapter against a stand-in for logind (StandInLogin.cpp) on the
// harness's private system bus, with the Qt event loop running as in the
// program: nothing here iterates a GLib context by hand, so every answer the
// adapter acts on was dispatched by Qt's loop.
#include "platform/linux/gio/LogindSystemEvents.h"

#include "tests/support/QtPump.h"
#include "tests/support/TempFolder.h"

#include <QCoreApplication>
#include <QProcess>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace kavo {
namespace {

using namespace std::chrono_literals;

constexpr const char* loginName = "org.freedesktop.login1";
constexpr const char* loginPath = "/org/freedesktop/login1";
constexpr const char* managerInterface = "org.freedesktop.login1.Manager";
constexpr const char* standInInterface = "org.kavo.LoginStandIn";

// Runs the Qt loop until `condition` holds or `bound` has passed; whether
// it holds in the end.
bool loopUntil(const std::function<bool()>& condition, std::chrono::milliseconds bound = 5s) {
    return testsupport::pumpUntil(condition, bound);
}

struct Unref {
    void operator()(gpointer object) const { g_object_unref(object); }
};

// Points DBUS_SYSTEM_BUS_ADDRESS elsewhere while it lives.
class SystemBusAddress {
public:
    explicit SystemBusAddress(const std::string& address) {
        if (const char* old = std::getenv("DBUS_SYSTEM_BUS_ADDRESS")) old_ = old;
        setenv("DBUS_SYSTEM_BUS_ADDRESS", address.c_str(), 1);
    }
    ~SystemBusAddress() {
        if (old_)
            setenv("DBUS_SYSTEM_BUS_ADDRESS", old_->c_str(), 1);
        else
            unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
    }

private:
    std::optional<std::string> old_;
};

// Sends what this process writes to stderr into a file while it lives.
class StderrCapture {
public:
    StderrCapture() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        std::FILE* file = std::fopen(path_.c_str(), "w");
        dup2(fileno(file), STDERR_FILENO);
        std::fclose(file);
    }
    ~StderrCapture() {
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    std::string text() const {
        std::fflush(stderr);
        return testsupport::readFile(path_);
    }
    int linesStartingWith(const std::string& prefix) const {
        int count = 0;
        const std::string all = "\n" + text();
        for (auto at = all.find("\n" + prefix); at != std::string::npos;
             at = all.find("\n" + prefix, at + 1))
            ++count;
        return count;
    }

private:
    testsupport::TempFolder folder_;
    std::string path_ = (folder_.path() / "stderr").string();
    int saved_ = -1;
};

class QtLoopTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "desktop_system_events_tests";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
    }

    void SetUp() override {
        const char* address = std::getenv("DBUS_SYSTEM_BUS_ADDRESS");
        ASSERT_NE(address, nullptr) << "run under scripts/desktop-harness with KAVO_HARNESS=sysbus";
        GError* error = nullptr;
        bus_.reset(g_dbus_connection_new_for_address_sync(
            address,
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error));
        ASSERT_TRUE(bus_) << error->message;
    }

    bool loginNameOwned() {
        GVariant* reply = g_dbus_connection_call_sync(
            bus_.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "NameHasOwner", g_variant_new("(s)", loginName), G_VARIANT_TYPE("(b)"),
            G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
        if (!reply) return false;
        gboolean owned = FALSE;
        g_variant_get(reply, "(b)", &owned);
        g_variant_unref(reply);
        return owned;
    }

    // The test's own connection to the system bus; it owns no names.
    std::unique_ptr<GDBusConnection, Unref> bus_;
};

// ---------------------------------------------------------------------------
// With the stand-in for logind running.
// ---------------------------------------------------------------------------

struct Counts {
    unsigned waiting = 0, held = 0, released = 0;
};

struct Inhibitor {
    std::string sender, what, who, why, mode;
};

class LogindSystemEventsTest : public QtLoopTest {
protected:
    void SetUp() override {
        QtLoopTest::SetUp();
        if (HasFatalFailure()) return;
        standIn_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        standIn_.start(KAVO_STAND_IN_LOGIN, {});
        ASSERT_TRUE(standIn_.waitForStarted(5000));
        ASSERT_TRUE(loopUntil([&] { return loginNameOwned(); })) << "the stand-in took no name";
    }

    void TearDown() override {
        standIn_.kill();
        standIn_.waitForFinished(5000);
    }

    GVariant* callStandIn(const char* method, GVariant* arguments, const char* replyType) {
        GError* error = nullptr;
        GVariant* reply = g_dbus_connection_call_sync(
            bus_.get(), loginName, loginPath, standInInterface, method, arguments,
            G_VARIANT_TYPE(replyType), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
        EXPECT_TRUE(reply) << method << ": " << (error ? error->message : "");
        if (error) g_error_free(error);
        return reply;
    }

    Counts counts() {
        Counts counts;
        if (GVariant* reply = callStandIn("Counts", nullptr, "(uuu)")) {
            g_variant_get(reply, "(uuu)", &counts.waiting, &counts.held, &counts.released);
            g_variant_unref(reply);
        }
        return counts;
    }

    std::vector<Inhibitor> inhibitors() {
        std::vector<Inhibitor> list;
        GVariant* reply = callStandIn("Inhibitors", nullptr, "(a(sssss))");
        if (!reply) return list;
        GVariantIter* iter = nullptr;
        g_variant_get(reply, "(a(sssss))", &iter);
        const gchar *sender, *what, *who, *why, *mode;
        while (g_variant_iter_loop(iter, "(&s&s&s&s&s)", &sender, &what, &who, &why, &mode))
            list.push_back({sender, what, who, why, mode});
        g_variant_iter_free(iter);
        g_variant_unref(reply);
        return list;
    }

    void standInSays(bool start) {
        if (GVariant* reply = callStandIn("PrepareForSleep", g_variant_new("(b)", start), "()"))
            g_variant_unref(reply);
    }

    void holdAnswers(bool hold) {
        if (GVariant* reply = callStandIn("HoldAnswers", g_variant_new("(b)", hold), "()"))
            g_variant_unref(reply);
    }

    // PrepareForSleep(true) from the test's connection, which does not own
    // org.freedesktop.login1: to everyone, or straight to `destination`.
    void impostorSays(const char* destination) {
        GError* error = nullptr;
        EXPECT_TRUE(g_dbus_connection_emit_signal(bus_.get(), destination, loginPath,
                                                  managerInterface, "PrepareForSleep",
                                                  g_variant_new("(b)", TRUE), &error));
        if (error) g_error_free(error);
        g_dbus_connection_flush_sync(bus_.get(), nullptr, nullptr);
    }

    // A delay taken and let go through `adapter`. Once the stand-in has seen
    // it released, the adapter's watch for PrepareForSleep is in place (it
    // goes out before its first call) and the adapter has handled all the
    // stand-in sent it before answering. The adapter's name on the bus, or
    // empty when the round trip did not complete.
    std::string roundTrip(LogindSystemEvents& adapter) {
        const unsigned releasedBefore = counts().released;
        std::string sender;
        {
            Subscription delay = adapter.delaySleep("round trip");
            if (!loopUntil([&] { return counts().held == 1; })) return {};
            sender = inhibitors().at(0).sender;
        }
        if (!loopUntil([&] { return counts().released == releasedBefore + 1; })) return {};
        return sender;
    }

    QProcess standIn_;
};

enum class Notice { wake, sleep, impostorToAll, impostorToUs };

struct NoticeCase {
    const char* name;
    std::vector<Notice> before; // sent ahead of a last PrepareForSleep(true)
    int handlerRuns;
    int wakeRuns;
};

void PrintTo(const NoticeCase& notices, std::ostream* out) {
    *out << notices.name;
}

class WillSleepTest : public LogindSystemEventsTest,
                      public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(WillSleepTest, OnlyTheLoginManagersNoticesRunTheHandlers) {
    LogindSystemEvents adapter;
    int wakes = 0;
    Subscription wakeWatch = adapter.onWake([&] { ++wakes; });
    int runs = 0;
    int offMainThread = 0;
    const auto mainThread = std::this_thread::get_id();
    Subscription watch = adapter.onWillSleep([&] {
        ++runs;
        if (std::this_thread::get_id() != mainThread) ++offMainThread;
    });
    const std::string ourName = roundTrip(adapter);
    ASSERT_FALSE(ourName.empty()) << "the adapter never reached the stand-in";

    for (Notice notice : GetParam().before) {
        switch (notice) {
        case Notice::wake:
            standInSays(false);
            break;
        case Notice::sleep:
            standInSays(true);
            break;
        case Notice::impostorToAll:
            impostorSays(nullptr);
            break;
        case Notice::impostorToUs:
            impostorSays(ourName.c_str());
            break;
        }
    }
    standInSays(true);
    ASSERT_TRUE(loopUntil([&] { return runs >= 1; })) << "PrepareForSleep(true) never arrived";
    // Everything sent above was handled before the stand-in's next answer.
    ASSERT_FALSE(roundTrip(adapter).empty());
    EXPECT_EQ(runs, GetParam().handlerRuns);
    EXPECT_EQ(wakes, GetParam().wakeRuns);
    EXPECT_EQ(offMainThread, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Notices, WillSleepTest,
    ::testing::Values(NoticeCase{"sleepAlone", {}, 1, 0},
                      NoticeCase{"eachSleep", {Notice::sleep}, 2, 0},
                      NoticeCase{"wakingIsNoSleep", {Notice::wake}, 1, 1},
                      NoticeCase{"impostorToEveryone", {Notice::impostorToAll}, 1, 0},
                      NoticeCase{"impostorStraightToUs", {Notice::impostorToUs}, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LogindSystemEventsTest, EachDelayHoldsAnInhibitorUntilItsHandleGoes) {
    auto adapter = std::make_unique<LogindSystemEvents>();
    // Taken before the connection is up, sent once it is.
    Subscription recording = adapter->delaySleep("Optagelse i gang");
    Subscription other = adapter->delaySleep("anden grund");
    ASSERT_TRUE(loopUntil([&] { return counts().held == 2; }));
    const auto held = inhibitors();
    ASSERT_EQ(held.size(), 2u);
    for (const auto& inhibitor : held) {
        EXPECT_EQ(inhibitor.what, "sleep");
        EXPECT_EQ(inhibitor.who, "kavo flow");
        EXPECT_EQ(inhibitor.mode, "delay");
    }

    recording.cancel();
    ASSERT_TRUE(loopUntil([&] { return counts().released == 1; }));
    const auto left = inhibitors();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].why, "anden grund");

    // The adapter going lets go of what is still held.
    adapter.reset();
    EXPECT_TRUE(loopUntil([&] { return counts().held == 0 && counts().released == 2; }));
    other.cancel(); // outlives the adapter harmlessly
}

// The handle, or the whole adapter, goes while Inhibit is still unanswered:
// the inhibitor logind hands over later must not stay held.
struct EarlyEnd {
    const char* name;
    bool dropAdapter;
};

void PrintTo(const EarlyEnd& end, std::ostream* out) {
    *out << end.name;
}

class EarlyEndTest : public LogindSystemEventsTest,
                     public ::testing::WithParamInterface<EarlyEnd> {};

TEST_P(EarlyEndTest, AnInhibitorAnsweredAfterTheHandleWentIsLetGo) {
    auto adapter = std::make_unique<LogindSystemEvents>();
    ASSERT_FALSE(roundTrip(*adapter).empty());
    const unsigned releasedBefore = counts().released;
    holdAnswers(true);
    Subscription delay = adapter->delaySleep("Optagelse i gang");
    ASSERT_TRUE(loopUntil([&] { return counts().waiting == 1; }));
    if (GetParam().dropAdapter)
        adapter.reset();
    else
        delay.cancel();
    holdAnswers(false);
    EXPECT_TRUE(loopUntil([&] {
        const Counts now = counts();
        return now.held == 0 && now.released == releasedBefore + 1;
    })) << "the late inhibitor stayed held";
}

INSTANTIATE_TEST_SUITE_P(Ends, EarlyEndTest,
                         ::testing::Values(EarlyEnd{"handleDropped", false},
                                           EarlyEnd{"adapterGone", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Without a usable system bus, or without logind on it.
// ---------------------------------------------------------------------------

enum class Bus { noSocket, refused, silent, noLogin };

struct MissingCase {
    const char* name;
    Bus bus;
    const char* line; // the one line on stderr
};

void PrintTo(const MissingCase& missing, std::ostream* out) {
    *out << missing.name;
}

class MissingLoginTest : public QtLoopTest, public ::testing::WithParamInterface<MissingCase> {
protected:
    // A unix socket at `path_`; listening (but never accepting) or not.
    void makeSocket(bool listening) {
        socket_ = socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(socket_, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        ASSERT_LT(path_.size(), sizeof(address.sun_path));
        path_.copy(address.sun_path, path_.size());
        ASSERT_EQ(bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        if (listening) {
            ASSERT_EQ(listen(socket_, 1), 0);
        }
    }
    void TearDown() override {
        if (socket_ >= 0) close(socket_);
    }

    testsupport::TempFolder folder_;
    std::string path_ = (folder_.path() / "bus").string();
    int socket_ = -1;
};

TEST_P(MissingLoginTest, SaysSoOnceAndHoldsNothing) {
    const MissingCase& param = GetParam();
    if (param.bus == Bus::refused) makeSocket(false);
    if (param.bus == Bus::silent) makeSocket(true);
    std::optional<SystemBusAddress> address;
    if (param.bus != Bus::noLogin) address.emplace("unix:path=" + path_);
    if (param.bus == Bus::noLogin) {
        // A stand-in of an earlier test may still be leaving.
        ASSERT_TRUE(loopUntil([&] { return !loginNameOwned(); }));
    }

    StderrCapture stderrText;
    std::unique_ptr<LogindSystemEvents> adapter;
    const auto before = std::chrono::steady_clock::now();
    adapter = std::make_unique<LogindSystemEvents>(1500ms);
    int runs = 0;
    Subscription watch = adapter->onWillSleep([&] { ++runs; });
    Subscription early = adapter->delaySleep("Optagelse i gang");
    // The main thread does not wait for the bus, not even a silent one.
    EXPECT_LT(std::chrono::steady_clock::now() - before, 500ms);
    address.reset(); // the adapter read the address when it was made

    ASSERT_TRUE(loopUntil([&] { return stderrText.linesStartingWith(param.line) == 1; }))
        << "stderr: " << stderrText.text();
    // A second delay, held while a second complaint would have the time a
    // failed call takes here.
    Subscription late = adapter->delaySleep("Optagelse i gang");
    if (param.bus != Bus::noLogin) {
        EXPECT_FALSE(late.isActive());
    }
    loopUntil([] { return false; }, 300ms);
    adapter.reset();
    EXPECT_EQ(stderrText.linesStartingWith("kavo flow:"), 1) << stderrText.text();
    EXPECT_EQ(runs, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Buses, MissingLoginTest,
    ::testing::Values(
        MissingCase{"noSocket", Bus::noSocket,
                    "kavo flow: no system bus; sleep will not cancel a recording ("},
        MissingCase{"refused", Bus::refused,
                    "kavo flow: no system bus; sleep will not cancel a recording ("},
        MissingCase{"silent", Bus::silent,
                    "kavo flow: no system bus; sleep will not cancel a recording (it did not "
                    "answer)"},
        MissingCase{"noLogin", Bus::noLogin, "kavo flow: could not hold off sleep ("}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kavo
