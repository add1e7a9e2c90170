/*
 * Builds the gesture settings widget by wiring the model's callbacks to the controller,
 * registering factories for custom controls with the row renderer, and laying out a centred header
 * band above a SettingsScroll that renders the model's current page. Store changes reach
 * bringUpToDate through model_.changed and renderer_.afterAction, which update the controls in
 * place. Full rebuilds are scheduled when the tab changes, when the view is shown, when the
 * appearance changes, and when the catalog refreshes. A catalog refresh that arrives while the
 * user types or while the view is hidden is held back and applied later.
 */
#include "trakko/ui/TrakkoSettingsView.h"

#include "platform/linux/qt/QtText.h"
#include "trakko/TrakkoController.h"
#include "trakko/ui/ColorWell.h"
#include "trakko/ui/GestureCards.h"
#include "trakko/ui/LetterField.h"
#include "trakko/ui/ModifierButtons.h"
#include "trakko/ui/SettingsPalette.h"
#include "trakko/ui/ShortcutEditor.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace kavo {

TrakkoSettingsView::TrakkoSettingsView(TrakkoController& controller, const KeyboardLayout& layout,
                                       AppLanguage language, QWidget* parent)
    : QWidget(parent)
    , controller_(controller)
    , keyboard_(layout)
    , language_(language)
    , model_(controller.store(), controller.catalog(), layout, controller.keyState(), language) {
    // Auto-fill with the Window role makes the palette chosen in followAppearance paint the
    // background too.
    setMinimumSize(680, 640);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);

    model_.testGesture = [this](Gesture gesture) { controller_.testGesture(gesture); };
    model_.previewGlow = [this] { controller_.previewGlow(); };
    UpdateController& updates = controller.updates();
    if (updates.isAvailable()) {
        model_.version = updates.version();
        model_.updateHost = updates.host();
        model_.checkUpdates = [this] { controller_.updates().check(); };
        // A check that starts or ends comes as a change of the controller,
        // which refreshes this view.
        model_.setCheckingUpdates(updates.checking());
    }
    model_.changed = [this] { bringUpToDate(); };
    // The hook lives in the catalog, so it checks the view through a QPointer. The flag passed
    // asks the model to hold the refresh back while the user types or the view is hidden, and a
    // true result schedules a rebuild.
    controller.catalog().onRefresh = [view = QPointer(this)] {
        if (!view) return;
        if (view->model_.catalogRefreshed(view->userTyping() || !view->isVisible()))
            view->scroll_->scheduleRebuild();
    };

    renderer_.afterAction = [this] { bringUpToDate(); };
    // Each custom control kind of the model maps to a factory; the shortcut editor's factory reads
    // keyboard_ and language_ from this view.
    renderer_.addCustom(
        TrakkoSettingsModel::gestureCards,
        [](const SettingsControl&, QWidget* parent) { return new GestureCards(parent); });
    renderer_.addCustom(TrakkoSettingsModel::shortcutEditor,
                        [this](const SettingsControl&, QWidget* parent) {
                            return new ShortcutEditor(keyboard_, language_, parent);
                        });
    renderer_.addCustom(
        TrakkoSettingsModel::modifierButtons,
        [](const SettingsControl&, QWidget* parent) { return new ModifierButtons(parent); });
    renderer_.addCustom(
        TrakkoSettingsModel::letterField,
        [](const SettingsControl&, QWidget* parent) { return new LetterField(parent); });
    renderer_.addCustom(
        TrakkoSettingsModel::colorWell,
        [](const SettingsControl&, QWidget* parent) { return new ColorWell(parent); });

    auto* layoutBox = new QVBoxLayout(this);
    layoutBox->setContentsMargins(0, 22, 0, 0);
    layoutBox->setSpacing(20);

    // The header lines up with the groups under it, scroll bar or not.
    headerBand_ = new QWidget(this);
    auto* band = new QHBoxLayout(headerBand_);
    band->setContentsMargins(0, 0, 0, 0);
    auto* header = new QWidget(headerBand_);
    // The header has the same fixed width as the groups, so its title and switch line up with
    // them; eventFilter keeps that true when the scroll bar appears.
    header->setFixedWidth(SettingsScroll::groupWidth);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(4, 0, 4, 0);
    auto* title = new QLabel(qtText(model_.headerTitle()), header);
    QFont medium = title->font();
    medium.setPixelSize(12);
    medium.setWeight(QFont::Medium);
    title->setFont(medium);
    headerRow->addWidget(title);
    headerRow->addStretch(1);
    headerSwitch_ = renderer_.renderControl(model_.headerSwitch(), header);
    headerRow->addWidget(headerSwitch_);
    band->addWidget(header, 0, Qt::AlignHCenter);
    layoutBox->addWidget(headerBand_);

    scroll_ = new SettingsScroll(renderer_, [this] { return model_.page(); }, this);
    // A rebuild makes the controls anew, so the scroll bar style is taken again from the current
    // palette and the header switch is brought in line with the store.
    scroll_->afterRebuild = [this] {
        scroll_->verticalScrollBar()->setStyleSheet(SettingsPalette::scrollBarStyle(palette()));
        renderer_.refreshControl(model_.headerSwitch());
    };
    scroll_->verticalScrollBar()->installEventFilter(this);
    layoutBox->addWidget(scroll_, 1);

    // A catalog refresh held back while the user typed goes in as soon as
    // the focus leaves the field.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget*) {
        // The pending refresh goes in only once nothing is being typed, the view is visible and
        // the model agrees that editing has ended.
        if (model_.refreshPending() && !userTyping() && isVisible() && model_.editingEnded())
            scroll_->scheduleRebuild();
    });

    // On this first call appearance_ is still unset, so the palette is set without scheduling a
    // rebuild, and render then draws the page at once.
    followAppearance();
    scroll_->render();
}

