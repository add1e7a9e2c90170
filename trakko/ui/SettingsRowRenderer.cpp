/*
 * Turns a SettingsPage of groups, rows and controls into Qt widgets, records each widget under its
 * row or control key, and keeps the widgets in step with later pages. render() rebuilds the page
 * but reuses group widgets whose key and shape have not changed; refresh() only pushes values
 * through applyRow() and apply(). A user's action goes through act(), which looks up the control
 * stored by the latest apply(), runs its callback and then schedules afterAction. Factories for
 * custom controls must be added with addCustom() before any page that uses them is rendered.
 */
#include "trakko/ui/SettingsRowRenderer.h"

#include "platform/linux/qt/QtText.h"
#include "trakko/ui/GroupView.h"
#include "trakko/ui/Segments.h"
#include "trakko/ui/SettingsPalette.h"
#include "trakko/ui/Switch.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace kavo {

namespace {

using Kind = SettingsControl::Kind;

QFont sized(const QFont& base, int pixels, QFont::Weight weight = QFont::Normal) {
    QFont font = base;
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

QColor toneColor(Tone tone, const QPalette& palette) {
    switch (tone) {
    case Tone::orange:
        return SettingsPalette::orange(palette);
    case Tone::red:
        return SettingsPalette::red(palette);
    case Tone::secondary:
        break;
    }
    // Tone::secondary, and any value the switch does not list, use the secondary text colour.
    return SettingsPalette::secondaryText(palette);
}

// A label whose colour follows its tone in whatever palette it gets.
class ToneLabel final : public QLabel {
public:
    ToneLabel(Tone tone, int pixels, QWidget* parent)
        : QLabel(parent)
        , tone_(tone) {
        setWordWrap(true);
        setFont(sized(font(), pixels));
        setTextFormat(Qt::PlainText);
        follow();
    }
    void setTone(Tone tone) {
        tone_ = tone;
        follow();
    }

protected:
    void changeEvent(QEvent* event) override {
        // A new palette may bring a different window text colour, so the tone colour is worked out
        // again against it.
        if (event->type() == QEvent::PaletteChange) follow();
        QLabel::changeEvent(event);
    }

private:
    void follow() {
        QPalette own = palette();
        const QColor color = toneColor(tone_, own);
        if (own.color(QPalette::WindowText) == color) return;
        own.setColor(QPalette::WindowText, color);
        // Setting our own palette would send another PaletteChange; the
        // colour check above ends that.
        setPalette(own);
    }

    Tone tone_;
};

// Shows or hides only when that changes something: a new control shows
// with its page by itself, and every explicit show sends events at once.
void setShown(QWidget* widget, bool visible) {
    // WA_WState_ExplicitShowHide is set once show() or hide() has been called on the widget.
    const bool explicitly = widget->testAttribute(Qt::WA_WState_ExplicitShowHide);
    if (visible) {
        // A widget that was never shown or hidden explicitly is left to appear with its parent;
        // only a widget that was hidden explicitly gets show().
        if (explicitly && widget->isHidden()) widget->show();
    } else if (!explicitly || !widget->isHidden()) {
        // Hiding is skipped only when the widget is already explicitly hidden; a widget never
        // touched is hidden, so it stays hidden when its page shows.
        widget->hide();
    }
}

// Builds an item model shaped like the one QComboBox makes, owned by `owner`: titles become
// display text, and values go under Qt::UserRole.
QStandardItemModel* popupModel(const std::vector<PopupItem>& items, QObject* owner) {
    auto* model = new QStandardItemModel(owner);
    QList<QStandardItem*> rows;
    rows.reserve(static_cast<qsizetype>(items.size()));
    for (const auto& item : items) {
        auto* row = new QStandardItem;
        if (item.type == PopupItem::Type::separator) {
            // What QComboBox::insertSeparator() makes, and its delegate draws.
            row->setData(QStringLiteral("separator"), Qt::AccessibleDescriptionRole);
            row->setFlags(Qt::NoItemFlags);
        } else {
            row->setText(qtText(item.title));
            row->setData(qtText(item.value), Qt::UserRole);
            // A disabled item stays in the list but cannot be chosen.
            if (item.type == PopupItem::Type::disabled) row->setEnabled(false);
        }
        rows.append(row);
    }
    model->invisibleRootItem()->appendRows(rows);
    return model;
}

// Produces a string that is equal for item lists with the same types, titles and values in the
// same order; it keys the shared pop-up models. Control characters mark where a title ends and
// where an item ends.
std::string itemsKey(const std::vector<PopupItem>& items) {
    std::string key;
    for (const auto& item : items)
        key +=
            std::to_string(static_cast<int>(item.type)) + item.title + '\x1f' + item.value + '\x1e';
    return key;
}

} // namespace

// token_ is a plain QObject that owns the shared pop-up models made while rendering and serves as
// the context for deferred afterAction calls; destroying the renderer destroys both.
SettingsRowRenderer::SettingsRowRenderer()
    : token_(std::make_unique<QObject>()) {}

SettingsRowRenderer::~SettingsRowRenderer() = default;

void SettingsRowRenderer::addCustom(const std::string& customKind, CustomFactory factory) {
    factories_[customKind] = std::move(factory);
}

QWidget* SettingsRowRenderer::render(const SettingsPage& page, int groupWidth, QWidget* parent) {
    // Groups that kept their key and shape keep their widgets: a change that
    // adds, removes or reshapes one rule makes only that rule's widgets.
    std::map<std::string, Group> previous = std::move(groups_);
    groups_.clear();
    struct Placed {
        const SettingsGroup* group;
        std::string key;
        std::string shape;
        QWidget* kept;
    };
    std::vector<Placed> placed;
    placed.reserve(page.groups.size());
    for (std::size_t i = 0; i < page.groups.size(); ++i) {
        // Empty or repeated keys become "#" plus the index, for example "#3" for the fourth group.
        const SettingsGroup& group = page.groups[i];
        // Keys are unique within a page; a group without one is always new.
        std::string key =
            group.key.empty() || groups_.count(group.key) ? "#" + std::to_string(i) : group.key;
        // The width is part of the shape, so a new groupWidth rebuilds every group.
        std::string shape = groupShape(group) + '/' + std::to_string(groupWidth);
        QWidget* kept = nullptr;
        const auto old = previous.find(key);
        // A group is kept only if it has its own key, its old entry has a widget, and the shape
        // matches.
        if (!group.key.empty() && old != previous.end() && old->second.widget &&
            old->second.shape == shape) {
            // It is erased from previous, so the clean-up below leaves its row and control entries
            // alone.
            kept = old->second.widget;
            groups_[key] = std::move(old->second);
            previous.erase(old);
        } else {
            groups_[key] = Group{};
        }
        placed.push_back({&group, std::move(key), std::move(shape), kept});
    }
    // What the groups that go registered goes with them, before the new
    // groups register the same keys.
    for (const auto& [key, gone] : previous) {
        for (const auto& row : gone.rowKeys)
            rows_.erase(row);
        // Controls also made through renderControl() keep their entries.
        for (const auto& control : gone.controlKeys)
            if (!standalone_.count(control)) entries_.erase(control);
    }

    auto* content = new QWidget(parent);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    // While this is true, makeControl() gives pop-up models to token_ rather than to the combo
    // box, so they can be shared across groups.
    rendering_ = true;
    for (Placed& place : placed) {
        QWidget* box = place.kept;
        if (!box) {
            // Only new groups register rows and controls; the entries of kept groups were left in
            // place.
            box = makeGroup(*place.group, groupWidth, content);
            Group& made = groups_[place.key];
            made.widget = box;
            made.shape = place.shape;
            for (const auto& row : place.group->rows) {
                made.rowKeys.push_back(row.key);
                for (const auto& control : row.controls)
                    made.controlKeys.push_back(control.key);
            }
        }
        // Adding a kept box to the new layout reparents it to `content`, taking it out of the old
        // page before that page is deleted.
        layout->addWidget(box, 0, Qt::AlignHCenter);
    }
    layout->addStretch(1);
    rendering_ = false;
    if (page_) {
        // The old page may hold the control whose action led here; the
        // groups kept have left it already.
        page_->hide();
        // Deletion is deferred, so a control's handler that is still on the stack returns before
        // its widget is freed.
        page_->deleteLater();
    }
    page_ = content;
    shape_ = pageShape(page);
    // Item models no pop-up of this page shows any more go too.
    std::set<std::string> used;
    for (const auto& group : page.groups)
        for (const auto& row : group.rows)
            for (const auto& control : row.controls)
                if (control.kind == SettingsControl::Kind::popup)
                    used.insert(itemsKey(control.items));
    for (auto it = popupModels_.begin(); it != popupModels_.end();) {
        if (used.count(it->first)) {
            ++it;
            continue;
        }
        // Models owned by a standalone combo box die with that box and are only forgotten here.
        if (it->second && it->second->parent() == token_.get()) it->second->deleteLater();
        it = popupModels_.erase(it);
    }
    applyAll(page);
    return content;
}

bool SettingsRowRenderer::refresh(const SettingsPage& page) {
    // Returns false when there is no page yet or the shape has changed; the caller must then call
    // render() again.
    if (!page_ || pageShape(page) != shape_) return false;
    applyAll(page);
    return true;
}

void SettingsRowRenderer::applyAll(const SettingsPage& page) {
    for (const auto& group : page.groups)
        for (const auto& row : group.rows) {
            applyRow(row);
            for (const auto& control : row.controls)
                apply(control);
        }
}

QWidget* SettingsRowRenderer::widget(const std::string& key) const {
    const auto found = entries_.find(key);
    // Null for a key that no control registered.
    return found == entries_.end() ? nullptr : found->second.widget.data();
}

QWidget* SettingsRowRenderer::renderControl(const SettingsControl& control, QWidget* parent) {
    QWidget* made = makeControl(control, parent);
    // Marking the control standalone keeps its entry when render() drops groups.
    standalone_.insert(control.key);
    apply(control);
    return made;
}

void SettingsRowRenderer::refreshControl(const SettingsControl& control) {
    apply(control);
}

QWidget* SettingsRowRenderer::makeGroup(const SettingsGroup& group, int width, QWidget* parent) {
    QWidget* box = group.framed ? new GroupView(parent) : new QWidget(parent);
    box->setFixedWidth(group.width > 0 ? group.width : width);
    auto* layout = new QVBoxLayout(box);
    // Framed groups inset their rows by 16 horizontally and 4 vertically inside the card; unframed
    // groups use 4 and 0.
    layout->setContentsMargins(group.framed ? 16 : 4, group.framed ? 4 : 0, group.framed ? 16 : 4,
                               group.framed ? 4 : 0);
    layout->setSpacing(0);
    bool first = true;
    for (const auto& row : group.rows) {
        if (group.framed && !first) {
            auto* line = new QFrame(box);
            line->setFixedHeight(1);
            line->setAutoFillBackground(true);
            QPalette linePalette = line->palette();
            // The line's colour is the palette's Midlight, painted as its filled background.
            line->setBackgroundRole(QPalette::Midlight);
            line->setPalette(linePalette);
            layout->addWidget(line);
            // The line goes with the row under it.
            rows_[row.key].separator = line;
        }
        layout->addWidget(makeRow(row, box));
        first = false;
    }
    return box;
}

QWidget* SettingsRowRenderer::makeRow(const SettingsRow& row, QWidget* parent) {
    auto* widget = new QWidget(parent);
    // operator[] creates the row's entry, or reuses the one that a separator line already created
    // for it.
    RowLabels& labels = rows_[row.key];
    labels.row = widget;
    const bool bare = row.title.empty() && row.hint.empty();
    // Rows with only controls get tighter padding: 8 instead of 11 above and below.
    const int padding = bare ? 8 : 11;

    QBoxLayout* layout =
        row.stacked ? static_cast<QBoxLayout*>(new QVBoxLayout(widget)) : new QHBoxLayout(widget);
    layout->setContentsMargins(0, padding, 0, padding);
    layout->setSpacing(row.stacked ? 6 : 12);

    if (!bare) {
        auto* text = new QVBoxLayout;
        text->setSpacing(2);
        auto* title = new QLabel(widget);
        title->setTextFormat(Qt::PlainText);
        title->setFont(sized(title->font(), 13, QFont::DemiBold));
        text->addWidget(title);
        labels.title = title;
        // A hint label exists only if the row has a hint when it is made; applyRow() sets texts
        // only on labels that exist.
        if (!row.hint.empty()) {
            auto* hint = new ToneLabel(Tone::secondary, 11, widget);
            text->addWidget(hint);
            labels.hint = hint;
        }
        // Side by side, the text column takes the spare width and pushes the controls to the end
        // of the row.
        layout->addLayout(text, row.stacked ? 0 : 1);
    }

    auto* controls = row.stacked ? static_cast<QBoxLayout*>(new QVBoxLayout) : new QHBoxLayout;
    controls->setSpacing(8);
    const bool text = std::any_of(row.controls.begin(), row.controls.end(), [](const auto& c) {
        return c.kind == Kind::note || c.kind == Kind::custom;
    });
    // A lone button (or two) sits at the end of its row.
    if (bare && !row.stacked && !text) controls->addStretch(1);
    // A note stretches to fill the row; other controls keep their own size.
    for (const auto& control : row.controls)
        controls->addWidget(makeControl(control, widget), control.kind == Kind::note ? 1 : 0);
    layout->addLayout(controls, bare || row.stacked ? 1 : 0);
    return widget;
}

QWidget* SettingsRowRenderer::makeControl(const SettingsControl& control, QWidget* parent) {
    QWidget* made = nullptr;
    // Callbacks capture the key, not the control, so act() always finds the latest stored control.
    const std::string key = control.key;
    switch (control.kind) {
    case Kind::toggle: {
        auto* toggle = new Switch(qtText(control.accessibleName), parent);
        QObject::connect(toggle, &Switch::clicked, toggle, [this, key](bool on) {
            act(key, [on](const SettingsControl& c) {
                if (c.toggled) c.toggled(on);
            });
        });
        made = toggle;
        break;
    }
    case Kind::segments: {
        std::vector<QString> labels;
        for (const auto& label : control.labels)
            labels.push_back(qtText(label));
        auto* segments = new Segments(labels, false, parent);
        segments->onClicked = [this, key](int index) {
            act(key, [index](const SettingsControl& c) {
                if (c.chosen) c.chosen(index);
            });
        };
        made = segments;
        break;
    }
    case Kind::popup: {
        auto* box = new QComboBox(parent);
        // Pop-ups with the same items (the app lists of many rules) share
        // one item model, kept while a pop-up of the page shows it.
        QObject* owner = rendering_ ? token_.get() : static_cast<QObject*>(box);
        auto& shared = popupModels_[itemsKey(control.items)];
        // Models made outside render(), as by renderControl(), belong to their box. A model with a
        // different owner is replaced in the map rather than shared; the old model stays with its
        // owner.
        if (!shared || shared->parent() != owner) shared = popupModel(control.items, owner);
        box->setModel(shared);
        // Sized by a few characters, not by measuring every item.
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(8);
        if (control.width > 0) box->setFixedWidth(control.width);
        QObject::connect(box, &QComboBox::activated, box, [this, key](int index) {
            act(key, [index](const SettingsControl& c) {
                if (c.chosen) c.chosen(index);
            });
        });
        made = box;
        break;
    }
    case Kind::button: {
        auto* button = new QPushButton(parent);
        button->setCursor(Qt::PointingHandCursor);
        // The style uses the parent's palette at this moment, so `parent` must not be null here.
        button->setStyleSheet(SettingsPalette::buttonStyle(parent->palette()));
        // The minus-sign button becomes a compact 30 by 26 button with no padding and a larger
        // glyph.
        if (control.text == "−") {
            button->setFixedSize(30, 26);
            button->setStyleSheet(SettingsPalette::buttonStyle(parent->palette()) +
                                  QStringLiteral("QPushButton { padding: 0; }"));
            button->setFont(sized(button->font(), 15, QFont::DemiBold));
        }
        QObject::connect(button, &QPushButton::clicked, button, [this, key] {
            act(key, [](const SettingsControl& c) {
                if (c.pressed) c.pressed();
            });
        });
        made = button;
        break;
    }
    case Kind::note: {
        made = new ToneLabel(control.tone, 11, parent);
        break;
    }
    case Kind::custom: {
        const auto factory = factories_.find(control.customKind);
        if (factory != factories_.end()) made = factory->second(control, parent);
        // An unknown kind, or a factory that returns null, yields an empty placeholder with no
        // action.
        if (!made) {
            made = new QWidget(parent);
            break;
        }
        // Only widgets that derive from CustomSettingsWidget can report actions.
        if (auto* custom = dynamic_cast<CustomSettingsWidget*>(made))
            custom->act = [this, key](const std::function<void(const SettingsControl&)>& action) {
                act(key, action);
            };
        break;
    }
    }
    if (control.width > 0 && control.kind != Kind::popup) made->setFixedWidth(control.width);
    // This replaces any earlier entry for the key, so the newest widget wins.
    entries_[key] = Entry{made, control};
    return made;
}

void SettingsRowRenderer::applyRow(const SettingsRow& row) {
    const auto found = rows_.find(row.key);
    if (found == rows_.end()) return;
    RowLabels& labels = found->second;
    if (labels.row) setShown(labels.row, row.visible);
    if (labels.separator) setShown(labels.separator, row.visible);
    if (auto* title = dynamic_cast<QLabel*>(labels.title.data())) {
        const QString text = qtText(row.title);
        if (title->text() != text) title->setText(text);
    }
    if (auto* hint = dynamic_cast<QLabel*>(labels.hint.data())) {
        const QString text = qtText(row.hint);
        if (hint->text() != text) hint->setText(text);
    }
}

void SettingsRowRenderer::apply(const SettingsControl& control) {
    const auto found = entries_.find(control.key);
    // Keys with no entry, or with no widget, are ignored.
    if (found == entries_.end() || !found->second.widget) return;
    // Storing the control keeps act() on the newest callbacks.
    found->second.control = control;
    QWidget* widget = found->second.widget;
    // This blocks the widget's own signals, but not those of its children, while values are set
    // from code.
    const QSignalBlocker blocker(widget);
    // WA_ForceDisabled is set when the widget itself was disabled, so it equals `enabled` exactly
    // when the state is wrong. Example: with enabled true and the attribute set, this calls
    // setEnabled(true).
    if (widget->testAttribute(Qt::WA_ForceDisabled) == control.enabled)
        widget->setEnabled(control.enabled);
    setShown(widget, control.visible);
    // An empty tool tip or accessible name leaves the previous one in place.
    if (!control.toolTip.empty() && widget->toolTip() != qtText(control.toolTip))
        widget->setToolTip(qtText(control.toolTip));
    if (!control.accessibleName.empty() &&
        widget->accessibleName() != qtText(control.accessibleName))
        widget->setAccessibleName(qtText(control.accessibleName));
    // The static_casts rely on makeControl() having made this kind of widget for this key.
    switch (control.kind) {
    case Kind::toggle:
        static_cast<Switch*>(widget)->setChecked(control.on);
        break;
    case Kind::segments:
        static_cast<Segments*>(widget)->setSelected(control.selected);
        break;
    case Kind::popup: {
        auto* box = static_cast<QComboBox*>(widget);
        if (box->currentIndex() != control.selected) box->setCurrentIndex(control.selected);
        break;
    }
    case Kind::button:
        static_cast<QPushButton*>(widget)->setText(qtText(control.text));
        break;
    case Kind::note: {
        auto* label = static_cast<ToneLabel*>(widget);
        label->setTone(control.tone);
        label->setText(qtText(control.text));
        break;
    }
    case Kind::custom:
        // A custom control whose factory failed is a plain QWidget and is skipped.
        if (auto* custom = dynamic_cast<CustomSettingsWidget*>(widget)) custom->show(control);
        break;
    }
}

void SettingsRowRenderer::act(const std::string& key,
                              const std::function<void(const SettingsControl&)>& action) {
    const auto found = entries_.find(key);
    // An action for a key that is no longer registered does nothing.
    if (found == entries_.end()) return;
    // A copy: the action may refresh the page, which replaces the stored
    // control (and its callbacks) while they run.
    const SettingsControl control = found->second.control;
    action(control);
    // afterAction runs once control returns to the event loop, after the callback and any refresh
    // it caused; with token_ as the context, it never runs after the renderer is destroyed.
    QTimer::singleShot(0, token_.get(), [this] {
        if (afterAction) afterAction();
    });
}

} // namespace kavo
