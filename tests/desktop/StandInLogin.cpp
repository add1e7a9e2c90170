// A stand-in for logind on the harness's system bus: it owns
// org.freedesktop.login1 and answers Inhibit with one end of a pipe, whose
// closing it notices. A second interface lets a test look inside and make it
// announce sleep:
//
//   org.kavo.LoginStandIn.Counts() -> (waiting, held, released)
//       Inhibit calls not answered yet, inhibitors held now, and inhibitors
//       their holders have let go of.
//   org.kavo.LoginStandIn.Inhibitors() -> a(sssss)
//       sender, what, who, why and mode of every inhibitor held now.
//   org.kavo.LoginStandIn.HoldAnswers(b)
//       While true, Inhibit calls wait; false answers the waiting ones.
//   org.kavo.LoginStandIn.PrepareForSleep(b)
//       Emits the Manager's PrepareForSleep with that argument.
//
// Runs until it is killed or loses the name.
#include <cstdio>
#include <fcntl.h>
#include <gio/gio.h>
#include <gio/gunixfdlist.h>
#include <glib-unix.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Both interfaces are registered on the same object path by the loop in main, so one handler
// receives calls to either and must tell them apart by interface name.
constexpr const char* introspection = R"(
<node>
  <interface name='org.freedesktop.login1.Manager'>
    <method name='Inhibit'>
      <arg name='what' type='s' direction='in'/>
      <arg name='who' type='s' direction='in'/>
      <arg name='why' type='s' direction='in'/>
      <arg name='mode' type='s' direction='in'/>
      <arg name='pipe_fd' type='h' direction='out'/>
    </method>
    <signal name='PrepareForSleep'>
      <arg name='start' type='b'/>
    </signal>
  </interface>
  <interface name='org.kavo.LoginStandIn'>
    <method name='Counts'>
      <arg name='waiting' type='u' direction='out'/>
      <arg name='held' type='u' direction='out'/>
      <arg name='released' type='u' direction='out'/>
    </method>
    <method name='Inhibitors'>
      <arg name='inhibitors' type='a(sssss)' direction='out'/>
    </method>
    <method name='HoldAnswers'>
      <arg name='hold' type='b' direction='in'/>
    </method>
    <method name='PrepareForSleep'>
      <arg name='start' type='b' direction='in'/>
    </method>
  </interface>
</node>)";

// One per answered Inhibit call, allocated in answerInhibit and owned by StandIn::held until
// onInhibitorClosed deletes it.
struct Inhibitor {
    std::string sender, what, who, why, mode;
    int ourEnd = -1; // the read end; it ends when every write end is closed
};

// Shared state handed as user data to every callback; it lives on main's stack for the whole run,
// so the callbacks never outlive it.
struct StandIn {
    GDBusConnection* bus = nullptr;
    GMainLoop* loop = nullptr;
    bool holdAnswers = false;
    // Invocations left unanswered while holdAnswers is true; each is answered once, in arrival
    // order, when holding is switched off.
    std::vector<GDBusMethodInvocation*> waiting;
    std::vector<Inhibitor*> held;
    // Counts every inhibitor whose read end has closed; it only grows.
    unsigned released = 0;
};

// Any readiness on the read end (data, hangup or error) counts as the holder letting go. Returning
// G_SOURCE_REMOVE drops the watch, so the closed descriptor is not polled again; an unmatched fd
// also just loses its watch.
gboolean onInhibitorClosed(gint fd, GIOCondition, gpointer data) {
    auto* standIn = static_cast<StandIn*>(data);
    for (auto it = standIn->held.begin(); it != standIn->held.end(); ++it) {
        if ((*it)->ourEnd != fd) continue;
        close(fd);
        delete *it;
        standIn->held.erase(it);
        ++standIn->released;
        break;
    }
    return G_SOURCE_REMOVE;
}

void answerInhibit(StandIn* standIn, GDBusMethodInvocation* invocation) {
    auto* inhibitor = new Inhibitor;
    const gchar *what, *who, *why, *mode;
    // "&s" borrows the strings from the invocation's parameters, so they are copied into
    // std::string before the invocation is answered and released.
    g_variant_get(g_dbus_method_invocation_get_parameters(invocation), "(&s&s&s&s)", &what, &who,
                  &why, &mode);
    inhibitor->sender = g_dbus_method_invocation_get_sender(invocation);
    inhibitor->what = what;
    inhibitor->who = who;
    inhibitor->why = why;
    inhibitor->mode = mode;

    int ends[2];
    // On failure the caller gets an error and nothing is held or counted.
    if (pipe2(ends, O_CLOEXEC) != 0) {
        g_dbus_method_invocation_return_error_literal(invocation, G_IO_ERROR, G_IO_ERROR_FAILED,
                                                      "pipe failed");
        delete inhibitor;
        return;
    }
    inhibitor->ourEnd = ends[0];
    GUnixFDList* fds = g_unix_fd_list_new();
    // The returned index is the descriptor's place in the list (0 here, as the list is new), which
    // is what the "h" reply value carries.
    const gint index = g_unix_fd_list_append(fds, ends[1], nullptr);
    // The list holds a copy until the answer is sent; then the caller's is
    // the only write end left.
    close(ends[1]);
    // The watch starts before the reply goes out, so a holder that closes its end at once is still
    // noticed.
    g_unix_fd_add(inhibitor->ourEnd, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR),
                  &onInhibitorClosed, standIn);
    // Added before the reply, so a Counts call made after the caller has its descriptor already
    // includes this inhibitor.
    standIn->held.push_back(inhibitor);
    g_dbus_method_invocation_return_value_with_unix_fd_list(invocation, g_variant_new("(h)", index),
                                                            fds);
    // The reply takes its own reference to the list; this drops ours.
    g_object_unref(fds);
}

