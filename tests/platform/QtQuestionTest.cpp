// The question dialog on Qt's offscreen platform: its text stays plain text
// and long text keeps the buttons on screen. Each variant is saved as a PNG
// under the build tree's screenshots/ so a person can look at it.
#include "platform/linux/qt/QtDialogs.h"
#include "tests/support/OffscreenQtTest.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace kavo {
namespace {

// Each TEST_F builds a new fixture, so dialogs_ starts fresh per test. The helpers are static and
// find dialogs through Qt's top-level widget list, not through dialogs_.
class QtQuestionTest : public testsupport::OffscreenQtTest {
protected:
    // The question on screen, once it shows.
    static QDialog* shown() {
        QDialog* found = nullptr;
        (void)QTest::qWaitFor([&] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QDialog*>(widget);
                    dialog && dialog->objectName() == "question" && dialog->isVisible())
                    found = dialog;
            return found != nullptr;
        });
        return found;
    }

    // Creating an existing folder does nothing. A failed grab or save is only a non-fatal
    // expectation, so the layout checks around it still report.
    static void save(QWidget& widget, const std::string& file) {
        const std::filesystem::path folder = KAVO_SCREENSHOTS;
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(widget.grab().save(QString::fromStdString((folder / file).string())));
    }

    // findChildren searches recursively. The match is on exact button text, so an accelerator
    // ampersand in a label would make it miss.
    static QPushButton* button(QDialog& dialog, const QString& title) {
        for (auto* candidate : dialog.findChildren<QPushButton*>())
            if (candidate->text() == title) return candidate;
        return nullptr;
    }

    QtDialogs dialogs_;
};

// A link and markup in the notes show as the characters they are; 2,000
// characters of one word and a column of line feeds stay within the screen,
// buttons included.
TEST_F(QtQuestionTest, NotesShowAsPlainTextAndTheButtonsStayOnScreen) {
    // If the notes were shown as rich text, &amp; would turn into & and the anchor would become a
    // link. Both would break the exact text comparison and the anchor check below.
    const std::string link = R"(<a href="http://evil.example/">Hent her</a> <b>fed</b> &amp;)";
    struct Case {
        const char* file;
        std::string notes;
    };
    const std::vector<Case> cases = {
        {"question-update.png", "Hurtigere genkendelse af cirkler.\n" + link},
        {"question-long-word.png", std::string(2000, 'W')},
        {"question-line-feeds.png", std::string(2000, '\n') + "slut"},
    };
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const auto& k : cases) {
        const std::string text = "Du har version 1.2.9.\n\n" + k.notes +
                                 "\n\nHent den nye version fra updates.kavo.test. Afslut kavo "
                                 "flow, og installer den nye version. Dine indstillinger bevares.";
        std::vector<std::optional<std::size_t>> answers;
        dialogs_.ask("kavo flow 1.3.0 er klar", text, {"Åbn downloadsiden", "Senere"},
                     [&answers](std::optional<std::size_t> chosen) { answers.push_back(chosen); });
        // An answer recorded before ask() returns would mean the dialog ran modally or answered
        // itself, so the callback must fire only later from the event loop.
        EXPECT_TRUE(answers.empty()) << "answered inside the call";
        // The QPointer goes null when the dialog is deleted, which is how the waits below see it
        // gone.
        QPointer<QDialog> dialog = shown();
        ASSERT_TRUE(dialog) << k.file;
        // Processes events for 20 ms so the geometry read below follows pending layout and show
        // events.
        QTest::qWait(20);

        auto* message = dialog->findChild<QLabel*>("questionMessage");
        auto* body = dialog->findChild<QTextEdit*>("questionText");
        ASSERT_TRUE(message && body) << k.file;
        EXPECT_EQ(message->textFormat(), Qt::PlainText);
        EXPECT_EQ(message->text(), "kavo flow 1.3.0 er klar");
        EXPECT_EQ(body->toPlainText().toStdString(), text) << k.file;
        // No fragment may carry an anchor format, so the link in the notes stays plain characters.
        for (QTextBlock block = body->document()->begin(); block.isValid(); block = block.next())
            for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
                EXPECT_FALSE(fragment.fragment().charFormat().isAnchor()) << k.file;

        // frameGeometry includes the window frame, and the whole frame must fit in the screen's
        // available area.
        EXPECT_TRUE(screen.contains(dialog->frameGeometry())) << k.file;
        for (auto* b : dialog->findChildren<QPushButton*>()) {
            const QRect onScreen(b->mapToGlobal(QPoint(0, 0)), b->size());
            EXPECT_TRUE(screen.contains(onScreen)) << k.file << " " << b->text().toStdString();
        }
        save(*dialog, k.file);

        // Senere is the second of the two buttons, so the recorded answer is index 1.
        QPushButton* later = button(*dialog, "Senere");
        ASSERT_TRUE(later);
        later->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.isNull(); })) << "the dialog stayed";
        EXPECT_EQ(answers, (std::vector<std::optional<std::size_t>>{1})) << k.file;
    }
}

// The default button, Escape, and the dialog going away unanswered.
TEST_F(QtQuestionTest, EveryQuestionIsAnsweredOnce) {
    std::vector<std::optional<std::size_t>> answers;
    auto record = [&answers](std::optional<std::size_t> chosen) { answers.push_back(chosen); };

    dialogs_.ask("kavo flow er opdateret", "Du har den nyeste version: 1.2.9.", {"OK"}, record);
    QPointer<QDialog> dialog = shown();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(button(*dialog, "OK"));
    // With a single button, that button must be the default so that Enter picks it.
    EXPECT_TRUE(button(*dialog, "OK")->isDefault());
    button(*dialog, "OK")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.isNull(); }));

    dialogs_.ask("Besked", "Tekst", {"Åbn downloadsiden", "Senere"}, record);
    dialog = shown();
    ASSERT_TRUE(dialog);
    dialog->reject(); // as Escape and the window's close button do
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.isNull(); }));

    dialogs_.ask("Besked", "Tekst", {"OK"}, record);
    dialog = shown();
    ASSERT_TRUE(dialog);
    // Deleting the dialog outright, with no button and no reject, must still send one nullopt
    // answer.
    delete dialog.data();

    // One answer per question in order: index 0 for OK, then nullopt for the rejection and for the
    // deletion.
    EXPECT_EQ(answers, (std::vector<std::optional<std::size_t>>{0, std::nullopt, std::nullopt}));
}

} // namespace
} // namespace kavo
