#pragma once
// Reading the browse screen's lists as the statement print needs them: the current row's
// values, null when the list is closed, empty or lacks the field (an empty bulletin list
// prints with empty bulletin values), and queries on the library's database.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

#include "platform/db/query.h"

namespace icms {

inline db::Field* currentField(db::Query* q, const char* name) {
    if (!q || !q->isActive()) return nullptr;
    db::Field* f = q->findField(QString::fromLatin1(name));
    return f && !f->isNull() ? f : nullptr;
}

inline QVariant currentValue(db::Query* q, const char* name) {
    db::Field* f = currentField(q, name);
    return f ? f->value() : QVariant();
}

inline double currentNumber(db::Query* q, const char* name) {
    db::Field* f = currentField(q, name);
    return f ? f->asFloat() : 0.0;
}

inline QString currentText(db::Query* q, const char* name) {
    db::Field* f = currentField(q, name);
    return f ? f->asString() : QString();
}

inline QDateTime currentDateTime(db::Query* q, const char* name) {
    db::Field* f = currentField(q, name);
    return f ? f->asDateTime() : QDateTime();
}

}  // namespace icms
