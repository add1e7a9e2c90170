/*
 * Checks OpenAIClient's static request builders and status check directly, then its asynchronous
 * transcribe, rewrite and validate calls over a FakeHttpClient and a FakeMainQueue. The builders
 * get a fixed boundary Uuid, so multipart bodies can be compared byte for byte. The async calls
 * are driven by running the fake queue until idle, and their completions arrive in call order. The
 * fake transport is primed with respondWith, either with a status and body or with a handler that
 * throws, and its sent() list shows whether anything was sent. Sparse files let the size limits be
 * tested without writing large files.
 */
#include "service/OpenAIClient.h"

#include "platform/HttpError.h"
#include "platform/fake/FakeHttpClient.h"
#include "platform/fake/FakeMainQueue.h"
#include "service/FileError.h"
#include "service/SmartText.h"
#include "service/VoiceError.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace kavo {
namespace {

namespace fs = std::filesystem;

const std::string base = "https://api.example.test";
// A fixed id makes the multipart boundary predictable: it is "Kavo-" followed by this id in upper
// case, as the next line spells out.
const Uuid boundaryId = *Uuid::fromString("e621e1f8-c36c-495a-93fc-0c247a3e6e5f");
const std::string boundary = "Kavo-E621E1F8-C36C-495A-93FC-0C247A3E6E5F";

// The refusal text expected for a recording of 25,165,824 bytes (24 × 1,048,576) or more, as the
// size test below shows.
const std::string tooLarge = "Optagelsen er for stor. Grænsen er 24 MB.";

// Audio bytes that would break a sloppy builder: NUL, CR LF, a fake boundary.
const std::string audio = std::string("\0\x01\r\n--Kavo-\xff\r\n", 14) + "ftypM4A ";

// Members are built in declaration order. dir_ binds to temp_'s path, so temp_ must come first,
// and client_ needs the queue and fake transport declared before it.
class OpenAIClientTest : public ::testing::Test {
protected:
    // Writes the bytes verbatim, NUL bytes included, into the per-test temporary folder and
    // returns the path.
    fs::path writeFile(const std::string& name, const std::string& bytes) {
        fs::path path = dir_ / name;
        testsupport::writeFile(path, bytes);
        return path;
    }
    // A sparse file of `size` bytes: costs no disk, but reading it would.
    fs::path sparseFile(const std::string& name, std::uintmax_t size) {
        // resize_file extends the empty file without writing data, so even the 1 TiB file below
        // costs nothing unless something reads it.
        fs::path path = writeFile(name, "");
        fs::resize_file(path, size);
        return path;
    }

    // Reduces a Result to one comparable string. The checks run from the most specific error type
    // to the least, so a VoiceError or HttpError is reported with its text, while a DecodingError
    // is named alone.
    template <class T> static std::string describe(const Result<T>& result) {
        if (result.ok()) return "ok";
        if (result.template errorAs<VoiceError>())
            return "VoiceError: " + result.errorDescription();
        if (result.template errorAs<DecodingError>()) return "DecodingError";
        if (result.template errorAs<HttpError>()) return "HttpError: " + result.errorDescription();
        if (result.template errorAs<std::system_error>()) return "system_error";
        return "other: " + result.errorDescription();
    }

