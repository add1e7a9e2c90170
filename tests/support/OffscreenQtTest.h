#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QByteArray>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace kavo::testsupport {

// Widget tests on Qt's offscreen platform: one QApplication for every test
// of the executable (Qt allows no second one), at scale 1 and 96 dpi so
// pixels and screenshots are the same on every machine, and the folder the
// screenshots go to, screenshots/ at the top of the build tree, for a person
// to look at.
class OffscreenQtTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("QT_SCALE_FACTOR", "1");
        qputenv("QT_FONT_DPI", "96");
        static int argc = 1;
        static char name[] = "kavo_ui_tests";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance()) new QApplication(argc, argv);
    }

    // The first widget of type T under `root` with this accessible name.
    template <class T = QAbstractButton>
    static T* named(QWidget& root, const QString& accessibleName) {
        for (T* child : root.findChildren<T*>())
            if (child->accessibleName() == accessibleName) return child;
        return nullptr;
    }

    // Saves `widget` as a PNG in screenshots(), once pending events and
    // deletions have run.
    static void save(QWidget& widget, const std::string& file) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(widget.grab().save(QString::fromStdString((screenshots() / file).string())));
    }

    static std::filesystem::path screenshots() {
        const std::filesystem::path folder = KAVO_SCREENSHOTS_DIR;
        std::filesystem::create_directories(folder);
        return folder;
    }
};

} // namespace kavo::testsupport
