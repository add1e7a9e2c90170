#pragma once

// Strict JSON coding shared by every record of the program.
//
// Records write their keys in field order (Json, an ordered_json) and decode
// from ParsedJson through the helpers below, which refuse a missing required
// key, a value of the wrong type, a number that does not fit its field and an unknown
// enumeration string. Each failure throws DecodingError naming the offending
// key as a path ("gestures[2].action.kind"). Decoding always builds a fresh
// value, so a failure never leaves a half-filled record behind.
//
// The description is Danish: the dictation side shows it in its status line
// when a local file cannot be read.

#include <cmath>
#include <concepts>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace kavo {

// What records are written into: keys stay in field order on disk.
using Json = nlohmann::ordered_json;
// What documents are parsed into. Its objects are maps: ordered_json keeps
// members in a vector searched on every insert, which makes one object of
// 128,000 members take 20 s to parse, and replies and local files come from
// outside.
using ParsedJson = nlohmann::json;

class DecodingError : public std::runtime_error {
public:
    DecodingError(std::string path, std::string problem);

    // Where the fault is: "" for the whole document, else a key path.
    const std::string& path() const { return path_; }
    const std::string& problem() const { return problem_; }

    // The same error, one level further out ("action" + "kind" -> "action.kind").
    DecodingError within(std::string_view outerKey) const;

private:
    std::string path_;
    std::string problem_;
};

// Raw values of an enumeration, in case order. Specialise for each
// enumeration that is coded as a string:
//   template <> inline constexpr auto rawValues<GestureMode> = std::array{...};
template <class E> inline constexpr int rawValues = 0;

template <class E>
concept RawValueEnum = std::is_enum_v<E> && !std::is_same_v<decltype(rawValues<E>), const int>;

template <RawValueEnum E> std::string_view rawValue(E value) {
    return rawValues<E>[static_cast<std::size_t>(value)];
}

template <RawValueEnum E> std::optional<E> fromRawValue(std::string_view raw) {
    for (std::size_t i = 0; i < rawValues<E>.size(); ++i)
        if (rawValues<E>[i] == raw) return static_cast<E>(i);
    return std::nullopt;
}

namespace json_detail {
std::string typeName(const ParsedJson& value);
// A value from the data, quoted for a message and cut short so a damaged
// file cannot flood the status line.
std::string quoted(std::string_view value);
[[noreturn]] void fail(std::string problem);
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type {};
template <class T> struct IsSet : std::false_type {};
template <class T> struct IsSet<std::set<T>> : std::true_type {};
} // namespace json_detail