    testsupport::TempFolder temp_;
    const fs::path& dir_ = temp_.path();
    FakeMainQueue queue_;
    std::shared_ptr<FakeHttpClient> http_ = std::make_shared<FakeHttpClient>();
    // The base is given with a trailing slash, yet the URL the fake transport later receives is
    // base + "/v1/..." with no doubled slash.
    OpenAIClient client_{queue_, http_, base + "/"};
};

TEST_F(OpenAIClientTest, TranscriptionRequestIsMultipartByteForByte) {
    const fs::path file = writeFile("20240101-120000.m4a", audio);
    const std::string fileHead =
        "--" + boundary +
        "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"dictation.m4a\"\r\n"
        "Content-Type: audio/mp4\r\n\r\n" +
        audio + "\r\n--" + boundary + "--\r\n";
    // Builds one text part of the multipart body: the boundary line, a Content-Disposition with
    // the name, a blank line, the value and a closing CR LF.
    auto field = [](const std::string& name, const std::string& value) {
        return "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name +
               "\"\r\n\r\n" + value + "\r\n";
    };
    struct Case {
        std::string language;
        std::string body;
    };
    // With a language, the body carries model, response_format, language and then the file part.
    // An empty language drops only the language part.
    const std::vector<Case> cases = {
        {"da", field("model", "gpt-transcribe") + field("response_format", "json") +
                   field("language", "da") + fileHead},
        {"", field("model", "gpt-transcribe") + field("response_format", "json") + fileHead},
    };
    for (const auto& c : cases) {
        // The key is passed with surrounding spaces. The expected "Bearer  sk-key " header shows
        // it is used as given, not trimmed.
        HttpRequest request = OpenAIClient::transcriptionRequest(
            base, file, " sk-key ", "gpt-transcribe", c.language, boundaryId);
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.url, "https://api.example.test/v1/audio/transcriptions");
        EXPECT_EQ(request.timeout, 60);
        EXPECT_FALSE(request.followRedirects);
        using Headers = std::vector<std::pair<std::string, std::string>>;
        EXPECT_EQ(request.headers,
                  (Headers{{"Authorization", "Bearer  sk-key "},
                           {"Content-Type", "multipart/form-data; boundary=" + boundary}}));
        EXPECT_EQ(request.body, c.body) << "language \"" << c.language << "\"";
    }
}

TEST_F(OpenAIClientTest, TranscriptionRefusesAFileOf24MegabytesBeforeReadingIt) {
    // 25,165,824 is 24 × 1,048,576. A file of exactly that size is refused and one byte less is
    // accepted, so the limit is exclusive.
    const fs::path limit = sparseFile("limit.m4a", 25'165'824);
    const fs::path below = sparseFile("below.m4a", 25'165'823);
    // Reading a terabyte would exhaust memory: the size is checked first.
    const fs::path huge = sparseFile("huge.m4a", std::uintmax_t{1} << 40);

    // Both the limit file and the 1 TiB file must throw a VoiceError carrying the size message.
    // Any other exception escapes the try and fails the test.
    for (const auto& file : {limit, huge}) {
        try {
            OpenAIClient::transcriptionRequest(base, file, "k", "gpt-transcribe", "", boundaryId);
            ADD_FAILURE() << file << " was accepted";
        } catch (const VoiceError& e) {
            EXPECT_EQ(e.message(), tooLarge);
        }
    }
    HttpRequest request =
        OpenAIClient::transcriptionRequest(base, below, "k", "gpt-transcribe", "", boundaryId);
    HttpRequest empty = OpenAIClient::transcriptionRequest(base, writeFile("empty.m4a", ""), "k",
                                                           "gpt-transcribe", "", boundaryId);
    // Against an empty file the body grows by exactly the file's 25,165,823 bytes, so the whole
    // file is embedded and nothing else in the body depends on its length.
    EXPECT_EQ(request.body.size() - empty.body.size(), 25'165'823u);
}

// A missing file must surface as a std::system_error with ENOENT, not be turned into a VoiceError.
// Its what() is the bare file name followed by the platform's text for that errno.
TEST_F(OpenAIClientTest, TranscriptionKeepsThePlatformsDescriptionOfAReadError) {
    try {
        OpenAIClient::transcriptionRequest(base, dir_ / "missing.m4a", "k", "gpt-transcribe", "",
                                           boundaryId);
        ADD_FAILURE() << "a missing file was accepted";
    } catch (const VoiceError&) {
        ADD_FAILURE() << "a read error became a VoiceError";
    } catch (const std::system_error& e) {
        EXPECT_EQ(e.code(), std::errc::no_such_file_or_directory);
        EXPECT_EQ(std::string(e.what()), "missing.m4a: " + std::generic_category().message(ENOENT));
    }
}

