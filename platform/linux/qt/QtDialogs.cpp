#include "platform/linux/qt/QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <utility>

namespace kavo {

namespace {

QString qtText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The window a dialog belongs to: the active one of ours, if any.
QWidget* owner() {
    return QApplication::activeWindow();
}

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

} // namespace kavo
