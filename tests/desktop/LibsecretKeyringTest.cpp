// The libsecret adapter and the Keychain on top of it, against a real
// gnome-keyring on a private session bus (scripts/desktop-harness). The cases
// without a Secret Service run in child processes on buses of their own.
#include "platform/fake/FakeMainQueue.h"
#include "platform/linux/secret/LibsecretStore.h"
#include "service/Keychain.h"
#include "service/VoiceError.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ThrownText.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <libsecret/secret.h>
#include <memory>
#include <optional>
#include <ostream>
#include <regex>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace kavo {

// Readable failures for the EXPECT_EQs on statuses below.
void PrintTo(const SecretStatus& status, std::ostream* out) {
    // The names are indexed by the enum's underlying value, so they must follow the order of
    // SecretStatus::Kind; a failed status then prints as, say, failed 2 "some text".
    constexpr const char* kinds[] = {"success", "notFound", "failed"};
    *out << kinds[static_cast<int>(status.kind)] << " " << status.code << " \""
         << status.description << "\"";
}

namespace {

using testsupport::thrownText;

// ---------------------------------------------------------------------------
// Direct libsecret access, to look behind the adapter's back.
// ---------------------------------------------------------------------------

struct GObjectUnref {
    // Takes a gpointer so one deleter serves every GObject type; a GObjectPtr gives up exactly the
    // one reference it was handed.
    void operator()(gpointer object) const { g_object_unref(object); }
};
// Meant for the new references that the *_sync calls below return, so each owner drops its
// reference once, when it leaves scope.
template <class T> using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

// Every sync call below is followed by this. A null error returns at once; otherwise the GError is
// freed before throwing, and the text reads "what: message" so a failure names the step that
// broke.
void check(GError* error, const char* what) {
    if (!error) return;
    std::string text = std::string(what) + ": " + error->message;
    g_error_free(error);
    throw std::runtime_error(text);
}

// Unreferences the GVariant replies that call() hands back, so no caller has to free them by hand.
struct VariantUnref {
    void operator()(GVariant* value) const { g_variant_unref(value); }
};
using VariantPtr = std::unique_ptr<GVariant, VariantUnref>;

// Well-known bus names and object paths of the Secret Service and of the message bus. The helpers
// use them to talk to the daemon directly, without going through the adapter.
constexpr const char* secretsName = "org.freedesktop.secrets";
constexpr const char* secretsPath = "/org/freedesktop/secrets";
constexpr const char* busName = "org.freedesktop.DBus";
constexpr const char* busPath = "/org/freedesktop/DBus";

// One method call on `bus`; its reply, or an exception.
VariantPtr call(GDBusConnection* bus, const char* destination, const char* path,
                const char* interface, const char* method, GVariant* parameters,
                const char* replyType = nullptr) {
    // A timeout of -1 means GDBus's default wait. When replyType is given, GDBus checks the reply
    // against it, and a mismatch comes back as an error through check.
    GError* error = nullptr;
    GVariant* reply =
        g_dbus_connection_call_sync(bus, destination, path, interface, method, parameters,
                                    replyType ? G_VARIANT_TYPE(replyType) : nullptr,
                                    G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
    // The exception is named after the D-Bus method, so a failing assertion shows which remote
    // call failed.
    check(error, method);
    return VariantPtr(reply);
}

// The same on the test's session bus.
VariantPtr call(const char* destination, const char* path, const char* interface,
                const char* method, GVariant* parameters, const char* replyType = nullptr) {
    GError* error = nullptr;
    // Takes a reference on the session bus connection and drops it at the end of this call; the
    // reply outlives it because it is owned separately.
    GObjectPtr<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error));
    check(error, "g_bus_get_sync");
    return call(bus.get(), destination, path, interface, method, parameters, replyType);
}

