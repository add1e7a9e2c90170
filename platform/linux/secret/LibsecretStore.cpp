#include "platform/linux/secret/LibsecretStore.h"

#include <libsecret/secret.h>

#include <memory>
#include <string>
#include <utility>

namespace kavo {

namespace {

// Identity is service + account alone, whatever schema name an item carries,
// as with a generic password elsewhere.
const SecretSchema itemSchema = {
    "dk.quorrel.kavovoice.GenericPassword",
    SECRET_SCHEMA_DONT_MATCH_NAME,
    {
        {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
        {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
        {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
    },
    0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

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

struct ItemListFree {
    void operator()(GList* list) const { g_list_free_full(list, g_object_unref); }
};
using ItemList = std::unique_ptr<GList, ItemListFree>;

SecretStatus failure(GError* raw) {
    ErrorPtr error(raw);
    if (!error) return SecretStatus::failed(-1, "libsecret reported a failure without an error");
    return SecretStatus::failed(error->code, error->message ? error->message : "");
}

SecretStatus locked() {
    return SecretStatus::failed(LibsecretStore::lockedCode, "The keyring holding the item is locked");
}

AttributesPtr attributesOf(const SecretItem& item) {
    return AttributesPtr(secret_attributes_build(&itemSchema, "service", item.service.c_str(),
                                                 "account", item.account.c_str(), nullptr));
}

// A fresh connection to the Secret Service with a session for secrets.
struct Connection {
    GObjectPtr<SecretService> service;
    SecretStatus status;
};

Connection connect() {
    GError* error = nullptr;
    SecretService* service = secret_service_open_sync(SECRET_TYPE_SERVICE, nullptr,
                                                      SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
    if (!service) return {nullptr, failure(error)};
    return {GObjectPtr<SecretService>(service), SecretStatus::success()};
}

// Every item matching `item`, locked or not, without unlocking anything.
struct Search {
    ItemList items;
    SecretStatus status;
};

Search search(SecretService* service, const SecretItem& item, bool loadSecrets) {
    auto attributes = attributesOf(item);
    auto flags = static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL |
                                                (loadSecrets ? SECRET_SEARCH_LOAD_SECRETS : 0));
    GError* error = nullptr;
    GList* found = secret_service_search_sync(service, &itemSchema, attributes.get(), flags,
                                              nullptr, &error);
    if (error) {
        g_list_free_full(found, g_object_unref);
        return {nullptr, failure(error)};
    }
    return {ItemList(found), SecretStatus::success()};
}

::SecretItem* firstUnlocked(GList* items) {
    for (GList* node = items; node; node = node->next) {
        auto* candidate = static_cast<::SecretItem*>(node->data);
        if (!secret_item_get_locked(candidate)) return candidate;
    }
    return nullptr;
}

} // namespace

SecretLookup LibsecretStore::lookup(const SecretItem& item) {
    auto connection = connect();
    if (!connection.service) return {connection.status, {}};
    auto found = search(connection.service.get(), item, true);
    if (found.status.kind != SecretStatus::Kind::success) return {found.status, {}};
    // The service lists the items of locked collections too, so an empty
    // answer really means there is no such item.
    if (!found.items) return {SecretStatus::notFound(), {}};
    ::SecretItem* open = firstUnlocked(found.items.get());
    // Only locked items: the key is there but cannot be read now.
    if (!open) return {locked(), {}};
    ValuePtr value(secret_item_get_secret(open));
    if (!value) {
        // The search loads secrets of unlocked items; load again in case the
        // item was unlocked between the search and now.
        GError* error = nullptr;
        if (!secret_item_load_secret_sync(open, nullptr, &error)) return {failure(error), {}};
        value.reset(secret_item_get_secret(open));
        if (!value) return {locked(), {}};
    }
    gsize length = 0;
    const gchar* bytes = secret_value_get(value.get(), &length);
    return {SecretStatus::success(), std::string(bytes ? bytes : "", bytes ? length : 0)};
}

SecretStatus LibsecretStore::exists(const SecretItem& item) {
    auto connection = connect();
    if (!connection.service) return connection.status;
    auto found = search(connection.service.get(), item, false);
    if (found.status.kind != SecretStatus::Kind::success) return found.status;
    // Items of locked collections are listed too (their attributes are not
    // secret), so a locked keyring still says whether the key is there.
    return found.items ? SecretStatus::success() : SecretStatus::notFound();
}

SecretStatus LibsecretStore::store(const SecretItem& item, std::string_view value,
                                   std::string_view label) {
    auto connection = connect();
    if (!connection.service) return connection.status;
    SecretService* service = connection.service.get();

    ValuePtr secret(secret_value_new(value.data(), static_cast<gssize>(value.size()), "text/plain"));

    auto found = search(service, item, false);
    if (found.status.kind != SecretStatus::Kind::success) return found.status;
    if (found.items) {
        // Update in place: the item keeps its collection, label and settings.
        ::SecretItem* open = firstUnlocked(found.items.get());
        if (!open) return locked();
        GError* error = nullptr;
        if (!secret_item_set_secret_sync(open, secret.get(), nullptr, &error)) return failure(error);
        return SecretStatus::success();
    }

    GError* error = nullptr;
    GObjectPtr<SecretCollection> collection(secret_collection_for_alias_sync(
        service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &error));
    if (error) return failure(error);
    const std::string labelText(label);
    if (!collection) {
        // No default collection yet: let the service create one (it may ask
        // the user for a password for it).
        auto attributes = attributesOf(item);
        if (!secret_password_storev_binary_sync(&itemSchema, attributes.get(),
                                                SECRET_COLLECTION_DEFAULT, labelText.c_str(),
                                                secret.get(), nullptr, &error))
            return failure(error);
        return SecretStatus::success();
    }
    if (secret_collection_get_locked(collection.get())) return locked();
    auto attributes = attributesOf(item);
    GObjectPtr<::SecretItem> created(secret_item_create_sync(
        collection.get(), &itemSchema, attributes.get(), labelText.c_str(), secret.get(),
        SECRET_ITEM_CREATE_REPLACE, nullptr, &error));
    if (!created) return failure(error);
    return SecretStatus::success();
}

SecretStatus LibsecretStore::remove(const SecretItem& item) {
    auto connection = connect();
    if (!connection.service) return connection.status;
    auto found = search(connection.service.get(), item, false);
    if (found.status.kind != SecretStatus::Kind::success) return found.status;
    for (GList* node = found.items.get(); node; node = node->next) {
        auto* victim = static_cast<::SecretItem*>(node->data);
        if (secret_item_get_locked(victim)) return locked();
        GError* error = nullptr;
        if (!secret_item_delete_sync(victim, nullptr, &error)) return failure(error);
    }
    return SecretStatus::success();
}

} // namespace kavo
