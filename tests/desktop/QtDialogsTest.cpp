// The file panel and the alert as Qt shows them on the harness's desktop:
// window-modal on the active window, so the gesture feature sees a sheet,
// and never waiting for the user inside the call.
#include "platform/linux/qt/QtDialogs.h"

#include "QtApplicationFixture.h"
#include "platform/linux/qt/QtOwnWindows.h"
#include "tests/support/TempFolder.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kavo {
namespace {

class QtDialogsTest : public testsupport::QtApplicationFixture {
protected:
    // A window of ours that has the focus.
    std::unique_ptr<QWidget> activeWindow() {
        auto window = std::make_unique<QWidget>();
        window->setGeometry(200, 200, 500, 400);
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return window;
    }

    // The open file panel on `window`, once it shows.
    QFileDialog* shownPanel(QWidget& window) {
        QFileDialog* panel = nullptr;
        const bool shown = QTest::qWaitFor([&] {
            panel = window.findChild<QFileDialog*>();
            return panel && panel->isVisible();
        });
        return shown ? panel : nullptr;
    }

    QtDialogs dialogs_;
    QtOwnWindows ownWindows_;
};

TEST_F(QtDialogsTest, TheFilePanelIsASheetOnTheActiveWindowAndAnswersOnce) {
    testsupport::TempFolder folder;
    const std::string chosen = (folder.path() / "org.example.App.desktop").string();
    testsupport::writeFile(chosen, "[Desktop Entry]\n");
    auto window = activeWindow();
    std::vector<std::optional<std::string>> answers;
    auto record = [&answers](std::optional<std::string> path) { answers.push_back(path); };

    // Chosen.
    dialogs_.chooseFile("Choose an app", folder.path().string(), {"*.desktop"}, record);
    EXPECT_TRUE(answers.empty()) << "answered inside the call";
    QPointer<QFileDialog> panel = shownPanel(*window);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(ownWindows_.hasSheet());
    EXPECT_FALSE(ownWindows_.hasModalWindow());
    EXPECT_EQ(panel->windowTitle(), "Choose an app");
    EXPECT_EQ(panel->directory().absolutePath().toStdString(), folder.path().string());
    EXPECT_EQ(panel->nameFilters(), QStringList{"*.desktop"});
    EXPECT_EQ(panel->fileMode(), QFileDialog::ExistingFile);
    panel->selectFile(QString::fromStdString(chosen));
    // As the panel's Open button does.
    static_cast<QDialog*>(panel.data())->accept();
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.isNull(); })) << "the panel stayed";
    EXPECT_EQ(answers, (std::vector<std::optional<std::string>>{chosen}));
    EXPECT_FALSE(ownWindows_.hasSheet());

    // Cancelled.
    dialogs_.chooseFile("Choose an app", folder.path().string(), {"*.desktop"}, record);
    panel = shownPanel(*window);
    ASSERT_TRUE(panel);
    panel->reject();
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.isNull(); }));
    EXPECT_EQ(answers, (std::vector<std::optional<std::string>>{chosen, std::nullopt}));

    // Its window closed under it.
    dialogs_.chooseFile("Choose an app", folder.path().string(), {"*.desktop"}, record);
    panel = shownPanel(*window);
    ASSERT_TRUE(panel);
    window.reset();
    QTest::qWait(50);
    EXPECT_EQ(answers,
              (std::vector<std::optional<std::string>>{chosen, std::nullopt, std::nullopt}));
}

TEST_F(QtDialogsTest, TheAlertShowsWithoutWaitingForTheUser) {
    auto window = activeWindow();
    // A nested loop here would never return: nobody is there to click.
    dialogs_.alert("The app could not be added",
                   "Choose an app (.desktop file) from an applications folder.");
    QPointer<QMessageBox> box;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        box = window->findChild<QMessageBox*>();
        return box && box->isVisible();
    }));
    EXPECT_EQ(box->text(), "The app could not be added");
    EXPECT_EQ(box->informativeText(), "Choose an app (.desktop file) from an applications folder.");
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(ownWindows_.hasSheet());
    box->button(QMessageBox::Ok)->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return box.isNull(); })) << "the alert stayed";

    // With no window of ours active it stands on its own.
    window.reset();
    dialogs_.alert("Free", "standing");
    QMessageBox* alone = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<QMessageBox*>(widget); found && found->isVisible())
                alone = found;
        return alone != nullptr;
    }));
    EXPECT_EQ(alone->parentWidget(), nullptr);
    alone->close();
}

} // namespace
} // namespace kavo