// Opens a Secret Service proxy with a transfer session already set up, so searches can load secret
// values; each caller gets and releases its own reference.
GObjectPtr<SecretService> openService() {
    GError* error = nullptr;
    SecretService* service = secret_service_open_sync(SECRET_TYPE_SERVICE, nullptr,
                                                      SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
    check(error, "secret_service_open_sync");
    return GObjectPtr<SecretService>(service);
}

// With no collection behind the default alias, the lookup returns null without setting an error,
// hence the explicit throw.
GObjectPtr<SecretCollection> defaultCollection(SecretService* service) {
    GError* error = nullptr;
    SecretCollection* collection = secret_collection_for_alias_sync(
        service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &error);
    check(error, "secret_collection_for_alias_sync");
    if (!collection) throw std::runtime_error("the keyring has no default collection");
    return GObjectPtr<SecretCollection>(collection);
}

// SECRET_SCHEMA_DONT_MATCH_NAME drops the schema-name attribute from searches and stores, so any
// item whose service and account match is found, whatever schema stored it. The entry with a null
// name ends the attribute list.
const SecretSchema anySchema = {"org.freedesktop.Secret.Generic",
                                SECRET_SCHEMA_DONT_MATCH_NAME,
                                {
                                    {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                    {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                    {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
                                },
                                0,
                                nullptr,
                                nullptr,
                                nullptr,
                                nullptr,
                                nullptr,
                                nullptr,
                                nullptr};

// What the keyring holds for one item, seen through D-Bus.
struct Stored {
    // The item's D-Bus object path. Tests compare it to check that an update kept the same item
    // and did not make a new one.
    std::string path;
    std::string label;
    // contentType and value stay empty when the search did not load the item's secret.
    std::string contentType;
    std::string value;
    bool locked = false;
};

// Returns every item matching the service and account, not just the first, so tests can count
// duplicates. The search has no unlock flag, so it never unlocks anything or prompts.
std::vector<Stored> storedItems(const SecretItem& item) {
    auto service = openService();
    GHashTable* attributes = secret_attributes_build(&anySchema, "service", item.service.c_str(),
                                                     "account", item.account.c_str(), nullptr);
    GError* error = nullptr;
    GList* found = secret_service_search_sync(
        service.get(), &anySchema, attributes,
        static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL | SECRET_SEARCH_LOAD_SECRETS), nullptr,
        &error);
    // Released before check so the table is freed even when the search failed and check throws.
    g_hash_table_unref(attributes);
    check(error, "secret_service_search_sync");
    std::vector<Stored> result;
    for (GList* node = found; node; node = node->next) {
        auto* one = static_cast<::SecretItem*>(node->data);
        Stored stored;
        stored.path = g_dbus_proxy_get_object_path(G_DBUS_PROXY(one));
        // The label is a copy the caller owns; a null label becomes an empty string.
        gchar* label = secret_item_get_label(one);
        stored.label = label ? label : "";
        g_free(label);
        stored.locked = secret_item_get_locked(one);
        // Null when no secret was loaded for this item; otherwise a reference this block must
        // unref.
        if (SecretValue* value = secret_item_get_secret(one)) {
            gsize length = 0;
            const gchar* bytes = secret_value_get(value, &length);
            // Copies with the explicit length, so embedded NUL bytes survive;
            // KeepsEveryByteOfTheValue relies on this.
            stored.value.assign(bytes, length);
            stored.contentType = secret_value_get_content_type(value);
            secret_value_unref(value);
        }
        result.push_back(stored);
    }
    // Frees the list and drops the reference each found item carried.
    g_list_free_full(found, g_object_unref);
    return result;
}

// Locks the default collection as the user's screen lock would, and unlocks
// it again on the way out with the login password the harness gave it (the
// line it fed gnome-keyring-daemon, newline and all), through gnome-keyring's
// own interface, so no prompt is shown.
class LockedKeyring {
public:
    static constexpr const char* loginPassword = "\n";

    // The one-element GList is built on the stack because the lock call only reads the list.
    // Locking is then confirmed through a fresh D-Bus property read, so a lock that silently did
    // nothing fails the test setup.
    LockedKeyring()
        : service_(openService()) {
        collection_ = defaultCollection(service_.get());
        path_ = g_dbus_proxy_get_object_path(G_DBUS_PROXY(collection_.get()));
        GList objects{collection_.get(), nullptr, nullptr};
        GError* error = nullptr;
        secret_service_lock_sync(service_.get(), &objects, nullptr, nullptr, &error);
        check(error, "secret_service_lock_sync");
        if (!isLocked()) throw std::runtime_error("the default collection did not lock");
    }
    // Destructors must not throw, so a failed unlock is reported as a test failure; a keyring left
    // locked would break every later test.
    ~LockedKeyring() {
        try {
            unlock();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "could not unlock the keyring again: " << e.what();
        }
    }
    LockedKeyring(const LockedKeyring&) = delete;
    LockedKeyring& operator=(const LockedKeyring&) = delete;

    // Reads the Locked property from the daemon on each call rather than from a cached proxy
    // value, so it sees the state the adapter sees.
    bool isLocked() const {
        auto reply =
            call(secretsName, path_.c_str(), "org.freedesktop.DBus.Properties", "Get",
                 g_variant_new("(ss)", "org.freedesktop.Secret.Collection", "Locked"), "(v)");
        GVariant* boxed = nullptr;
        g_variant_get(reply.get(), "(v)", &boxed);
        // The boxed value is a new reference; wrapping it in VariantPtr frees it once the boolean
        // is read.
        return g_variant_get_boolean(VariantPtr(boxed).get());
    }

private:
    // Builds a Secret Service secret struct of (session, parameters, value bytes, content type)
    // and passes it to gnome-keyring's master-password unlock for this collection, then checks the
    // result.
    void unlock() {
        // A plain session: the password travels unencrypted on the private bus.
        auto opened =
            call(secretsName, secretsPath, "org.freedesktop.Secret.Service", "OpenSession",
                 g_variant_new("(sv)", "plain", g_variant_new_string("")), "(vo)");
        GVariant* output = nullptr;
        const gchar* session = nullptr;
        // The "&o" form borrows the session path from the reply, so `opened` must stay alive until
        // the password struct has been built. The session's output variant is unused but still
        // owned, so it gets a holder.
        g_variant_get(opened.get(), "(v&o)", &output, &session);
        VariantPtr outputHolder(output);
        // The parameters are an empty byte array. Each byte array uses element size 1, and the "@"
        // entries take over the floating inner values.
        GVariant* password = g_variant_new(
            "(o@ay@ays)", session, g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, "", 0, 1),
            g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, loginPassword,
                                      std::strlen(loginPassword), 1),
            "text/plain");
        call(secretsName, secretsPath, "org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface",
             "UnlockWithMasterPassword", g_variant_new("(o@(oayays))", path_.c_str(), password));
        if (isLocked()) throw std::runtime_error("the default collection is still locked");
    }

    // Kept so the collection proxy's service outlives it; path_ is the collection's object path,
    // used by both isLocked and unlock.
    GObjectPtr<SecretService> service_;
    GObjectPtr<SecretCollection> collection_;
    std::string path_;
};

// The gnome-keyring-daemon that owns the Secret Service's name on the test's
// bus, stopped as a hung keyring would be, and continued on the way out.
class StoppedKeyring {
public:
    // Asks the bus daemon for the PID behind the Secret Service name. Zero, or the test's own PID,
    // is refused, since stopping this process would hang the test for good. Once stopped, the
    // daemon still owns its name, so calls are queued but never answered.
    StoppedKeyring() {
        auto reply = call(busName, busPath, busName, "GetConnectionUnixProcessID",
                          g_variant_new("(s)", secretsName), "(u)");
        guint32 pid = 0;
        g_variant_get(reply.get(), "(u)", &pid);
        if (pid == 0 || static_cast<pid_t>(pid) == ::getpid())
            throw std::runtime_error("no keyring process of its own owns " +
                                     std::string(secretsName));
        pid_ = static_cast<pid_t>(pid);
        // Stopping a process never ends it; a SIGSTOP failure throws before pid_ can be continued
        // by the destructor.
        if (::kill(pid_, SIGSTOP) != 0)
            throw std::runtime_error(std::string("SIGSTOP: ") + std::strerror(errno));
    }
    // Runs even when the test failed, so the daemon always gets the chance to answer again; a
    // failed SIGCONT is reported rather than thrown.
    ~StoppedKeyring() {
        if (::kill(pid_, SIGCONT) != 0)
            ADD_FAILURE() << "could not continue the keyring: " << std::strerror(errno);
    }
    StoppedKeyring(const StoppedKeyring&) = delete;
    StoppedKeyring& operator=(const StoppedKeyring&) = delete;

private:
    pid_t pid_ = 0;
};

// Takes the default alias away, so that storing a new item makes the service
// create a collection, which gnome-keyring does only through a prompt; and
// stands in for the desktop's prompter (gcr-prompter) on the test's bus
// without ever answering, so that prompt stays open. On the way out it
// leaves the bus, which fails gnome-keyring's wait for the prompter, and
// gives the alias back.
class UnansweredPrompter {
public:
    // The bus name this object takes, so that gnome-keyring reaches it instead of a real prompter.
    static constexpr const char* prompterName = "org.gnome.keyring.SystemPrompter";

    // A private connection of its own, not the shared one call() uses, so closing it in the
    // destructor drops only the prompter's name. The filter is installed before the name is
    // requested, so no call to the name is ever answered.
    UnansweredPrompter() {
        GError* error = nullptr;
        bus_.reset(g_dbus_connection_new_for_address_sync(
            std::getenv("DBUS_SESSION_BUS_ADDRESS"),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error));
        check(error, "g_dbus_connection_new_for_address_sync");
        g_dbus_connection_add_filter(bus_.get(), &swallowCalls, nullptr, nullptr);
        // Values from the D-Bus specification: the request fails instead of waiting in line when
        // the name is taken, and 1 is the reply meaning this connection now owns it.
        constexpr guint32 doNotQueue = 4;
        constexpr guint32 primaryOwner = 1;
        auto owned = call(bus_.get(), busName, busPath, busName, "RequestName",
                          g_variant_new("(su)", prompterName, doNotQueue), "(u)");
        guint32 result = 0;
        g_variant_get(owned.get(), "(u)", &result);
        if (result != primaryOwner)
            throw std::runtime_error(std::string("someone else owns ") + prompterName);

        // Saves the collection the default alias pointed to so the destructor can restore it; "/"
        // is D-Bus's empty object path and clears the alias.
        auto alias = call(secretsName, secretsPath, "org.freedesktop.Secret.Service", "ReadAlias",
                          g_variant_new("(s)", "default"), "(o)");
        const gchar* path = nullptr;
        g_variant_get(alias.get(), "(&o)", &path);
        defaultCollection_ = path;
        setDefaultAlias("/");
    }
    // Closing first releases the prompter's name; exceptions from restoring the alias are caught
    // because a destructor must not throw.
    ~UnansweredPrompter() {
        g_dbus_connection_close_sync(bus_.get(), nullptr, nullptr);
        try {
            setDefaultAlias(defaultCollection_);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "could not give the default alias back: " << e.what();
        }
    }
    UnansweredPrompter(const UnansweredPrompter&) = delete;
    UnansweredPrompter& operator=(const UnansweredPrompter&) = delete;

private:
    // Runs on GDBus's worker thread; a dropped call gets no reply at all.
    static GDBusMessage* swallowCalls(GDBusConnection*, GDBusMessage* message, gboolean incoming,
                                      gpointer) {
        if (!incoming ||
            g_dbus_message_get_message_type(message) != G_DBUS_MESSAGE_TYPE_METHOD_CALL)
            return message;
        g_object_unref(message);
        return nullptr;
    }
    // Goes through the shared session bus, not bus_, so it still works after the destructor has
    // closed bus_.
    static void setDefaultAlias(const std::string& collection) {
        call(secretsName, secretsPath, "org.freedesktop.Secret.Service", "SetAlias",
             g_variant_new("(so)", "default", collection.c_str()));
    }

    // The private connection owning the prompter name, and the alias target to restore.
    GObjectPtr<GDBusConnection> bus_;
    std::string defaultCollection_;
};

// ---------------------------------------------------------------------------
// Against gnome-keyring.
// ---------------------------------------------------------------------------

class KeyringTest : public ::testing::Test {
protected:
    // An ASSERT in SetUp stops the test before its body runs. Clearing first means items left by
    // an earlier failed run cannot leak into this one.
    void SetUp() override {
        ASSERT_NE(std::getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr)
            << "run under scripts/desktop-harness";
        clear();
    }
    void TearDown() override { clear(); }
    // Both removes must report success even when nothing is stored, as this clear runs on an empty
    // keyring too.
    void clear() {
        ASSERT_EQ(store->remove(keychain.item()).kind, SecretStatus::Kind::success);
        ASSERT_EQ(store->remove(other).kind, SecretStatus::Kind::success);
    }

    // Declaration order matters: queue and store are initialised before keychain, which takes
    // both.
    FakeMainQueue queue;
    std::shared_ptr<LibsecretStore> store = std::make_shared<LibsecretStore>();
    Keychain keychain{store, queue};
    // A second item in the same keyring, which the key's operations must
    // leave alone.
    const SecretItem other{"dk.quorrel.kavovoice", "some-other-account"};
};

// Walks the key from absent to saved to deleted, with an unrelated item present the whole time;
// storedItems checks the keyring itself, not just the adapter's view.
TEST_F(KeyringTest, SavesLoadsAndDeletesTheKey) {
    EXPECT_FALSE(keychain.containsKey());
    EXPECT_EQ(keychain.load(), std::nullopt);

    ASSERT_EQ(store->store(other, "other-value", "other").kind, SecretStatus::Kind::success);
    const std::string key = "sk-proj-AbCdEfGhIjKlMnOpQrStUv0123456789";
    keychain.save(key);
    EXPECT_TRUE(keychain.containsKey());
    EXPECT_EQ(keychain.load(), key);

    keychain.deleteKey();
    EXPECT_FALSE(keychain.containsKey());
    EXPECT_EQ(keychain.load(), std::nullopt);
    EXPECT_TRUE(storedItems(keychain.item()).empty());
    // Deleting a key that is not there succeeds.
    EXPECT_NO_THROW(keychain.deleteKey());

    EXPECT_EQ(store->lookup(other), (SecretLookup{SecretStatus::success(), "other-value"}));
}

// rfind with position 0 is a starts-with test: the item's path must sit under the default
// collection's path. A second save must keep the same path and label, so it is an update in place.
TEST_F(KeyringTest, TheItemSitsInTheDefaultCollectionWithItsLabelAndIsUpdatedInPlace) {
    keychain.save("sk-first-key-000000000000");
    auto before = storedItems(keychain.item());
    ASSERT_EQ(before.size(), 1u);
    auto service = openService();
    const std::string collection =
        g_dbus_proxy_get_object_path(G_DBUS_PROXY(defaultCollection(service.get()).get()));
    EXPECT_EQ(before[0].path.rfind(collection + "/", 0), 0u) << before[0].path;
    EXPECT_EQ(before[0].label, "kavo flow OpenAI API key");
    EXPECT_EQ(before[0].contentType, "text/plain");
    EXPECT_EQ(before[0].value, "sk-first-key-000000000000");

    keychain.save("sk-second-key-11111111111");
    auto after = storedItems(keychain.item());
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].path, before[0].path);
    EXPECT_EQ(after[0].label, before[0].label);
    EXPECT_EQ(after[0].value, "sk-second-key-11111111111");
    EXPECT_EQ(keychain.load(), "sk-second-key-11111111111");
}

