/*
 * Implements the recording capsule window. The constructor makes a frameless, always-on-top tool
 * window that never takes focus, and it is either translucent or masked to its rounded shape.
 * `render` copies a `CapsuleState` into `state_`, passes each button's text, glyph and visibility
 * to the button, and schedules a repaint. `paintEvent` draws the glass, then chooses by
 * `state_.mode` between level bars, three pulsing dots or an outcome text. `orderFront` turns a
 * desktop-space origin into Qt coordinates before showing the window, and mouse press, move and
 * release drag the window by a stored offset.
 */
#include "dictation/ui/CapsuleWidget.h"

#include "dictation/ui/CapsuleButton.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QScreen>
#include <algorithm>
#include <array>
#include <cmath>

namespace kavo {

namespace {

constexpr int panelWidth = static_cast<int>(CapsulePanel::width);
constexpr int panelHeight = static_cast<int>(CapsulePanel::height);
constexpr double cornerRadius = 29;
// Full height in pixels of each of the ten bars at rest; `paintBars` scales these, and a bar is
// never drawn shorter than 4 px.
constexpr std::array<double, 10> barPeaks{5, 14, 19, 12, 23, 29, 20, 13, 8, 4};

QString text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// When both flags are set, the microphone wins over the check, and with neither flag the glyph is
// a cross.
void apply(CapsuleButton& button, const CapsuleButtonState& state) {
    button.setToolTip(text(state.toolTip));
    button.setAccessibleName(text(state.accessibleName));
    button.setText(text(state.title));
    button.setGlyph(state.showsMicrophone ? CapsuleButton::Glyph::microphone
                    : state.showsCheck    ? CapsuleButton::Glyph::check
                                          : CapsuleButton::Glyph::cross);
    button.setVisible(!state.hidden);
}

} // namespace

CapsuleWidget::CapsuleWidget(bool compositing)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus | Qt::X11BypassWindowManagerHint)
    , compositing_(compositing)
    , left_(new CapsuleButton(false, this))
    , right_(new CapsuleButton(true, this)) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(panelWidth, panelHeight);
    if (compositing_) {
        setAttribute(Qt::WA_TranslucentBackground);
    } else {
        // The mask is cut from `rect()`, so `setFixedSize` must already have run; the rounded path
        // is flattened to a polygon because a `QRegion` covers whole pixels only.
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
        setMask(QRegion(shape.toFillPolygon().toPolygon()));
    }
    // Both buttons are 36 px squares 11 px below the top edge; the left one reports `onClose`, the
    // right one `onPrimary`.
    left_->setGeometry(12, 11, 36, 36);
    right_->setGeometry(148, 11, 36, 36);
    // The callbacks are checked at click time, so they may be set after construction or left
    // empty.
    QObject::connect(left_, &QAbstractButton::clicked, this, [this] {
        if (onClose) onClose();
    });
    QObject::connect(right_, &QAbstractButton::clicked, this, [this] {
        if (onPrimary) onPrimary();
    });
}

void CapsuleWidget::render(const CapsuleState& state) {
    state_ = state;
    setToolTip(text(state.toolTip));
    setAccessibleName(text(state.accessibleName));
    apply(*left_, state.left);
    apply(*right_, state.right);
    // Only schedules a repaint; `paintEvent` reads the copy held in `state_`.
    update();
}

void CapsuleWidget::orderFront(Point origin) {
    // Desktop space has its origin at the bottom left of the primary
    // display; Qt's at the top left.
    const QScreen* primary = QGuiApplication::primaryScreen();
    // Flips y against the primary display's bottom edge. For a screen 1080 px high, `bottom()` is
    // 1079, so the bottom edge is 1080, and origin.y 40 puts the window's top at 1080 - 40 -
    // `panelHeight`.
    const int primaryBottom = primary ? primary->geometry().bottom() + 1 : panelHeight;
    move(static_cast<int>(std::lround(origin.x)),
         primaryBottom - static_cast<int>(std::lround(origin.y)) - panelHeight);
    show();
    QWidget::raise();
}

void CapsuleWidget::raise() {
    QWidget::raise();
}

void CapsuleWidget::orderOut() {
    hide();
}

bool CapsuleWidget::isVisible() const {
    return QWidget::isVisible();
}

void CapsuleWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());

    // The dark glass, then a faint light gradient and rim on it.
    painter.setPen(Qt::NoPen);
    // The body is slightly see-through only when a compositor blends it.
    painter.setBrush(QColor::fromRgbF(0, 0, 0, compositing_ ? 0.92 : 1.0));
    painter.drawRoundedRect(bounds, cornerRadius, cornerRadius);
    QLinearGradient sheen(bounds.topLeft(), bounds.bottomLeft());
    sheen.setColorAt(0, QColor::fromRgbF(1, 1, 1, 0.12));
    sheen.setColorAt(1, QColor::fromRgbF(1, 1, 1, 0.075));
    painter.setBrush(sheen);
    painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.38), 1.5));
    // The inset of 2 px with radius 27 (29 - 2) keeps the rim concentric with the outer curve.
    painter.drawRoundedRect(bounds.adjusted(2, 2, -2, -2), 27, 27);

    switch (state_.mode) {
    case CapsuleMode::ready:
    case CapsuleMode::failed:
        paintOutcome(painter);
        break;
    case CapsuleMode::processing:
        paintDots(painter);
        break;
    case CapsuleMode::idle:
    case CapsuleMode::recording:
        paintBars(painter);
        break;
    }
}

void CapsuleWidget::paintBars(QPainter& painter) const {
    const bool recording = state_.mode == CapsuleMode::recording;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(1, 1, 1, recording ? 1.0 : 0.8));
    for (std::size_t i = 0; i < barPeaks.size(); ++i) {
        const double index = static_cast<double>(i);
        // When recording, the sine term runs from 0.2 to 1.0, and each bar's phase is shifted by
        // 1.1 radians. At level 0.5 the factor is 0.9, so f runs from 0.43 to 1.15, and a bar can
        // pass its peak. When idle, f is 0.65, and the 5 px bar (3.25) is raised to 4 px.
        const double f = recording ? std::min(state_.level * 1.8, 1.0) *
                                             (std::sin(index * 1.1 + state_.time * 7) * 0.4 + 0.6) +
                                         0.25
                                   : 0.65;
        const double h = std::max(f * barPeaks[i], 4.0);
        // Bars start at x 58, spaced 7.8 px apart, are 4 px wide and centred vertically.
        painter.drawRoundedRect(QRectF(58 + 7.8 * index, (panelHeight - h) / 2, 4, h), 2, 2);
    }
}

void CapsuleWidget::paintDots(QPainter& painter) const {
    painter.setPen(Qt::NoPen);
    for (int k = 0; k < 3; ++k) {
        // Alpha swings between 0.3 and 1.0; each dot lags the one before it by 1 radian, so the
        // dots pulse in turn.
        const double alpha = 0.3 + 0.35 * (std::sin(5 * state_.time - k) + 1);
        painter.setBrush(QColor::fromRgbF(1, 1, 1, std::clamp(alpha, 0.0, 1.0)));
        // Dot centres sit at x 81, 95 and 109.
        painter.drawEllipse(QRectF(81 + 14 * k - 3, panelHeight / 2.0 - 3, 6, 6));
    }
}

void CapsuleWidget::paintOutcome(QPainter& painter) const {
    const bool ready = state_.mode == CapsuleMode::ready;
    QFont title = font();
    title.setPixelSize(12);
    painter.setFont(title);
    painter.setPen(Qt::white);
    // Laid out from the bottom edge, as the panel's measures are given.
    painter.drawText(QRectF(55, panelHeight - 28 - 17, 86, 17), Qt::AlignCenter,
                     ready ? QStringLiteral("Kopieret") : QStringLiteral("Prøv igen"));
    QFont subtitle = font();
    subtitle.setPixelSize(10);
    painter.setFont(subtitle);
    painter.setPen(QColor::fromRgbF(1, 1, 1, 0.55));
    // A ready capsule shows the paste shortcut under its title.
    painter.drawText(QRectF(55, panelHeight - 13 - 13, 86, 13), Qt::AlignCenter,
                     ready ? text(state_.pasteShortcut) : QStringLiteral("Optagelse"));
}

void CapsuleWidget::mousePressEvent(QMouseEvent* event) {
    // Records the press point relative to the window, for the left button only.
    if (event->button() == Qt::LeftButton) dragOffset_ = event->position().toPoint();
}

void CapsuleWidget::mouseMoveEvent(QMouseEvent* event) {
    // Keeps the press point under the pointer: a press at (20,10) with the pointer at (500,900)
    // puts the window's top left at (480,890).
    if (dragOffset_ && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - *dragOffset_);
}

void CapsuleWidget::mouseReleaseEvent(QMouseEvent*) {
    // Any button's release ends the drag.
    dragOffset_.reset();
}

} // namespace kavo
