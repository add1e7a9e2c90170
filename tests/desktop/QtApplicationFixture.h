#pragma once

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

namespace kavo::testsupport {

// One QApplication on the harness's X display for every test of the
// executable; Qt allows no second one.
class QtApplicationFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "desktop_qt_tests";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance()) new QApplication(argc, argv);
    }

    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run under scripts/desktop-harness";
    }
};

} // namespace kavo::testsupport
