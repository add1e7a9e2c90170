/*
 * Builds the popover's fixed-width column once in the constructor, wiring each button and switch
 * straight to a MenuModel call. After that it only changes texts and states. apply copies a
 * MenuState into the widgets, skips a state equal to the one shown last, and rebuilds the gesture
 * rows only when their part differs. refresh and open both read the state from the model. event
 * records the moment of each hide, which toggle then uses to ignore the icon click that caused the
 * hide, and reports opens and closes through onOpenChanged.
 */
#include "app/ui/PopoverWindow.h"

#include "app/MenuModel.h"
#include "app/MenuTexts.h"
#include "app/ui/BrandPainter.h"
#include "app/ui/DiscardLater.h"
#include "trakko/ui/Switch.h"
#include "platform/linux/qt/QtText.h"
#include "trakko/ui/Symbols.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kavo {

namespace {

// The width is fixed; the height follows the contents through adjustSize in apply.
constexpr int popoverWidth = 320;
// A click on the icon that arrives this soon after the popover closed on
// losing the focus is the same click: it must not open it again.
constexpr qint64 reopenGuardMs = 250;

// The colour for captions, hints and summaries, and the readiness line's fallback tone.
QColor secondary() {
    return QColor(0x6b, 0x6f, 0x6d);
}

// The secondary tone falls out of the switch to the same return as any value the switch does not
// list.
QColor toneColour(Readiness::Tone tone) {
    switch (tone) {
    case Readiness::Tone::pink:
        return BrandPainter::kavoPink();
    case Readiness::Tone::green:
        return QColor(0x1e, 0x8e, 0x3e);
    case Readiness::Tone::orange:
        return QColor(0xb3, 0x5c, 0x00);
    case Readiness::Tone::secondary:
        break;
    }
    return secondary();
}

// Labels are plain text, so model strings are never read as markup; the scale multiplies the
// inherited point size, which is left as it is at 1.0.
QLabel* label(const QString& text, QWidget* parent, const QColor& colour = BrandPainter::kavoInk(),
              double scale = 1.0, bool bold = false) {
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    QPalette palette = l->palette();
    palette.setColor(QPalette::WindowText, colour);
    l->setPalette(palette);
    QFont font = l->font();
    if (scale != 1.0) font.setPointSizeF(font.pointSizeF() * scale);
    font.setBold(bold);
    l->setFont(font);
    return l;
}

// The label is fixed to the glyph's size so the layout reserves exactly that square, and the
// pixmap is drawn at the parent's device pixel ratio.
QLabel* symbol(std::string_view name, QWidget* parent, int size = 16) {
    auto* l = new QLabel(parent);
    l->setPixmap(symbolPixmap(qtText(name), QSize(size, size), BrandPainter::kavoInk(),
                              parent->devicePixelRatioF()));
    l->setFixedSize(size, size);
    return l;
}

// A plain horizontal line; its colour comes from WindowText in its palette.
QFrame* rule(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    QPalette palette = line->palette();
    palette.setColor(QPalette::WindowText, QColor(0xe6, 0xdc, 0xe0));
    line->setPalette(palette);
    return line;
}

// A flat button made of a row of child widgets, which the clicks pass
// through to the button.
QPushButton* rowButton(QWidget* parent, QHBoxLayout*& row) {
    auto* button = new QPushButton(parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(
        QStringLiteral("QPushButton { text-align: left; border: none; padding: 4px; }"
                       "QPushButton:hover { background: rgba(184, 41, 97, 0.08);"
                       " border-radius: 6px; }"));
    // The row is handed back through the reference and is laid out on the button, so the caller
    // fills the button's face with widgets.
    row = new QHBoxLayout(button);
    row->setContentsMargins(6, 4, 6, 4);
    return button;
}

// Marks only the layout's direct widgets; widgets inside nested layouts return no widget from
// itemAt and are skipped.
void passClicksThrough(QLayout* layout) {
    for (int i = 0; i < layout->count(); ++i)
        if (QWidget* widget = layout->itemAt(i)->widget())
            widget->setAttribute(Qt::WA_TransparentForMouseEvents);
}

} // namespace

PopoverWindow::PopoverWindow(MenuModel& model)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , model_(model) {
    setWindowTitle(QStringLiteral("kavo flow"));
    setObjectName(QStringLiteral("popover"));
    setFixedWidth(popoverWidth);
    // It stays invalid until the first hide, so toggle's reopen guard cannot block the very first
    // open.
    sinceClosed_.invalidate();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 10);
    column->setSpacing(6);

