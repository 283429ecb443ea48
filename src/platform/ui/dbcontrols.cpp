/*
 * Edits database fields through ordinary Qt widgets, each with a FieldLink whose callbacks load
 * the field into the widget and, where text can be typed, write it back. Typing first puts the
 * dataset into editing and sets the link's modified flag; the writer runs when the focus leaves or
 * the data source asks for it, and a failed write on leaving sends the focus back. A choice in a
 * combo box goes to the field at once. loading_ marks changes made by the code itself, so that
 * they are not taken for the user's.
 */
#include "platform/ui/dbcontrols.h"

#include <QApplication>
#include <QCollator>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>
#include <QTimer>
#include <algorithm>

#include "platform/core/numfmt.h"
#include "platform/core/text.h"
#include "platform/db/query.h"
#include "platform/ui/guard.h"
#include "platform/ui/lang.h"

namespace ui {

namespace {

QString withCase(const QString& s, CharCase c) {
    switch (c) {
    case CharCase::Upper:
        return core::upperCase(s);
    case CharCase::Lower:
        return core::lowerCase(s);
    case CharCase::Normal:
        break;
    }
    return s;
}

// Keys that change the text of an edit.
bool changesText(const QKeyEvent* e) {
    if (e->matches(QKeySequence::Paste) || e->matches(QKeySequence::Cut) || e->matches(QKeySequence::Undo) ||
        e->matches(QKeySequence::Redo) || e->matches(QKeySequence::Delete) ||
        e->matches(QKeySequence::DeleteEndOfWord) || e->matches(QKeySequence::DeleteStartOfWord) ||
        e->matches(QKeySequence::DeleteEndOfLine))
        return true;
    if (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete) return true;
    const QString t = e->text();
    // A printable character held with Ctrl or Alt is treated as a command rather than as typing,
    // so it does not put the dataset into editing.
    return !t.isEmpty() && t[0].isPrint() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

}  // namespace

// True only for the focus-in that starts a visit. Coming back from a menu or another window finds
// inside still set, so the caller does not emit entered() again.
bool FocusTrack::enter() {
    if (inside) return false;
    inside = true;
    return true;
}

namespace {

// Retries focusing a control that refused to let a bad value go.
void refocusLater(QWidget* w) {
    // The zero timer waits until Qt has finished the current focus change, and the guarded pointer
    // covers a control destroyed before then.
    QPointer<QWidget> p(w);
    QTimer::singleShot(0, w, [p] {
        if (p) p->setFocus(Qt::OtherFocusReason);
    });
}

}  // namespace

bool FocusTrack::leave(const QFocusEvent* e) {
    // Focus that goes to another window or a pop-up menu comes back: no leaving.
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason) return false;
    inside = false;
    return true;
}

// Returns true only when the focus really left and the typed value was written, which is when the
// caller may emit exited(). On a failed write inside is set again, so the visit continues without
// a new entered().
bool FocusTrack::leaveWriting(QWidget* control, const QFocusEvent* e, FieldLink& link) {
    if (!leave(e)) return false;
    if (runGuarded([&] { link.updateRecord(); })) return true;
    inside = true;  // the focus comes back
    refocusLater(control);
    return false;
}

// ---------------------------------------------------------------------------------------
// DBEdit

DBEdit::DBEdit(QWidget* parent) : QLineEdit(parent), LinkedControl(new FieldLink(this)) {
    link_->onDataChange = [this] { load(); };
    link_->onStateChange = [this] { applyReadOnly(); };
    link_->onUpdateRecord = [this] { write(); };
    // textEdited fires for the user's edits but not for setText(), so the case conversion below
    // does not call this handler again.
    on(this, &QLineEdit::textEdited, this, [this] {
        if (loading_) return;
        link_->modified = true;
        if (charCase_ != CharCase::Normal) {
            const QString t = withCase(text(), charCase_);
            if (t != text()) {
                // setText() moves the cursor to the end, which would disturb typing in the middle
                // of the text, so the position is put back.
                const int pos = cursorPosition();
                setText(t);
                setCursorPosition(pos);
            }
        }
        emit changed();
    });
    applyReadOnly();
}

void DBEdit::setReadOnly(bool on) {
    readOnly_ = on;
    applyReadOnly();
}

// Without an open dataset and a matching field canModify() is false, so an unbound edit cannot be
// typed in.
void DBEdit::applyReadOnly() { QLineEdit::setReadOnly(readOnly_ || !link_->canModify()); }

// Shows one of three things: nothing without a field, the raw value under its mask while the user
// can edit it, or the formatted display text otherwise. This is why both gaining and losing the
// focus call it. In each case the input mask is set before the text, because QLineEdit fits its
// text to the mask in force.
void DBEdit::load() {
    loading_ = true;
    db::Field* f = field();
    mask_ = EditMask(f ? f->settings().editMask : QString());
    // Typing stops at the field's width (a mask sets its own length).
    setMaxLength(f && mask_.isEmpty() && inputWidth(*f) > 0 ? inputWidth(*f) : 32767);
    if (!f) {
        setInputMask(QString());
        setText(QString());
    } else if (hasFocus() && link_->canModify()) {
        setInputMask(mask_.qtInputMask());
        setText(mask_.isEmpty() ? f->asString() : mask_.textForValue(f->asString()));
    } else {
        setInputMask(QString());
        setText(f->displayText());
    }
    loading_ = false;
    link_->modified = false;
    applyReadOnly();
    emit changed();
}

void DBEdit::reset() {
    link_->modified = false;
    load();
}

// Runs when the focus leaves and also when the data source collects typed values, so it cannot
// count on the dataset being in editing already.
void DBEdit::write() {
    db::Field* f = field();
    if (!f) return;
    if (!link_->editing() && !link_->edit()) return;
    // With a mask in force displayText() is read, because text() leaves out the unfilled places
    // that valueFromText() needs to see. The edit may have a field mask but no input mask while it
    // shows formatted text; then text() is taken as it is.
    QString t = mask_.isEmpty() || inputMask().isEmpty() ? text() : mask_.valueFromText(displayText());
    t = withCase(t, charCase_);
    writeInput(*f, t, rule_, caption_);
}

void DBEdit::hideEvent(QHideEvent* e) {
    focus_.inside = false;
    QLineEdit::hideEvent(e);
}

void DBEdit::focusInEvent(QFocusEvent* e) {
    // Qt has already given this edit the focus, so load() switches from the formatted text to the
    // raw value. Typed text that was not yet written, as after a refused write, must not be
    // overwritten.
    if (!link_->modified) load();
    QLineEdit::focusInEvent(e);
    if (focus_.enter()) emit entered();
}

void DBEdit::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    if (!focus_.leave(e)) return;
    const bool ok = runGuarded([&] { link_->updateRecord(); });
    if (!ok) {
        focus_.inside = true;  // the focus comes back
        selectAll();
        refocusLater(this);
        return;
    }
    // The focus is gone by now, so this reload replaces the raw value with the field's display
    // text.
    load();
    emit exited();
}

