/*
 * Builds the overview once as a scrolling column of cards, then fills those widgets from
 * OverviewModel on each refresh. The constructor wires every button and the cost tile to a model
 * action, such as opening the API page, preferences or usage, or copying the last text. It also
 * gives the orb a callback that reads the session's level. refresh takes one State snapshot and
 * writes every shown value from it, so the widgets hold nothing beyond what the last refresh put
 * there. A label is rewritten only when its text differs.
 */
#include "app/ui/pages/OverviewPage.h"

#include "app/PageContext.h"
#include "app/ui/BrandPainter.h"
#include "app/ui/Caption.h"
#include "app/ui/GlassCard.h"
#include "app/ui/KeyCap.h"
#include "app/ui/Metric.h"
#include "app/ui/VoiceOrb.h"
#include "app/ui/pages/PageFrame.h"
#include "app/ui/pages/ResponsiveRow.h"
#include "dictation/AppStore.h"
#include "platform/linux/qt/QtText.h"
#include "trakko/ui/Symbols.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>

namespace kavo {

using PageFrame::ButtonKind;

namespace {

// The start card's soft pink: kavoBlush thinned on white.
QColor startTone() {
    return QColor(0xfd, 0xee, 0xf4);
}

// A long dictation is shown by its beginning (the copy button copies all
// of it), cut between two user-perceived characters.
QString shortened(const QString& text) {
    constexpr qsizetype shown = 420;
    if (text.size() <= shown) return text;
    // Texts of 420 UTF-16 units or fewer come back unchanged. For longer ones, position 420 is
    // tested for a grapheme boundary. Suppose it lands inside a cluster, such as a surrogate pair
    // or a letter with a combining mark that starts at unit 419. Then toPreviousBoundary steps
    // back to 419, and left(419) keeps only whole characters.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    graphemes.setPosition(shown);
    if (!graphemes.isAtBoundary()) graphemes.toPreviousBoundary();
    // Trimming drops whitespace at the cut, so the ellipsis does not follow a stray space.
    return text.left(graphemes.position()).trimmed() + QStringLiteral(" …");
}

// refresh runs again and again with mostly the same state, so an unchanged label is left untouched
// instead of getting setText with identical text.
void setTextIfChanged(QLabel* label, const QString& text) {
    if (label->text() != text) label->setText(text);
}

} // namespace

OverviewPage::OverviewPage(const PageContext& context, QWidget* parent)
    : DashboardPage(parent)
    , model_(context.session) {
    // Everything below goes into the column this returns, so the page scrolls as a whole on the
    // canvas colour.
    QVBoxLayout* column = PageFrame::scrollingColumn(this);
    AppStore& session = context.session;

    // --- start card ---
    start_ = new GlassCard;
    start_->setObjectName(QStringLiteral("startCard"));
    start_->setTone(startTone());
    start_->content()->addWidget(PageFrame::title(qtText(OverviewModel::startTitle)));
    auto* keyRow = new QHBoxLayout;
    // Created empty; refresh writes the key line and the permission lines from state.start.
    keyLine_ = PageFrame::body({});
    keyLine_->setObjectName(QStringLiteral("keyLine"));
    keyRow->addWidget(keyLine_, 1);
    apiButton_ = PageFrame::button(qtText(OverviewModel::addKeyButton), ButtonKind::primary);
    // Buttons only ask the model to act; what the page shows afterwards comes from the next
    // refresh.
    QObject::connect(apiButton_, &QPushButton::clicked, this, [this] { model_.openApiPage(); });
    keyRow->addWidget(apiButton_);
    start_->content()->addLayout(keyRow);
    auto* permissionRow = new QHBoxLayout;
    permissions_ = PageFrame::body({});
    permissions_->setObjectName(QStringLiteral("permissions"));
    permissionRow->addWidget(permissions_, 1);
    preferencesButton_ =
        PageFrame::button(qtText(OverviewModel::permissionsButton), ButtonKind::secondary);
    QObject::connect(preferencesButton_, &QPushButton::clicked, this,
                     [this] { model_.openPreferences(); });
    permissionRow->addWidget(preferencesButton_);
    start_->content()->addLayout(permissionRow);
    column->addWidget(start_);

    // --- figures ---
    auto* tiles = new ResponsiveRow;
    words_ = new Metric(qtText(OverviewModel::wordsTitle), QStringLiteral("waveform"));
    words_->setNote(qtText(OverviewModel::wordsNote));
    tokens_ = new Metric(qtText(OverviewModel::tokensTitle), QStringLiteral("sparkles"));
    tokens_->setNote(qtText(OverviewModel::tokensNote));
    cost_ = new Metric(qtText(OverviewModel::costTitle), QStringLiteral("chart.bar.xaxis"));
    cost_->setNote(qtText(OverviewModel::costNote));
    // The cost tile is the only tile with an action: clicking it asks the model to open the usage
    // view.
    cost_->setAction([this] { model_.openUsage(); });
    // ResponsiveRow puts the three tiles side by side or stacks them, depending on the width the
    // page gets.
    for (Metric* tile : {words_, tokens_, cost_})
        tiles->add(tile);
    column->addWidget(tiles);

    // --- the next dictation ---
    auto* prompt = new GlassCard(nullptr, 24);
    prompt->setObjectName(QStringLiteral("promptCard"));
    auto* promptRow = new QHBoxLayout;
    promptRow->setSpacing(20);
    auto* promptText = new QVBoxLayout;
    promptText->setSpacing(8);
    promptHeading_ = new QLabel;
    promptHeading_->setObjectName(QStringLiteral("promptHeading"));
    promptHeading_->setWordWrap(true);
    QFont headingFont = promptHeading_->font();
    headingFont.setPointSizeF(10);
    headingFont.setWeight(QFont::DemiBold);
    headingFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    promptHeading_->setFont(headingFont);
    // The pink goes through the palette's WindowText role, which QLabel paints its text with,
    // rather than through a style sheet.
    QPalette headingColours = promptHeading_->palette();
    headingColours.setColor(QPalette::WindowText, BrandPainter::kavoPink());
    promptHeading_->setPalette(headingColours);
    promptText->addWidget(promptHeading_);
    promptLine_ = new QLabel;
    promptLine_->setObjectName(QStringLiteral("promptLine"));
    QFont lineFont = promptLine_->font();
    lineFont.setPointSizeF(24);
    lineFont.setWeight(QFont::DemiBold);
    promptLine_->setFont(lineFont);
    promptText->addWidget(promptLine_);
    auto* keyHint = new QHBoxLayout;
    keyHint->setSpacing(10);
    keyCap_ = new KeyCap;
    keyHint->addWidget(keyCap_);
    keyHint->addWidget(new Caption(qtText(OverviewModel::keyHint)));
    keyHint->addStretch(1);
    promptText->addLayout(keyHint);
    status_ = new Caption;
    status_->setObjectName(QStringLiteral("status"));
    promptText->addWidget(status_);
    promptRow->addLayout(promptText, 1);
    auto* orbColumn = new QVBoxLayout;
    orbColumn->setSpacing(4);
    // The orb pulls the input level through this callback whenever it asks, reading the AppStore
    // that the context refers to; nothing pushes levels into it.
    orb_ = new VoiceOrb([&session] { return session.level(); });
    orbColumn->addWidget(orb_, 0, Qt::AlignHCenter);
    microphone_ = new Caption(qtText(OverviewModel::microphoneActive));
    microphone_->setAlignment(Qt::AlignHCenter);
    // Keeps its room while hidden, so the card does not jump.
    QSizePolicy keepRoom = microphone_->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    microphone_->setSizePolicy(keepRoom);
    orbColumn->addWidget(microphone_);
    promptRow->addLayout(orbColumn);
    prompt->content()->addLayout(promptRow);
    column->addWidget(prompt);

    // --- the latest text ---
    auto* latest = new GlassCard;
    auto* latestHead = new QHBoxLayout;
    latestHead->addWidget(PageFrame::title(qtText(OverviewModel::latestTitle)), 1);
    copy_ = PageFrame::button(qtText(OverviewModel::copyButton), ButtonKind::secondary);
    // The icon is drawn at the page's device pixel ratio, so the 14×14 symbol has enough pixels on
    // a scaled screen.
    copy_->setIcon(QIcon(symbolPixmap(QStringLiteral("doc.on.doc"), QSize(14, 14),
                                      BrandPainter::kavoInk(), devicePixelRatioF())));
    QObject::connect(copy_, &QPushButton::clicked, this, [this] { model_.copyLastText(); });
    latestHead->addWidget(copy_);
    latest->content()->addLayout(latestHead);
    lastText_ = PageFrame::body({});
    lastText_->setObjectName(QStringLiteral("lastText"));
    // Mouse selection only: the user can select part of the text to copy it, but cannot edit it.
    lastText_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    latest->content()->addWidget(lastText_);
    column->addWidget(latest);

    column->addWidget(new Caption(qtText(OverviewModel::privacyNote)));
    // The stretch keeps the cards at the top when the window is taller than the content.
    column->addStretch(1);
}

void OverviewPage::refresh() {
    const OverviewModel::State state = model_.state();

    // With no start state the whole card is hidden. Its inner labels and buttons then keep
    // whatever the last refresh wrote, since nobody sees them.
    start_->setVisible(state.start.has_value());
    if (state.start) {
        setTextIfChanged(keyLine_, qtText(state.start->keyLine));
        // The add-key button shows only while the model says a key is needed.
        apiButton_->setVisible(state.start->needsKey);
        QStringList lines;
        for (const std::string& line : state.start->permissionLines)
            lines << qtText(line);
        // Each permission line becomes one line of the label; two missing permissions give a
        // two-line text. With none, both the label and the preferences button hide.
        setTextIfChanged(permissions_, lines.join(QLatin1Char('\n')));
        permissions_->setVisible(!lines.isEmpty());
        preferencesButton_->setVisible(!lines.isEmpty());
    }

    words_->setValue(qtText(state.words));
    tokens_->setValue(qtText(state.tokens));
    cost_->setValue(qtText(state.cost));

    setTextIfChanged(promptHeading_, qtText(state.promptHeading));
    setTextIfChanged(promptLine_, qtText(state.promptLine));
    keyCap_->setText(qtText(state.keyTitle));
    setTextIfChanged(status_, qtText(state.status));
    orb_->setRecording(state.recording);
    microphone_->setVisible(state.recording);

    // An empty last text shows the model's placeholder, disabled so it reads as a placeholder. Any
    // other text is shortened for display only.
    if (state.lastText.empty()) {
        setTextIfChanged(lastText_, qtText(OverviewModel::latestEmpty));
        lastText_->setEnabled(false);
    } else {
        setTextIfChanged(lastText_, shortened(qtText(state.lastText)));
        lastText_->setEnabled(true);
    }
    // Copying follows state.canCopy, not whether the label shows a placeholder.
    copy_->setEnabled(state.canCopy);
}

} // namespace kavo
