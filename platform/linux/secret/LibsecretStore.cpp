/*
 * Runs each of the four store operations as a chain of libsecret's asynchronous calls under one
 * CallDeadline, so all of an operation's round trips share a single time budget. Every operation
 * opens a fresh service connection with connect and then finds matches with search; lookup, store
 * and remove go on to act on the first unlocked item, or report locked, while exists stops at the
 * search. After each await, a null result means the deadline passed and becomes timedOut;
 * otherwise the matching _finish call decides between success and a failure built from its GError.
 */
#include "platform/linux/secret/LibsecretStore.h"

#include "platform/linux/secret/CallDeadline.h"

#include <libsecret/secret.h>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

namespace kavo {

// The header keeps these codes as plain numbers; these checks fail the build if they differ from
// libsecret's and GIO's values.
static_assert(LibsecretStore::lockedCode == SECRET_ERROR_IS_LOCKED);
static_assert(LibsecretStore::timedOutCode == G_IO_ERROR_TIMED_OUT);

namespace {

// Identity is service + account alone, whatever schema name an item carries,
// as with a generic password elsewhere.
const SecretSchema itemSchema = {"dk.quorrel.kavovoice.GenericPassword",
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

struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <class T> using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

struct GErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
using ErrorPtr = std::unique_ptr<GError, GErrorFree>;

struct HashTableUnref {
    void operator()(GHashTable* table) const { g_hash_table_unref(table); }
};
using AttributesPtr = std::unique_ptr<GHashTable, HashTableUnref>;

struct SecretValueUnref {
    void operator()(SecretValue* value) const { secret_value_unref(value); }
};
using ValuePtr = std::unique_ptr<SecretValue, SecretValueUnref>;

// Frees the list and drops the reference each node holds, since the search's finish call hands
// over both.
struct ItemListFree {
    void operator()(GList* list) const { g_list_free_full(list, g_object_unref); }
};
using ItemList = std::unique_ptr<GList, ItemListFree>;

// Takes ownership of `raw` and frees it after copying its code and message; a null error still
// yields a failure, with code -1, and a null message becomes empty.
SecretStatus failure(GError* raw) {
    ErrorPtr error(raw);
    if (!error) return SecretStatus::failed(-1, "libsecret reported a failure without an error");
    return SecretStatus::failed(error->code, error->message ? error->message : "");
}

// The limit is printed in seconds: 3000 ms prints as 3, 1500 ms as 1.5.
SecretStatus timedOut(const CallDeadline& deadline) {
    std::ostringstream text;
    text << "The keyring did not answer within "
         << std::chrono::duration<double>(deadline.limit()).count() << " s";
    return SecretStatus::failed(LibsecretStore::timedOutCode, text.str());
}

SecretStatus locked() {
    return SecretStatus::failed(LibsecretStore::lockedCode,
                                "The keyring holding the item is locked");
}

// The variadic name/value list must end with nullptr.
AttributesPtr attributesOf(const SecretItem& item) {
    return AttributesPtr(secret_attributes_build(&itemSchema, "service", item.service.c_str(),
                                                 "account", item.account.c_str(), nullptr));
}

// A fresh connection to the Secret Service with a session for secrets.
struct Connection {
    GObjectPtr<SecretService> service;
    SecretStatus status;
};

// The session is opened up front so that secrets can be sent and loaded over this connection
// later.
Connection connect(CallDeadline& deadline) {
    auto opened = deadline.await([&](auto done, auto data) {
        secret_service_open(SECRET_TYPE_SERVICE, nullptr, SECRET_SERVICE_OPEN_SESSION,
                            deadline.cancellable(), done, data);
    });
    if (!opened) return {nullptr, timedOut(deadline)};
    GError* error = nullptr;
    SecretService* service = secret_service_open_finish(opened.get(), &error);
    if (!service) return {nullptr, failure(error)};
    return {GObjectPtr<SecretService>(service), SecretStatus::success()};
}

// Every item matching `item`, locked or not, without unlocking anything.
struct Search {
    ItemList items;
    SecretStatus status;
};

// SECRET_SEARCH_ALL returns every match rather than only the first; without the unlock flag,
// locked items are listed but stay locked, and loadSecrets fetches values only for unlocked ones.
Search search(SecretService* service, const SecretItem& item, bool loadSecrets,
              CallDeadline& deadline) {
    auto attributes = attributesOf(item);
    auto flags = static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL |
                                                (loadSecrets ? SECRET_SEARCH_LOAD_SECRETS : 0));
    auto searched = deadline.await([&](auto done, auto data) {
        secret_service_search(service, &itemSchema, attributes.get(), flags, deadline.cancellable(),
                              done, data);
    });
    if (!searched) return {nullptr, timedOut(deadline)};
    GError* error = nullptr;
    GList* found = secret_service_search_finish(service, searched.get(), &error);
    // Only an error marks failure: a null list with no error is a successful search that found
    // nothing, which callers read as not found.
    if (error) {
        g_list_free_full(found, g_object_unref);
        return {nullptr, failure(error)};
    }
    return {ItemList(found), SecretStatus::success()};
}

::SecretItem* firstUnlocked(GList* items) {
    // The first unlocked item in list order, still owned by the list, or null when the list is
    // empty or every item is locked.
    for (GList* node = items; node; node = node->next) {
        auto* candidate = static_cast<::SecretItem*>(node->data);
        if (!secret_item_get_locked(candidate)) return candidate;
    }
    return nullptr;
}

} // namespace

// Only the limit is kept; each operation builds its own CallDeadline, so its clock starts when the
// operation does.
LibsecretStore::LibsecretStore(std::chrono::milliseconds deadline)
    : deadline_(deadline) {}

// Every path except the last returns an empty string with its status; only success carries the
// value.
SecretLookup LibsecretStore::lookup(const SecretItem& item) {
    CallDeadline deadline(deadline_);
    auto connection = connect(deadline);
    if (!connection.service) return {connection.status, {}};
    auto found = search(connection.service.get(), item, true, deadline);
    if (found.status.kind != SecretStatus::Kind::success) return {found.status, {}};
    // The service lists the items of locked collections too, so an empty
    // answer really means there is no such item.
    if (!found.items) return {SecretStatus::notFound(), {}};
    ::SecretItem* open = firstUnlocked(found.items.get());
    // Only locked items: the key is there but cannot be read now.
    if (!open) return {locked(), {}};
    // Null when the search did not load this item's secret.
    ValuePtr value(secret_item_get_secret(open));
    if (!value) {
        // The search loads secrets of unlocked items; load again in case the
        // item was unlocked between the search and now.
        auto loaded = deadline.await([&](auto done, auto data) {
            secret_item_load_secret(open, deadline.cancellable(), done, data);
        });
        if (!loaded) return {timedOut(deadline), {}};
        GError* error = nullptr;
        if (!secret_item_load_secret_finish(open, loaded.get(), &error))
            return {failure(error), {}};
        value.reset(secret_item_get_secret(open));
        // Still no value after a successful load, so the item is treated as locked.
        if (!value) return {locked(), {}};
    }
    // The length is kept, so embedded zero bytes survive; a null byte pointer gives an empty
    // string.
    gsize length = 0;
    const gchar* bytes = secret_value_get(value.get(), &length);
    return {SecretStatus::success(), std::string(bytes ? bytes : "", bytes ? length : 0)};
}

// Differs from lookup on a locked keyring: lookup reports locked, while this reports success
// because it needs no unlocked item.
SecretStatus LibsecretStore::exists(const SecretItem& item) {
    CallDeadline deadline(deadline_);
    auto connection = connect(deadline);
    if (!connection.service) return connection.status;
    auto found = search(connection.service.get(), item, false, deadline);
    if (found.status.kind != SecretStatus::Kind::success) return found.status;
    // Items of locked collections are listed too (their attributes are not
    // secret), so a locked keyring still says whether the key is there.
    return found.items ? SecretStatus::success() : SecretStatus::notFound();
}

// Updates the first unlocked match in place; if every match is locked it returns locked instead of
// adding a second item, and with no match it creates the item in the default collection.
SecretStatus LibsecretStore::store(const SecretItem& item, std::string_view value,
                                   std::string_view label) {
    CallDeadline deadline(deadline_);
    auto connection = connect(deadline);
    if (!connection.service) return connection.status;
    SecretService* service = connection.service.get();

    // The explicit length keeps any zero bytes in the value.
    ValuePtr secret(
        secret_value_new(value.data(), static_cast<gssize>(value.size()), "text/plain"));

    auto found = search(service, item, false, deadline);
    if (found.status.kind != SecretStatus::Kind::success) return found.status;
    GError* error = nullptr;
    if (found.items) {
        // Update in place: the item keeps its collection, label and settings.
        ::SecretItem* open = firstUnlocked(found.items.get());
        if (!open) return locked();
        auto updated = deadline.await([&](auto done, auto data) {
            secret_item_set_secret(open, secret.get(), deadline.cancellable(), done, data);
        });
        if (!updated) return timedOut(deadline);
        if (!secret_item_set_secret_finish(open, updated.get(), &error)) return failure(error);
        return SecretStatus::success();
    }

    // SECRET_COLLECTION_NONE loads none of the collection's items; only whether the alias
    // resolves, and its lock state, are used.
    auto aliased = deadline.await([&](auto done, auto data) {
        secret_collection_for_alias(service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE,
                                    deadline.cancellable(), done, data);
    });
    if (!aliased) return timedOut(deadline);
    // A null collection with no error means the alias names no collection yet.
    GObjectPtr<SecretCollection> collection(
        secret_collection_for_alias_finish(aliased.get(), &error));
    if (error) return failure(error);
    // Copied because a string_view need not end in a zero byte, which c_str provides.
    const std::string labelText(label);
    auto attributes = attributesOf(item);
    if (!collection) {
        // No default collection yet: let the service create one (it may ask
        // the user for a password for it). A prompt still open at the
        // deadline is left to the service; the item is not stored.
        auto stored = deadline.await([&](auto done, auto data) {
            secret_service_store(service, &itemSchema, attributes.get(), SECRET_COLLECTION_DEFAULT,
                                 labelText.c_str(), secret.get(), deadline.cancellable(), done,
                                 data);
        });
        if (!stored) return timedOut(deadline);
        if (!secret_service_store_finish(service, stored.get(), &error)) return failure(error);
        return SecretStatus::success();
    }
    if (secret_collection_get_locked(collection.get())) return locked();
    // With REPLACE, an existing item with the same attributes is overwritten rather than
    // duplicated.
    auto created = deadline.await([&](auto done, auto data) {
        secret_item_create(collection.get(), &itemSchema, attributes.get(), labelText.c_str(),
                           secret.get(), SECRET_ITEM_CREATE_REPLACE, deadline.cancellable(), done,
                           data);
    });
    if (!created) return timedOut(deadline);
    GObjectPtr<::SecretItem> createdItem(secret_item_create_finish(created.get(), &error));
    if (!createdItem) return failure(error);
    return SecretStatus::success();
}

// Deletes matches in list order; the first locked item stops the loop with locked, leaving earlier
// items deleted and later ones in place. No match at all is success.
SecretStatus LibsecretStore::remove(const SecretItem& item) {
    CallDeadline deadline(deadline_);
    auto connection = connect(deadline);
    if (!connection.service) return connection.status;
    auto found = search(connection.service.get(), item, false, deadline);
    if (found.status.kind != SecretStatus::Kind::success) return found.status;
    for (GList* node = found.items.get(); node; node = node->next) {
        auto* victim = static_cast<::SecretItem*>(node->data);
        if (secret_item_get_locked(victim)) return locked();
        auto deleted = deadline.await([&](auto done, auto data) {
            secret_item_delete(victim, deadline.cancellable(), done, data);
        });
        if (!deleted) return timedOut(deadline);
        GError* error = nullptr;
        if (!secret_item_delete_finish(victim, deleted.get(), &error)) return failure(error);
    }
    return SecretStatus::success();
}

} // namespace kavo
