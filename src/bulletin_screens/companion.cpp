/*
 * Shared steps of the companion dialogs, working on whatever query and grid they are handed. The
 * selected bulletin is read from the browse screen's list through the global F_BoletimAbate at
 * each call, so nothing is cached here. For a maintenance grid the order is: applyRowRights on
 * show, then the offer to generate rows, editIfAllowed on entering the grid, requireFields before
 * a post, writeHeldChanges after it, and writeOnClose at the end.
 */
#include "bulletin_screens/companion.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include "bulletin_screens/boletimabate.h"
#include "framework/entrygrid5.h"
#include "platform/core/error.h"
#include "platform/db/query.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/msgbox.h"

QVariant selectedBulletinValue(const QString& fieldName) {
    // No browse screen, a closed list and an empty list all give an invalid QVariant, so callers
    // need no checks of their own.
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

void requireFields(db::Query& row, std::initializer_list<RequiredField> fields) {
    for (const RequiredField& f : fields) {
        if (row.fieldByName(QString::fromLatin1(f.field)).isNull()) {
            QString text = QCoreApplication::translate("RequiredField", f.message);
            // With a caption the text reads, for example, "Valor não pode ser nulo! Campo: Peso".
            if (f.caption)
                text = QCoreApplication::translate("RequiredField", "%1 Campo: %2")
                           .arg(text, QCoreApplication::translate("RequiredField", f.caption));
            ui::messageDlg(text, ui::MsgType::Error, ui::MsgButton::Ok);
            throw core::Abort();
        }
    }
}

void enterMovesOn(QWidget* grid, int key) {
    // The key is left unchanged, so the grid still handles the Enter itself.
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return;
    // The Tab arrives after the Enter has done its own move.
    QCoreApplication::postEvent(grid, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
}

void deleteCurrentRow(db::Query& query) {
    if (!query.isActive() || query.isEmpty()) return;
    // A row that is only being typed goes without a question; a stored one is asked for.
    if (query.state() != db::Query::State::Insert &&
        ui::messageDlg(QCoreApplication::translate("RowRights", "Deseja excluir registro?"), ui::MsgType::Confirmation,
                       ui::MsgButton::Yes | ui::MsgButton::No) != ui::ModalResult::Yes)
        return;
    query.remove();
    // On a query with cached updates the removal is only held until this writes it.
    writeHeldChanges(query);
}

void writeOnClose(db::Query& query) {
    if (!query.isActive()) return;
    // A row still in Insert state matches neither case below, so closing does not write it.
    const auto state = query.state();
    // A row whose write the database refused earlier is tried again rather than lost.
    if (state == db::Query::State::Edit || (state == db::Query::State::Browse && query.updatesPending()))
        writeHeldChanges(query);
}

namespace {

// The list's own refusal, for any way in that the screen did not switch off.
db::Query::Event refusing(bool allowed, const char* text) {
    // An empty handler also clears a refusal set by an earlier call on the same query.
    if (allowed) return {};
    return [text](db::Query&) {
        throw core::Error(QCoreApplication::translate("RowRights", text));
    };
}

}  // namespace

RowRights applyRowRights(db::Query& rows, ui::DBGrid& grid, QAbstractButton* insertButton,
                         QAbstractButton* deleteButton) {
    const Permissions p = readPermissions();
    const RowRights r{!p.noInsert, !p.noUpdate, !p.noDelete};
    rows.beforeInsert = refusing(r.insert, QT_TRANSLATE_NOOP("RowRights", "Usuário sem permissão para incluir."));
    rows.beforeEdit = refusing(r.update, QT_TRANSLATE_NOOP("RowRights", "Usuário sem permissão para alterar."));
    rows.beforeDelete = refusing(r.remove, QT_TRANSLATE_NOOP("RowRights", "Usuário sem permissão para excluir."));
    grid.setRowRights(r.insert, r.update);
    if (insertButton) insertButton->setEnabled(r.insert);
    if (deleteButton) deleteButton->setEnabled(r.remove);
    return r;
}

bool offerRowsFromTheDay(const RowRights& rights, const std::function<bool()>& hasRows,
                         const std::function<void()>& generate) {
    // hasRows() comes last, so it runs only for a user who may insert and with a bulletin
    // selected; key 0 means there is none.
    if (!rights.insert || selectedBulletinId() == 0 || hasRows()) return false;
    if (ui::messageDlg(QCoreApplication::translate("Maintenance",
                                                   "O boletim ainda não tem as linhas que a impressão mostra. "
                                                   "Deseja gerá-las agora a partir das notas do dia, como a "
                                                   "impressão faria?"),
                       ui::MsgType::Confirmation, ui::MsgButton::Yes | ui::MsgButton::No) != ui::ModalResult::Yes)
        return false;
    generate();
    return true;
}

void editIfAllowed(db::Query& rows, const RowRights& rights) {
    if (!rows.isActive()) return;
    // On an empty list editing means starting a new row, so the insert right decides; otherwise
    // the update right does.
    if (rows.isEmpty() ? rights.insert : rights.update) rows.edit();
}
