#pragma once
// The list of the inconsistencies that a failed online-accounting run recorded.
#include <QLabel>

#include "framework/forms5.h"
#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/ui/dbgrid.h"

class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QObject* owner = nullptr);

    ui::ToolButton* B_Imprime;
    ui::DBGrid* cxGrid1;
    QLabel* lblTotal;  // the grid's footer: the row count under the company column
    db::DataSource* DS_Inconsistencia;
    db::Query* Q_Inconsistencia;
    QString sEmpresaContabil;
    QString sPeriodoContabil;

    void FormCreate();
    void B_ImprimeClick();
};

extern TF_ProcessarContabilizacaoInconsistencia* F_ProcessarContabilizacaoInconsistencia;
