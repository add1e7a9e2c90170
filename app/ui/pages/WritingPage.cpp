/*
 * Builds the writing page: two choice buttons, a card with the system prompt editor, its counter
 * and a reset button, and a card that tests the prompt on a sample text, with a preview, copy
 * feedback and an error line. Every user action goes straight to WritingModel. refresh() reads the
 * model's State and pushes it into the widgets, writing only what differs so that repeated
 * refreshes leave unchanged widgets alone. Prompt keystrokes reach the model at once, and losing
 * focus flushes what is still pending. The sample text lives only in the editor and decides
 * whether the test button is enabled.
 */
#include "app/ui/pages/WritingPage.h"

#include "app/PageContext.h"
#include "app/ui/BrandPainter.h"
#include "app/ui/Caption.h"
#include "app/ui/GlassCard.h"
#include "app/ui/pages/PageFrame.h"
#include "platform/linux/qt/QtText.h"
#include "service/PlatformWording.h"
#include "trakko/ui/Symbols.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace kavo {

using PageFrame::ButtonKind;

namespace {

// The active choice gets a pink-tinted background and a 2px pink border, the inactive one white
// with a 1px grey border; hover and focus give either a 2px pink border. For example,
// choiceStyle(true) fills %1 with #FDF0F5.
QString choiceStyle(bool active) {
    return QStringLiteral(
               "QPushButton { font-size: 12pt; background: %1; border: %2; border-radius: 14px;"
               " text-align: left; }"
               "QPushButton:hover { border: 2px solid %3; }"
               "QPushButton:focus { border: 2px solid %3; }")
        .arg(active ? QStringLiteral("#FDF0F5") : QStringLiteral("white"),
             active ? QStringLiteral("2px solid ") + BrandPainter::kavoPink().name()
                    : QStringLiteral("1px solid #E6DFE1"),
             BrandPainter::kavoPink().name());
}

QString editorStyle() {
    return QStringLiteral(
               "QPlainTextEdit { font-size: 12pt; background: #FFFFFF; border: 1px solid #DDD4D7;"
               " border-radius: 8px; padding: 6px; color: %1; }"
               "QPlainTextEdit:focus { border: 1px solid %2; }")
        .arg(BrandPainter::kavoInk().name(), BrandPainter::kavoPink().name());
}

// Calls setText only when the text differs, so a refresh with unchanged state does not reset the
// label.
void setTextIfChanged(QLabel* label, const QString& text) {
    if (label->text() != text) label->setText(text);
}

} // namespace

