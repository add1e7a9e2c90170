/*
 * Builds the dashboard's main window and keeps it in step with the session's store. The
 * constructor lays out a fixed-width sidebar (brand, page entries, record button) beside a detail
 * column (title, subtitle, error banner, stacked pages), then calls rebuildSidebar and refresh.
 * refresh reads the page, the phase and the error from the store. If the page is already on show,
 * it only refreshes that view; otherwise it switches the stack, has pageFor build the view on its
 * first visit and rebuilds the sidebar so the checked entry follows.
 */
#include "app/ui/DashboardWindow.h"

#include "app/ui/BrandPainter.h"
#include "app/ui/DashboardPage.h"
#include "app/ui/DashboardPages.h"
#include "app/ui/DiscardLater.h"
#include "dictation/AppStore.h"
#include "platform/linux/qt/QtText.h"
#include "trakko/ui/Symbols.h"

#include <QCursor>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace kavo {

namespace {

// The size asked for on first show, before the screen bounds it.
constexpr int defaultWidth = 1140;
constexpr int defaultHeight = 810;
// Never more of the screen than this on first show.
constexpr double screenShare = 0.9;

// The gesture settings' five entries share one view.
std::size_t indexOf(Page page) {
    // The result indexes pageWidgets_. Pages other than these four use their own enum value as the
    // index.
    switch (page) {
    case Page::redarGestures:
    case Page::redarShortcuts:
    case Page::redarIgnored:
    case Page::redarGeneral:
        return static_cast<std::size_t>(Page::trakko);
    default:
        return static_cast<std::size_t>(page);
    }
}

} // namespace