    // Header.
    auto* name = new QLabel(this);
    // Rich text lets the two halves of the name take different colours. Both parts are
    // HTML-escaped, and the accessible name gives the joined plain text instead of the markup.
    name->setTextFormat(Qt::RichText);
    name->setText(
        QStringLiteral("<span style='color:%1'>%2</span><span style='color:%3'>%4</span>")
            .arg(BrandPainter::kavoInk().name(), qtText(MenuTexts::nameFirst).toHtmlEscaped(),
                 BrandPainter::kavoPink().name(), qtText(MenuTexts::nameSecond).toHtmlEscaped()));
    QFont nameFont = name->font();
    nameFont.setPointSizeF(nameFont.pointSizeF() * 1.35);
    nameFont.setBold(true);
    name->setFont(nameFont);
    name->setAccessibleName(qtText(MenuTexts::nameFirst) + qtText(MenuTexts::nameSecond));
    column->addWidget(name);
    readiness_ = label({}, this);
    readiness_->setObjectName(QStringLiteral("readiness"));
    column->addWidget(readiness_);
    column->addWidget(rule(this));

    // Usage.
    QHBoxLayout* usageRow = nullptr;
    usage_ = rowButton(this, usageRow);
    auto* usageText = new QVBoxLayout;
    usageText->setSpacing(1);
    auto* caption = label(qtText(MenuTexts::usageCaption), usage_, secondary(), 0.9);
    cost_ = label({}, usage_, BrandPainter::kavoInk(), 1.25, true);
    tokens_ = label({}, usage_, secondary(), 0.9);
    usageText->addWidget(caption);
    usageText->addWidget(cost_);
    usageText->addWidget(tokens_);
    usageRow->addLayout(usageText, 1);
    usageRow->addWidget(symbol(MenuTexts::opensSymbol, usage_, 14));
    // The caption and both figures sit in a nested layout that passClicksThrough cannot reach, so
    // they are made transparent here; otherwise a click on them would not reach the button.
    for (QWidget* w : {static_cast<QWidget*>(caption), static_cast<QWidget*>(cost_),
                       static_cast<QWidget*>(tokens_)})
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
    passClicksThrough(usageRow);
    usage_->setMinimumHeight(64);
    connect(usage_, &QPushButton::clicked, this, [this] { model_.showUsage(); });
    column->addWidget(usage_);
    column->addWidget(rule(this));

    // Voice.
    auto switchRow = [this, column](std::string_view symbolName, std::string_view title) {
        // Each switch row is a symbol, a title that takes the spare width, and a Switch given the
        // same title. Rows are added to the column in call order, and the Switch is returned for
        // wiring.
        auto* row = new QHBoxLayout;
        row->addWidget(symbol(symbolName, this));
        row->addWidget(label(qtText(title), this), 1);
        auto* toggle = new Switch(qtText(title), this);
        row->addWidget(toggle);
        column->addLayout(row);
        return toggle;
    };
    voice_ = switchRow(MenuTexts::voiceSymbol, MenuTexts::voice);
    connect(voice_, &Switch::clicked, this, [this](bool on) { model_.setVoiceEnabled(on); });
    smartText_ = switchRow(MenuTexts::smartTextSymbol, MenuTexts::smartText);
    connect(smartText_, &Switch::clicked, this, [this](bool on) { model_.setSmartText(on); });
    auto* keyRow = new QHBoxLayout;
    // Filled by apply from the state's key title; the hint beside it takes the spare width.
    keyTitle_ = label({}, this, BrandPainter::kavoInk(), 0.9, true);
    keyRow->addWidget(keyTitle_);
    keyRow->addWidget(label(qtText(MenuTexts::keyHint), this, secondary(), 0.9), 1);
    column->addLayout(keyRow);
    column->addWidget(rule(this));

