#pragma once
// The entry-invoice lists of a bulletin date: the day's entry-invoice items of cattle from
// the company's own state (Q_MesmaUF) and from other states (Q_OutrasUF). Every row carries
// TOTAL_ABATIDO, the heads of the whole list, so any row tells the day's slaughter.
#include <QDateTime>
#include <QString>
#include <QVariant>

#include "bulletin_core/request.h"

namespace db {
class Query;
}

namespace bulletincore {

// Writes the statement of the same-state list into `q` (replacing what it held).
void writeMesmaUFStatement(db::Query& q);
// Writes the statement of the other-states list into `q`.
void writeOutrasUFStatement(db::Query& q);

// The six parameters both lists take, as every user of the lists sets them.
struct EntryListParams {
    QString uf;               // UF of the selected company
    QDateTime data;           // DATA of the bulletin
    QVariant especie;         // ID_GRUPO_ESPECIE of the bulletin
    QVariant codigoEmpresa;   // CODIGO_EMPRESA of the selected company
    int gerarAgrupado = 1;    // 1: only the bulletin's species group; 0: every species
    QString tipoAbate;        // "P" or "T"
};
void setEntryListParams(db::Query& q, const EntryListParams& p);
// The same parameters for the bulletin and company of a print.
EntryListParams entryListParams(const PrintRequest& r);
// Q_Entradas (entriesStatement) takes the same six values under its own names.
void setEntriesParams(db::Query& q, const EntryListParams& p);

// Closes the list, sets its parameters, opens it and returns TOTAL_ABATIDO of its first
// row (0 when it has none).
double openAndReadTotalAbatido(db::Query& q, const EntryListParams& p);

}  // namespace bulletincore
