/*
 * Builds the three HTTP requests this client sends, runs each on the queue's background side and
 * hands the outcome to the completion on the main queue. The request builders are static and throw
 * their refusal before anything is sent: a multipart upload for transcription, a JSON body for
 * rewriting, and a GET of one model for key validation. Each public call copies the shared HTTP
 * client and base URL into its work, then sends the request. It passes the reply through check and
 * decodes the body, except for validation, which only needs the status.
 */
#include "service/OpenAIClient.h"

#include "core/Json.h"
#include "service/FileDescriptor.h"
#include "service/SmartText.h"
#include "service/UnicodeText.h"
#include "service/VoiceError.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <utility>

namespace kavo {

namespace {

constexpr std::string_view crlf = "\r\n";

std::string joined(std::string_view baseURL, std::string_view path) {
    std::string url(baseURL);
    url += path;
    return url;
}

std::pair<std::string, std::string> authorization(std::string_view key) {
    // The key exactly as given: trimming is the key store's business.
    return {"Authorization", "Bearer " + std::string(key)};
}

// Writes one multipart part: the delimiter line, the disposition header, an empty line, the value
// and a closing CRLF. Name and value are inserted unescaped.
void appendTextField(std::string& body, std::string_view boundary, std::string_view name,
                     std::string_view value) {
    body += "--";
    body += boundary;
    body += "\r\nContent-Disposition: form-data; name=\"";
    body += name;
    body += "\"\r\n\r\n";
    body += value;
    body += crlf;
}

// The message carries only the file's name, not its directory.
[[noreturn]] void throwFileError(std::error_code error, const std::filesystem::path& file) {
    throw std::system_error(error, file.filename().string());
}

// Appends the whole file to `body`. The size is checked before a byte is
// read, and again while reading in case the file grows, so an oversized
// file never enters memory.
void appendAudio(std::string& body, const std::filesystem::path& file, std::size_t trailerSize) {
    std::error_code openError;
    FileDescriptor fd = FileDescriptor::openRegular(file, openError);
    if (openError) throwFileError(openError, file);
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) throwFileError({errno, std::generic_category()}, file);
    // A negative reported size is clamped to 0, so the cast cannot wrap to a huge count.
    const auto expected = static_cast<std::size_t>(std::max<off_t>(info.st_size, 0));
    // The limit is exclusive: a file of exactly 25,165,824 bytes is refused before any byte is
    // read.
    if (expected >= OpenAIClient::audioByteLimit) throw VoiceError::recordingTooLarge();

    // The reservation includes the trailer, so appending it after the audio does not reallocate a
    // body that may be many megabytes.
    body.reserve(body.size() + expected + trailerSize);
    const std::size_t start = body.size();
    if (int error = fd.appendTo(body, OpenAIClient::audioByteLimit))
        throwFileError({error, std::generic_category()}, file);
    // Rechecks the bytes actually appended, which catches a file that grew after fstat reported
    // its size.
    if (body.size() - start >= OpenAIClient::audioByteLimit) throw VoiceError::recordingTooLarge();
}

} // namespace

OpenAIClient::OpenAIClient(MainQueue& queue, std::shared_ptr<HttpClient> http, std::string baseURL)
    : queue_(queue)
    , http_(std::move(http))
    , baseURL_(std::move(baseURL)) {
    if (!baseURL_.empty() && baseURL_.back() == '/') baseURL_.pop_back();
}

bool OpenAIClient::isSupportedModel(std::string_view model) {
    return std::find(supportedModels.begin(), supportedModels.end(), model) !=
           supportedModels.end();
}

// Statuses 1xx and 3xx are failures too. A status of 0 or less is treated as no HTTP reply at all.
void OpenAIClient::check(const HttpResponse& response) {
    if (response.statusCode <= 0) throw VoiceError::notAnHttpReply();
    if (response.statusCode >= 200 && response.statusCode <= 299) return;
    throw VoiceError::httpStatus(response.statusCode);
}