    // Latest text.
    column->addWidget(label(qtText(MenuTexts::latestCaption), this, secondary(), 0.8, true));
    auto* latestRow = new QHBoxLayout;
    lastText_ = label({}, this);
    lastText_->setObjectName(QStringLiteral("lastText"));
    lastText_->setWordWrap(true);
    // Caps the latest text at three lines plus two pixels, so long text is cut off instead of
    // growing the popover.
    lastText_->setMaximumHeight(lastText_->fontMetrics().lineSpacing() * 3 + 2);
    lastText_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    latestRow->addWidget(lastText_, 1);
    copy_ = new QToolButton(this);
    copy_->setIcon(QIcon(symbolPixmap(qtText(MenuTexts::copySymbol), QSize(16, 16),
                                      BrandPainter::kavoInk(), devicePixelRatioF())));
    copy_->setAutoRaise(true);
    copy_->setAccessibleName(QStringLiteral("Kopiér"));
    copy_->setToolTip(QStringLiteral("Kopiér"));
    connect(copy_, &QToolButton::clicked, this, [this] { model_.copyLastText(); });
    // Top alignment keeps the copy button beside the first line when the text wraps.
    latestRow->addWidget(copy_, 0, Qt::AlignTop);
    column->addLayout(latestRow);
    column->addWidget(rule(this));

    // Redar.
    auto* redarRow = new QHBoxLayout;
    redarRow->addWidget(symbol("cursorarrow", this));
    redarRow->addWidget(label(qtText(MenuTexts::redar), this), 1);
    redar_ = new Switch(qtText(MenuTexts::redar), this);
    connect(redar_, &Switch::clicked, this, [this](bool on) { model_.setRedarEnabled(on); });
    redarRow->addWidget(redar_);
    column->addLayout(redarRow);
    // Emptied and refilled by rebuildGestureRows; it sits between the Redar switch and the next
    // rule.
    gestureRows_ = new QVBoxLayout;
    gestureRows_->setSpacing(3);
    column->addLayout(gestureRows_);
    column->addWidget(rule(this));

    // Into the dashboard, and out.
    auto linkButton = [this, column](std::string_view symbolName, std::string_view title,
                                     bool opens) {
        // Builds a row button with a symbol, a title and, when opens is set, a smaller opens
        // symbol. All of these are direct widgets of the row, so passClicksThrough covers every
        // one of them.
        QHBoxLayout* row = nullptr;
        QPushButton* button = rowButton(this, row);
        row->addWidget(symbol(symbolName, button));
        row->addWidget(label(qtText(title), button), 1);
        if (opens) row->addWidget(symbol(MenuTexts::opensSymbol, button, 12));
        passClicksThrough(row);
        button->setAccessibleName(qtText(title));
        button->setMinimumHeight(30);
        column->addWidget(button);
        return button;
    };
    connect(linkButton("clock.arrow.circlepath", MenuTexts::history, true), &QPushButton::clicked,
            this, [this] { model_.showHistory(); });
    connect(linkButton("slider.horizontal.3", MenuTexts::preferences, true), &QPushButton::clicked,
            this, [this] { model_.showPreferences(); });
    // This rule sets quit apart from the dashboard links above it.
    column->addWidget(rule(this));
    connect(linkButton(MenuTexts::quitSymbol, MenuTexts::quit, false), &QPushButton::clicked, this,
            [this] { model_.quitApp(); });
}

void PopoverWindow::refresh() {
    // Nothing is applied while it is hidden; open applies the current state before showing, so no
    // change is lost.
    if (!isVisible()) return;
    apply(model_.state());
}