// Saves, loads and looks behind the adapter's back at the raw bytes.
TEST_F(KeyringTest, KeepsEveryByteOfTheValue) {
    // Letters outside ASCII, an emoji and a NUL byte survive the round trip.
    const std::string key = std::string("sk-\xC3\xA6\xC3\xB8\xC3\xA5-\xF0\x9F\x94\x91-") +
                            std::string(1, '\0') + "tail-0123456789";
    keychain.save(key);
    EXPECT_EQ(keychain.load(), key);
    EXPECT_EQ(storedItems(keychain.item()).at(0).value, key);

    // Bytes that are not UTF-8 come back unchanged from the store, and the
    // Keychain refuses them as a read failure with status 0.
    const std::string broken = "sk-\xC3\x28-\xFF\xFE";
    // Written through the store directly, bypassing the Keychain's own checks on save.
    ASSERT_EQ(store->store(keychain.item(), broken, "x").kind, SecretStatus::Kind::success);
    EXPECT_EQ(store->lookup(keychain.item()), (SecretLookup{SecretStatus::success(), broken}));
    EXPECT_EQ(thrownText([&] { keychain.load(); }), "Nøglering kunne ikke læses (0).");
}

// The item is written into the default collection with a different schema name and label "by
// hand". The Keychain must read it, and saving must update that same item: still one item, label
// unchanged.
TEST_F(KeyringTest, FindsAnItemStoredUnderAnotherSchemaName) {
    // As stored by "secret-tool store service ... account ...".
    GError* error = nullptr;
    secret_password_store_sync(&anySchema, SECRET_COLLECTION_DEFAULT, "by hand",
                               "sk-stored-by-another-tool-0", nullptr, &error, "service",
                               "dk.quorrel.kavovoice", "account", "openai-api-key", nullptr);
    check(error, "secret_password_store_sync");
    EXPECT_EQ(keychain.load(), "sk-stored-by-another-tool-0");
    keychain.save("sk-replaced-by-kavo-flow-1");
    ASSERT_EQ(storedItems(keychain.item()).size(), 1u);
    EXPECT_EQ(storedItems(keychain.item())[0].label, "by hand");
}

