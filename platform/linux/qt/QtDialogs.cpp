#include "platform/linux/qt/QtDialogs.h"

#include "platform/linux/qt/QtText.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QFileDialog>
#include <QFont>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace kavo {

namespace {

// The window a dialog belongs to: the active one of ours, if any.
QWidget* owner() {
    return QApplication::activeWindow();
}

// The screen a dialog for `parent` comes up on.
QScreen* screenFor(QWidget* parent) {
    if (parent && parent->screen()) return parent->screen();
    if (QScreen* underPointer = QGuiApplication::screenAt(QCursor::pos())) return underPointer;
    return QGuiApplication::primaryScreen();
}

// The question's text width, and the share of the screen's height its
// text may take before it scrolls.
constexpr int questionTextWidth = 420;
constexpr double questionTextShare = 0.6;

} // namespace

void QtDialogs::chooseFile(std::string_view title, std::string_view startFolder,
                           const std::vector<std::string>& nameFilters,
                           std::function<void(std::optional<std::string>)> completion) {
    auto* dialog = new QFileDialog(owner(), qtText(title), qtText(startFolder));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    QStringList patterns;
    for (const std::string& filter : nameFilters)
        patterns << QString::fromStdString(filter);
    if (!patterns.isEmpty()) dialog->setNameFilter(patterns.join(QLatin1Char(' ')));

    // Called once: from the answer, or from the panel's end when it goes
    // without one (its window closed under it).
    auto pending =
        std::make_shared<std::function<void(std::optional<std::string>)>>(std::move(completion));
    auto finish = [pending](std::optional<std::string> path) {
        auto callback = std::exchange(*pending, nullptr);
        if (callback) callback(std::move(path));
    };
    // The chosen file comes with the accepting, before the panel finishes;
    // the panel itself may be half torn down by the time it finishes.
    auto selected = std::make_shared<std::optional<std::string>>();
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog,
                     [selected](const QString& file) { *selected = file.toStdString(); });
    QObject::connect(dialog, &QDialog::finished, dialog, [selected, finish](int result) {
        finish(result == QDialog::Accepted ? *selected : std::nullopt);
    });
    QObject::connect(dialog, &QObject::destroyed, [finish] { finish(std::nullopt); });
    dialog->open();
}

void QtDialogs::alert(std::string_view message, std::string_view informativeText) {
    auto* box =
        new QMessageBox(QMessageBox::Warning, QString(), qtText(message), QMessageBox::Ok, owner());
    box->setInformativeText(qtText(informativeText));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void QtDialogs::ask(std::string_view message, std::string_view informativeText,
                    const std::vector<std::string>& buttons,
                    std::function<void(std::optional<std::size_t>)> completion) {
    QWidget* parent = owner();
    const QRect screen = screenFor(parent)->availableGeometry();
    auto* dialog = new QDialog(parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("kavo flow"));
    dialog->setObjectName(QStringLiteral("question"));

    const int width = std::min(questionTextWidth, screen.width() * 9 / 10);
    auto* heading = new QLabel(dialog);
    heading->setObjectName(QStringLiteral("questionMessage"));
    heading->setTextFormat(Qt::PlainText);
    heading->setText(qtText(message));
    heading->setWordWrap(true);
    heading->setFixedWidth(width);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);

    // Plain text in a text view, not a label: nothing in it can become a
    // link or markup, a word longer than the line breaks anywhere, and a
    // text taller than its share of the screen scrolls.
    auto* text = new QTextEdit(dialog);
    text->setObjectName(QStringLiteral("questionText"));
    text->setReadOnly(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text->setFrameShape(QFrame::NoFrame);
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    text->viewport()->setAutoFillBackground(false);
    text->setPlainText(qtText(informativeText));
    text->setFixedWidth(width);
    // Measured at the width it will have; the view lays itself out only once shown.
    text->document()->setTextWidth(width - 2 * text->frameWidth());
    const int needed =
        static_cast<int>(std::ceil(text->document()->size().height())) + 2 * text->frameWidth();
    text->setFixedHeight(std::min(needed, static_cast<int>(screen.height() * questionTextShare)));

    // The first button is the default and sits at the right end.
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (std::size_t i = buttons.size(); i-- > 0;) {
        auto* button = new QPushButton(QString::fromStdString(buttons[i]), dialog);
        button->setAutoDefault(i == 0);
        button->setDefault(i == 0);
        // Results above zero name a button; Escape and closing give 0.
        const int result = static_cast<int>(i) + 1;
        QObject::connect(button, &QPushButton::clicked, dialog,
                         [dialog, result] { dialog->done(result); });
        row->addWidget(button);
        // The keyboard starts on the default button, not in the text.
        if (i == 0) dialog->setFocusProxy(button);
    }

    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(heading);
    layout->addWidget(text);
    layout->addLayout(row);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Called once: from the answer, or from the dialog's end when it goes
    // without one.
    auto pending =
        std::make_shared<std::function<void(std::optional<std::size_t>)>>(std::move(completion));
    auto finish = [pending](std::optional<std::size_t> chosen) {
        auto callback = std::exchange(*pending, nullptr);
        if (callback) callback(chosen);
    };
    QObject::connect(dialog, &QDialog::finished, dialog, [finish](int result) {
        finish(result > 0 ? std::optional<std::size_t>(static_cast<std::size_t>(result - 1))
                          : std::nullopt);
    });
    QObject::connect(dialog, &QObject::destroyed, [finish] { finish(std::nullopt); });
    dialog->open();
    dialog->raise();
    dialog->activateWindow();
}

} // namespace kavo
