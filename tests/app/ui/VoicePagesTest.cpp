// The Voice, Smart tekst and API pages on the offscreen platform: each drawn
// from a session with a history and a ledger, every control's click read
// back from the files and the fakes, refreshes that write nothing, and the
// prompt editor's coalesced writes on virtual time. Every state is saved as
// a PNG under the build tree's screenshots/.
#include "app/ui/DashboardWindow.h"
#include "app/ui/GlassCard.h"
#include "app/ui/Metric.h"
#include "app/ui/VoiceOrb.h"
#include "app/ui/pages/ApiPage.h"
#include "app/ui/pages/OverviewPage.h"
#include "app/ui/pages/WritingPage.h"
#include "dictation/AppStore.h"
#include "service/SmartText.h"
#include "tests/app/VoicePagesRig.h"
#include "tests/support/OffscreenQtTest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

namespace kavo {
namespace {

// The fixture holds one page at a time. Each open<Page>() replaces the previous page, its context
// and the session's onChange hook.
class VoicePagesTest : public testsupport::OffscreenQtTest {
protected:
    // What the data files hold, with their times: a write that changes no
    // byte still shows.
    struct Disk {
        // These are the contents of the three data files as readText returns them, plus the
        // preferences file's modification time. The time catches a rewrite with identical bytes.
        std::optional<std::string> preferences, history, usage;
        std::filesystem::file_time_type preferencesTime{};

        // The defaulted equality compares all four members, so a snapshot differs if any file's
        // text or the preferences time changes.
        friend bool operator==(const Disk&, const Disk&) = default;
    };

    Disk disk() const {
        Disk d{rig_.files.readText("preferences.json"), rig_.files.readText("history.json"),
               rig_.files.readText("usage.json")};
        const auto path = rig_.files.dataFolder() / "preferences.json";
        // When preferences.json is absent the time stays default-constructed, so two snapshots of
        // a missing file compare equal.
        if (std::filesystem::exists(path))
            d.preferencesTime = std::filesystem::last_write_time(path);
        return d;
    }

    template <class Page> Page& open() {
        // The context is stored in the fixture and the page is built from a reference to it, so it
        // must stay in place as long as the page uses it.
        context_.emplace(rig_.pageContext());
        auto* page = new Page(*context_);
        page_.reset(page);
        // Captures the raw page pointer. Every session change from here on redraws this page until
        // the next open or the destructor.
        rig_.session().onChange = [page] { page->refresh(); };
        page->resize(860, 940);
        // A refresh before show means the first paint already carries the session's data.
        page->refresh();
        page->show();
        QApplication::processEvents();
        return *page;
    }

    void save(const std::string& file) {
        // Runs posted events and then deferred deletions, so the grab shows the settled layout
        // without widgets scheduled for deletion.
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(page_->grab().save(QString::fromStdString((screenshots() / file).string())));
    }

    // Our own widget types carry no meta-object of their own, so they are
    // told apart with dynamic_cast rather than findChildren<T>.
    template <class T = QAbstractButton> T* named(const QString& accessibleName) {
        // The first match in findChildren order wins. With no match the test is marked failed and
        // null is returned, so a caller's ASSERT_TRUE stops at once.
        for (QWidget* widget : page_->findChildren<QWidget*>())
            if (auto* child = dynamic_cast<T*>(widget);
                child && child->accessibleName() == accessibleName)
                return child;
        ADD_FAILURE() << "no control named " << accessibleName.toStdString();
        return nullptr;
    }

    template <class T = QLabel> T* object(const char* name) {
        // The lookup is by objectName rather than accessible name. Only EXPECT is used, so a
        // caller that dereferences the result must be sure the object exists.
        T* found = page_->findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(found) << name;
        return found;
    }