HttpRequest OpenAIClient::transcriptionRequest(std::string_view baseURL,
                                               const std::filesystem::path& file,
                                               std::string_view key, std::string_view model,
                                               std::string_view language, const Uuid& boundaryId) {
    if (!isSupportedModel(model)) throw VoiceError::unsupportedTranscriptionModel();

    // The boundary comes from the caller's id, so the body is the same for a given id. transcribe
    // passes a fresh random id for each request.
    const std::string boundary = "Kavo-" + boundaryId.uuidString();
    // The leading CRLF ends the file part's bytes. The closing delimiter, with its trailing "--",
    // ends the form. Its size is needed before the audio is read, for the reservation.
    const std::string trailer = std::string(crlf) + "--" + boundary + "--" + std::string(crlf);

    HttpRequest request;
    request.method = "POST";
    request.url = joined(baseURL, "/v1/audio/transcriptions");
    request.timeout = requestTimeout;
    request.bodyLimit = replyByteLimit;
    request.headers = {authorization(key),
                       {"Content-Type", "multipart/form-data; boundary=" + boundary}};

    std::string& body = request.body;
    appendTextField(body, boundary, "model", model);
    appendTextField(body, boundary, "response_format", "json");
    // An empty language leaves the field out entirely rather than sending an empty value.
    if (!language.empty()) appendTextField(body, boundary, "language", language);
    body += "--";
    body += boundary;
    body += "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"dictation.m4a\"\r\n"
            "Content-Type: audio/mp4\r\n\r\n";
    // The audio must come after the file part's headers and before the trailer, because the part's
    // content runs up to the next delimiter.
    appendAudio(body, file, trailer.size());
    body += trailer;
    return request;
}

HttpRequest OpenAIClient::rewriteRequest(std::string_view baseURL, std::string_view text,
                                         std::string_view prompt, std::string_view key) {
    // The trimmed prompt is both the one measured and the one sent. A prompt of 16,000 characters
    // plus surrounding spaces therefore passes.
    const std::string trimmedPrompt = UnicodeText::trimmed(prompt);
    if (UnicodeText::characterCount(trimmedPrompt) > promptCharacterLimit)
        throw VoiceError::promptTooLong();

    Json object = Json::object();
    object["model"] = rewriteModel;
    object["instructions"] = SmartText::instructions(trimmedPrompt);
    object["input"] = text;
    object["store"] = false;
    object["reasoning"] = Json{{"effort", "none"}};
    object["max_output_tokens"] = 4096;

    HttpRequest request;
    request.method = "POST";
    request.url = joined(baseURL, "/v1/responses");
    request.timeout = requestTimeout;
    request.bodyLimit = replyByteLimit;
    request.headers = {authorization(key), {"Content-Type", "application/json"}};
    // Text that is not valid UTF-8 cannot be written as JSON: the
    // serialiser's error goes to the caller.
    request.body = object.dump();
    return request;
}

HttpRequest OpenAIClient::validationRequest(std::string_view baseURL, std::string_view key,
                                            std::string_view model) {
    // An unlisted name fails here with unknownModel, unlike transcriptionRequest, which throws
    // unsupportedTranscriptionModel.
    if (!isSupportedModel(model)) throw VoiceError::unknownModel();
    HttpRequest request;
    request.method = "GET";
    // The only accepted names need no percent-encoding.
    request.url = joined(baseURL, "/v1/models/" + std::string(model));
    request.timeout = requestTimeout;
    request.bodyLimit = replyByteLimit;
    request.headers = {authorization(key)};
    return request;
}

template <class T, class Work> void OpenAIClient::run(Work work, Completion<T> done) const {
    // The work holds its own share of the HTTP client, so it may outlive
    // this client; the queue outlives its own background work.
    queue_.background([&queue = queue_, work = std::move(work), done = std::move(done)]() mutable {
        // Whatever Result<T>::capture records from the work, value or error, is moved into the
        // posted task. The background side never calls done itself.
        auto result = Result<T>::capture(work);
        queue.post([done = std::move(done), result = std::move(result)]() mutable {
            // An empty completion is allowed; the result is then dropped on the main queue.
            if (done) done(std::move(result));
        });
    });
}

void OpenAIClient::transcribe(std::filesystem::path file, std::string key, std::string model,
                              std::string language, Completion<TranscriptionResponse> done) const {
    run<TranscriptionResponse>(
        [http = http_, baseURL = baseURL_, file = std::move(file), key = std::move(key),
         model = std::move(model), language = std::move(language)] {
            HttpResponse response = http->send(
                transcriptionRequest(baseURL, file, key, model, language, Uuid::random()));
            check(response);
            return decodeJson<TranscriptionResponse>(response.body);
        },
        std::move(done));
}

void OpenAIClient::rewrite(std::string text, std::string prompt, std::string key,
                           Completion<RewriteResponse> done) const {
    run<RewriteResponse>(
        [http = http_, baseURL = baseURL_, text = std::move(text), prompt = std::move(prompt),
         key = std::move(key)] {
            HttpResponse response = http->send(rewriteRequest(baseURL, text, prompt, key));
            check(response);
            return decodeJson<RewriteResponse>(response.body);
        },
        std::move(done));
}

void OpenAIClient::validate(std::string key, std::string model, Completion<void> done) const {
    run<void>(
        [http = http_, baseURL = baseURL_, key = std::move(key), model = std::move(model)] {
            // The reply body is ignored: success is only a 2xx status.
            check(http->send(validationRequest(baseURL, key, model)));
        },
        std::move(done));
}

} // namespace kavo
