#pragma once

#include "platform/DefaultsDomain.h"
#include "platform/DefaultsReads.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kavo {

// A DefaultsDomain in memory. Reads follow the shared conversion rules; a
// key with a stored value never falls back to its registered default, even
// when the stored value does not read as the type asked for. Every set() is
// counted so tests can tell whether anything was written.
class FakeDefaultsDomain final : public DefaultsDomain {
public:
    std::optional<DefaultsValue> value(const std::string& key) const override {
        auto it = values_.find(key);
        if (it == values_.end()) return std::nullopt;
        return it->second;
    }

    void set(const std::string& key, DefaultsValue value) override {
        values_[key] = std::move(value);
        writes.push_back(key);
    }

    void registerDefaults(std::map<std::string, DefaultsValue> defaults) override {
        for (auto& [key, value] : defaults)
            registered_[key] = std::move(value);
    }

    std::optional<bool> boolValue(const std::string& key) const override {
        return read(key, DefaultsReads::asBool);
    }
    std::optional<std::int64_t> integer(const std::string& key) const override {
        return read(key, DefaultsReads::asInteger);
    }
    std::optional<std::string> string(const std::string& key) const override {
        return read(key, DefaultsReads::asString);
    }
    std::optional<std::vector<std::string>> stringArray(const std::string& key) const override {
        return read(key, DefaultsReads::asStringArray);
    }
    std::optional<DefaultsData> data(const std::string& key) const override {
        return read(key, DefaultsReads::asData);
    }

    // Puts a value in place without counting it as a write.
    void put(const std::string& key, DefaultsValue value) { values_[key] = std::move(value); }
    const std::map<std::string, DefaultsValue>& stored() const { return values_; }
    const std::map<std::string, DefaultsValue>& registered() const { return registered_; }

    // The keys passed to set(), in order.
    std::vector<std::string> writes;

private:
    template <class Read>
    auto read(const std::string& key, Read convert) const -> decltype(convert(DefaultsValue{})) {
        if (auto it = values_.find(key); it != values_.end()) return convert(it->second);
        if (auto it = registered_.find(key); it != registered_.end()) return convert(it->second);
        return std::nullopt;
    }

    std::map<std::string, DefaultsValue> values_;
    std::map<std::string, DefaultsValue> registered_;
};

} // namespace kavo
