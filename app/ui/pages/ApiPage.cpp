/*
 * Builds the API page as three cards in a scrolling column: the key with its status line, buttons
 * and tests, the transcription model picker, and the OpenAI links with notes. Button clicks and
 * picker choices go to ApiModel. refresh() then reads one ApiModel::State and copies it into the
 * widgets, rebuilding the picker only when its list changed. The typed key stays in the field and
 * is never part of that state; save() reads it straight from the field. listed_ holds a copy of
 * the picker's entries, so an index from the picker maps back to a model name.
 */
#include "app/ui/pages/ApiPage.h"

#include "app/PageContext.h"
#include "app/ui/BrandPainter.h"
#include "app/ui/Caption.h"
#include "app/ui/GlassCard.h"
#include "app/ui/pages/PageFrame.h"
#include "app/ui/pages/ResponsiveRow.h"
#include "platform/linux/qt/QtText.h"
#include "service/PlatformWording.h"
#include "trakko/ui/Symbols.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

namespace kavo {

using PageFrame::ButtonKind;

namespace {

// Style for the key field: %1 becomes the brand ink, used for the text, and %2 the brand pink,
// used for the border while the field has focus.
QString fieldStyle() {
    return QStringLiteral(
               "QLineEdit { font-size: 12pt; background: white; border: 1px solid #DDD4D7;"
               " border-radius: 8px; padding: 6px 8px; color: %1; }"
               "QLineEdit:focus { border: 1px solid %2; }")
        .arg(BrandPainter::kavoInk().name(), BrandPainter::kavoPink().name());
}

} // namespace

ApiPage::ApiPage(const PageContext& context, QWidget* parent)
    : DashboardPage(parent)
    , model_(context) {
    QVBoxLayout* column = PageFrame::scrollingColumn(this);

    // --- the key ---
    auto* keyCard = new GlassCard;
    auto* keyHead = new QHBoxLayout;
    auto* keyIcon = new QLabel;
    keyIcon->setPixmap(symbolPixmap(QStringLiteral("key.horizontal"), QSize(16, 16),
                                    BrandPainter::kavoPink(), devicePixelRatioF()));
    keyHead->addWidget(keyIcon);
    keyHead->addWidget(PageFrame::title(qtText(ApiModel::keyTitle)), 1);
    remove_ = PageFrame::button(qtText(ApiModel::removeLabel), ButtonKind::destructive);
    // The page changes nothing itself here; the button states and status line follow from the
    // model on the next refresh().
    QObject::connect(remove_, &QPushButton::clicked, this, [this] { model_.askToRemoveKey(); });
    keyHead->addWidget(remove_);
    keyCard->content()->addLayout(keyHead);
    // Starts empty; refresh() fills it from state.apiStatus.
    status_ = PageFrame::body({});
    status_->setObjectName(QStringLiteral("apiStatus"));
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    keyCard->content()->addWidget(status_);

    auto* keyRow = new QHBoxLayout;
    key_ = new QLineEdit;
    // Password echo keeps the key hidden on screen while it is typed.
    key_->setEchoMode(QLineEdit::Password);
    key_->setAccessibleName(qtText(ApiModel::keyTitle));
    key_->setPlaceholderText(qtText(ApiModel::keyPlaceholder));
    key_->setStyleSheet(fieldStyle());
    // Typing only decides whether the key can be saved.
    QObject::connect(key_, &QLineEdit::textEdited, this, [this](const QString& typed) {
        // save_ is created a few lines below, but this lambda only runs when the user edits the
        // field, after the constructor has finished.
        save_->setEnabled(ApiModel::canSave(typed.toStdString()));
    });
    // Enter takes the same path as the button, so save() checks the key itself.
    QObject::connect(key_, &QLineEdit::returnPressed, this, [this] { save(); });
    keyRow->addWidget(key_, 1);
    save_ = PageFrame::button(qtText(ApiModel::saveLabel), ButtonKind::primary);
    // Off until typing passes canSave. textEdited fires only on user edits, so clearing the field
    // in save() does not reach the lambda above; save() turns the button off itself.
    save_->setEnabled(false);
    QObject::connect(save_, &QPushButton::clicked, this, [this] { save(); });
    keyRow->addWidget(save_);
    keyCard->content()->addLayout(keyRow);

    auto* tests = new ResponsiveRow(8);
    testConnection_ =
        PageFrame::button(qtText(ApiModel::testConnectionLabel), ButtonKind::secondary);
    QObject::connect(testConnection_, &QPushButton::clicked, this,
                     [this] { model_.testConnection(); });
    testTranscription_ =
        PageFrame::button(qtText(ApiModel::testTranscriptionLabel), ButtonKind::secondary);
    QObject::connect(testTranscription_, &QPushButton::clicked, this,
                     [this] { model_.testTranscription(); });
    testInsertion_ = PageFrame::button(qtText(ApiModel::testInsertionLabel), ButtonKind::secondary);
    QObject::connect(testInsertion_, &QPushButton::clicked, this,
                     [this] { model_.testInsertion(); });
    // The three tests share one row; refresh() sets whether each is enabled.
    for (QPushButton* test : {testConnection_, testTranscription_, testInsertion_})
        tests->add(test);
    keyCard->content()->addWidget(tests);
    keyCard->content()->addWidget(new Caption(qtText(PlatformWording::keyLocationNote)));
    column->addWidget(keyCard);

    // --- the model ---
    auto* modelCard = new GlassCard;
    modelCard->content()->addWidget(PageFrame::title(qtText(ApiModel::modelTitle)));
    models_ = new QComboBox;
    models_->setAccessibleName(qtText(ApiModel::modelTitle));
    models_->setMinimumWidth(260);
    // The user's pick; the change itself waits until the picker's signal
    // has returned, since it may rebuild the picker's list.
    QObject::connect(models_, &QComboBox::activated, this, [this](int index) {
        // listed_ matches the picker's items one to one, so a valid index names the same model;
        // any index outside it is ignored.
        if (index < 0 || static_cast<std::size_t>(index) >= listed_.size()) return;
        // The name is copied by value because refresh() may replace listed_ before the deferred
        // call runs.
        const std::string name = listed_[static_cast<std::size_t>(index)].name;
        // A zero-delay timer runs the choice from the event loop, after activated has returned.
        QTimer::singleShot(0, this, [this, name] { model_.chooseModel(name); });
    });
    modelCard->content()->addWidget(models_, 0, Qt::AlignLeft);
    modelNote_ = new Caption;
    modelNote_->setObjectName(QStringLiteral("modelNote"));
    modelCard->content()->addWidget(modelNote_);
    column->addWidget(modelCard);

    // --- OpenAI ---
    auto* openAI = new GlassCard;
    openAI->content()->addWidget(PageFrame::title(QStringLiteral("OpenAI")));
    auto* links = new QHBoxLayout;
    links->setSpacing(20);
    auto* createKey = PageFrame::button(qtText(ApiModel::createKeyLink), ButtonKind::link);
    QObject::connect(createKey, &QPushButton::clicked, this, [this] { model_.openCreateKey(); });
    auto* pricing = PageFrame::button(qtText(ApiModel::pricingLink), ButtonKind::link);
    QObject::connect(pricing, &QPushButton::clicked, this, [this] { model_.openPricing(); });
    links->addWidget(createKey);
    links->addWidget(pricing);
    links->addStretch(1);
    openAI->content()->addLayout(links);
    openAI->content()->addWidget(new Caption(qtText(ApiModel::termsNote)));
    column->addWidget(openAI);
    // The trailing stretch keeps the cards packed at the top of the column.
    column->addStretch(1);
}

void ApiPage::save() {
    const QString typed = key_->text();
    // Checked again here because Enter reaches save() whether or not the button is enabled.
    if (!ApiModel::canSave(typed.toStdString())) return;
    // The key leaves the field once it is stored; a refused one stays for
    // the user to correct, with the reason in the error line.
    if (model_.saveKey(typed.toStdString())) {
        key_->setText({});
        save_->setEnabled(false);
    }
}

void ApiPage::refresh() {
    const ApiModel::State state = model_.state();

    const QString status = qtText(state.apiStatus);
    // The text is only set when it changed, so a selection the user made in the selectable label
    // survives a refresh with the same text.
    if (status_->text() != status) status_->setText(status);
    testConnection_->setEnabled(state.canTestConnection);
    testTranscription_->setEnabled(state.canTestTranscription);
    testInsertion_->setEnabled(state.canTestInsertion);
    remove_->setEnabled(state.canRemove);

    {
        // Blocks the picker's signals while it is cleared, filled and repositioned, so these
        // changes made by code do not emit its change signals.
        const QSignalBlocker quiet(models_);
        // The list is only rebuilt when the models differ, so an unchanged list is not cleared and
        // refilled on every refresh.
        if (state.models != listed_) {
            listed_ = state.models;
            models_->clear();
            for (const ApiModel::Model& model : listed_)
                models_->addItem(qtText(model.name));
        }
        // The selection is set on every refresh, so it follows the model even when the list stayed
        // the same.
        models_->setCurrentIndex(static_cast<int>(state.selectedModel));
    }
    modelNote_->setText(qtText(state.models[state.selectedModel].note));
}

} // namespace kavo