void PopoverWindow::apply(const MenuState& state) {
    // An equal state returns at once, so refreshes from an unchanged model cost one comparison.
    // shown_ is empty before the first apply, which forces a full pass.
    if (shown_ == state) return;
    readiness_->setText(QString::fromStdString(state.readiness.line));
    QPalette palette = readiness_->palette();
    palette.setColor(QPalette::WindowText, toneColour(state.readiness.tone));
    readiness_->setPalette(palette);
    cost_->setText(QString::fromStdString(state.danishCost));
    tokens_->setText(QString::fromStdString(state.tokensLine));
    usage_->setAccessibleName(QString::fromStdString(state.usageAccessibleLabel));
    usage_->setToolTip(QString::fromStdString(state.usageHelp));
    voice_->setChecked(state.voiceEnabled);
    smartText_->setChecked(state.smartText);
    keyTitle_->setText(QString::fromStdString(state.keyTitle));
    lastText_->setText(QString::fromStdString(state.lastText));
    copy_->setEnabled(state.canCopy);
    redar_->setChecked(state.redarEnabled);
    // The gesture rows are rebuilt on the first apply and whenever the paused line or the rows
    // differ; other changes leave those widgets alone.
    if (!shown_ || shown_->redarPausedLine != state.redarPausedLine ||
        shown_->gestureRows != state.gestureRows)
        rebuildGestureRows(state);
    shown_ = state;
    // The width is fixed, so adjustSize fits the window's height to the new contents.
    adjustSize();
}

void PopoverWindow::rebuildGestureRows(const MenuState& state) {
    // The previous rows go to discardLater before the new ones are added.
    discardLater(gestureRows_);
    // A paused line replaces the rows: with it set, only that line is shown, whatever gestureRows
    // holds.
    if (state.redarPausedLine) {
        gestureRows_->addWidget(
            label(QString::fromStdString(*state.redarPausedLine), this, secondary(), 0.9));
        return;
    }
    for (const MenuState::GestureRow& row : state.gestureRows) {
        auto* line = new QWidget(this);
        auto* layout = new QHBoxLayout(line);
        // The 22-pixel left margin indents each gesture row from the column's edge.
        layout->setContentsMargins(22, 0, 0, 0);
        layout->addWidget(
            label(QString::fromStdString(row.title), line, BrandPainter::kavoInk(), 0.9));
        auto* summary = label(QString::fromStdString(row.summary), line, secondary(), 0.9);
        summary->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        layout->addWidget(summary, 1);
        gestureRows_->addWidget(line);
    }
}

void PopoverWindow::open(const std::function<QPoint(QSize)>& place) {
    if (isVisible()) return;
    // beforeOpening runs before the state is read, so whatever it refreshes in the model is what
    // apply shows.
    if (beforeOpening) beforeOpening();
    apply(model_.state());
    // The size is taken after apply, so place positions the popover for the content about to show.
    move(place(openSize()));
    show();
    raise();
    activateWindow();
}

void PopoverWindow::toggle(const std::function<QPoint(QSize)>& place) {
    if (isVisible()) {
        hide();
        return;
    }
    // Example: a click on the icon takes the focus, WindowDeactivate hides the popover and starts
    // sinceClosed_, and that click's activation arrives 40 ms later; 40 < 250, so it is ignored. A
    // click 300 ms after closing opens the popover.
    if (sinceClosed_.isValid() && sinceClosed_.elapsed() < reopenGuardMs) return;
    open(place);
}

QSize PopoverWindow::openSize() const {
    // The size hint is clamped between the minimum and maximum sizes; the fixed width makes both
    // bounds 320, so the width always comes out at 320.
    return sizeHint().expandedTo(minimumSize()).boundedTo(maximumSize());
}

bool PopoverWindow::event(QEvent* event) {
    // Losing activation hides the popover. The Hide event that follows starts the reopen guard and
    // reports the close, so Escape, toggle and deactivation all end the same way.
    if (event->type() == QEvent::WindowDeactivate && isVisible()) hide();
    if (event->type() == QEvent::Hide) {
        sinceClosed_.start();
        if (onOpenChanged) onOpenChanged(false);
    }
    if (event->type() == QEvent::Show && onOpenChanged) onOpenChanged(true);
    // Every event still goes on to QWidget, so normal handling is unchanged.
    return QWidget::event(event);
}

void PopoverWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PopoverWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0xe0, 0xd4, 0xd9), 1));
    painter.setBrush(BrandPainter::kavoCanvas());
    // The window is frameless, so it draws its own background and one-pixel border, inset half a
    // pixel to stay inside the window.
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace kavo
