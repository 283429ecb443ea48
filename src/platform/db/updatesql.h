#pragma once
#include <QObject>
#include <QStringList>

#include "platform/core/export.h"

namespace db {

// The insert, modify and delete statements of an editable query. ":FIELD" takes the
// record's new value, ":OLD_FIELD" the value as loaded. A statement whose text is only
// comments runs nothing.
class KAVRO_EXPORT UpdateSql : public QObject {
    Q_OBJECT
public:
    enum Kind { Modify = 0, Insert = 1, Delete = 2 };
    explicit UpdateSql(QObject* parent = nullptr) : QObject(parent) {}
    QStringList& sql(Kind k) { return sql_[k]; }
    QStringList& modifySql() { return sql_[Modify]; }
    QStringList& insertSql() { return sql_[Insert]; }
    QStringList& deleteSql() { return sql_[Delete]; }
    QString text(Kind k) const { return sql_[k].join(u'\n'); }

private:
    QStringList sql_[3];
};

}  // namespace db