WritingPage::WritingPage(const PageContext& context, QWidget* parent)
    : DashboardPage(parent)
    , model_(context.session, context.clipboard) {
    QVBoxLayout* column = PageFrame::scrollingColumn(this);

    // --- the choice ---
    auto* choices = new QHBoxLayout;
    choices->setSpacing(16);
    // Besides returning the button, choice() stores its badge in directBadge_ or smartBadge_,
    // which refresh() uses without a null check, so both calls must come first.
    direct_ = choice(false);
    smart_ = choice(true);
    choices->addWidget(direct_, 1);
    choices->addWidget(smart_, 1);
    column->addLayout(choices);
    activeNote_ = new Caption;
    activeNote_->setObjectName(QStringLiteral("activeNote"));
    column->addWidget(activeNote_);

    // --- the system prompt ---
    auto* promptCard = new GlassCard;
    promptCard->content()->addWidget(PageFrame::title(qtText(WritingModel::promptTitle)));
    prompt_ = new QPlainTextEdit;
    prompt_->setAccessibleName(qtText(WritingModel::promptTitle));
    prompt_->setStyleSheet(editorStyle());
    prompt_->setMinimumHeight(260);
    // With this set, Tab moves focus out of the editor instead of inserting a tab; that focus-out
    // is what eventFilter turns into finishEditing.
    prompt_->setTabChangesFocus(true);
    // A keystroke (or an undo) of the user's: the setting changes in memory
    // at once and reaches the file soon. Text set from the stores comes in
    // under a signal blocker and writes nothing.
    QObject::connect(prompt_, &QPlainTextEdit::textChanged, this,
                     [this] { model_.editPrompt(prompt_->toPlainText().toStdString()); });
    // The page watches the editor's events; eventFilter acts only on its FocusOut.
    prompt_->installEventFilter(this);
    promptCard->content()->addWidget(prompt_);
    auto* promptFoot = new QHBoxLayout;
    counter_ = new Caption;
    counter_->setObjectName(QStringLiteral("counter"));
    promptFoot->addWidget(counter_, 1);
    useDefault_ = PageFrame::button(qtText(WritingModel::useDefault), ButtonKind::secondary);
    QObject::connect(useDefault_, &QPushButton::clicked, this,
                     [this] { model_.useDefaultPrompt(); });
    promptFoot->addWidget(useDefault_);
    promptCard->content()->addLayout(promptFoot);
    promptCard->content()->addWidget(new Caption(qtText(PlatformWording::savedOnThisComputer)));
    column->addWidget(promptCard);

    // --- the test ---
    auto* testCard = new GlassCard;
    testCard->content()->addWidget(PageFrame::title(qtText(WritingModel::sampleTitle)));
    sample_ = new QPlainTextEdit;
    sample_->setAccessibleName(qtText(WritingModel::sampleTitle));
    sample_->setPlaceholderText(qtText(WritingModel::sampleTitle));
    sample_->setStyleSheet(editorStyle());
    sample_->setTabChangesFocus(true);
    // The sample editor has a fixed height, while the prompt editor only has a minimum height and
    // can grow.
    sample_->setFixedHeight(84);
    // The sample is the page's own; it only decides whether the test can run.
    QObject::connect(sample_, &QPlainTextEdit::textChanged, this, [this] { updateTestButton(); });
    testCard->content()->addWidget(sample_);
    auto* testRow = new QHBoxLayout;
    testHint_ = new Caption;
    testHint_->setObjectName(QStringLiteral("testHint"));
    testRow->addWidget(testHint_, 1);
    test_ = PageFrame::button(qtText(WritingModel::testButton), ButtonKind::primary);
    // White icon, drawn at the widget's device pixel ratio so it stays sharp on scaled screens.
    test_->setIcon(QIcon(
        symbolPixmap(QStringLiteral("sparkles"), QSize(14, 14), Qt::white, devicePixelRatioF())));
    QObject::connect(test_, &QPushButton::clicked, this,
                     [this] { model_.test(sample_->toPlainText().toStdString()); });
    testRow->addWidget(test_);
    testCard->content()->addLayout(testRow);
    preview_ = PageFrame::body({});
    preview_->setObjectName(QStringLiteral("preview"));
    preview_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    preview_->setStyleSheet(
        QStringLiteral("QLabel { font-size: 12pt; background: #FBF6F7; border-radius: 8px;"
                       " padding: 10px; }"));
    testCard->content()->addWidget(preview_);
    copyPreview_ = PageFrame::button(qtText(WritingModel::copyResult), ButtonKind::secondary);
    copyPreview_->setIcon(QIcon(symbolPixmap(QStringLiteral("doc.on.doc"), QSize(14, 14),
                                             BrandPainter::kavoInk(), devicePixelRatioF())));
    // copyFeedback_ is assigned a few lines below; the lambda only reads it on a click, after
    // construction has finished. The caption shows whether copyPreview() reported success, and
    // refresh() hides it again once the preview changes or goes away.
    QObject::connect(copyPreview_, &QPushButton::clicked, this, [this] {
        copyFeedback_->setText(
            qtText(model_.copyPreview() ? WritingModel::copied : WritingModel::notCopied));
        copyFeedback_->show();
    });
    auto* copyRow = new QHBoxLayout;
    copyRow->addWidget(copyPreview_);
    copyFeedback_ = new Caption;
    copyFeedback_->setObjectName(QStringLiteral("copyFeedback"));
    copyFeedback_->hide();
    copyRow->addWidget(copyFeedback_);
    copyRow->addStretch(1);
    testCard->content()->addLayout(copyRow);
    previewError_ = PageFrame::body({});
    previewError_->setObjectName(QStringLiteral("previewError"));
    // Error text in a fixed dark red, the same colour refresh() gives the counter when over the
    // limit.
    QPalette errorColours = previewError_->palette();
    errorColours.setColor(QPalette::WindowText, QColor(0xb3, 0x26, 0x1e));
    previewError_->setPalette(errorColours);
    testCard->content()->addWidget(previewError_);
    column->addWidget(testCard);
    column->addStretch(1);
}

