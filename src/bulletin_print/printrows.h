#pragma once
// The rows a print reads, as the browse screen lists them: the bulletin of the request (the
// list of its company, period and kind, on the bulletin) and the company (the companies the
// user may see, on the company). Either may be empty; a print then places empty values.
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <memory>

#include "bulletin_core/request.h"
#include "platform/db/query.h"

namespace db {
class Database;
}

namespace bulletinprint {

struct PrintRows {
    // Without `withCompany` only the bulletin is read (company stays null).
    PrintRows(db::Database* database, const bulletincore::PrintRequest& request, bool withCompany = true);
    std::unique_ptr<db::Query> bulletin;
    std::unique_ptr<db::Query> company;
};

// The current row's values: null when the list is closed, empty or lacks the field.
inline db::Field* currentField(db::Query* q, const char* name) {
    if (!q || !q->isActive() || q->isEmpty()) return nullptr;
    db::Field* f = q->findField(QString::fromLatin1(name));
    return f && !f->isNull() ? f : nullptr;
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

}  // namespace bulletinprint
