/*
 * Reads the current bulletin through F_BoletimAbate and sends the rows a query holds to the
 * database. Deleting and closing both write through writeHeldChanges, so a refusal reaches their
 * caller as an exception. A missing required value is reported and ends the operation with Abort.
 */
#include "bulletin/companion.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include "bulletin/boletimabate.h"
#include "platform/core/error.h"
#include "platform/db/query.h"
#include "platform/ui/msgbox.h"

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

// The order matters: a refusal in applyUpdates skips commitUpdates, which would otherwise forget
// changes that were not written.
void writeHeldChanges(db::Query& query) {
    query.applyUpdates();
    query.commitUpdates();
}

// Fields are checked in the order given and the first null one stops the check, so the user sees
// one message at a time.
void requireFields(db::Query& row, std::initializer_list<RequiredField> fields) {
    for (const RequiredField& f : fields) {
        if (row.fieldByName(QString::fromLatin1(f.field)).isNull()) {
            ui::messageDlg(QCoreApplication::translate("RequiredField", f.message), ui::MsgType::Error, ui::MsgButton::Ok);
            throw core::Abort();
        }
    }
}

void enterMovesOn(QWidget* grid, int key) {
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return;
    // The Tab arrives after the Enter has done its own move.
    QCoreApplication::postEvent(grid, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
}

void deleteCurrentRow(db::Query& query) {
    if (!query.isActive() || query.isEmpty()) return;
    query.remove();
    writeHeldChanges(query);
}

void writeOnClose(db::Query& query) {
    if (!query.isActive()) return;
    const auto state = query.state();
    // A row whose write the database refused earlier is tried again rather than lost.
    if (state == db::Query::State::Edit || (state == db::Query::State::Browse && query.updatesPending()))
        writeHeldChanges(query);
}
