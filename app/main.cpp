// kavo flow: the tray program. Picks the real adapters (DesktopApp), makes
// sure one copy runs per user, and wires the tray icon, the popover and the
// dashboard window to the session.
#include "app/AppLifecycle.h"
#include "app/DesktopApp.h"
#include "app/MenuModel.h"
#include "app/PopoverPlacement.h"
#include "app/StatusController.h"
#include "app/ui/DashboardWindow.h"
#include "app/ui/PopoverWindow.h"
#include "app/ui/QtTrayIcon.h"
#include "dictation/AppStore.h"
#include "platform/PointerEvents.h"
#include "platform/linux/posix/FolderLock.h"
#include "platform/linux/qt/DBusSingleInstance.h"
#include "platform/linux/qt/QtText.h"
#include "platform/linux/qt/QuitSignals.h"
#include "service/LocalFiles.h"
#include "service/PlatformWording.h"

#include <QApplication>
#include <QCursor>
#include <QKeySequence>
#include <QMessageBox>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <functional>
#include <iostream>
#include <memory>
#include <vector>

using namespace kavo;

namespace {

// The application's id: its desktop file, icon and bus name.
constexpr const char* appId = "dk.quorrel.kavovoice";
// A hidden start (at login) with no tray to show the icon in would leave
// no way in: the dashboard opens after this long unless a tray came up.
constexpr int trayWaitMs = 10'000;

Rect rectOf(const QRect& rect) {
    return {{static_cast<double>(rect.x()), static_cast<double>(rect.y())},
            {static_cast<double>(rect.width()), static_cast<double>(rect.height())}};
}

// Where the popover of `size` opens: at the tray icon as the tray reports
// it now, or at the pointer when it reports nothing usable.
QPoint popoverPlace(const QtTrayIcon& tray, QSize size) {
    std::vector<PopoverPlacement::Area> screens;
    for (QScreen* screen : QGuiApplication::screens())
        screens.push_back({rectOf(screen->geometry()), rectOf(screen->availableGeometry())});
    const QPoint pointer = QCursor::pos();
    const Rect frame = PopoverPlacement::frame(
        tray.geometry().value_or(Rect{}),
        {static_cast<double>(pointer.x()), static_cast<double>(pointer.y())},
        {static_cast<double>(size.width()), static_cast<double>(size.height())}, screens);
    return {static_cast<int>(frame.minX()), static_cast<int>(frame.minY())};
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kavo-flow"));
    QApplication::setApplicationDisplayName(QStringLiteral("kavo flow"));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(appId));
    // A tray program lives on when its last window closes.
    QApplication::setQuitOnLastWindowClosed(false);
    const bool hidden = QApplication::arguments().contains(QStringLiteral("--hidden"));

    // Filled in once the dashboard exists; a launch that asks before then
    // finds nothing to show yet.
    std::function<void()> onActivate;
    DBusSingleInstance instance(appId, [&onActivate] {
        if (onActivate) onActivate();
    });
    if (instance.role() == DBusSingleInstance::Role::second) {
        std::string error;
        if (instance.activateFirst(error)) return 0;
        std::cerr << "kavo-flow: the running copy did not answer: " << error << '\n';
        return 1;
    }

    // The hard guard: one process owns the data folder, whatever the bus
    // says (two sessions of one user have two buses).
    const auto applicationSupport = LocalFiles::defaultApplicationSupport();
    const LocalFiles files(applicationSupport);
    try {
        files.prepare();
    } catch (const std::exception&) {
        // The session reports a folder it cannot use on its own pages.
    }
    const FolderLock lock(files.dataFolder());
    if (lock.outcome() == FolderLock::Outcome::heldByOther) {
        QMessageBox::critical(nullptr, qtText(PlatformWording::alreadyRunning),
                              qtText(PlatformWording::alreadyRunningDetail));
        return 1;
    }

    DesktopApp desktop({.applicationSupport = applicationSupport});
    AppStore& session = desktop.session();

    DashboardWindow dashboard(desktop.pageContext());
    AppLifecycle lifecycle(session, dashboard);
    onActivate = [&lifecycle] { lifecycle.openDashboard(Page::overview); };
    auto* preferencesShortcut = new QShortcut(QKeySequence(QStringLiteral("Ctrl+,")), &dashboard);
    QObject::connect(preferencesShortcut, &QShortcut::activated, &dashboard,
                     [&lifecycle] { lifecycle.openDashboard(Page::preferences); });

    MenuModel menu(session, desktop.keyboardLayout());
    PopoverWindow popover(menu);
    menu.openDashboard = [&popover, &lifecycle](Page page) {
        popover.hide();
        lifecycle.openDashboard(page);
    };
    menu.quit = [] { QCoreApplication::quit(); };
    popover.beforeOpening = [&session] { session.refreshPermissions(); };
    std::unique_ptr<QtTrayIcon> tray;
    auto atTheIcon = [&tray](QSize size) { return popoverPlace(*tray, size); };
    tray = std::make_unique<QtTrayIcon>(QtTrayIcon::Actions{
        .toggle = [&popover, atTheIcon] { popover.toggle(atTheIcon); },
        .showMenu = [&popover, atTheIcon] { popover.open(atTheIcon); },
        .preferences = [&lifecycle] { lifecycle.openDashboard(Page::preferences); },
        .quit = [] { QCoreApplication::quit(); },
    });
    // The popover closes when it loses the focus, and on any press outside
    // it: a click that comes before the window manager gave it the focus,
    // or on a desktop that takes no focus, would otherwise leave it open.
    // Presses on the icon are the icon's own (they open and close it).
    Subscription pressesWhileOpen;
    popover.onOpenChanged = [&popover, &pressesWhileOpen, &desktop, &tray](bool open) {
        pressesWhileOpen.cancel();
        if (!open) return;
        pressesWhileOpen =
            desktop.pointerEvents().watch([&popover, &tray](const PointerEvent& event) {
                if (event.kind != PointerEvent::Kind::button || !popover.isVisible()) return;
                const QPoint at = QCursor::pos();
                const auto icon = tray->geometry();
                const bool onIcon = icon && icon->contains({static_cast<double>(at.x()),
                                                            static_cast<double>(at.y())});
                if (!onIcon && !popover.frameGeometry().contains(at)) popover.hide();
            });
    };
    StatusController status(session, *tray);
    session.onChange = [&] {
        status.update();
        dashboard.refresh();
        popover.refresh();
    };

    QuitSignals signals([](int) { QCoreApplication::quit(); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [&lifecycle] {
        std::cerr << "kavo-flow: shutting down\n";
        lifecycle.terminate();
    });

    if (!hidden) {
        lifecycle.openDashboard(Page::overview);
    } else {
        QTimer::singleShot(trayWaitMs, &dashboard, [&lifecycle] {
            if (!QtTrayIcon::isTrayAvailable()) lifecycle.openDashboard(Page::overview);
        });
    }
    return QApplication::exec();
}
