/*
 * Links one control to one field by turning the data source's signals into callbacks that the
 * control installs. Changes in the dataset end in a reload, which also clears the modified flag;
 * typed text goes the other way, through the update handler into updateRecord(). attach() and
 * detach() form a pair, so the link listens to one source at a time.
 */
#include "platform/ui/datalink.h"

#include "platform/ui/guard.h"

namespace ui {

FieldLink::FieldLink(QObject* control) : QObject(control) {}

FieldLink::~FieldLink() { detach(); }

void FieldLink::setDataSource(db::DataSource* ds) {
    if (ds_ == ds) return;
    detach();
    ds_ = ds;
    attach();
    if (onStateChange) onStateChange();
    if (onDataChange) onDataChange();
}

void FieldLink::setFieldName(const QString& name) {
    fieldName_ = name;
    modified = false;
    if (onStateChange) onStateChange();
    if (onDataChange) onDataChange();
}

void FieldLink::attach() {
    if (!ds_) return;
    auto reload = [this] {
        modified = false;
        if (onDataChange) onDataChange();
    };
    auto state = [this] {
        if (onStateChange) onStateChange();
    };
    connections_ << on(ds_.data(), &db::DataSource::activeChanged, this, [reload, state] {
        state();
        reload();
    });
    connections_ << on(ds_.data(), &db::DataSource::dataChanged, this, reload);
    connections_ << on(ds_.data(), &db::DataSource::scrolled, this, reload);
    connections_ << on(ds_.data(), &db::DataSource::stateChanged, this, state);
    connections_ << on(ds_.data(), &db::DataSource::recordChanged, this, [this, reload](db::Field* f) {
        // A null field stands for the whole record. Otherwise just this link's own field reloads,
        // so a change in another field does not wipe text still being typed here.
        if (!f || f == field()) reload();
    });
    updater_ = ds_->addUpdateHandler([this] { updateRecord(); });
}

void FieldLink::detach() {
    for (const auto& c : connections_) QObject::disconnect(c);
    connections_.clear();
    if (ds_ && updater_) ds_->removeUpdateHandler(updater_);
    updater_ = 0;
}

db::Query* FieldLink::dataSet() const { return ds_ ? ds_->dataSet() : nullptr; }

db::Field* FieldLink::field() const {
    db::Query* q = dataSet();
    if (!q || !q->isActive() || fieldName_.isEmpty()) return nullptr;
    return q->findField(fieldName_);
}

bool FieldLink::active() const {
    db::Query* q = dataSet();
    return q && q->isActive();
}

bool FieldLink::editing() const { return ds_ && ds_->isEditing(); }

bool FieldLink::canModify() const {
    db::Field* f = field();
    db::Query* q = dataSet();
    if (!f || !q || !q->canModify() || f->readOnly()) return false;
    return editing() || ds_->autoEdit;
}

bool FieldLink::edit() {
    if (!canModify()) return false;
    if (!editing()) ds_->edit();
    return editing();
}

// The flag is cleared only after the writer returns. If the writer throws, the text still counts
// as typed and the next call tries again.
void FieldLink::updateRecord() {
    if (modified && onUpdateRecord) {
        onUpdateRecord();
        modified = false;
    }
}

}  // namespace ui
