#pragma once

#include "platform/Lifetime.h"

#include <string>
#include <string_view>
#include <vector>

namespace kavo {

class AppStore;
class Desktop;
class Dialogs;
struct PageContext;

// The API page without its widgets: the key field's buttons, the built-in
// tests, removing the key after a question, the transcription model and the
// links to OpenAI. Read from the session on each call. Main thread only.
class ApiModel {
public:
    static constexpr std::string_view keyTitle = "OpenAI API-nøgle";
    static constexpr std::string_view keyPlaceholder = "sk-…";
    static constexpr std::string_view saveLabel = "Gem sikkert";
    static constexpr std::string_view testConnectionLabel = "Test forbindelse";
    static constexpr std::string_view testTranscriptionLabel = "Test lyd → tekst";
    static constexpr std::string_view testInsertionLabel = "Test indsættelse";
    static constexpr std::string_view removeLabel = "Fjern nøgle";
    static constexpr std::string_view removeQuestion = "Fjern API-nøglen?";
    static constexpr std::string_view cancelButton = "Annuller";
    static constexpr std::string_view removeButton = "Fjern";
    static constexpr std::string_view modelTitle = "Transskriberingsmodel";
    static constexpr std::string_view recommendedNote =
        "Anbefalet standard · $0,0045/min · varighedsbaseret forbrug";
    static constexpr std::string_view otherModelNote = "Understøttes ikke længere · vælg en anden";
    static constexpr std::string_view modelChanged = "Model ændret · test forbindelsen igen";
    static constexpr std::string_view createKeyLink = "Opret API-nøgle ↗";
    static constexpr std::string_view createKeyURL = "https://platform.openai.com/api-keys";
    static constexpr std::string_view pricingLink = "OpenAI-priser ↗";
    static constexpr std::string_view pricingURL = "https://openai.com/api/pricing/";
    static constexpr std::string_view termsNote =
        "Lyd og tekst sendes direkte fra denne computer til OpenAI med din egen nøgle og "
        "behandles efter OpenAIs vilkår for API'et. Forbruget betales på din OpenAI-konto.";

    struct Model {
        std::string name;
        std::string note;

        friend bool operator==(const Model&, const Model&) = default;
    };

    struct State {
        bool hasKey = false;
        std::string apiStatus;
        bool testingAPI = false;
        // The buttons that can act now.
        bool canTestConnection = false;
        bool canTestTranscription = false;
        bool canTestInsertion = false;
        bool canRemove = false;
        // The models offered; a stored name the program no longer offers is
        // listed too, so the picker shows what is set.
        std::vector<Model> models;
        std::size_t selectedModel = 0;
    };

    explicit ApiModel(const PageContext& context);
    ApiModel(const ApiModel&) = delete;
    ApiModel& operator=(const ApiModel&) = delete;

    State state() const;

    // Whether "Gem sikkert" takes what is typed.
    static bool canSave(std::string_view typed);
    // Stores the typed key; true when it was stored (the field is then
    // emptied), false when it was refused (the error line says why).
    bool saveKey(std::string_view typed);
    void testConnection();
    void testTranscription();
    void testInsertion();
    // Asks first; the key goes only on "Fjern".
    void askToRemoveKey();
    void chooseModel(const std::string& name);
    void openCreateKey();
    void openPricing();

private:
    void open(std::string_view url);

    AppStore& session_;
    Desktop& desktop_;
    Dialogs& dialogs_;
    Lifetime lifetime_;
};

} // namespace kavo