DashboardWindow::DashboardWindow(const PageContext& context)
    : context_(context)
    , store_(context.session) {
    setWindowTitle(QStringLiteral("kavo flow"));
    setObjectName(QStringLiteral("dashboard"));
    // The window icon is rendered from the app icon at 256 px; the sidebar mark below uses the
    // same painter at 36 px.
    setWindowIcon(QIcon(QPixmap::fromImage(BrandPainter::appIcon(256))));

    auto* central = new QWidget(this);
    auto* columns = new QHBoxLayout(central);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(0);

    auto* sidebar = new QWidget(central);
    sidebar->setObjectName(QStringLiteral("sidebar"));
    sidebar->setFixedWidth(240);
    // Auto-fill is needed for the palette's Window colour to be painted behind the sidebar.
    sidebar->setAutoFillBackground(true);
    QPalette sidebarPalette = sidebar->palette();
    sidebarPalette.setColor(QPalette::Window, BrandPainter::kavoCanvas());
    sidebar->setPalette(sidebarPalette);
    auto* side = new QVBoxLayout(sidebar);
    side->setContentsMargins(16, 18, 16, 16);

    auto* brand = new QHBoxLayout;
    auto* mark = new QLabel(sidebar);
    mark->setPixmap(QPixmap::fromImage(BrandPainter::appIcon(36)));
    brand->addWidget(mark);
    auto* name = new QLabel(QStringLiteral("<b>kavo flow</b><br><small>Lavet til dit flow</small>"),
                            sidebar);
    brand->addWidget(name, 1);
    side->addLayout(brand);
    side->addSpacing(14);

    // entries_ holds only the page entries, so rebuildSidebar can empty it without touching the
    // brand or the record button.
    entries_ = new QVBoxLayout;
    entries_->setSpacing(2);
    side->addLayout(entries_);
    side->addStretch(1);

    record_ = new QPushButton(sidebar);
    record_->setObjectName(QStringLiteral("record"));
    // The click only toggles recording; the button's label follows the phase on the next
    // refresh().
    QObject::connect(record_, &QPushButton::clicked, this, [this] { store_.toggleRecording(); });
    side->addWidget(record_);
    columns->addWidget(sidebar);

    auto* detail = new QWidget(central);
    auto* detailColumn = new QVBoxLayout(detail);
    detailColumn->setContentsMargins(32, 24, 32, 24);
    title_ = new QLabel(detail);
    QFont titleFont = title_->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.8);
    titleFont.setBold(true);
    title_->setFont(titleFont);
    subtitle_ = new QLabel(detail);
    subtitle_->setWordWrap(true);
    detailColumn->addWidget(title_);
    detailColumn->addWidget(subtitle_);

    // The session's error, until the user closes it.
    banner_ = new QWidget(detail);
    banner_->setObjectName(QStringLiteral("errorBanner"));
    banner_->setAutoFillBackground(true);
    QPalette bannerPalette = banner_->palette();
    bannerPalette.setColor(QPalette::Window, BrandPainter::kavoBlush());
    bannerPalette.setColor(QPalette::WindowText, BrandPainter::kavoInk());
    banner_->setPalette(bannerPalette);
    auto* bannerRow = new QHBoxLayout(banner_);
    bannerRow->setContentsMargins(12, 8, 8, 8);
    bannerText_ = new QLabel(banner_);
    bannerText_->setWordWrap(true);
    // Plain text keeps markup in an error message from being interpreted, and selectable text lets
    // the user copy it.
    bannerText_->setTextFormat(Qt::PlainText);
    bannerText_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    bannerRow->addWidget(bannerText_, 1);
    auto* closeBanner = new QToolButton(banner_);
    closeBanner->setAutoRaise(true);
    closeBanner->setIcon(QIcon(symbolPixmap(QStringLiteral("xmark"), QSize(12, 12),
                                            BrandPainter::kavoInk(), devicePixelRatioF())));
    closeBanner->setAccessibleName(QStringLiteral("Luk besked"));
    closeBanner->setToolTip(QStringLiteral("Luk besked"));
    // Closing clears the session's error. The banner itself is hidden by refresh(), which shows it
    // exactly when an error is set.
    QObject::connect(closeBanner, &QToolButton::clicked, this,
                     [this] { store_.store().setError(std::nullopt); });
    bannerRow->addWidget(closeBanner, 0, Qt::AlignTop);
    banner_->hide();
    detailColumn->addWidget(banner_);
    pages_ = new QStackedWidget(detail);
    detailColumn->addWidget(pages_, 1);
    columns->addWidget(detail, 1);
    setCentralWidget(central);
    // This minimum also sets the smallest size placeOnFirstShow may choose.
    setMinimumSize(760, 520);

    rebuildSidebar();
    refresh();
}

// Rebuilds the entry buttons from sidebar_'s current entries and checks the one for shown_.
void DashboardWindow::rebuildSidebar() {
    // The clicked entry may be among them.
    discardLater(entries_);
    for (const SidebarModel::Entry& entry : sidebar_.entries()) {
        auto* row = new QHBoxLayout;
        // Child entries are indented 18 px under their head.
        row->setContentsMargins(entry.isChild ? 18 : 0, 0, 0, 0);
        // The button is made without a parent; it goes to the sidebar once its row joins entries_.
        auto* button = new QPushButton(qtText(title(entry.page)));
        button->setIcon(QIcon(symbolPixmap(qtText(icon(entry.page)), QSize(16, 16),
                                           BrandPainter::kavoInk(), devicePixelRatioF())));
        button->setFlat(true);
        button->setCheckable(true);
        button->setChecked(entry.page == shown_);
        button->setStyleSheet(QStringLiteral("text-align: left; padding: 6px 8px;"));
        button->setAccessibleName(qtText(title(entry.page)));
        const Page page = entry.page;
        // A click switches the session's page and refreshes at once. That refresh rebuilds the
        // sidebar and so discards this very button, which is why discardLater defers the deletion.
        QObject::connect(button, &QPushButton::clicked, this, [this, page] {
            store_.setPage(page);
            refresh();
        });
        row->addWidget(button, 1);
        // Only head entries get the fold arrow, which points down when the head is expanded.
        if (entry.isHead) {
            auto* fold = new QToolButton;
            fold->setArrowType(entry.expanded ? Qt::DownArrow : Qt::RightArrow);
            fold->setAutoRaise(true);
            fold->setAccessibleName(
                QString::fromStdString(SidebarModel::foldButtonName(page, entry.expanded)));
            QObject::connect(fold, &QToolButton::clicked, this, [this, page] {
                sidebar_.toggle(page);
                // The button that was clicked goes away with the rebuild:
                // rebuild once its signal has returned.
                QTimer::singleShot(0, this, [this] { rebuildSidebar(); });
            });
            row->addWidget(fold);
        }
        entries_->addLayout(row);
    }
}

