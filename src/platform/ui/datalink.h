#pragma once
#include <QObject>
#include <QPointer>
#include <functional>

#include "platform/db/datasource.h"

namespace ui {

// What binds a data-aware control to a field of a data source: it follows the dataset (scrolls,
// value changes, state changes, open/close), tells whether the field can be edited now, puts
// the dataset into editing, and registers the control's writer with the data source so that
// a post first takes what is typed.
class FieldLink : public QObject {
    Q_OBJECT
public:
    explicit FieldLink(QObject* control);
    ~FieldLink() override;

    void setDataSource(db::DataSource* ds);
    db::DataSource* dataSource() const { return ds_; }
    void setFieldName(const QString& name);
    const QString& fieldName() const { return fieldName_; }

    db::Query* dataSet() const;
    db::Field* field() const;  // nullptr when the dataset is closed or has no such field
    bool active() const;
    bool editing() const;
    // The field can be changed now or through auto edit.
    bool canModify() const;
    // Puts the dataset into editing; false when the field cannot be changed.
    bool edit();

    // Typed since the control last showed the field's value.
    bool modified = false;

    std::function<void()> onDataChange;   // reload the value
    std::function<void()> onStateChange;  // editability may have changed
    std::function<void()> onUpdateRecord; // write what is typed (runs only when modified)

    // Runs the writer now if something was typed.
    void updateRecord();

private:
    void attach();
    void detach();
    QPointer<db::DataSource> ds_;
    QString fieldName_;
    int updater_ = 0;
    QList<QMetaObject::Connection> connections_;
};

}  // namespace ui
