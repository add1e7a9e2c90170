/*
 * Wraps a QSystemTrayIcon and its context menu, both owned here. A left-click activation goes to
 * the toggle action and each menu entry to its own action; an empty action is skipped. show
 * redraws the icon from the status state at every listed size, counts the redraw, updates the
 * tooltip and makes the icon visible if it is not.
 */
#include "app/ui/QtTrayIcon.h"

#include "app/ui/BrandPainter.h"
#include "platform/linux/qt/QtText.h"
#include "service/PlatformWording.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QSystemTrayIcon>

namespace kavo {

namespace {

// The sizes trays ask for; each is drawn for its own size rather than
// scaled from one picture.
constexpr int iconSizes[] = {16, 22, 24, 32, 48, 64};

} // namespace

QtTrayIcon::QtTrayIcon(Actions actions)
    : actions_(std::move(actions))
    , menu_(std::make_unique<QMenu>())
    , icon_(std::make_unique<QSystemTrayIcon>()) {
    auto add = [this](const QString& title, std::function<void()>& action) {
        // The lambda holds a reference to the function inside actions_, so it calls whatever that
        // member holds when triggered; menu_ as the context ends the connection along with the
        // menu.
        QObject::connect(menu_->addAction(title), &QAction::triggered, menu_.get(), [&action] {
            if (action) action();
        });
    };
    add(qtText(PlatformWording::trayShowMenu), actions_.showMenu);
    add(QStringLiteral("Indstillinger …"), actions_.preferences);
    menu_->addSeparator();
    add(QStringLiteral("Afslut"), actions_.quit);
    icon_->setContextMenu(menu_.get());
    QObject::connect(icon_.get(), &QSystemTrayIcon::activated, icon_.get(),
                     [this](QSystemTrayIcon::ActivationReason reason) {
                         // Only Trigger, the plain activation, toggles the popover; context-menu
                         // and other reasons are ignored here.
                         if (reason != QSystemTrayIcon::Trigger || !actions_.toggle) return;
                         actions_.toggle();
                     });
}

QtTrayIcon::~QtTrayIcon() {
    // The icon is hidden before the owned icon and menu are destroyed.
    icon_->hide();
}

void QtTrayIcon::show(const StatusState& state) {
    QIcon icon;
    for (int size : iconSizes)
        icon.addPixmap(QPixmap::fromImage(BrandPainter::trayIcon(size, state.active, state.star)));
    icon_->setIcon(icon);
    ++iconUpdates_;
    icon_->setToolTip(QString::fromStdString(state.tooltip));
    if (!icon_->isVisible()) icon_->show();
}

bool QtTrayIcon::isTrayAvailable() {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

std::optional<Rect> QtTrayIcon::geometry() const {
    const QRect rect = icon_->geometry();
    // An empty rectangle means the tray gave no place, and the caller gets nullopt.
    if (rect.isEmpty()) return std::nullopt;
    return Rect{{static_cast<double>(rect.x()), static_cast<double>(rect.y())},
                {static_cast<double>(rect.width()), static_cast<double>(rect.height())}};
}

} // namespace kavo
