#include "platform/linux/gio/LogindSystemEvents.h"

#include "platform/HandlerList.h"

#include <cstdint>
#include <cstdio>
#include <gio/gio.h>
#include <gio/gunixfdlist.h>
#include <map>
#include <string>
#include <unistd.h>
#include <utility>

namespace kavo {

namespace {

constexpr const char* loginName = "org.freedesktop.login1";
constexpr const char* loginPath = "/org/freedesktop/login1";
constexpr const char* managerInterface = "org.freedesktop.login1.Manager";

using WeakState = std::weak_ptr<LogindSystemEvents::State>;

// Runs `start` with `context` as the thread's default, so what it starts
// (calls, signal watches, the connection) reports back there.
template <class Start> void startIn(GMainContext* context, Start&& start) {
    g_main_context_push_thread_default(context);
    start();
    g_main_context_pop_thread_default(context);
}

void deleteWeakState(gpointer data) {
    delete static_cast<WeakState*>(data);
}

std::string takeMessage(GError* error) {
    std::string message = error ? error->message : "unknown error";
    if (error) g_error_free(error);
    return message;
}

// Inhibit takes its reason as a D-Bus string, which must be UTF-8.
std::string validUtf8(const std::string& text) {
    if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return text;
    gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
    std::string result = valid;
    g_free(valid);
    return result;
}

} // namespace

struct LogindSystemEvents::State : std::enable_shared_from_this<State> {
    // One delay a caller holds; `fd` is the inhibitor once logind handed it
    // over, and closing it lets sleep go ahead.
    struct Delay {
        std::string why;
        bool asked = false;
        int fd = -1;
    };
    // What an Inhibit answer needs to find its delay.
    struct InhibitCall {
        WeakState state;
        std::uint64_t delay;
    };

    GMainContext* const context = g_main_context_ref_thread_default();
    // Ends the connecting and every call when the adapter goes.
    GCancellable* const cancellable = g_cancellable_new();
    GSource* connectTimer = nullptr;
    bool connectTimedOut = false;
    GDBusConnection* connection = nullptr;
    guint sleepWatch = 0;
    bool noBus = false;
    bool inhibitFailureTold = false;
    HandlerList<int> willSleep;
    HandlerList<int> woke;
    std::uint64_t nextDelay = 0;
    std::map<std::uint64_t, Delay> delays;

    ~State() {
        g_cancellable_cancel(cancellable);
        stopConnectTimer();
        if (connection) {
            if (sleepWatch) g_dbus_connection_signal_unsubscribe(connection, sleepWatch);
            // Answers still on their way are dropped by the bus with the
            // connection, descriptors and all.
            g_dbus_connection_close(connection, nullptr, nullptr, nullptr);
            g_object_unref(connection);
        }
        for (auto& entry : delays)
            if (entry.second.fd >= 0) close(entry.second.fd);
        g_object_unref(cancellable);
        g_main_context_unref(context);
    }

    void connect(std::chrono::milliseconds bound) {
        GError* error = nullptr;
        gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SYSTEM, nullptr, &error);
        if (!address) {
            tellNoBus(takeMessage(error));
            return;
        }
        // A connection of our own: the shared one from g_bus_get() ends the
        // process when the bus goes away, and a tray utility must outlive a
        // restart of the system bus.
        startIn(context, [&] {
            g_dbus_connection_new_for_address(
                address,
                static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                  G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                nullptr, cancellable, &State::connectedCallback, new WeakState(weak_from_this()));
        });
        g_free(address);
        // A socket that takes the connection but never answers would leave us
        // waiting forever; give up after the bound.
        connectTimer = g_timeout_source_new(static_cast<guint>(bound.count()));
        g_source_set_callback(connectTimer, &State::connectTimerCallback,
                              new WeakState(weak_from_this()), &deleteWeakState);
        g_source_attach(connectTimer, context);
    }

    void stopConnectTimer() {
        if (!connectTimer) return;
        g_source_destroy(connectTimer);
        g_source_unref(connectTimer);
        connectTimer = nullptr;
    }

    void connected(GDBusConnection* bus) {
        connection = bus;
        // The watch goes out before any Inhibit call, so by the time logind
        // sees our first delay it also routes PrepareForSleep to us.
        startIn(context, [&] {
            sleepWatch = g_dbus_connection_signal_subscribe(
                connection, loginName, managerInterface, "PrepareForSleep", loginPath, nullptr,
                G_DBUS_SIGNAL_FLAGS_NONE, &State::signalCallback, new WeakState(weak_from_this()),
                &deleteWeakState);
        });
        for (auto& entry : delays)
            ask(entry.first);
    }

    void tellNoBus(const std::string& why) {
        if (noBus) return;
        noBus = true;
        std::fprintf(stderr, "kavo flow: no system bus; sleep will not cancel a recording (%s)\n",
                     why.c_str());
        delays.clear();
    }

