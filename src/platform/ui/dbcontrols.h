#pragma once
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

#include "platform/ui/datalink.h"
#include "platform/ui/input.h"
#include "platform/ui/editmask.h"

namespace ui {

enum class CharCase { Normal, Upper, Lower };

// Whether the focus is inside a control, the way its enter and exit handlers see it: focus lost
// to another window or a pop-up menu and given back is no leaving and entering; a control whose
// window was hidden is entered again.
struct FocusTrack {
    bool inside = false;
    bool enter();                       // true: a real entering
    bool leave(const QFocusEvent* e);   // true: a real leaving
    // A real leaving that writes the control's field first; when the write is refused the
    // focus comes back to the control and this is false.
    bool leaveWriting(QWidget* control, const QFocusEvent* e, FieldLink& link);
};

// What every data-aware control offers about the field it is linked to.
class LinkedControl {
public:
    void setDataSource(db::DataSource* ds) { link_->setDataSource(ds); }
    db::DataSource* dataSource() const { return link_->dataSource(); }
    void setDataField(const QString& name) { link_->setFieldName(name); }
    QString dataField() const { return link_->fieldName(); }
    db::Field* field() const { return link_->field(); }
    // Writes what the control holds to its field now.
    void updateRecord() { link_->updateRecord(); }

protected:
    explicit LinkedControl(FieldLink* link) : link_(link) {}
    ~LinkedControl() = default;
    FieldLink* link_;
};

// A single-line edit of one field. Unfocused it shows the field's display text (its display
// mask); focused, the edit text (plain number, date, or the field's edit mask). Typing puts
// the dataset into editing through the data source (refused, with a beep, when the dataset or
// the field cannot change); what is typed is written to the field when the edit loses the
// focus and before every post. Esc drops what was typed. A value that does not convert keeps
// the focus in the edit and raises the conversion error.
class DBEdit : public QLineEdit, public LinkedControl {
    Q_OBJECT
public:
    explicit DBEdit(QWidget* parent = nullptr);

    void setCharCase(CharCase c) { charCase_ = c; }
    CharCase charCase() const { return charCase_; }
    // What the field takes beyond its kind (a count of heads), and the caption a refusal
    // names (empty: the field's display label). Text is limited to the field's width.
    void setInputRule(InputRule rule) { rule_ = rule; }
    void setCaption(const QString& caption) { caption_ = caption; }
    // The control's own read-only setting (the dataset and field may make it read-only too).
    void setReadOnly(bool on);
    bool isControlReadOnly() const { return readOnly_; }
    bool isModifiedText() const { return link_->modified; }

    // Shows the field's value again, dropping what was typed.
    void reset();

signals:
    void entered();
    void exited();
    void changed();
    void keyDown(int& key, Qt::KeyboardModifiers modifiers);

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void load();
    void write();
    void applyReadOnly();
    bool editKey(const QKeyEvent* e) const;

    FocusTrack focus_;
    EditMask mask_;
    InputRule rule_ = InputRule::Any;
    QString caption_;
    CharCase charCase_ = CharCase::Normal;
    bool readOnly_ = false;
    bool loading_ = false;
};

// A multi-line edit of a text or memo field; Enter inserts a line break.
class DBMemo : public QPlainTextEdit, public LinkedControl {
    Q_OBJECT
public:
    explicit DBMemo(QWidget* parent = nullptr);

    void setReadOnly(bool on);
    bool isControlReadOnly() const { return readOnly_; }
    void setCharCase(CharCase c) { charCase_ = c; }
    void setCaption(const QString& caption) { caption_ = caption; }
    void reset();

signals:
    void entered();
    void exited();
    void changed();

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void load();
    void applyReadOnly();
    void keepToWidth();
    FocusTrack focus_;
    QString caption_;
    CharCase charCase_ = CharCase::Normal;
    bool readOnly_ = false;
    bool loading_ = false;
};

// A label showing a field's display text.
class DBText : public QLabel, public LinkedControl {
    Q_OBJECT
public:
    explicit DBText(QWidget* parent = nullptr);

private:
    void load();
};

// A combo box of fixed items editing a text field. Choosing an item (the user, or code
// through setCurrentIndex) writes it into the field at once, putting the dataset into
// editing; with an editable combo, typed text is written on leaving and before a post.
class DBComboBox : public QComboBox, public LinkedControl {
    Q_OBJECT
public:
    explicit DBComboBox(QWidget* parent = nullptr);
    ~DBComboBox() override;

    void setItems(const QStringList& items);
    void setSorted(bool on);
    void setReadOnly(bool on);
    bool isControlReadOnly() const { return readOnly_; }

signals:
    void entered();
    void exited();
    void changed();

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void load();
    void chosen(int index);
    void applyReadOnly();
    FocusTrack focus_;
    QObject* guard_ = nullptr;  // its read-only test reads this control
    QStringList items_;
    bool sorted_ = false;
    bool readOnly_ = false;
    bool loading_ = false;
};

// A combo box whose list comes from a lookup dataset (list source): the key field's value is
// the box's value, the list field's text is what shows. Setting the value (the user, or code
// through setKeyValue) moves the list dataset to that row; a value not in the list shows
// nothing and leaves the list where it is. Optionally bound to a data field, which receives
// the key.
class DBLookupComboBox : public QComboBox, public LinkedControl {
    Q_OBJECT
public:
    explicit DBLookupComboBox(QWidget* parent = nullptr);
    ~DBLookupComboBox() override;

    void setListSource(db::DataSource* ds);
    db::DataSource* listSource() const { return list_; }
    void setKeyField(const QString& name);
    void setListField(const QString& name);
    void setReadOnly(bool on);
    bool isControlReadOnly() const { return readOnly_; }

    QVariant keyValue() const { return key_; }
    void setKeyValue(const QVariant& key);

signals:
    void keyValueChanged();
    void entered();
    void exited();

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void rebuild();
    void chosen(int index);
    void showKey();
    void applyReadOnly();

    FocusTrack focus_;
    QObject* guard_ = nullptr;
    QPointer<db::DataSource> list_;
    QList<QMetaObject::Connection> listConnections_;
    QString keyField_, listField_;
    QVariantList keys_;
    QVariant key_;
    bool readOnly_ = false;
    bool loading_ = false;
};

}  // namespace ui