// The callback must not run before the queue is drained, which proves the result is posted to the
// main queue, not returned inline.
TEST_F(KeyringTest, LoadAsyncHandsTheKeyBackOnTheMainQueue) {
    keychain.save("sk-async-key-222222222222");
    std::optional<Result<std::optional<std::string>>> outcome;
    keychain.loadAsync([&](Result<std::optional<std::string>> r) { outcome = std::move(r); });
    EXPECT_FALSE(outcome);
    queue.runUntilIdle();
    ASSERT_TRUE(outcome && outcome->ok());
    EXPECT_EQ(outcome->value(), "sk-async-key-222222222222");
}

// Four threads times eight lookups each; all 32 must return the stored value, and the counter is
// atomic because the threads increment it concurrently.
TEST_F(KeyringTest, SeveralThreadsCanReadAtOnce) {
    // loadAsync runs on a thread pool: reads may overlap.
    keychain.save("sk-shared-by-threads-4444");
    std::atomic<int> good{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 8; ++i)
                if (store->lookup(keychain.item()) ==
                    SecretLookup{SecretStatus::success(), "sk-shared-by-threads-4444"})
                    ++good;
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(good, 32);
}

// The inner scope ends with LockedKeyring's destructor unlocking the keyring, so the checks after
// it run unlocked.
TEST_F(KeyringTest, ALockedKeyringIsAFailureNotAMissingKey) {
    keychain.save("sk-locked-away-3333333333");
    {
        LockedKeyring locked;
        const SecretLookup found = store->lookup(keychain.item());
        EXPECT_EQ(found.status.kind, SecretStatus::Kind::failed);
        EXPECT_EQ(found.status.code, LibsecretStore::lockedCode);
        EXPECT_TRUE(found.value.empty());

        EXPECT_EQ(thrownText([&] { keychain.load(); }), "Nøglering kunne ikke læses (2).");
        // Whether the key is there can be told without unlocking.
        EXPECT_TRUE(keychain.containsKey());
        EXPECT_EQ(thrownText([&] { keychain.save("sk-while-locked-44444444"); }),
                  "Nøglen kunne ikke gemmes i Nøglering (2).");
        EXPECT_EQ(thrownText([&] { keychain.deleteKey(); }), "Nøglen kunne ikke slettes (2).");
        // Creating a new item in the locked collection fails the same way.
        EXPECT_EQ(store->store(other, "v", "other"),
                  SecretStatus::failed(LibsecretStore::lockedCode,
                                       "The keyring holding the item is locked"));
        // A key that is not stored is still reported missing: the keyring
        // shows which items a locked collection holds.
        EXPECT_EQ(store->lookup(other).status, SecretStatus::notFound());
        EXPECT_EQ(store->exists(other), SecretStatus::notFound());
        EXPECT_TRUE(locked.isLocked()) << "the adapter must never unlock the keyring";
    }
    // Nothing was lost or changed while it was locked.
    EXPECT_EQ(keychain.load(), "sk-locked-away-3333333333");
    EXPECT_EQ(store->lookup(other).status, SecretStatus::notFound());
}

