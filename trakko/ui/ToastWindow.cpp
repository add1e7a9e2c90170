/*
 * Builds the capsule-shaped toast overlay from a ToastLayout: a fixed-size window holding the app
 * icon, the title and, when a visibility is given, an eye symbol, laid out in one centred row.
 * With compositing the background is translucent and painted with alpha; without it a mask cuts
 * the window to the capsule and the fill is opaque. labelFont() gives the title font.
 */
#include "trakko/ui/ToastWindow.h"

#include "trakko/ui/OverlayWindow.h"
#include "trakko/ui/Symbols.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <algorithm>
#include <cmath>

namespace kavo {

namespace {

constexpr int symbolSize = static_cast<int>(ToastLayout::iconSize);
constexpr int spacing = static_cast<int>(ToastLayout::spacing);

QString text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// The app's icon from the icon theme or its file, scaled down to fit.
QPixmap appIcon(const AppIcon& icon, const QColor& symbolColor, double devicePixelRatio) {
    // The theme name is tried first, then the file; if both fail or yield a null pixmap, the
    // cursor-arrow symbol in the text colour stands in.
    QIcon found;
    if (!icon.themeName.empty()) found = QIcon::fromTheme(text(icon.themeName));
    if (found.isNull() && !icon.file.empty()) found = QIcon(text(icon.file));
    const QSize size(symbolSize, symbolSize);
    if (!found.isNull()) {
        QPixmap pixmap = found.pixmap(size, devicePixelRatio);
        if (!pixmap.isNull()) return pixmap;
    }
    return symbolPixmap(QStringLiteral("cursorarrow"), size, symbolColor, devicePixelRatio);
}

QPainterPath capsule(const QRectF& bounds) {
    QPainterPath path;
    // A radius of half the height turns both ends into full semicircles.
    const double radius = bounds.height() / 2;
    path.addRoundedRect(bounds, radius, radius);
    return path;
}

} // namespace

QFont ToastWindow::labelFont() {
    QFont font = QApplication::font();
    // Points are logical pixels here, as everywhere in the layout.
    font.setPixelSize(static_cast<int>(ToastLayout::labelPointSize));
    font.setWeight(QFont::Medium);
    return font;
}

ToastWindow::ToastWindow(const ToastLayout& layout, bool compositing)
    : compositing_(compositing)
    , icon_(new QLabel(this))
    , label_(new QLabel(this)) {
    makeOverlay(*this);
    // The frame is rounded to whole pixels and fixed, so the window cannot be resized away from
    // the layout.
    const int width = static_cast<int>(std::lround(layout.frame.width()));
    const int height = static_cast<int>(std::lround(layout.frame.height()));
    setFixedSize(width, height);
    setWindowTitle(text(layout.windowTitle));
    setAccessibleName(text(layout.windowTitle));
    if (compositing_) {
        setAttribute(Qt::WA_TranslucentBackground);
    } else {
        // Without a compositor a translucent background would show as solid, so a mask trims the
        // corners instead.
        setMask(QRegion(capsule(QRectF(rect())).toFillPolygon().toPolygon()));
    }

    const QColor labelColor = palette().color(QPalette::WindowText);
    QColor secondary = labelColor;
    // The eye is drawn in the text colour at 55% opacity.
    secondary.setAlphaF(0.55);
    const double ratio = devicePixelRatioF();

    icon_->setPixmap(appIcon(layout.icon, labelColor, ratio));
    icon_->setAlignment(Qt::AlignCenter);

    // The name gives way first: it gets what the icons leave and is cut at
    // the end.
    const double margin =
        layout.visibility ? ToastLayout::marginWithEye : ToastLayout::marginWithoutEye;
    const QFont font = labelFont();
    const QString title = text(layout.title);
    // Example: a window 300 wide with a margin of 100 leaves at most 200; a title needing 150.2
    // gets 151, one needing 240 gets 200 and is cut with an ellipsis.
    const double natural = std::ceil(QFontMetricsF(font).horizontalAdvance(title));
    const int labelWidth =
        std::max(0, static_cast<int>(std::min(natural, std::floor(width - margin))));
    label_->setFont(font);
    label_->setText(QFontMetricsF(font).elidedText(title, Qt::ElideRight, labelWidth));
    // The accessible name keeps the full title even when the shown text is cut.
    label_->setAccessibleName(title);

    if (layout.visibility) {
        eye_ = new QLabel(this);
        const bool shown = *layout.visibility == FeedbackVisibility::shown;
        eye_->setPixmap(symbolPixmap(shown ? QStringLiteral("eye") : QStringLiteral("eye.slash"),
                                     QSize(symbolSize, symbolSize), secondary, ratio));
        eye_->setAccessibleDescription(text(layout.eyeDescription));
    }

    // Icon, name and eye in a row, 10 apart, in the middle of the capsule.
    const int row = symbolSize + spacing + labelWidth + (eye_ ? spacing + symbolSize : 0);
    // The row starts at half the space it leaves, so it sits in the middle horizontally.
    int x = (width - row) / 2;
    // The symbols are centred by their own size and the label by its line height.
    const int symbolTop = (height - symbolSize) / 2;
    icon_->setGeometry(x, symbolTop, symbolSize, symbolSize);
    x += symbolSize + spacing;
    const int labelHeight = static_cast<int>(std::ceil(QFontMetricsF(font).height()));
    label_->setGeometry(x, (height - labelHeight) / 2, labelWidth, labelHeight);
    x += labelWidth + spacing;
    if (eye_) eye_->setGeometry(x, symbolTop, symbolSize, symbolSize);

    move(overlayPosition(layout.frame));
}

void ToastWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // No blurred glass on X11: the window colour, a little translucent where
    // a compositor can show what lies behind, with a faint rim.
    QColor fill = palette().color(QPalette::Window);
    // Only with compositing is the fill made 94% opaque; under the mask it stays solid.
    if (compositing_) fill.setAlphaF(0.94);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    const QRectF bounds(rect());
    painter.drawPath(capsule(bounds));
    QColor rim = palette().color(QPalette::WindowText);
    rim.setAlphaF(0.18);
    painter.setPen(QPen(rim, 1));
    painter.setBrush(Qt::NoBrush);
    // Insetting half a pixel puts the 1-wide rim on the pixel grid inside the window.
    painter.drawPath(capsule(bounds.adjusted(0.5, 0.5, -0.5, -0.5)));
}

} // namespace kavo
