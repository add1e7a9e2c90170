#include "platform/linux/curl/CurlHttpClient.h"

#include "platform/HttpError.h"
#include "platform/linux/curl/UrlOrigin.h"

#include <algorithm>
#include <cmath>
#include <curl/curl.h>
#include <exception>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace kavo {

namespace {

void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            throw HttpError(HttpError::Kind::other, "libcurl could not be initialised");
    });
}

struct EasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// Below this size a reply body grows by doubling, as strings do.
constexpr std::size_t smallBody = 64 * 1024;

// Appends `data`, never letting the buffer's capacity pass `limit`, which
// the caller has checked the body stays within. A body that outgrows
// smallBody gets the whole limit at once: growing further by doubling
// would hold a half-limit buffer and its successor at the same time, and
// std::string's own growth would go up to twice the limit. The pages of
// the limit that no byte reaches are never touched.
void appendWithin(std::string& body, std::string_view data, std::size_t limit) {
    const std::size_t needed = body.size() + data.size();
    if (needed > body.capacity()) {
        const std::size_t capacity =
            needed > smallBody
                ? limit
                : std::min({limit, smallBody, std::max(needed, 2 * body.capacity())});
        // reserve() on the string itself would still round up to twice its
        // old capacity; a fresh one takes the size as asked.
        std::string grown;
        grown.reserve(capacity);
        grown.append(body);
        body.swap(grown);
    }
    body.append(data);
}

// What the write callback keeps of one reply, and why it stopped reading.
struct Reception {
    Reception(CURL* handle, std::size_t limit)
        : handle(handle)
        , limit(limit) {}

    CURL* handle;
    std::size_t limit;
    std::string body;
    // A 2xx body would pass `limit`.
    bool overLimit = false;
    // The kept part of a body whose status callers do not decode is full.
    bool errorBodyCut = false;
    // Thrown inside the callback, to be rethrown once libcurl has returned.
    std::exception_ptr failure;
};

// libcurl is C: nothing may be thrown through it. Returning fewer bytes
// than given makes it abort the transfer with CURLE_WRITE_ERROR.
std::size_t receive(char* data, std::size_t size, std::size_t count, void* target) noexcept {
    auto& reception = *static_cast<Reception*>(target);
    const std::size_t length = size * count;
    try {
        // The final reply's status: libcurl writes no body before its headers.
        long status = 0;
        curl_easy_getinfo(reception.handle, CURLINFO_RESPONSE_CODE, &status);
        const bool decoded = status >= 200 && status <= 299;
        const std::size_t kept =
            decoded ? reception.limit : std::min(reception.limit, CurlHttpClient::errorBodyKept);
        const std::size_t room = kept - std::min(kept, reception.body.size());
        if (length > room) {
            if (decoded) {
                reception.overLimit = true;
                return 0;
            }
            appendWithin(reception.body, std::string_view(data, room), kept);
            reception.errorBodyCut = true;
            return 0;
        }
        appendWithin(reception.body, std::string_view(data, length), kept);
        return length;
    } catch (...) {
        reception.failure = std::current_exception();
        return 0;
    }
}

long milliseconds(double seconds) {
    return static_cast<long>(std::ceil(std::max(seconds, 0.001) * 1000.0));
}

HttpError::Kind kindOf(CURLcode code) {
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
        return HttpError::Kind::timedOut;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
        return HttpError::Kind::cannotConnect;
    default:
        return HttpError::Kind::other;
    }
}

// Options are set on a fresh handle; a failure here is a programming error
// or an out-of-memory condition, reported like any transport failure.
template <class V> void set(CURL* handle, CURLoption option, V value) {
    CURLcode code = curl_easy_setopt(handle, option, value);
    if (code != CURLE_OK) throw HttpError(HttpError::Kind::other, curl_easy_strerror(code));
}

} // namespace

CurlHttpClient::CurlHttpClient(HttpSessionTimeouts timeouts)
    : CurlHttpClient(timeouts, TestOptions{}) {}

CurlHttpClient::CurlHttpClient(HttpSessionTimeouts timeouts, TestOptions options)
    : timeouts_(timeouts)
    , testOptions_(std::move(options)) {
    initialiseCurlOnce();
}