    void tellInhibitFailed(const std::string& why) {
        if (inhibitFailureTold) return;
        inhibitFailureTold = true;
        std::fprintf(stderr, "kavo flow: could not hold off sleep (%s)\n", why.c_str());
    }

    std::uint64_t addDelay(const std::string& why) {
        const std::uint64_t id = nextDelay++;
        delays.emplace(id, Delay{validUtf8(why)});
        if (connection) ask(id);
        return id;
    }

    void releaseDelay(std::uint64_t id) {
        auto it = delays.find(id);
        if (it == delays.end()) return;
        if (it->second.fd >= 0) close(it->second.fd);
        // An answer still on its way finds the delay gone and closes its
        // descriptor on arrival.
        delays.erase(it);
    }

    void ask(std::uint64_t id) {
        Delay& delay = delays.at(id);
        if (delay.asked) return;
        delay.asked = true;
        startIn(context, [&] {
            g_dbus_connection_call_with_unix_fd_list(
                connection, loginName, loginPath, managerInterface, "Inhibit",
                g_variant_new("(ssss)", "sleep", "kavo flow", delay.why.c_str(), "delay"),
                G_VARIANT_TYPE("(h)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, cancellable,
                &State::inhibitCallback, new InhibitCall{weak_from_this(), id});
        });
    }

    static void connectedCallback(GObject*, GAsyncResult* result, gpointer data) {
        std::unique_ptr<WeakState> weak(static_cast<WeakState*>(data));
        GError* error = nullptr;
        GDBusConnection* bus = g_dbus_connection_new_for_address_finish(result, &error);
        auto state = weak->lock();
        if (!state) {
            if (bus) {
                g_dbus_connection_close(bus, nullptr, nullptr, nullptr);
                g_object_unref(bus);
            }
            if (error) g_error_free(error);
            return;
        }
        state->stopConnectTimer();
        if (!bus) {
            if (state->connectTimedOut) {
                g_error_free(error);
                state->tellNoBus("it did not answer");
            } else {
                state->tellNoBus(takeMessage(error));
            }
            return;
        }
        state->connected(bus);
    }

    static gboolean connectTimerCallback(gpointer data) {
        if (auto state = static_cast<WeakState*>(data)->lock()) {
            // The source is done; the destructor must not destroy it again.
            g_source_unref(std::exchange(state->connectTimer, nullptr));
            if (!state->connection) {
                state->connectTimedOut = true;
                g_cancellable_cancel(state->cancellable);
            }
        }
        return G_SOURCE_REMOVE;
    }

    static void signalCallback(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                               const gchar*, GVariant* parameters, gpointer data) {
        auto state = static_cast<WeakState*>(data)->lock();
        if (!state || !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(b)"))) return;
        gboolean start = FALSE;
        g_variant_get(parameters, "(b)", &start);
        // PrepareForSleep(false) is the machine waking up again.
        if (start)
            state->willSleep.emit(0);
        else
            state->woke.emit(0);
    }

    static void inhibitCallback(GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<InhibitCall> call(static_cast<InhibitCall*>(data));
        GUnixFDList* fds = nullptr;
        GError* error = nullptr;
        GVariant* reply = g_dbus_connection_call_with_unix_fd_list_finish(G_DBUS_CONNECTION(source),
                                                                          &fds, result, &error);
        int fd = -1;
        if (reply) {
            gint32 index = -1;
            g_variant_get(reply, "(h)", &index);
            g_variant_unref(reply);
            if (fds && index >= 0 && index < g_unix_fd_list_get_length(fds))
                fd = g_unix_fd_list_get(fds, index, &error);
            else
                error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_FAILED,
                                            "the answer carried no file descriptor");
        }
        if (fds) g_object_unref(fds);

        auto state = call->state.lock();
        auto delay = state ? state->delays.find(call->delay) : decltype(state->delays)::iterator{};
        if (!state || delay == state->delays.end()) {
            // Dropped (or the adapter gone) before the answer came.
            if (fd >= 0) close(fd);
            if (error) g_error_free(error);
            return;
        }
        if (fd < 0) {
            state->tellInhibitFailed(takeMessage(error));
            return;
        }
        delay->second.fd = fd;
    }
};

LogindSystemEvents::LogindSystemEvents(std::chrono::milliseconds connectBound)
    : state_(std::make_shared<State>()) {
    state_->connect(connectBound);
}

LogindSystemEvents::~LogindSystemEvents() = default;

Subscription LogindSystemEvents::onWillSleep(std::function<void()> handler) {
    return state_->willSleep.add([handler = std::move(handler)](int) { handler(); });
}

Subscription LogindSystemEvents::onWake(std::function<void()> handler) {
    return state_->woke.add([handler = std::move(handler)](int) { handler(); });
}

Subscription LogindSystemEvents::delaySleep(const std::string& why) {
    if (state_->noBus) return {};
    const std::uint64_t id = state_->addDelay(why);
    return Subscription([weak = WeakState(state_), id] {
        if (auto state = weak.lock()) state->releaseDelay(id);
    });
}

} // namespace kavo