// A FIFO in the recording's place used to block the worker in open() for
// ever; a device would be read without end.
TEST_F(OpenAIClientTest, TranscriptionRefusesAnythingButARegularFile) {
    // A FIFO, a symlink to /dev/zero and the folder itself must each be refused with
    // FileError::notRegularFile. The type is judged after links are followed, since the link to
    // real.m4a below is accepted.
    const fs::path fifo = dir_ / "fifo.m4a";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path zero = dir_ / "zero.m4a";
    fs::create_symlink("/dev/zero", zero);
    // dir_ is copied into a path so that the braced list has a single element type.
    for (const fs::path& file : {fifo, zero, fs::path(dir_)}) {
        try {
            OpenAIClient::transcriptionRequest(base, file, "k", "gpt-transcribe", "", boundaryId);
            ADD_FAILURE() << file << " was accepted";
        } catch (const std::system_error& e) {
            EXPECT_EQ(e.code(), FileError::notRegularFile) << file;
            EXPECT_EQ(std::string(e.what()), file.filename().string() + ": Not a regular file");
        }
    }
    // A link to a real recording is read as the recording.
    const fs::path real = writeFile("real.m4a", audio);
    fs::create_symlink(real, dir_ / "linked.m4a");
    const auto request = OpenAIClient::transcriptionRequest(base, dir_ / "linked.m4a", "k",
                                                            "gpt-transcribe", "", boundaryId);
    // The body must contain the target's bytes, which shows the link was followed rather than
    // refused.
    EXPECT_NE(request.body.find(audio), std::string::npos);
}

TEST_F(OpenAIClientTest, RewriteBodyHoldsExactlyTheSixMembers) {
    // The prompt has whitespace on both sides, and the expected instructions are built from the
    // trimmed text.
    const std::string prompt = "\n  Ret stavefejl.\n\n";
    HttpRequest request = OpenAIClient::rewriteRequest(base, " hej\n\"verden\" ", prompt, "sk");
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.url, "https://api.example.test/v1/responses");
    using Headers = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(request.headers,
              (Headers{{"Authorization", "Bearer sk"}, {"Content-Type", "application/json"}}));

    // The expected JSON is built member by member and dumped. Equality with the request body means
    // the client sends exactly these six members in the same compact form, with a model chosen by
    // the client itself, since rewriteRequest takes no model argument.
    Json expected = Json::object();
    expected["model"] = "gpt-6-luna";
    expected["instructions"] = SmartText::instructions("Ret stavefejl.");
    expected["input"] = " hej\n\"verden\" ";
    expected["store"] = false;
    expected["reasoning"] = Json{{"effort", "none"}};
    expected["max_output_tokens"] = 4096;
    EXPECT_EQ(request.body, expected.dump()) << "compact, with the six members";
    Json sent = Json::parse(request.body);
    // max_output_tokens must be an integer and store a boolean, not strings that merely look like
    // them.
    EXPECT_TRUE(sent["max_output_tokens"].is_number_integer());
    EXPECT_TRUE(sent["store"].is_boolean());
    // Text that is not UTF-8 cannot be written as JSON: the serialiser says so.
    EXPECT_THROW(OpenAIClient::rewriteRequest(base, "caf\xe9", "p", "k"), Json::exception);
}

TEST_F(OpenAIClientTest, PromptLimitCountsCharactersAfterTrimming) {
    std::string limit;
    // Each iteration appends e followed by a combining acute accent. 16,000 iterations give 48,000
    // bytes and 32,000 code points, yet they must count as 16,000 characters.
    for (int i = 0; i < 16'000; ++i)
        limit += "e\u0301"; // one character, three bytes
    // The newlines and spaces around the prompt are trimmed before counting, so the padded prompt
    // still sits exactly at the limit.
    EXPECT_NO_THROW(OpenAIClient::rewriteRequest(base, "x", "\n\n " + limit + " \n\n", "k"));
    try {
        // One more character after the 16,000 makes 16,001, which must be refused with the length
        // message.
        OpenAIClient::rewriteRequest(base, "x", limit + "a", "k");
        ADD_FAILURE() << "16,001 characters were accepted";
    } catch (const VoiceError& e) {
        EXPECT_EQ(e.message(), "Systemprompten må højst være 16.000 tegn.");
    }
}

TEST_F(OpenAIClientTest, ValidationAsksForTheModel) {
    HttpRequest request = OpenAIClient::validationRequest(base, "sk-1", "gpt-transcribe");
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.url, "https://api.example.test/v1/models/gpt-transcribe");
    using Headers = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(request.headers, (Headers{{"Authorization", "Bearer sk-1"}}));
    EXPECT_TRUE(request.body.empty());
}