// A keyring that does not answer, and an adapter with a short deadline.
class SilentKeyringTest : public KeyringTest {
protected:
    // The call must end as cut off by the deadline, and long before the 25 s
    // GDBus itself waits for each answer.
    void expectTimedOut(const char* what, const std::function<SecretStatus()>& operation) {
        // Checks both the status and the elapsed time; ten seconds bounds the wait well below
        // GDBus's own.
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(operation(), SecretStatus::failed(LibsecretStore::timedOutCode,
                                                    "The keyring did not answer within 0.5 s"))
            << what;
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10)) << what;
    }

    // A 500 ms deadline, matching the "0.5 s" in the expected description.
    std::shared_ptr<LibsecretStore> impatient =
        std::make_shared<LibsecretStore>(std::chrono::milliseconds(500));
};

// Each of the four store operations must time out on its own, not just the first. The Keychain's
// text carries code 24. Leaving the scope continues the daemon, so the final load goes through the
// normal store.
TEST_F(SilentKeyringTest, EveryCallEndsAtTheDeadlineWhenTheKeyringHangs) {
    keychain.save("sk-kept-while-stopped-6666");
    {
        StoppedKeyring stopped;
        const std::pair<const char*, std::function<SecretStatus()>> operations[] = {
            {"exists", [&] { return impatient->exists(keychain.item()); }},
            {"lookup", [&] { return impatient->lookup(keychain.item()).status; }},
            {"store", [&] { return impatient->store(keychain.item(), "sk-lost-777777", "x"); }},
            {"remove", [&] { return impatient->remove(keychain.item()); }},
        };
        for (const auto& [what, operation] : operations)
            expectTimedOut(what, operation);

        Keychain impatientKeychain(impatient, queue);
        EXPECT_EQ(thrownText([&] { impatientKeychain.load(); }),
                  "Nøglering kunne ikke læses (24).");
    }
    // Answering again, the keyring holds the key as it was.
    EXPECT_EQ(keychain.load(), "sk-kept-while-stopped-6666");
}

