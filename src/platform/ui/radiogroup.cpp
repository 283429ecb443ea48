/*
 * Keeps radio buttons whose group id equals their list position, so the checked id is the item
 * index, and places them anew whenever the items or the column count change.
 */
#include "platform/ui/radiogroup.h"

#include <QGridLayout>
#include <QRadioButton>

#include "platform/ui/guard.h"

namespace ui {

RadioGroup::RadioGroup(QWidget* parent) : QGroupBox(parent) {
    layout_ = new QGridLayout(this);
    layout_->setContentsMargins(6, 2, 6, 2);
    group_ = new QButtonGroup(this);
    group_->setExclusive(true);
    ui::on(group_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        // A change of choice toggles the old button off and the new one on; only the second is
        // passed on, so clearing the choice emits nothing.
        if (checked) emit itemIndexChanged(id);
    });
}

void RadioGroup::setItems(const QStringList& items) {
    for (QRadioButton* b : buttons_) {
        group_->removeButton(b);
        delete b;
    }
    buttons_.clear();
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], this);
        group_->addButton(b, i);
        buttons_ << b;
    }
    relayout();
}

QStringList RadioGroup::items() const {
    QStringList out;
    for (const QRadioButton* b : buttons_) out << b->text();
    return out;
}

void RadioGroup::setColumns(int columns) {
    columns_ = qMax(1, columns);
    relayout();
}

void RadioGroup::relayout() {
    // Rounded up, then filled downwards: 7 buttons in 3 columns give 3 rows, so button 4 goes to
    // row 1, column 1.
    const int rows = (static_cast<int>(buttons_.size()) + columns_ - 1) / columns_;
    for (int i = 0; i < buttons_.size(); ++i) layout_->addWidget(buttons_[i], i % qMax(1, rows), i / qMax(1, rows));
}

int RadioGroup::itemIndex() const { return group_->checkedId(); }

void RadioGroup::setItemIndex(int index) {
    if (index < 0 || index >= buttons_.size()) {
        if (QAbstractButton* b = group_->checkedButton()) {
            // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted
            // for that one call.
            group_->setExclusive(false);
            b->setChecked(false);
            group_->setExclusive(true);
        }
        return;
    }
    buttons_[index]->setChecked(true);
}

QRadioButton* RadioGroup::button(int index) const {
    return index >= 0 && index < buttons_.size() ? buttons_[index] : nullptr;
}

}  // namespace ui