// Every 2xx status passes and every other status throws a VoiceError; the body is ignored. 401,
// 403, 404 and 429 each have their own text, and 500 to 599 share one. 0 gets the unknown-reply
// text, and anything else, including 1xx, 3xx, other 4xx and 600, quotes the status as "(HTTP
// n).".
TEST_F(OpenAIClientTest, CheckMapsEveryStatusOutsideTheSuccessRange) {
    const std::string http = "OpenAI-kaldet mislykkedes (HTTP ";
    const std::string down =
        "OpenAI er midlertidigt utilgængelig. Du kan prøve optagelsen igen fra historikken.";
    struct Case {
        long status;
        std::optional<std::string> error;
    };
    const std::vector<Case> cases = {
        {200, std::nullopt},
        {204, std::nullopt},
        {299, std::nullopt},
        {0, "OpenAI returnerede et ukendt svar."},
        {401, "OpenAI afviste API-nøglen. Kontrollér nøglen under API."},
        {403, "OpenAI gav ikke adgang. Kontrollér projektets tilladelser."},
        {404, "Modellen er ikke tilgængelig for denne API-nøgle. Vælg en anden under API."},
        {429, "OpenAI har nået en forbrugs- eller hastighedsgrænse. Kontrollér din API-konto, og "
              "prøv igen."},
        {500, down},
        {503, down},
        {599, down},
        {100, http + "100)."},
        {199, http + "199)."},
        {300, http + "300)."},
        {304, http + "304)."},
        {400, http + "400)."},
        {418, http + "418)."},
        {600, http + "600)."},
    };
    for (const auto& c : cases) {
        try {
            // The body holds a JSON error that check must not use; only the status decides.
            OpenAIClient::check(HttpResponse{c.status, "{\"error\":\"ignored\"}", base});
            EXPECT_FALSE(c.error) << c.status << " passed";
        } catch (const VoiceError& e) {
            EXPECT_EQ(std::optional<std::string>(e.message()), c.error) << c.status;
        }
    }
}

