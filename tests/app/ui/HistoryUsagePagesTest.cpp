// The history and usage pages on the offscreen platform, over the session
// on fakes with history.json, usage.json and audio files laid out first:
// what they show, the search, every entry action reaching the session, the
// clear confirmation, and refreshes that write nothing. Every state is
// saved as a PNG under the build tree's screenshots/.
#include "app/pages/HistoryTexts.h"
#include "app/ui/CostChartView.h"
#include "app/ui/DashboardWindow.h"
#include "app/ui/pages/HistoryDelegate.h"
#include "app/ui/pages/HistoryPage.h"
#include "app/ui/pages/UsagePage.h"
#include "tests/app/HistoryFixture.h"
#include "tests/app/ShellRig.h"
#include "tests/support/OffscreenQtTest.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>

namespace kavo {
namespace {

namespace fs = std::filesystem;
using testsupport::dictation;
using testsupport::usageEntry;

// Builds a token report whose input and output add up to total, output fixed at 20; reported(437)
// gives 417 in and 20 out.
TokenUsage reported(std::int64_t total) {
    TokenUsage usage;
    usage.inputTokens = total - 20;
    usage.outputTokens = 20;
    usage.totalTokens = total;
    return usage;
}

class HistoryUsagePagesTest : public testsupport::OffscreenQtTest {
protected:
    // Runs pending events and then the objects scheduled for deletion, so widgets replaced by a
    // refresh are gone before the test looks.
    static void settle() {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The window names each page by its title; the pages carry no
    // meta-object of their own.
    template <class T> static T* pageNamed(QWidget& window, const char* name) {
        // Finds the child by object name, which the window sets to the page's title, then casts to
        // the page type; a wrong name or type gives null.
        return dynamic_cast<T*>(window.findChild<QWidget*>(QString::fromLatin1(name)));
    }

    // Picks the clear button by its accessible name among all of the page's buttons; null if there
    // is none.
    static QPushButton* clearButton(QWidget& page) {
        for (auto* button : page.findChildren<QPushButton*>())
            if (button->accessibleName() == QStringLiteral("Slet historik")) return button;
        return nullptr;
    }

    // Settles first so the grab shows the state after pending layout and deletions; a failed save
    // fails the test.
    static void save(QWidget& widget, const std::string& file) {
        settle();
        ASSERT_TRUE(widget.grab().save(QString::fromStdString((screenshots() / file).string())));
    }

    // Three dictations and a month of calls, as a user has them after a
    // few days.
    void layOutDays() {
        Dictation smart = dictation("Husk at købe æbler, smør og rugbrød til weekenden.", "Noter");
        smart.processingMode = "smart";
        // The failed entry keeps its direct text in rawText and was not inserted, so its row
        // offers copyDirect and retry.
        Dictation failed = dictation("mødet er flyttet til torsdag klokken ti", "Ølstuen Mail");
        failed.processingMode = "smart";
        failed.processingFailure = "Tekstbehandlingen fejlede";
        failed.rawText = "mødet er flyttet til torsdag klokken ti";
        failed.inserted = false;
        Dictation plain = dictation(
            "Kære Anne. Tak for i går, det var en rigtig god aften. Jeg sender billederne, så "
            "snart jeg har sorteret dem, og så ses vi forhåbentlig igen i næste uge.",
            "Firefox");
        // The plain entry has no audio file, so its row has nothing to play and its retry is
        // disabled, as the context menu test expects.
        plain.audioFile.reset();
        history = {smart, failed, plain};
        const Date now = rig.now;
        std::vector<UsageEntry> usage;
        // Twelve days with two calls each give the 24 usage rows; smart costs cycle 0.0012,
        // 0.0024, 0.0036, 0.0048 with day % 4, and token reports grow by 37 a day from 400.
        for (int day = 0; day < 12; ++day) {
            usage.push_back(usageEntry(now.adding(-86400.0 * day - 300), 0.0012 * (day % 4 + 1),
                                       "smart", reported(400 + 37 * day)));
            usage.push_back(usageEntry(now.adding(-86400.0 * day - 360), 0.0045 + 0.001 * (day % 3),
                                       "transcription"));
        }
        // The files are written before any page or session reads them.
        testsupport::layOut(rig, history, usage);
    }

    HistoryPage& historyPage() {
        if (!history_) {
            // Built without a parent on first use; the session's onChange refreshes this page, so
            // actions that change the session show in the list.
            history_ = std::make_unique<HistoryPage>(rig.pageContext(), nullptr);
            history_->resize(860, 640);
            history_->show();
            rig.session().onChange = [this] { history_->refresh(); };
            settle();
        }
        return *history_;
    }

    // Clicks an entry's action where the delegate draws it.
    void click(std::size_t row, HistoryAction action) {
        QListView* list = historyPage().list();
        const QModelIndex index = list->model()->index(static_cast<int>(row), 0);
        // The delegate draws the actions itself, so their hit areas come from
        // HistoryDelegate::areas for this row's rectangle and model row, and the click goes to the
        // viewport at the area's centre.
        for (const auto& area :
             HistoryDelegate::areas(list->visualRect(index), historyPage().model().row(row)))
            if (area.action == action) {
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, area.rect.center());
                settle();
                return;
            }
        // Reached only when the row draws no area for that action.
        FAIL() << "no such action on row " << row;
    }