// With no default collection and a prompter that never answers, the store call waits on a prompt;
// it must time out, and nothing may be stored once the prompter is gone.
TEST_F(SilentKeyringTest, APromptLeftOpenEndsAtTheDeadlineAndStoresNothing) {
    {
        UnansweredPrompter prompter;
        expectTimedOut("store", [&] {
            return impatient->store(keychain.item(), "sk-behind-a-prompt-8888", "x");
        });
    }
    EXPECT_TRUE(storedItems(keychain.item()).empty());
}

// ---------------------------------------------------------------------------
// Without a Secret Service: child processes on buses of their own.
// ---------------------------------------------------------------------------

// The child's half: every operation reports its failure text with the code
// the parent expects ("any" for any number), and nothing crashes.
TEST(KeyringChild, WithoutService) {
    // Runs only when a parent sets the variable, so a normal test run skips this half.
    const char* expected = std::getenv("KAVO_KEYRING_CHILD_CODE");
    if (!expected) GTEST_SKIP() << "runs in the child processes of KeyringWithoutService";
    // "any" becomes a regex for an optionally negative integer; any other value is matched
    // literally.
    const std::string code = std::string(expected) == "any" ? "-?[0-9]+" : expected;

    FakeMainQueue queue;
    auto store = std::make_shared<LibsecretStore>();
    Keychain keychain(store, queue);

    const SecretLookup found = store->lookup(keychain.item());
    EXPECT_EQ(found.status.kind, SecretStatus::Kind::failed);
    EXPECT_FALSE(found.status.description.empty());
    // Printed so the parent can check the store's description in the captured output.
    std::cout << "store said: " << found.status.code << " " << found.status.description << "\n";

    // regex_match must match the whole text, so the parentheses and final dot are escaped in the
    // patterns.
    auto matches = [](const std::string& text, const std::string& pattern) {
        return std::regex_match(text, std::regex(pattern));
    };
    EXPECT_PRED2(matches, thrownText([&] { keychain.load(); }),
                 "Nøglering kunne ikke læses \\(" + code + "\\)\\.");
    EXPECT_PRED2(matches, thrownText([&] { keychain.containsKey(); }),
                 "Nøglering kunne ikke læses \\(" + code + "\\)\\.");
    EXPECT_PRED2(matches, thrownText([&] { keychain.save("sk-nowhere-to-go-5555555"); }),
                 "Nøglen kunne ikke gemmes i Nøglering \\(" + code + "\\)\\.");
    EXPECT_PRED2(matches, thrownText([&] { keychain.deleteKey(); }),
                 "Nøglen kunne ikke slettes \\(" + code + "\\)\\.");

    std::optional<Result<std::optional<std::string>>> outcome;
    keychain.loadAsync([&](Result<std::optional<std::string>> r) { outcome = std::move(r); });
    queue.runUntilIdle();
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(outcome->ok());
    EXPECT_PRED2(matches, outcome->errorDescription(),
                 "Nøglering kunne ikke læses \\(" + code + "\\)\\.");
}

