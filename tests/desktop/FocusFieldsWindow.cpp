// A window of another process for the focus probe's tests: a plain line
// edit and a password line edit. It reads one command a line from stdin and
// answers "ok" on stdout once it is done, so the test knows the state it
// asked for is in place:
//   plain | password      focus that field
//   select START LENGTH   select text in the plain field
//   caret POSITION        move the plain field's caret
//   report                from now on print "changed <field> <seconds> <text>"
//                         whenever a field's text changes (seconds on the
//                         monotonic clock, so a test can time the change)
// On start it prints "ready 0x<window id>".
#include <QApplication>
#include <QLineEdit>
#include <QSocketNotifier>
#include <QStringList>
#include <QTextStream>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle("kavo focus fields");
    auto* layout = new QVBoxLayout(&window);
    auto* plain = new QLineEdit("Hej med dig, verden", &window);
    auto* password = new QLineEdit("hemmelig", &window);
    password->setEchoMode(QLineEdit::Password);
    layout->addWidget(plain);
    layout->addWidget(password);
    window.resize(400, 120);
    window.show();
    std::printf("ready 0x%llx\n", static_cast<unsigned long long>(window.winId()));
    std::fflush(stdout);

    bool reporting = false;
    auto reportChanges = [&reporting](QLineEdit* field, const char* name) {
        QObject::connect(field, &QLineEdit::textChanged, [&reporting, name](const QString& text) {
            if (!reporting) return;
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            std::printf("changed %s %.6f %s\n", name,
                        static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9,
                        text.toStdString().c_str());
            std::fflush(stdout);
        });
    };
    reportChanges(plain, "plain");
    reportChanges(password, "password");

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        std::string line;
        if (!std::getline(std::cin, line)) {
            application.quit();
            return;
        }
        const QStringList words = QString::fromStdString(line).split(' ', Qt::SkipEmptyParts);
        if (words.value(0) == "plain") plain->setFocus();
        if (words.value(0) == "password") password->setFocus();
        if (words.value(0) == "select")
            plain->setSelection(words.value(1).toInt(), words.value(2).toInt());
        if (words.value(0) == "caret") plain->setCursorPosition(words.value(1).toInt());
        if (words.value(0) == "report") reporting = true;
        std::printf("ok\n");
        std::fflush(stdout);
    });
    return application.exec();
}