// Builds one clickable card: an icon and title row with an "active" badge, then a detail caption.
// The click reports which of the two choices it is to the model.
QPushButton* WritingPage::choice(bool smart) {
    const QString title = qtText(smart ? WritingModel::smartTitle : WritingModel::directTitle);
    auto* button = new QPushButton;
    button->setAccessibleName(title);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(96);
    auto* layout = new QVBoxLayout(button);
    layout->setContentsMargins(18, 14, 18, 14);
    layout->setSpacing(6);
    auto* head = new QHBoxLayout;
    auto* icon = new QLabel;
    icon->setPixmap(symbolPixmap(smart ? QStringLiteral("sparkles") : QStringLiteral("waveform"),
                                 QSize(16, 16), BrandPainter::kavoPink(), devicePixelRatioF()));
    head->addWidget(icon);
    head->addWidget(PageFrame::title(title), 1);
    auto* badge = new QLabel(qtText(WritingModel::activeBadge));
    badge->setStyleSheet(QStringLiteral("QLabel { background: %1; color: white; border-radius: 6px;"
                                        " padding: 2px 7px; font-size: 9pt; font-weight: 600; }")
                             .arg(BrandPainter::kavoPink().name()));
    // The badge keeps its room when hidden, so hiding it on the inactive card does not shift that
    // card's title row.
    QSizePolicy keepRoom = badge->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    badge->setSizePolicy(keepRoom);
    head->addWidget(badge);
    layout->addLayout(head);
    layout->addWidget(
        new Caption(qtText(smart ? WritingModel::smartDetail : WritingModel::directDetail)));
    // The inner labels let mouse events through, so a click anywhere on the card reaches the
    // button.
    for (QLabel* label : button->findChildren<QLabel*>())
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    (smart ? smartBadge_ : directBadge_) = badge;
    QObject::connect(button, &QPushButton::clicked, this, [this, smart] { model_.choose(smart); });
    return button;
}

// Returns the base class's answer, so the FocusOut still reaches the editor after finishEditing
// runs.
bool WritingPage::eventFilter(QObject* watched, QEvent* event) {
    // Leaving the editor writes what is still waiting for the file.
    if (watched == prompt_ && event->type() == QEvent::FocusOut) model_.finishEditing();
    return DashboardPage::eventFilter(watched, event);
}

// canTest is asked with the current sample; it runs on each sample edit and on each refresh.
void WritingPage::updateTestButton() {
    test_->setEnabled(model_.canTest(sample_->toPlainText().toStdString()));
}

// Mirrors model_.state() into the widgets; safe to call often, since most steps write only on
// change.
void WritingPage::refresh() {
    const WritingModel::State state = model_.state();

    // styledSmart_ starts empty, so the first refresh always styles both buttons. After that,
    // stylesheets are reapplied only when the choice flips, e.g. from false to true, when direct_
    // gets the inactive style and smart_ the active one.
    if (styledSmart_ != state.smart) {
        styledSmart_ = state.smart;
        direct_->setStyleSheet(choiceStyle(!state.smart));
        smart_->setStyleSheet(choiceStyle(state.smart));
    }
    directBadge_->setVisible(!state.smart);
    smartBadge_->setVisible(state.smart);
    setTextIfChanged(activeNote_, qtText(state.activeNote));

    // The editor already holds what the user typed (each keystroke went to
    // the settings at once); only a change from elsewhere replaces it.
    const QString prompt = qtText(state.prompt);
    // Only text that differs from the editor's replaces it. The blocker keeps textChanged from
    // firing, so text coming from the model is not sent back through editPrompt.
    if (prompt_->toPlainText() != prompt) {
        const QSignalBlocker quiet(prompt_);
        prompt_->setPlainText(prompt);
    }
    setTextIfChanged(counter_, qtText(state.counter));
    QPalette counterColours = counter_->palette();
    // Red when the prompt is over the limit, otherwise the captions' usual secondary colour.
    counterColours.setColor(QPalette::WindowText, state.overLimit ? QColor(0xb3, 0x26, 0x1e)
                                                                  : Caption::secondaryColour());
    counter_->setPalette(counterColours);
    useDefault_->setEnabled(!state.isDefaultPrompt);

    // The hint's order of priority: a missing key first, then a running test, otherwise empty.
    if (!state.hasKey)
        setTextIfChanged(testHint_, qtText(WritingModel::keyNeeded));
    else if (state.busy)
        setTextIfChanged(testHint_, qtText(WritingModel::testing));
    else
        setTextIfChanged(testHint_, {});
    updateTestButton();

    // The preview and its copy button appear only while the state holds a preview.
    preview_->setVisible(state.preview.has_value());
    copyPreview_->setVisible(state.preview.has_value());
    if (state.preview) {
        const QString preview = qtText(*state.preview);
        // A new result has not been copied yet.
        if (preview_->text() != preview) copyFeedback_->hide();
        setTextIfChanged(preview_, preview);
    } else {
        copyFeedback_->hide();
    }
    // Shown on its own, so an error and a preview can be visible at the same time.
    previewError_->setVisible(state.previewError.has_value());
    if (state.previewError) setTextIfChanged(previewError_, qtText(*state.previewError));
}

} // namespace kavo