    std::string file(const char* name) {
        return testsupport::readFile(rig.files.dataFolder() / name);
    }

    testsupport::ShellRig rig;
    std::vector<Dictation> history;
    std::unique_ptr<HistoryPage> history_;
};

TEST_F(HistoryUsagePagesTest, BothPagesWelcomeAFirstUser) {
    DashboardWindow window(rig.pageContext());
    window.resize(1140, 810);
    window.show();
    // The page is chosen in the session and refresh makes the window show it.
    rig.session().setPage(Page::history);
    window.refresh();
    auto* history = pageNamed<HistoryPage>(window, "Historik");
    ASSERT_NE(history, nullptr) << "the factory makes the history page";
    EXPECT_FALSE(clearButton(*history)->isEnabled()) << "nothing to clear";
    bool welcomed = false;
    for (QLabel* label : history->findChildren<QLabel*>())
        welcomed |= label->isVisible() && label->text() == QStringLiteral("Dit flow starter her");
    EXPECT_TRUE(welcomed);
    save(window, "history-first-use.png");

    rig.session().setPage(Page::usage);
    window.refresh();
    auto* usage = pageNamed<UsagePage>(window, "Forbrug");
    ASSERT_NE(usage, nullptr) << "the factory makes the usage page";
    // With no calls the chart's series is empty yet still spans 14 days.
    EXPECT_TRUE(usage->chart()->series().empty);
    EXPECT_EQ(usage->chart()->series().days.size(), 14u);
    EXPECT_TRUE(usage->findChild<QLabel*>(QStringLiteral("noCalls"))->isVisible());
    EXPECT_EQ(usage->findChild<QLabel*>(QStringLiteral("monthEstimate"))->text(),
              QStringLiteral("$0.0000"));
    save(window, "usage-first-use.png");
}

TEST_F(HistoryUsagePagesTest, BothPagesShowTheirFilesAndTheSearchFilters) {
    layOutDays();
    DashboardWindow window(rig.pageContext());
    window.resize(1140, 810);
    window.show();
    rig.session().setPage(Page::history);
    window.refresh();
    auto* page = pageNamed<HistoryPage>(window, "Historik");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->list()->model()->rowCount(), 3);
    save(window, "history-populated.png");

    auto* search = page->findChild<QLineEdit*>();
    EXPECT_EQ(search->placeholderText(), QStringLiteral("Søg i dine ord eller apps"));
    // Upper-case typing matches the app name Ølstuen Mail, so the search ignores case, Danish
    // letters included.
    QTest::keyClicks(search, QStringLiteral("ØLSTUEN"));
    settle();
    ASSERT_EQ(page->list()->model()->rowCount(), 1) << "the app name, whatever the case";
    EXPECT_EQ(page->model().row(0).app, "Ølstuen Mail");
    save(window, "history-search.png");