TEST_F(OpenAIClientTest, RefusalsAreReportedWithoutSendingAnything) {
    std::vector<std::string> outcomes;
    // gpt-4o-transcribe is refused as an unsupported transcription model and gpt-4o as an unknown
    // model. The 24 MiB file is refused for its size and the 16,001-character prompt for its
    // length. Each refusal is delivered through the completion, not thrown at the caller.
    client_.transcribe(writeFile("a.m4a", audio), "k", "gpt-4o-transcribe", "da",
                       [&](Result<TranscriptionResponse> r) { outcomes.push_back(describe(r)); });
    client_.validate("k", "gpt-4o", [&](Result<void> r) { outcomes.push_back(describe(r)); });
    client_.transcribe(sparseFile("big.m4a", 25'165'824), "k", "gpt-transcribe", "",
                       [&](Result<TranscriptionResponse> r) { outcomes.push_back(describe(r)); });
    client_.rewrite("x", std::string(16'001, 'a'), "k",
                    [&](Result<RewriteResponse> r) { outcomes.push_back(describe(r)); });
    EXPECT_TRUE(outcomes.empty()) << "completions run later, on the main queue";
    queue_.runUntilIdle();
    EXPECT_EQ(outcomes, (std::vector<std::string>{
                            "VoiceError: Vælg en understøttet transskriberingsmodel.",
                            "VoiceError: Ukendt model.",
                            "VoiceError: " + tooLarge,
                            "VoiceError: Systemprompten må højst være 16.000 tegn.",
                        }));
    // None of the four calls reached the transport, so every refusal happens before a request is
    // sent.
    EXPECT_TRUE(http_->sent().empty());
}

// Each reply is given to all three calls. Validation ignores a 200 body, so non-JSON and JSON of
// another shape still succeed there, while transcription and rewrite fail to decode. A 401 is
// reported from its status even though its body would decode.
TEST_F(OpenAIClientTest, RepliesAreCheckedThenDecoded) {
    struct Case {
        const char* name;
        long status;
        std::string body;
        std::string transcription;
        std::string rewrite;
        std::string validation;
    };
    const std::vector<Case> cases = {
        {"success", 200, R"({"text":"Hej","status":"completed","output":[]})", "ok", "ok", "ok"},
        {"not JSON", 200, "<html>", "DecodingError", "DecodingError", "ok"},
        {"JSON of another shape", 200, R"({"id":1})", "DecodingError", "DecodingError", "ok"},
        {"error status with a JSON body", 401, R"({"text":"Hej"})",
         "VoiceError: OpenAI afviste API-nøglen. Kontrollér nøglen under API.",
         "VoiceError: OpenAI afviste API-nøglen. Kontrollér nøglen under API.",
         "VoiceError: OpenAI afviste API-nøglen. Kontrollér nøglen under API."},
    };
    const fs::path file = writeFile("a.m4a", audio);
    for (const auto& c : cases) {
        // The reply set here answers every following request, so each case runs its three calls
        // against the same reply.
        http_->respondWith(c.status, c.body);
        std::vector<std::string> outcomes;
        client_.transcribe(file, "k", "gpt-transcribe", "da", [&](Result<TranscriptionResponse> r) {
            outcomes.push_back(describe(r));
        });
        client_.rewrite("t", "p", "k",
                        [&](Result<RewriteResponse> r) { outcomes.push_back(describe(r)); });
        client_.validate("k", "gpt-transcribe",
                         [&](Result<void> r) { outcomes.push_back(describe(r)); });
        queue_.runUntilIdle();
        EXPECT_EQ(outcomes, (std::vector<std::string>{c.transcription, c.rewrite, c.validation}))
            << c.name;
    }
}

TEST_F(OpenAIClientTest, DeliversTheDecodedReplyAndPassesTransportErrorsThrough) {
    http_->respondWith(200, R"({"text":"Hej verden","usage":{"seconds":3,"type":"duration"}})");
    std::optional<Result<TranscriptionResponse>> reply;
    // Holding background work lets the main queue run while the request is still pending. Nothing
    // is sent until the hold is lifted, which shows the send happens on a background task.
    queue_.holdBackground(true);
    client_.transcribe(writeFile("a.m4a", audio), "k", "gpt-transcribe", "",
                       [&](Result<TranscriptionResponse> r) { reply = std::move(r); });
    queue_.runUntilIdle();
    EXPECT_TRUE(http_->sent().empty()) << "the request is sent off the main thread";
    queue_.holdBackground(false);
    queue_.runUntilIdle();
    ASSERT_TRUE(reply && reply->ok()) << (reply ? reply->errorDescription() : "no completion");
    EXPECT_EQ(reply->value().text, "Hej verden");
    // The integer 3 in the usage object arrives as the double 3.0.
    EXPECT_EQ(reply->value().usage->seconds, 3.0);
    EXPECT_EQ(http_->sent().at(0).url, base + "/v1/audio/transcriptions");

    // A handler that throws stands for a transport failure. The client must pass the HttpError on
    // unchanged, description included.
    http_->respondWith([](const HttpRequest&) -> HttpResponse {
        throw HttpError(HttpError::Kind::timedOut, "Operation timed out after 60000 milliseconds");
    });
    std::optional<Result<void>> checked;
    client_.validate("k", "gpt-transcribe", [&](Result<void> r) { checked = std::move(r); });
    queue_.runUntilIdle();
    ASSERT_TRUE(checked);
    ASSERT_NE(checked->errorAs<HttpError>(), nullptr);
    EXPECT_EQ(checked->errorDescription(), "Operation timed out after 60000 milliseconds");
}

} // namespace
} // namespace kavo