// Decodes one value strictly. Records are decoded through their
// from_json(const ParsedJson&, T&) found by argument-dependent lookup.
template <class T> T decodeValue(const ParsedJson& value) {
    using json_detail::fail;
    using json_detail::typeName;
    if constexpr (std::is_same_v<T, bool>) {
        if (!value.is_boolean()) fail("forventede en sandhedsværdi, fandt " + typeName(value));
        return value.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        if (value.is_number_unsigned()) {
            auto n = value.get<std::uint64_t>();
            if (n > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
                fail("tallet " + std::to_string(n) + " passer ikke i feltet");
            return static_cast<T>(n);
        }
        if (value.is_number_integer()) {
            auto n = value.get<std::int64_t>();
            if constexpr (std::is_unsigned_v<T>) {
                if (n < 0) fail("tallet " + std::to_string(n) + " passer ikke i feltet");
                if (static_cast<std::uint64_t>(n) > std::numeric_limits<T>::max())
                    fail("tallet " + std::to_string(n) + " passer ikke i feltet");
            } else {
                if (n < std::numeric_limits<T>::min() || n > std::numeric_limits<T>::max())
                    fail("tallet " + std::to_string(n) + " passer ikke i feltet");
            }
            return static_cast<T>(n);
        }
        if (value.is_number_float()) {
            // A float that holds a whole number in range is accepted, as the
            // platform's decoder does; a fraction is not.
            double d = value.get<double>();
            if (!std::isfinite(d) || std::trunc(d) != d)
                fail("forventede et heltal, fandt en brøk");
            // The largest value of a 64-bit type rounds up to 2^64 (2^63) as
            // a double, so the upper bound is tested against that power of two
            // itself: converting it back would be undefined.
            const double limit = std::ldexp(1.0, std::numeric_limits<T>::digits);
            if (d < static_cast<double>(std::numeric_limits<T>::min()) || d >= limit)
                fail("tallet passer ikke i feltet");
            return static_cast<T>(d);
        }
        fail("forventede et heltal, fandt " + typeName(value));
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!value.is_number()) fail("forventede et tal, fandt " + typeName(value));
        return value.get<T>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!value.is_string()) fail("forventede en tekst, fandt " + typeName(value));
        return value.get<std::string>();
    } else if constexpr (RawValueEnum<T>) {
        if (!value.is_string()) fail("forventede en tekst, fandt " + typeName(value));
        auto parsed = fromRawValue<T>(value.get_ref<const std::string&>());
        if (!parsed)
            fail("ukendt værdi " + json_detail::quoted(value.get_ref<const std::string&>()));
        return *parsed;
    } else if constexpr (json_detail::IsOptional<T>::value) {
        if (value.is_null()) return std::nullopt;
        return decodeValue<typename T::value_type>(value);
    } else if constexpr (json_detail::IsVector<T>::value || json_detail::IsSet<T>::value) {
        if (!value.is_array()) fail("forventede en liste, fandt " + typeName(value));
        T out;
        std::size_t index = 0;
        for (const auto& element : value) {
            try {
                if constexpr (json_detail::IsVector<T>::value)
                    out.push_back(decodeValue<typename T::value_type>(element));
                else
                    out.insert(decodeValue<typename T::value_type>(element));
            } catch (const DecodingError& e) {
                throw e.within("[" + std::to_string(index) + "]");
            }
            ++index;
        }
        return out;
    } else {
        // Records check that they got an object in required()/optional();
        // types coded as a scalar (a UUID string) check their own shape.
        T out{};
        from_json(value, out);
        return out;
    }
}

// The value under a required key. Missing key or null: DecodingError.
namespace json_detail {
inline void expectObject(const ParsedJson& value) {
    if (!value.is_object()) fail("forventede et objekt, fandt " + typeName(value));
}
} // namespace json_detail

template <class T> T required(const ParsedJson& object, std::string_view key) {
    json_detail::expectObject(object);
    auto it = object.find(key);
    if (it == object.end()) throw DecodingError(std::string(key), "påkrævet nøgle mangler");
    if (it->is_null() && !json_detail::IsOptional<T>::value)
        throw DecodingError(std::string(key), "påkrævet værdi er null");
    try {
        return decodeValue<T>(*it);
    } catch (const DecodingError& e) {
        throw e.within(key);
    }
}

// The value under an optional key: missing or null gives none; anything
// else must decode.
template <class T> std::optional<T> optional(const ParsedJson& object, std::string_view key) {
    json_detail::expectObject(object);
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return std::nullopt;
    try {
        return decodeValue<T>(*it);
    } catch (const DecodingError& e) {
        throw e.within(key);
    }
}

// Writes `value` under `key` only when present.
template <class T>
void putOptional(Json& object, std::string_view key, const std::optional<T>& value) {
    if (value) object[std::string(key)] = *value;
}

// Parses a document and decodes it as T. Malformed text is a DecodingError
// with an empty path.
template <class T> T decodeJson(std::string_view text) {
    ParsedJson document = ParsedJson::parse(text, nullptr, false);
    if (document.is_discarded()) throw DecodingError("", "dataene er ikke gyldig JSON");
    return decodeValue<T>(document);
}

// Compact JSON text of a value.
template <class T> std::string encodeJson(const T& value) {
    Json document = value;
    return document.dump();
}

} // namespace kavo

// Enumerations with raw values are written as their raw value string.
namespace nlohmann {
template <kavo::RawValueEnum E> struct adl_serializer<E> {
    template <class BasicJson> static void to_json(BasicJson& j, E value) {
        j = std::string(kavo::rawValue(value));
    }
    template <class BasicJson> static void from_json(const BasicJson& j, E& value) {
        value = kavo::decodeValue<E>(j);
    }
};
} // namespace nlohmann
