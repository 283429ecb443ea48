#include "bulletin/companion.h"

#include "bulletin/boletimabate.h"
#include "platform/db/query.h"

QVariant selectedBulletinValue(const QString& fieldName) {
    if (!F_BoletimAbate) return {};
    db::Query* list = F_BoletimAbate->MainTable;
    if (!list || !list->isActive() || list->isEmpty()) return {};
    return list->fieldByName(fieldName).value();
}

double selectedBulletinId() {
    const QVariant id = selectedBulletinValue(QStringLiteral("ID_BOLETIM_ABATE"));
    return id.isValid() && !id.isNull() ? id.toDouble() : 0.0;
}

void writeHeldChanges(db::Query& query) {
    query.applyUpdates();
    query.commitUpdates();
}