void DashboardWindow::refresh() {
    const Page page = store_.page();
    record_->setText(store_.phase() == AppStore::Phase::recording ? QStringLiteral("Afslut")
                                                                  : QStringLiteral("Indtal"));
    const auto& error = store_.store().error();
    // The text is replaced only when an error exists, so a closed banner keeps its old text while
    // it is hidden.
    if (error) bannerText_->setText(qtText(*error));
    banner_->setVisible(error.has_value());
    // When the page is the same and its view is built, only that view is refreshed. The sidebar
    // and the title stay untouched, so what the user is typing in the page is not disturbed.
    if (page == shown_ && pageWidgets_[indexOf(page)]) {
        pageWidgets_[indexOf(page)]->refresh();
        return;
    }
    // Otherwise this is a page switch, even between two gesture entries that share a view.
    // Example: going from redarGestures to redarIgnored, pageFor returns the same view and
    // pageShown moves it to the ignored section.
    shown_ = page;
    title_->setText(qtText(title(page)));
    subtitle_->setText(qtText(subtitle(page)));
    DashboardPage* view = pageFor(page);
    pages_->setCurrentWidget(view);
    view->pageShown(page);
    view->refresh();
    // The sidebar is rebuilt last, so the checked entry is the new shown_.
    rebuildSidebar();
}

DashboardPage* DashboardWindow::pageFor(Page page) {
    // A reference into the array, so the assignment below fills the slot for later visits.
    DashboardPage*& view = pageWidgets_[indexOf(page)];
    if (!view) {
        // Pages are built on their first visit.
        view = makeDashboardPage(page, context_, pages_);
        // The object name is the title of the page that first built the view. For the gesture
        // slot, that is whichever gesture entry was visited first.
        view->setObjectName(qtText(title(page)));
        pages_->addWidget(view);
    }
    return view;
}

DashboardPage* DashboardWindow::pageView(Page page) const {
    // Null for a page whose view has not been built yet.
    return pageWidgets_[indexOf(page)];
}

void DashboardWindow::placeOnFirstShow() {
    // Runs once, so later shows keep whatever size and place the user left.
    if (placed_) return;
    placed_ = true;
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen) screen = QGuiApplication::primaryScreen();
    QSize size(defaultWidth, defaultHeight);
    if (screen) {
        const QRect area = screen->availableGeometry();
        // The size is bounded to 90 % of the available area, then raised to the minimum size.
        // Example: a 1280×720 area bounds it to 1152×648, giving 1140×648, centred in the area.
        size = size.boundedTo(QSize(static_cast<int>(area.width() * screenShare),
                                    static_cast<int>(area.height() * screenShare)));
        size = size.expandedTo(minimumSize());
        resize(size);
        move(area.center() - QPoint(size.width() / 2, size.height() / 2));
    } else {
        // With no screen at all, the default size is used and the position is left to the window
        // system.
        resize(size);
    }
}

void DashboardWindow::showOrRaise() {
    // Placement comes before show(), so the first frame appears at its final size and place.
    placeOnFirstShow();
    refresh();
    // A minimised window is restored to its normal state before it is shown and raised.
    if (isMinimized()) showNormal();
    show();
    raise();
}

void DashboardWindow::activate() {
    // Only asks for activation; it neither shows nor raises the window.
    activateWindow();
}

} // namespace kavo