void onMethodCall(GDBusConnection* bus, const gchar*, const gchar*, const gchar* interface,
                  const gchar* method, GVariant* parameters, GDBusMethodInvocation* invocation,
                  gpointer data) {
    auto* standIn = static_cast<StandIn*>(data);
    const std::string name = method;
    // The Manager interface declares only Inhibit, so every call on it is treated as one.
    if (std::string(interface) == "org.freedesktop.login1.Manager") {
        // The invocation stays alive unanswered in waiting; a later Counts shows it as waiting.
        if (standIn->holdAnswers)
            standIn->waiting.push_back(invocation);
        else
            answerInhibit(standIn, invocation);
    } else if (name == "Counts") {
        g_dbus_method_invocation_return_value(
            invocation, g_variant_new("(uuu)", static_cast<guint32>(standIn->waiting.size()),
                                      static_cast<guint32>(standIn->held.size()),
                                      static_cast<guint32>(standIn->released)));
    } else if (name == "Inhibitors") {
        GVariantBuilder list;
        g_variant_builder_init(&list, G_VARIANT_TYPE("a(sssss)"));
        for (const Inhibitor* inhibitor : standIn->held)
            g_variant_builder_add(&list, "(sssss)", inhibitor->sender.c_str(),
                                  inhibitor->what.c_str(), inhibitor->who.c_str(),
                                  inhibitor->why.c_str(), inhibitor->mode.c_str());
        // Passing the builder to the "a(sssss)" item ends it; with nothing held the reply is an
        // empty array.
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(a(sssss))", &list));
    } else if (name == "HoldAnswers") {
        gboolean hold = FALSE;
        g_variant_get(parameters, "(b)", &hold);
        standIn->holdAnswers = hold;
        // Only switching holding off answers the queue; the answers go out before this call's own
        // reply, so a Counts that follows shows zero waiting.
        if (!hold) {
            for (GDBusMethodInvocation* waiting : standIn->waiting)
                answerInhibit(standIn, waiting);
            standIn->waiting.clear();
        }
        g_dbus_method_invocation_return_value(invocation, nullptr);
    } else if (name == "PrepareForSleep") {
        gboolean start = FALSE;
        g_variant_get(parameters, "(b)", &start);
        // A null destination broadcasts the signal to every listener on the bus.
        g_dbus_connection_emit_signal(bus, nullptr, "/org/freedesktop/login1",
                                      "org.freedesktop.login1.Manager", "PrepareForSleep",
                                      g_variant_new("(b)", start), nullptr);
        g_dbus_method_invocation_return_value(invocation, nullptr);
    }
}

void onNameLost(GDBusConnection*, const gchar* name, gpointer data) {
    std::fprintf(stderr, "stand-in login: lost %s\n", name);
    g_main_loop_quit(static_cast<StandIn*>(data)->loop);
}

} // namespace

// Objects are registered before the name is requested, so calls that arrive as soon as the name is
// owned find their handlers.
int main() {
    StandIn standIn;
    GError* error = nullptr;
    standIn.bus = g_bus_get_sync(G_BUS_TYPE_SYSTEM, nullptr, &error);
    if (!standIn.bus) {
        std::fprintf(stderr, "stand-in login: no system bus: %s\n", error->message);
        return 1;
    }
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(introspection, &error);
    if (!node) {
        std::fprintf(stderr, "stand-in login: %s\n", error->message);
        return 1;
    }
    // One table serves both interfaces; onMethodCall dispatches on interface and method name.
    static const GDBusInterfaceVTable vtable = {&onMethodCall, nullptr, nullptr, {}};
    for (GDBusInterfaceInfo** interface = node->interfaces; *interface; ++interface) {
        if (!g_dbus_connection_register_object(standIn.bus, "/org/freedesktop/login1", *interface,
                                               &vtable, &standIn, nullptr, &error)) {
            std::fprintf(stderr, "stand-in login: %s\n", error->message);
            return 1;
        }
    }
    standIn.loop = g_main_loop_new(nullptr, FALSE);
    g_bus_own_name_on_connection(standIn.bus, "org.freedesktop.login1",
                                 G_BUS_NAME_OWNER_FLAGS_DO_NOT_QUEUE, nullptr, &onNameLost,
                                 &standIn, nullptr);
    g_main_loop_run(standIn.loop);
    // The loop only stops when the name is lost, so any return from main is reported as a failure.
    return 1;
}