    // Selecting all makes the next typing replace the query rather than extend it.
    search->selectAll();
    QTest::keyClicks(search, QStringLiteral("ingenting her"));
    settle();
    EXPECT_EQ(page->list()->model()->rowCount(), 0);
    bool noMatch = false;
    for (QLabel* label : page->findChildren<QLabel*>())
        noMatch |= label->isVisible() && label->text() == QStringLiteral("Ingen match");
    EXPECT_TRUE(noMatch);
    save(window, "history-no-match.png");

    rig.session().setPage(Page::usage);
    window.refresh();
    auto* usage = pageNamed<UsagePage>(window, "Forbrug");
    ASSERT_NE(usage, nullptr);
    // 24 rows: every call of the twelve days, smart and transcription alike.
    EXPECT_EQ(usage->list()->model()->rowCount(), 24);
    EXPECT_FALSE(usage->chart()->series().empty);
    EXPECT_TRUE(usage->findChild<QLabel*>(QStringLiteral("usageDisclaimer"))->isVisible());
    EXPECT_NE(usage->findChild<QLabel*>(QStringLiteral("reportedTokens"))->text(),
              QStringLiteral("0 tokens"));
    save(window, "usage-populated.png");
}

TEST_F(HistoryUsagePagesTest, EveryEntryActionReachesTheSession) {
    layOutDays();
    HistoryPage& page = historyPage();
    // The first entry's audio file under the rig's audio folder; its deletion is checked after
    // remove.
    const fs::path audio = rig.files.audio() / *history[0].audioFile;

    click(0, HistoryAction::play);
    EXPECT_TRUE(rig.player.running);
    EXPECT_EQ(rig.player.playing, audio);
    EXPECT_EQ(page.model().row(0).audioLabel, "Stop");
    save(page, "history-playing.png");
    // Clicking play again on the same row stops playback.
    click(0, HistoryAction::play);
    EXPECT_FALSE(rig.player.running) << "the same button stops it";

    click(0, HistoryAction::copy);
    EXPECT_EQ(rig.clipboard.text, history[0].text);
    click(1, HistoryAction::copyDirect);
    // copyDirect copies rawText, the direct text kept beside the failed smart result.
    EXPECT_EQ(rig.clipboard.text, *history[1].rawText);

    click(1, HistoryAction::retry);
    EXPECT_EQ(rig.session().phase(), AppStore::Phase::processing);
    // While the retry is processing, no row offers another retry.
    EXPECT_FALSE(page.model().row(0).canRetry) << "busy: no second retry";
    rig.queue.runUntilIdle();
    settle();
    // Draining the queue delivers the rig's reply 'hej', which replaces the text of entry 1 at the
    // same index.
    EXPECT_EQ(rig.session().store().history()[1].text, "hej") << "transcribed again in place";

    click(0, HistoryAction::remove);
    // Removing entry 0 takes its id out of history.json and deletes its audio file.
    EXPECT_EQ(file("history.json").find(history[0].id.uuidString()), std::string::npos);
    EXPECT_FALSE(fs::exists(audio));
    EXPECT_EQ(page.list()->model()->rowCount(), 2);
}

// The same actions by name, from the keyboard's or the right button's menu.
TEST_F(HistoryUsagePagesTest, TheContextMenuOffersTheEntrysActionsByName) {
    layOutDays();
    HistoryPage& page = historyPage();
    QListView* list = page.list();
    // Row 2 is the plain entry without audio; the event carries the point in viewport and in
    // global coordinates.
    const QPoint inRow = list->visualRect(list->model()->index(2, 0)).center();
    QContextMenuEvent request(QContextMenuEvent::Mouse, inRow,
                              list->viewport()->mapToGlobal(inRow));
    QApplication::sendEvent(list->viewport(), &request);
    settle();
    auto* menu = list->findChild<QMenu*>(QStringLiteral("historyMenu"));
    ASSERT_NE(menu, nullptr);
    QStringList names;
    // Disabled actions get ' (lukket)' appended, so one list compares both names and states.
    for (QAction* action : menu->actions())
        names << action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (lukket)"));
    EXPECT_EQ(names,
              (QStringList{QStringLiteral("Slet denne indtaling"),
                           QStringLiteral("Prøv igen (lukket)"), QStringLiteral("Kopiér tekst")}))
        << "no audio: nothing to play or retry";
    // The first action deletes the entry, checked in history.json and in the row count.
    menu->actions().front()->trigger();
    settle();
    EXPECT_EQ(file("history.json").find(history[2].id.uuidString()), std::string::npos);
    EXPECT_EQ(list->model()->rowCount(), 2);
}

TEST_F(HistoryUsagePagesTest, ClearingAsksFirstAndOnlySletClears) {
    layOutDays();
    HistoryPage& page = historyPage();
    auto* clear = clearButton(page);
    // Both files are kept to show that cancelling changes nothing and that clearing leaves the
    // ledger.
    const std::string before = file("history.json");
    const std::string usage = file("usage.json");

    QTest::mouseClick(clear, Qt::LeftButton);
    ASSERT_EQ(rig.dialogs.questions.size(), 1u);
    const auto& question = rig.dialogs.questions[0];
    EXPECT_EQ(question.message, "Slet alle indtalinger og tekster?");
    EXPECT_EQ(question.informativeText,
              "Lokale lydfiler og tekster slettes. Forbrugsregnskabet bevares.");
    EXPECT_EQ(question.buttons, (std::vector<std::string>{"Annuller", "Slet"}));
    // While the question is open the clear button is disabled, so it cannot ask twice.
    EXPECT_FALSE(clear->isEnabled()) << "one question at a time";
    // This answer leaves history.json as it was and enables the button again, the Annuller path.
    rig.dialogs.answer(0);
    settle();
    EXPECT_EQ(file("history.json"), before);
    EXPECT_TRUE(clear->isEnabled());

    QTest::mouseClick(clear, Qt::LeftButton);
    // This answer clears: history.json becomes an empty array and the button turns off with
    // nothing left to clear.
    rig.dialogs.answer(1, 1);
    settle();
    EXPECT_EQ(file("history.json"), "[]");
    EXPECT_EQ(file("usage.json"), usage) << "the ledger stays";
    EXPECT_EQ(page.list()->model()->rowCount(), 0);
    EXPECT_FALSE(clear->isEnabled());
}

TEST_F(HistoryUsagePagesTest, RefreshesWriteNothingAndLeaveTheSearchAlone) {
    layOutDays();
    HistoryPage& page = historyPage();
    UsagePage usage(rig.pageContext(), nullptr);
    auto* search = page.findChild<QLineEdit*>();
    search->setFocus();
    QTest::keyClicks(search, QStringLiteral("hu"));
    // Every file of the data folder with its time and contents.
    const auto files = [&] {
        // Keyed by file name with write time and contents, so even a rewrite with the same bytes
        // shows as a change.
        std::map<std::string, std::pair<fs::file_time_type, std::string>> found;
        for (const auto& entry : fs::directory_iterator(rig.files.dataFolder()))
            if (entry.is_regular_file())
                found[entry.path().filename().string()] = {entry.last_write_time(),
                                                           testsupport::readFile(entry.path())};
        return found;
    };
    const auto before = files();

    // Five rounds of refreshing both pages and showing the usage page must save nothing.
    for (int tick = 0; tick < 5; ++tick) {
        page.refresh();
        usage.refresh();
        usage.pageShown(Page::usage);
    }
    // A recording that ticks for a second and is cancelled changes the session without finishing a
    // dictation.
    rig.startRecording();
    rig.queue.advance(1.0);
    rig.session().cancelRecording();
    settle();

    EXPECT_EQ(files(), before);
    EXPECT_EQ(search->text(), QStringLiteral("hu"));
    // The query 'hu' still filters after all the refreshes, matching only the entry that begins
    // with 'Husk'.
    EXPECT_EQ(page.list()->model()->rowCount(), 1);
}

} // namespace
} // namespace kavo
