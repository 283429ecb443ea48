#pragma once
// The class form of the bulletin browse screen: the company box, the period, the bulletin
// grid and the generate button, laid out over the browse base.
#include <QGridLayout>
#include <QLabel>

#include "framework/entrygrid5.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"

class TCF_BoletimAbate : public TF_EntryGrid5 {
    Q_OBJECT
public:
    explicit TCF_BoletimAbate(QObject* owner = nullptr);

    // The companies the session's user may work with; its current row is the selected company.
    db::Query* Q_Empresa;
    db::DataSource* DS_Empresa;

    QWidget* Panel_Filtro;
    QLabel* Label1;  // "Empresa"
    ui::DBLookupComboBox* DBLookupComboBox1;
    QLabel* Label2;  // "Data"
    ui::DateEdit* MerethDateTimeEdit1;
    QLabel* Label3;  // between the two dates
    ui::DateEdit* MerethDateTimeEdit2;
    ui::DBGrid* DBGrid1;

protected:
    // Where the concrete screen adds its options, right of the period.
    QGridLayout* filterLayout() const { return filterLayout_; }

private:
    QGridLayout* filterLayout_;
};