HttpResponse CurlHttpClient::send(const HttpRequest& request) {
    // libcurl sends header lines as given: a line break would end a header
    // early and start one of the caller's choosing, a NUL would cut it
    // short. Such a request is refused before anything is sent; the
    // description never quotes the value, which may be a key.
    constexpr std::string_view unsafe("\r\n\0", 3);
    for (const auto& [name, value] : request.headers)
        if (name.find_first_of(unsafe) != std::string::npos ||
            value.find_first_of(unsafe) != std::string::npos)
            throw HttpError(HttpError::Kind::other,
                            "A request header holds a line break or a NUL byte");

    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    if (!easy) throw HttpError(HttpError::Kind::other, "libcurl could not create a request");
    CURL* h = easy.get();

    char errorText[CURL_ERROR_SIZE] = {};

    set(h, CURLOPT_ERRORBUFFER, errorText);
    set(h, CURLOPT_URL, request.url.c_str());
    // An https-only request never sends a byte in the clear: a redirect to
    // plain http fails before it is followed.
    const char* protocols = request.httpsOnly ? "https" : "http,https";
    set(h, CURLOPT_PROTOCOLS_STR, protocols);
    set(h, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
    set(h, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
    set(h, CURLOPT_MAXREDIRS, request.maxRedirects);
    // Several threads send at once: no signals for time-outs.
    set(h, CURLOPT_NOSIGNAL, 1L);
    set(h, CURLOPT_SSL_VERIFYPEER, 1L);
    set(h, CURLOPT_SSL_VERIFYHOST, 2L);
    std::unique_ptr<curl_slist, ListDeleter> connectTo;
    if (!testOptions_.caFile.empty()) set(h, CURLOPT_CAINFO, testOptions_.caFile.c_str());
    for (const std::string& entry : testOptions_.connectTo) {
        curl_slist* grown = curl_slist_append(connectTo.get(), entry.c_str());
        if (!grown) throw HttpError(HttpError::Kind::other, "libcurl could not add a route");
        (void)connectTo.release();
        connectTo.reset(grown);
    }
    if (connectTo) set(h, CURLOPT_CONNECT_TO, connectTo.get());
    // Undo gzip/deflate/brotli as a browser would; callers see plain bytes.
    set(h, CURLOPT_ACCEPT_ENCODING, "");

    // Time-outs. The request's and the session's request time-outs are idle
    // time-outs (no byte moving for that long); the shorter one applies:
    //  - while connecting (name lookup, TCP, TLS): CURLOPT_CONNECTTIMEOUT_MS;
    //  - once connected: LOW_SPEED_LIMIT 1 byte/s over LOW_SPEED_TIME, i.e.
    //    fewer than that many bytes in that many whole seconds (rounded up,
    //    at least one) aborts the transfer, which covers a server that stops
    //    sending and one that never answers after the upload.
    // The session's resource time-out bounds the whole request, however
    // busy: CURLOPT_TIMEOUT_MS.
    const double idle = std::min(request.timeout, timeouts_.request);
    set(h, CURLOPT_CONNECTTIMEOUT_MS, milliseconds(idle));
    set(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    set(h, CURLOPT_LOW_SPEED_TIME, std::max(1L, static_cast<long>(std::ceil(idle))));
    set(h, CURLOPT_TIMEOUT_MS, milliseconds(timeouts_.resource));

    std::unique_ptr<curl_slist, ListDeleter> headers;
    auto addHeader = [&headers](const std::string& line) {
        curl_slist* grown = curl_slist_append(headers.get(), line.c_str());
        if (!grown) throw HttpError(HttpError::Kind::other, "libcurl could not add a header");
        (void)headers.release();
        headers.reset(grown);
    };
    for (const auto& [name, value] : request.headers)
        addHeader(name + ": " + value);
    // The whole body goes out at once; no waiting for "100 Continue".
    addHeader("Expect:");
    set(h, CURLOPT_HTTPHEADER, headers.get());

    if (request.method == "GET" && request.body.empty()) {
        set(h, CURLOPT_HTTPGET, 1L);
    } else if (request.method == "HEAD") {
        set(h, CURLOPT_NOBODY, 1L);
    } else {
        // The body is sent from the request itself, not copied.
        set(h, CURLOPT_POSTFIELDS, request.body.data());
        set(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        if (request.method != "POST") set(h, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }

    Reception reception(h, request.bodyLimit);
    set(h, CURLOPT_WRITEFUNCTION, &receive);
    set(h, CURLOPT_WRITEDATA, &reception);

    CURLcode code = curl_easy_perform(h);
    if (reception.failure) std::rethrow_exception(reception.failure);
    if (reception.overLimit)
        throw HttpError(HttpError::Kind::other,
                        "The reply is larger than " + std::to_string(request.bodyLimit) + " bytes");
    // Cutting an error body short is the callback's own choice: the reply
    // stands, with the part that was kept.
    if (code != CURLE_OK && !(code == CURLE_WRITE_ERROR && reception.errorBodyCut)) {
        std::string description = errorText[0] ? errorText : curl_easy_strerror(code);
        throw HttpError(kindOf(code), description);
    }

    HttpResponse response;
    response.body = std::move(reception.body);
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    response.statusCode = status;
    char* finalUrl = nullptr;
    if (curl_easy_getinfo(h, CURLINFO_EFFECTIVE_URL, &finalUrl) == CURLE_OK && finalUrl)
        response.url = finalUrl;
    UrlOrigin origin = UrlOrigin::of(response.url);
    response.urlScheme = std::move(origin.scheme);
    response.urlHost = std::move(origin.host);
    return response;
}

} // namespace kavo
