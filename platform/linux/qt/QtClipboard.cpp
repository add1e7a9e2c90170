#include "platform/linux/qt/QtClipboard.h"

#include "platform/linux/qt/QtText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QString>

namespace kavo {

bool QtClipboard::setText(std::string_view utf8, bool alsoSelection) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QString text = qtText(utf8);
    clipboard->setText(text, QClipboard::Clipboard);
    bool there = clipboard->ownsClipboard();
    // A desktop without a primary selection loses nothing by it: there is
    // nowhere for a terminal to paste from but the clipboard.
    if (alsoSelection && clipboard->supportsSelection()) {
        clipboard->setText(text, QClipboard::Selection);
        there = there && clipboard->ownsSelection();
    }
    return there;
}

} // namespace kavo