class KeyringWithoutService : public ::testing::Test {
protected:
    // The path of this test binary, so runChild can run it again with a filter.
    void SetUp() override { self = std::filesystem::read_symlink("/proc/self/exe"); }

    // Runs the child half under `prefix`; its exit status and output.
    std::pair<int, std::string> runChild(const std::string& prefix, const std::string& code) {
        const std::string command = prefix + " env KAVO_KEYRING_CHILD_CODE=" + code + " '" +
                                    self.string() +
                                    "' --gtest_filter=KeyringChild.WithoutService 2>&1";
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) return {-1, "popen failed"};
        std::string output;
        std::array<char, 4096> buffer{};
        // Reads until fread returns 0, at end of output or on error.
        while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
            output.append(buffer.data(), n);
        const int status = ::pclose(pipe);
        return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), output};
    }

    // temp is declared before folder, so it exists when folder binds to its path.
    testsupport::TempFolder temp;
    const std::filesystem::path& folder = temp.path();
    std::filesystem::path self;
};

// The config lists no service directories, so nothing can be started on demand.
TEST_F(KeyringWithoutService, FailsWithTheDBusCodeWhenNoServiceOwnsTheName) {
    // A session bus that starts nothing on demand, so gnome-keyring cannot be
    // activated behind the test's back.
    const auto config = folder / "session.conf";
    std::ofstream(config) << R"(<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=)" << folder.string()
                          << R"(</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";
    // G_DBUS_ERROR_SERVICE_UNKNOWN.
    auto [status, output] =
        runChild("dbus-run-session --config-file='" + config.string() + "' --", "2");
    // The child exits 0 only if its test passed; the output is printed on failure to show why.
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
    // Proof that the failure came from the service name not being owned, as printed by the child's
    // "store said" line.
    EXPECT_NE(output.find("org.freedesktop.secrets was not provided"), std::string::npos) << output;
}

// With no bus address and no display, and a runtime directory pointing at an empty folder, GDBus
// finds no session bus. The code varies, so "any" is passed.
TEST_F(KeyringWithoutService, FailsWithACodeWhenThereIsNoSessionBus) {
    auto [status, output] = runChild(
        "env -u DBUS_SESSION_BUS_ADDRESS -u DISPLAY XDG_RUNTIME_DIR='" + folder.string() + "'",
        "any");
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

} // namespace
} // namespace kavo