void DBEdit::keyPressEvent(QKeyEvent* e) {
    int key = e->key();
    emit keyDown(key, e->modifiers());
    // A slot can set the key to 0 to swallow the press. Another new value matters only to the
    // Escape test below; the rest reads the event itself.
    if (key == 0) return;
    if (key == Qt::Key_Escape) {
        if (link_->modified) {
            reset();
            selectAll();
        }
        e->accept();
        return;
    }
    if (changesText(e) && !isReadOnly()) {
        db::Field* f = field();
        QString t = e->text();
        // Number fields take digits, signs, an exponent letter and the decimal separator. Either
        // '.' or ',' becomes the library's separator, so with ',' in force typing "1.5" gives
        // "1,5".
        if (f && f->kind() == db::FieldKind::Number && t.size() == 1 && t[0].isPrint()) {
            const QChar dec = core::FormatSettings::library().decimalSeparator;
            if (t[0] == u'.' || t[0] == u',') t = QString(dec);
            const QChar c = t[0];
            if (!(c.isDigit() || c == u'+' || c == u'-' || c == u'e' || c == u'E' || c == dec)) {
                QApplication::beep();
                return;
            }
        }
        // Editing has to begin before the key reaches the widget; if the dataset refuses, the text
        // stays as it was.
        if (!link_->editing()) {
            bool ok = false;
            runGuarded([&] { ok = link_->edit(); });
            if (!ok) {
                QApplication::beep();
                return;
            }
        }
        if (t != e->text()) {
            // The replaced character travels in a copy of the event given straight to the base
            // class, so keyDown() is not emitted twice for one press.
            QKeyEvent other(e->type(), e->key(), e->modifiers(), t, e->isAutoRepeat(), e->count());
            QLineEdit::keyPressEvent(&other);
            return;
        }
    } else if (changesText(e)) {
        QApplication::beep();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

bool DBEdit::editKey(const QKeyEvent* e) const { return changesText(e); }

// ---------------------------------------------------------------------------------------
// DBMemo

DBMemo::DBMemo(QWidget* parent) : QPlainTextEdit(parent), LinkedControl(new FieldLink(this)) {
    link_->onDataChange = [this] { load(); };
    link_->onStateChange = [this] { applyReadOnly(); };
    link_->onUpdateRecord = [this] {
        db::Field* f = field();
        if (!f) return;
        if (!link_->editing() && !link_->edit()) return;
        writeInput(*f, withCase(toPlainText(), charCase_), InputRule::Any, caption_);
    };
    // Unlike textEdited in a line edit, textChanged also fires when code sets the text, so
    // loading_ is needed to keep load() from marking the memo as modified.
    on(this, &QPlainTextEdit::textChanged, this, [this] {
        if (loading_) return;
        keepToWidth();
        link_->modified = true;
        emit changed();
    });
    setTabChangesFocus(true);
    applyReadOnly();
}

void DBMemo::setReadOnly(bool on) {
    readOnly_ = on;
    applyReadOnly();
}

// Text past the field's width is not taken: the end of what was typed or pasted goes.
void DBMemo::keepToWidth() {
    db::Field* f = field();
    const int width = f ? inputWidth(*f) : 0;
    if (width <= 0 || toPlainText().size() <= width) return;
    QTextCursor c = textCursor();
    // The cut is made at the end of the text, even when the typing was in the middle. With a width
    // of 5, typing X after the a of "abcde" leaves "aXbcd" with the cursor still at 2; a cursor
    // past the width is brought back to it. The position is saved because setPlainText() sends the
    // cursor to the start.
    const int at = std::min(c.position(), width);
    loading_ = true;
    setPlainText(toPlainText().left(width));
    loading_ = false;
    c = textCursor();
    c.setPosition(at);
    setTextCursor(c);
    QApplication::beep();
}

void DBMemo::applyReadOnly() { QPlainTextEdit::setReadOnly(readOnly_ || !link_->canModify()); }

void DBMemo::load() {
    loading_ = true;
    db::Field* f = field();
    setPlainText(f ? f->asString() : QString());
    loading_ = false;
    link_->modified = false;
    applyReadOnly();
}

void DBMemo::reset() { load(); }

void DBMemo::hideEvent(QHideEvent* e) {
    focus_.inside = false;
    QPlainTextEdit::hideEvent(e);
}

void DBMemo::focusInEvent(QFocusEvent* e) {
    QPlainTextEdit::focusInEvent(e);
    if (focus_.enter()) emit entered();
}

void DBMemo::focusOutEvent(QFocusEvent* e) {
    QPlainTextEdit::focusOutEvent(e);
    if (focus_.leaveWriting(this, e, *link_)) emit exited();
}

void DBMemo::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        if (link_->modified) reset();
        e->accept();
        return;
    }
    // Enter is named apart because its text is a control character, which changesText() does not
    // count as printable.
    if (changesText(e) || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (isReadOnly()) {
            QApplication::beep();
            return;
        }
        if (!link_->editing()) {
            bool ok = false;
            runGuarded([&] { ok = link_->edit(); });
            if (!ok) {
                QApplication::beep();
                return;
            }
        }
        const QString t = withCase(e->text(), charCase_);
        if (t != e->text()) {
            QKeyEvent other(e->type(), e->key(), e->modifiers(), t, e->isAutoRepeat(), e->count());
            QPlainTextEdit::keyPressEvent(&other);
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(e);
}

// Pasting from the context menu and dropping text arrive here without a key press, so this has to
// start editing itself. Text under a case rule is inserted converted.
void DBMemo::insertFromMimeData(const QMimeData* source) {
    if (isReadOnly()) return;
    bool ok = false;
    runGuarded([&] { ok = link_->editing() || link_->edit(); });
    if (!ok) return;
    if (charCase_ != CharCase::Normal && source->hasText()) {
        insertPlainText(withCase(source->text(), charCase_));
        return;
    }
    QPlainTextEdit::insertFromMimeData(source);
}

// ---------------------------------------------------------------------------------------
// DBText

DBText::DBText(QWidget* parent) : QLabel(parent), LinkedControl(new FieldLink(this)) {
    link_->onDataChange = [this] { load(); };
}

void DBText::load() {
    db::Field* f = link_->field();
    setText(f ? f->displayText() : QString());
}

// ---------------------------------------------------------------------------------------
// Read-only combo boxes keep their look but ignore the user.

namespace {

// Keys that move the focus, confirm or cancel still pass in a read-only box, so the user can get
// through the form.
bool comboKeyBlocked(bool ro, QKeyEvent* e) {
    if (!ro) return false;
    switch (e->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return false;
    default:
        return true;
    }
}

// Swallows the wheel, mouse presses and most keys before the box sees them. The read-only state is
// asked for at each event, so a change in the dataset takes effect without any call here.
class ComboGuard : public QObject {
public:
    ComboGuard(QComboBox* box, std::function<bool()> ro) : QObject(box), ro_(std::move(ro)) {
        box->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (!ro_()) return false;
        switch (e->type()) {
        case QEvent::Wheel:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return true;
        case QEvent::KeyPress:
            return comboKeyBlocked(true, static_cast<QKeyEvent*>(e));
        default:
            return false;
        }
    }

private:
    std::function<bool()> ro_;
};

// Null matches only null. If at least one side is not a string and both convert, they compare as
// numbers, so 5 equals "5.0"; two strings compare as text, so "5" and "5.0" differ.
bool sameKey(const QVariant& a, const QVariant& b) {
    const bool an = !a.isValid() || a.isNull();
    const bool bn = !b.isValid() || b.isNull();
    if (an || bn) return an && bn;
    bool ok1 = false, ok2 = false;
    const double x = a.toDouble(&ok1), y = b.toDouble(&ok2);
    const bool numeric = a.typeId() != QMetaType::QString || b.typeId() != QMetaType::QString;
    if (numeric && ok1 && ok2) return x == y;
    return a.toString() == b.toString();
}

}  // namespace

// ---------------------------------------------------------------------------------------
// DBComboBox

DBComboBox::DBComboBox(QWidget* parent) : QComboBox(parent), LinkedControl(new FieldLink(this)) {
    link_->onDataChange = [this] { load(); };
    link_->onStateChange = [this] { applyReadOnly(); };
    link_->onUpdateRecord = [this] {
        db::Field* f = field();
        // A box that is not editable has nothing for the writer to do, as chosen() has already set
        // the field.
        if (!f || !isEditable()) return;
        if (!link_->editing() && !link_->edit()) return;
        f->setAsString(currentText());
    };
    guard_ = new ComboGuard(this, [this] { return readOnly_ || !link_->canModify(); });
    on(this, &QComboBox::currentIndexChanged, this, [this](int i) { chosen(i); });
    on(this, &QComboBox::editTextChanged, this, [this] {
        if (!loading_ && isEditable()) link_->modified = true;
    });
}

// The base's destructor still delivers the focus leaving (a focused box): nothing that reads
// this control may run by then.
DBComboBox::~DBComboBox() {
    delete guard_;
    // Drops the connections this box made to itself in the constructor, so signals sent while the
    // base is being destroyed no longer reach these lambdas.
    QObject::disconnect(this, nullptr, this, nullptr);
}

void DBComboBox::setItems(const QStringList& items) {
    items_ = items;
    if (sorted_) {
        QCollator c;
        std::sort(items_.begin(), items_.end(), [&c](const QString& a, const QString& b) { return c.compare(a, b) < 0; });
    }
    // Filling an empty box makes its first item current. Without the flag chosen() would take that
    // for a choice and write it to the field; load() then selects the item that fits the field.
    loading_ = true;
    clear();
    addItems(items_);
    loading_ = false;
    load();
}

void DBComboBox::setSorted(bool on) {
    sorted_ = on;
    setItems(items_);
}

void DBComboBox::setReadOnly(bool on) {
    readOnly_ = on;
    applyReadOnly();
}

void DBComboBox::applyReadOnly() {
    if (lineEdit()) lineEdit()->setReadOnly(readOnly_ || !link_->canModify());
}

void DBComboBox::load() {
    loading_ = true;
    db::Field* f = field();
    const QString v = f ? f->asString() : QString();
    // A list of screen texts shows them translated; the field holds the source text.
    setCurrentIndex(findItemSource(this, v));
    if (isEditable()) setEditText(v);
    loading_ = false;
    link_->modified = false;
    applyReadOnly();
}

void DBComboBox::chosen(int index) {
    if (loading_ || index < 0) return;
    db::Field* f = field();
    if (!f) return;
    if (readOnly_ || !link_->edit()) {
        // The box already shows the refused choice, so it is set back to the field's value.
        load();
        return;
    }
    const QString t = itemSource(this, index);
    if (f->asString() != t) f->setAsString(t);
    // In an editable box the choice also changed the edit text and so set modified. The field has
    // the value by now, and leaving has nothing more to write.
    link_->modified = false;
    emit changed();
}

void DBComboBox::hideEvent(QHideEvent* e) {
    focus_.inside = false;
    QComboBox::hideEvent(e);
}

void DBComboBox::focusInEvent(QFocusEvent* e) {
    QComboBox::focusInEvent(e);
    if (focus_.enter()) emit entered();
}

void DBComboBox::focusOutEvent(QFocusEvent* e) {
    QComboBox::focusOutEvent(e);
    if (focus_.leaveWriting(this, e, *link_)) emit exited();
}

// ---------------------------------------------------------------------------------------
// DBLookupComboBox

DBLookupComboBox::DBLookupComboBox(QWidget* parent) : QComboBox(parent), LinkedControl(new FieldLink(this)) {
    link_->onDataChange = [this] {
        // Without a field the key stays as it is, so the box can also be used unbound through
        // setKeyValue().
        if (db::Field* f = link_->field()) {
            key_ = f->value();
            showKey();
        }
    };
    link_->onStateChange = [this] { applyReadOnly(); };
    // Unlike DBComboBox this does not ask canModify(), which would block an unbound box; a bound
    // field that cannot be edited is refused in chosen().
    guard_ = new ComboGuard(this, [this] { return readOnly_; });
    // activated fires only for the user's choice, so moving the index in showKey() does not come
    // back as one.
    on(this, &QComboBox::activated, this, [this](int i) { chosen(i); });
}

DBLookupComboBox::~DBLookupComboBox() {
    delete guard_;
    for (const auto& c : listConnections_) disconnect(c);
    QObject::disconnect(this, nullptr, this, nullptr);
}

void DBLookupComboBox::setListSource(db::DataSource* ds) {
    for (const auto& c : listConnections_) disconnect(c);
    listConnections_.clear();
    list_ = ds;
    if (ds) {
        listConnections_ << on(ds, &db::DataSource::activeChanged, this, [this] { rebuild(); });
        listConnections_ << on(ds, &db::DataSource::dataChanged, this, [this] { rebuild(); });
    }
    rebuild();
}

void DBLookupComboBox::setKeyField(const QString& name) {
    keyField_ = name;
    rebuild();
}

void DBLookupComboBox::setListField(const QString& name) {
    listField_ = name;
    rebuild();
}

void DBLookupComboBox::setReadOnly(bool on) {
    readOnly_ = on;
    applyReadOnly();
}

void DBLookupComboBox::applyReadOnly() {}

// Keeps keys_ and the items in step: entry i of one belongs to item i of the other, in the record
// order of the list dataset. The current key survives the rebuild and is looked up again at the
// end.
void DBLookupComboBox::rebuild() {
    loading_ = true;
    clear();
    keys_.clear();
    db::Query* q = list_ ? list_->dataSet() : nullptr;
    if (q && q->isActive() && !keyField_.isEmpty() && !listField_.isEmpty()) {
        db::Field* kf = q->findField(keyField_);
        db::Field* lf = q->findField(listField_);
        if (kf && lf) {
            for (int r = 0; r < q->recordCount(); ++r) {
                keys_.push_back(q->valueAt(r, kf->index()));
                addItem(db::Field::displayTextOf(q->valueAt(r, lf->index()), lf->kind(), lf->settings()));
            }
        }
    }
    loading_ = false;
    showKey();
}

void DBLookupComboBox::showKey() {
    // A key that is not in the list leaves the box without a selection, but key_ is kept, so a
    // later rebuild that brings the key in shows it.
    int index = -1;
    for (int i = 0; i < keys_.size(); ++i) {
        if (sameKey(keys_[i], key_)) {
            index = i;
            break;
        }
    }
    loading_ = true;
    setCurrentIndex(index);
    loading_ = false;
    db::Query* q = list_ ? list_->dataSet() : nullptr;
    // Moves the list dataset to the shown record. Record numbers start at 1 and items at 0, so
    // item 2 is record 3; nothing is moved when the dataset is already there.
    if (index >= 0 && q && q->isActive() && q->recNo() != index + 1) q->locate(keyField_, {keys_[index]});
}

// Changes what the box shows but does not write the field; chosen() does that before it calls
// this. The signal is emitted even when the key is the same.
void DBLookupComboBox::setKeyValue(const QVariant& key) {
    key_ = key;
    showKey();
    emit keyValueChanged();
}

void DBLookupComboBox::chosen(int index) {
    if (loading_ || index < 0 || index >= keys_.size()) return;
    if (db::Field* f = link_->field()) {
        if (!link_->edit()) {
            // key_ has not changed yet, so this puts the selection back on the old item.
            showKey();
            return;
        }
        f->setValue(keys_[index]);
    }
    setKeyValue(keys_[index]);
}

void DBLookupComboBox::hideEvent(QHideEvent* e) {
    focus_.inside = false;
    QComboBox::hideEvent(e);
}

void DBLookupComboBox::focusInEvent(QFocusEvent* e) {
    QComboBox::focusInEvent(e);
    if (focus_.enter()) emit entered();
}

void DBLookupComboBox::focusOutEvent(QFocusEvent* e) {
    QComboBox::focusOutEvent(e);
    // There is no writer to run here, since a choice is put in the field as soon as it is made.
    if (!focus_.leave(e)) return;
    emit exited();
}

}  // namespace ui