TrakkoSettingsView::~TrakkoSettingsView() {
    // Clearing the hook stops the catalog from calling back into a destroyed view.
    controller_.catalog().onRefresh = nullptr;
}

void TrakkoSettingsView::showSection(int section) {
    // Out-of-range sections and the page already on show leave everything untouched.
    if (section < 0 || section >= TrakkoSettingsModel::pageCount) return;
    if (section != model_.selectedTab()) {
        // The focus is cleared before the tab changes, so no field of the old page keeps the
        // keyboard focus once that page is gone.
        if (QWidget* focused = window()->focusWidget()) focused->clearFocus();
        model_.selectTab(section);
        scroll_->scheduleRebuild(true);
    }
}

void TrakkoSettingsView::refresh() {
    bringUpToDate();
}

bool TrakkoSettingsView::userTyping() const {
    QWidget* focused = QApplication::focusWidget();
    // For example, focus in a QLineEdit of this view gives true, and so does a button inside a
    // ShortcutEditor, found by walking up the parents; focus outside this view gives false.
    if (!focused || !isAncestorOf(focused)) return false;
    if (dynamic_cast<QLineEdit*>(focused) || dynamic_cast<QTextEdit*>(focused) ||
        dynamic_cast<QPlainTextEdit*>(focused))
        return true;
    for (QWidget* up = focused; up && up != this; up = up->parentWidget())
        if (dynamic_cast<ShortcutEditor*>(up)) return true;
    return false;
}

bool TrakkoSettingsView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == scroll_->verticalScrollBar() &&
        (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        // For example, a scroll bar that shows at 12 pixels gives the header band a right margin
        // of 12, so the header centres in the same width as the narrowed viewport; on hide the
        // margin goes back to 0.
        const int width = event->type() == QEvent::Show ? scroll_->verticalScrollBar()->width() : 0;
        headerBand_->layout()->setContentsMargins(0, 0, width, 0);
    }
    return QWidget::eventFilter(watched, event);
}

void TrakkoSettingsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The model decides whether a refresh held back while hidden now needs a rebuild.
    if (model_.shown()) scroll_->scheduleRebuild();
}

void TrakkoSettingsView::bringUpToDate() {
    // A check that starts or ends is known only through the controller, so its state is read again
    // on each update.
    model_.setCheckingUpdates(controller_.updates().checking());
    followAppearance();
    renderer_.refreshControl(model_.headerSwitch());
    scroll_->refresh();
}

void TrakkoSettingsView::followAppearance() {
    const std::string appearance = controller_.store().motion.appearance;
    // Any value other than "system" or "dark", such as "blue", is treated as "light". An unchanged
    // kind returns early, so repeated refreshes do not rebuild the page.
    const std::string kind = appearance == "system" || appearance == "dark" ? appearance : "light";
    if (kind == appearance_) return;
    const bool first = appearance_.empty();
    appearance_ = kind;
    // "system" drops the view's own palette and goes back to a default QPalette.
    if (kind == "system")
        setPalette(QPalette());
    else
        setPalette(SettingsPalette::forAppearance(kind, QApplication::palette()));
    // Style sheets take palette colours when a control is made: the page is
    // made anew in the new colours.
    if (!first) scroll_->scheduleRebuild();
}

} // namespace kavo