    void click(const QString& accessibleName) {
        QAbstractButton* button = named(accessibleName);
        ASSERT_TRUE(button);
        // A click on a disabled button does nothing, so the enabled check keeps a no-op click from
        // passing silently as a handled one.
        ASSERT_TRUE(button->isEnabled()) << accessibleName.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        // Lets events queued by the click run before the caller reads the result.
        QApplication::processEvents();
    }

    // Every control of the page refreshed many times writes no file.
    void expectRefreshWritesNothing() {
        // Advancing first flushes writes left pending by earlier steps, so they are not charged to
        // the refreshes.
        rig_.queue.advance(1.0);
        const Disk before = disk();
        for (int i = 0; i < 5; ++i)
            static_cast<DashboardPage*>(page_.get())->refresh();
        // A second advance gives any write the refreshes scheduled time to land before the
        // comparison.
        rig_.queue.advance(1.0);
        EXPECT_EQ(disk(), before) << "refreshing wrote a file";
    }

    ~VoicePagesTest() override {
        // The onChange hook is cleared only when the rig holds a store. This runs in the
        // destructor body, before page_ and the other members are destroyed.
        if (rig_.store) rig_.session().onChange = nullptr;
        page_.reset();
    }

    testsupport::VoicePagesRig rig_;
    std::optional<PageContext> context_;
    std::unique_ptr<QWidget> page_;
};

// --- Voice ---

TEST_F(VoicePagesTest, TheOverviewOnFirstUseAsksForAKey) {
    // The key is removed before open, so the first refresh already sees no key and shows the start
    // card.
    rig_.secrets->remove(rig_.keychain.item());
    open<OverviewPage>();
    EXPECT_TRUE(object<QWidget>("startCard")->isVisible());
    EXPECT_EQ(object("keyLine")->text(), QStringLiteral("Tilføj din API-nøgle"));
    EXPECT_FALSE(named(QStringLiteral("Kopiér"))->isEnabled()) << "nothing to copy yet";
    // With no usage recorded, the cost metric reads zero to four decimals.
    EXPECT_EQ(named<Metric>(QStringLiteral("Est. omkostning"))->value(), QStringLiteral("$0.0000"));
    save("voice-overview-first-use.png");
    expectRefreshWritesNothing();

    click(QStringLiteral("API og modeller"));
    EXPECT_EQ(rig_.session().page(), Page::api);
}

TEST_F(VoicePagesTest, TheOverviewShowsTheFiguresAndCopiesTheLatestText) {
    // layOutUsedData supplies the history and ledger behind the figures. The last text is set
    // before open so Kopiér is enabled on the first draw.
    rig_.layOutUsedData();
    rig_.session().store().setLastText("Hej med dig. Vi ses i morgen kl. 10.30.");
    open<OverviewPage>();
    EXPECT_FALSE(object<QWidget>("startCard")->isVisible());
    // Counts use a dot as thousands separator: 1234 shows as "1.234", and 1234567 as "1.234.567".
    EXPECT_EQ(named<Metric>(QStringLiteral("Ord"))->value(), QStringLiteral("1.234"));
    EXPECT_EQ(named<Metric>(QStringLiteral("Tokens"))->value(), QStringLiteral("1.234.567"));
    // The cost keeps a dot decimal and four places.
    EXPECT_EQ(named<Metric>(QStringLiteral("Est. omkostning"))->value(), QStringLiteral("$0.0071"));
    EXPECT_EQ(object("promptHeading")->text(), QStringLiteral("SMART TEKST · DIT NÆSTE VEVU"));
    save("voice-overview-populated.png");
    expectRefreshWritesNothing();

    click(QStringLiteral("Kopiér"));
    EXPECT_EQ(rig_.clipboard.text, "Hej med dig. Vi ses i morgen kl. 10.30.");
    EXPECT_EQ(object("status")->text(), QStringLiteral("Kopieret · indsæt med Ctrl+V"));

    // The Metric widget takes the click itself and moves the session to the usage page.
    QTest::mouseClick(named<Metric>(QStringLiteral("Est. omkostning")), Qt::LeftButton);
    EXPECT_EQ(rig_.session().page(), Page::usage);
}

// The orb animates only while a recording runs and it is on screen.
TEST_F(VoicePagesTest, TheOrbAnimatesOnlyWhileRecordingAndShown) {
    OverviewPage& page = open<OverviewPage>();
    auto* orb = named<VoiceOrb>(QStringLiteral("kavo flow"));
    ASSERT_TRUE(orb);
    // The orb is not animating while idle, even though the page is shown.
    EXPECT_FALSE(orb->animating());

    rig_.startRecording();
    ASSERT_EQ(rig_.session().phase(), AppStore::Phase::recording);
    EXPECT_TRUE(orb->animating());
    EXPECT_EQ(object("promptLine")->text(), QStringLiteral("Vi lytter."));
    save("voice-overview-recording.png");

    // Hiding the page stops the orb while recording continues. Showing the page starts it again,
    // so the animation needs both conditions.
    page.hide();
    EXPECT_FALSE(orb->animating()) << "hidden";
    page.show();
    EXPECT_TRUE(orb->animating());
    // The fake recorder is given a one-second length before the toggle ends the recording. The orb
    // then stops, and the prompt line changes.
    rig_.recorder.time = 1.0;
    rig_.session().toggleRecording();
    EXPECT_FALSE(orb->animating());
    EXPECT_EQ(object("promptLine")->text(), QStringLiteral("Dine ord er på vej."));
}

// The start card's button moves the whole window to the API page from
// inside its own click.
TEST_F(VoicePagesTest, TheDashboardMovesFromTheOverviewToTheApiPage) {
    rig_.secrets->remove(rig_.keychain.item());
    // Uses a full dashboard, not the fixture's page, so the search runs over the dashboard's own
    // children.
    DashboardWindow dashboard(rig_.pageContext());
    rig_.session().onChange = [&dashboard] { dashboard.refresh(); };
    dashboard.showOrRaise();
    QAbstractButton* toApi = nullptr;
    for (auto* button : dashboard.findChildren<QAbstractButton*>())
        if (button->accessibleName() == QStringLiteral("API og modeller")) toApi = button;
    ASSERT_TRUE(toApi);
    // The click is made on the button inside the overview page. The dashboard must switch pages
    // while that click is still being handled.
    QTest::mouseClick(toApi, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(dashboard.shownPage(), Page::api);
    ASSERT_TRUE(dashboard.grab().save(
        QString::fromStdString((screenshots() / "voice-dashboard-api.png").string())));
    // The dashboard is a local, destroyed when the test body returns. Clearing onChange here keeps
    // later session changes from calling into it.
    rig_.session().onChange = nullptr;
}

// --- Smart tekst ---

TEST_F(VoicePagesTest, TypingInThePromptWritesSoonAndOnLeavingNotPerKeystroke) {
    WritingPage& page = open<WritingPage>();
    (void)page;
    auto* editor = named<QPlainTextEdit>(QStringLiteral("Systemprompt"));
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->toPlainText().toStdString(), SmartText::defaultPrompt);
    // The default prompt counts 1805 characters against the 16000 limit.
    EXPECT_EQ(object("counter")->text(), QStringLiteral("1.805 / 16.000 tegn"));
    save("voice-writing-first-use.png");
    expectRefreshWritesNothing();
    const Disk before = disk();

    editor->moveCursor(QTextCursor::End);
    // The typed " Skriv kort." is 12 characters, so the counter should move from 1805 to 1817.
    QTest::keyClicks(editor, QStringLiteral(" Skriv kort."));
    const std::string typed = std::string(SmartText::defaultPrompt) + " Skriv kort.";
    // Each keystroke refreshed the page; the cursor stayed where the user
    // typed.
    EXPECT_EQ(editor->toPlainText().toStdString(), typed);
    // The store takes the new prompt on each keystroke, while the file is left alone.
    EXPECT_EQ(rig_.session().store().settings().systemPrompt, typed);
    EXPECT_EQ(object("counter")->text(), QStringLiteral("1.817 / 16.000 tegn"));
    EXPECT_EQ(disk(), before) << "a write per keystroke";
    // On the virtual clock the write has not landed 0.4 s after typing, but has by 0.6 s.
    rig_.queue.advance(0.4);
    EXPECT_EQ(disk(), before);
    rig_.queue.advance(0.2);
    EXPECT_EQ(rig_.settingsOnDisk().systemPrompt, typed);

    // More typing is held in memory, not written straight away.
    QTest::keyClicks(editor, QStringLiteral(" Tak"));
    EXPECT_NE(rig_.settingsOnDisk().systemPrompt, typed + " Tak");
    // A focus-out event sent straight to the editor writes the pending text at once, with no time
    // advanced.
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(editor, &leave);
    EXPECT_EQ(rig_.settingsOnDisk().systemPrompt, typed + " Tak");
    save("voice-writing-edited.png");

    // Resetting writes the default prompt to disk and into the editor. The button then disables,
    // since the prompt already equals the default.
    click(QStringLiteral("Brug standardprompt"));
    EXPECT_EQ(rig_.settingsOnDisk().systemPrompt, SmartText::defaultPrompt);
    EXPECT_EQ(editor->toPlainText().toStdString(), SmartText::defaultPrompt);
    EXPECT_FALSE(named(QStringLiteral("Brug standardprompt"))->isEnabled());
}

TEST_F(VoicePagesTest, TheChoiceAndThePromptTestReachTheSession) {
    // A canned 200 reply whose text carries ** marks and a usage block. The preview checked below
    // shows the text without the marks.
    rig_.http->respondWith(
        200,
        R"({"status":"completed","output":[{"type":"message","content":[{"type":"output_text",)"
        R"("text":"**Hej** med dig."}]}],"usage":{"input_tokens":10,"output_tokens":5,)"
        R"("total_tokens":15}})");
    open<WritingPage>();
    // Each choice is written to disk by its own click, and the active note follows the choice.
    click(QStringLiteral("Direkte tekst"));
    EXPECT_FALSE(rig_.settingsOnDisk().smartProcessing);
    EXPECT_TRUE(object("activeNote")->text().startsWith(QStringLiteral("Direkte tekst er aktiv.")));
    click(QStringLiteral("Smart tekst"));
    EXPECT_TRUE(rig_.settingsOnDisk().smartProcessing);

    auto* sample = named<QPlainTextEdit>(QStringLiteral("Testtekst til systemprompt"));
    ASSERT_TRUE(sample);
    // Test prompt stays disabled until the sample field holds text.
    EXPECT_FALSE(named(QStringLiteral("Test prompt"))->isEnabled()) << "no sample yet";
    QTest::keyClicks(sample, QStringLiteral("øh hej med dig"));
    click(QStringLiteral("Test prompt"));
    // The test puts the session in processing until the queue runs the fake request.
    EXPECT_EQ(rig_.session().phase(), AppStore::Phase::processing);
    rig_.queue.runUntilIdle();
    EXPECT_EQ(object("preview")->text(), QStringLiteral("Hej med dig."));
    save("voice-writing-preview.png");
    expectRefreshWritesNothing();

    // With the clipboard refusing, nothing is stored and the feedback label reports the refusal.
    // The retry then succeeds.
    rig_.clipboard.refuses = true;
    click(QStringLiteral("Kopiér resultat"));
    EXPECT_FALSE(rig_.clipboard.text);
    EXPECT_EQ(object("copyFeedback")->text(),
              QStringLiteral("Udklipsholderen tog ikke imod teksten"));
    rig_.clipboard.refuses = false;
    click(QStringLiteral("Kopiér resultat"));
    EXPECT_EQ(rig_.clipboard.text, "Hej med dig.");
    EXPECT_EQ(object("copyFeedback")->text(), QStringLiteral("Kopieret"));

    // A 500 reply hides the preview and shows a non-empty error in its place.
    rig_.http->respondWith(500, R"({"error":{"message":"nede"}})");
    click(QStringLiteral("Test prompt"));
    rig_.queue.runUntilIdle();
    EXPECT_FALSE(object("preview")->isVisible());
    EXPECT_TRUE(object("previewError")->isVisible());
    EXPECT_FALSE(object("previewError")->text().isEmpty());
    save("voice-writing-error.png");
}

// --- API ---

TEST_F(VoicePagesTest, TheKeyFieldSavesAndEmptiesOnlyWhenStored) {
    // Without a stored key, both Gem sikkert and Fjern nøgle start disabled.
    rig_.secrets->remove(rig_.keychain.item());
    open<ApiPage>();
    auto* field = named<QLineEdit>(QStringLiteral("OpenAI API-nøgle"));
    ASSERT_TRUE(field);
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(named(QStringLiteral("Gem sikkert"))->isEnabled());
    EXPECT_FALSE(named(QStringLiteral("Fjern nøgle"))->isEnabled());
    save("voice-api-first-use.png");
    expectRefreshWritesNothing();

    // "sk-kort" is refused. The field keeps the text for correction, and the store holds the
    // validation error.
    QTest::keyClicks(field, QStringLiteral("sk-kort"));
    click(QStringLiteral("Gem sikkert"));
    EXPECT_EQ(field->text(), QStringLiteral("sk-kort")) << "a refused key stays to be mended";
    EXPECT_EQ(rig_.session().store().error(),
              "Indtast en gyldig OpenAI API-nøgle, der starter med sk-.");

    field->clear();
    // A long key is accepted. It goes to the secrets store under the keychain item, and the field
    // is emptied.
    QTest::keyClicks(field, QStringLiteral("sk-abcdefghijklmnopqrstuvwxyz"));
    click(QStringLiteral("Gem sikkert"));
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_EQ(rig_.secrets->value(rig_.keychain.item()), "sk-abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(object("apiStatus")->text(), QStringLiteral("Gemt sikkert i nøgleringen"));
    save("voice-api-saved.png");
}

TEST_F(VoicePagesTest, RemovingTheKeyGoesThroughTheQuestion) {
    open<ApiPage>();
    // Each click opens one question on the dialogs fake. answer(0) closes it on its first button,
    // Annuller, so the key stays.
    click(QStringLiteral("Fjern nøgle"));
    ASSERT_EQ(rig_.dialogs.questions.size(), 1u);
    rig_.dialogs.answer(0);
    EXPECT_TRUE(rig_.secrets->value(rig_.keychain.item())) << "Annuller keeps the key";

    click(QStringLiteral("Fjern nøgle"));
    ASSERT_EQ(rig_.dialogs.questions.size(), 2u);
    EXPECT_EQ(rig_.dialogs.questions[1].buttons, (std::vector<std::string>{"Annuller", "Fjern"}));
    // The second question answered with button 1, Fjern, removes the key and disables the remove
    // button.
    rig_.dialogs.answer(1, 1);
    EXPECT_FALSE(rig_.secrets->value(rig_.keychain.item()));
    EXPECT_EQ(object("apiStatus")->text(), QStringLiteral("API-nøglen er fjernet"));
    EXPECT_FALSE(named(QStringLiteral("Fjern nøgle"))->isEnabled());
}

TEST_F(VoicePagesTest, TheTestsTheModelAndTheLinksReachTheSession) {
    // The stored model is written before open, so the picker shows it as an extra, second entry.
    rig_.files.writeText(R"({"model":"whisper-1"})", "preferences.json");
    open<ApiPage>();
    save("voice-api-populated.png");
    expectRefreshWritesNothing();

    // While the API test runs, the store reports testing and the test button is disabled, until
    // the queue completes it.
    click(QStringLiteral("Test forbindelse"));
    EXPECT_TRUE(rig_.session().store().isTestingAPI());
    EXPECT_FALSE(named(QStringLiteral("Test forbindelse"))->isEnabled());
    rig_.queue.runUntilIdle();

    // The insertion test counts down 3 s on the virtual clock. Advancing 3.5 s passes the
    // countdown, and the session returns to idle.
    click(QStringLiteral("Test indsættelse"));
    EXPECT_EQ(rig_.session().status(), "Klik i det ønskede tekstfelt · test starter om 3 sekunder");
    rig_.queue.advance(3.5);
    rig_.queue.runUntilIdle();
    ASSERT_EQ(rig_.session().phase(), AppStore::Phase::idle);

    // The audio test moves the status off the idle text. runUntilIdle lets it finish before the
    // picker is used.
    click(QStringLiteral("Test lyd → tekst"));
    EXPECT_NE(rig_.session().status(), "Klar, når du er");
    rig_.queue.runUntilIdle();

    // The picker lists the stored model too; the pick writes and asks for
    // a new test once the picker's own signal has returned.
    auto* picker = named<QComboBox>(QStringLiteral("Transskriberingsmodel"));
    ASSERT_TRUE(picker);
    ASSERT_EQ(picker->count(), 2);
    EXPECT_EQ(picker->currentText(), QStringLiteral("whisper-1"));
    // Key_Up moves from whisper-1, at index 1, to index 0. After the write the stored model is one
    // of the picker's own, so the extra entry goes and the count drops to 1.
    QTest::keyClick(picker, Qt::Key_Up);
    QApplication::processEvents();
    EXPECT_EQ(rig_.settingsOnDisk().model, "gpt-transcribe");
    EXPECT_EQ(object("apiStatus")->text(), QStringLiteral("Model ændret · test forbindelsen igen"));
    EXPECT_EQ(picker->count(), 1);
    EXPECT_EQ(object("modelNote")->text(),
              QStringLiteral("Anbefalet standard · $0,0045/min · varighedsbaseret forbrug"));

    // Each link button hands its URL to the desktop fake, in click order.
    click(QStringLiteral("Opret API-nøgle ↗"));
    click(QStringLiteral("OpenAI-priser ↗"));
    EXPECT_EQ(rig_.desktop.openedURLs,
              (std::vector<std::string>{"https://platform.openai.com/api-keys",
                                        "https://openai.com/api/pricing/"}));
    save("voice-api-model-changed.png");
}

// At the width the dashboard's smallest window leaves for a page, every
// card fits: the figures and the test buttons go into fewer columns
// instead of running off the right edge.
TEST_F(VoicePagesTest, EveryPageFitsTheNarrowestWindow) {
    // The narrow width is 440 pixels. Each open replaces page_, so check resizes whichever page is
    // current.
    static constexpr int narrow = 440;
    auto check = [this](const char* name) {
        page_->resize(narrow, 900);
        QApplication::processEvents();
        for (QWidget* card : page_->findChildren<QWidget*>()) {
            if (!dynamic_cast<GlassCard*>(card) || !card->isVisible()) continue;
            // The card's top-right corner is mapped into page coordinates and must lie within the
            // 440 pixels.
            const QPoint right = card->mapTo(page_.get(), QPoint(card->width(), 0));
            EXPECT_LE(right.x(), narrow) << name << ": a card runs off the edge";
        }
        // No scroll area may have a horizontal range, which would mean content wider than the
        // page.
        for (auto* scroll : page_->findChildren<QScrollArea*>())
            EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0) << name;
        save(std::string("voice-narrow-") + name + ".png");
    };
    // The used data makes the overview draw its figures, the widest content at this width.
    rig_.layOutUsedData();
    open<OverviewPage>();
    check("overview");
    open<WritingPage>();
    check("writing");
    open<ApiPage>();
    check("api");
}

} // namespace
} // namespace kavo
