/*
 * Builds the bulletin list screen: a filter row for company and period above a read-only grid.
 * Q_Empresa supplies the company box through DS_Empresa, while the grid shows DS_MainTable, which
 * this constructor uses but does not create. The constructor only assembles and connects the
 * parts: it gives Q_Empresa its statement without opening it and puts no initial dates in the
 * period.
 */
#include "bulletin_screens/cfboletimabate.h"
#include "platform/ui/lang.h"

#include <QHeaderView>

#include "bulletin_core/statements.h"

// The TF_EntryGrid5 constructor has to run first, since DS_MainTable and ClientArea are used below
// without being created here.
TCF_BoletimAbate::TCF_BoletimAbate(QObject* owner) : TF_EntryGrid5(owner) {
    setObjectName(QStringLiteral("CF_BoletimAbate"));
    resize(900, 520);  // wide enough for the filter row of company, period and options

    Q_Empresa = new db::Query(this);
    Q_Empresa->setObjectName(QStringLiteral("Q_Empresa"));
    Q_Empresa->setDatabaseName(QStringLiteral("Data_Base"));
    Q_Empresa->sql().setLines(bulletincore::companiesStatement());
    DS_Empresa = new db::DataSource(this);
    DS_Empresa->setObjectName(QStringLiteral("DS_Empresa"));
    DS_Empresa->setDataSet(Q_Empresa);

    Panel_Filtro = new QWidget(ClientArea);
    Panel_Filtro->setObjectName(QStringLiteral("Panel_Filtro"));
    // Kept in a member, unlike the period's local layout, so it stays reachable after
    // construction; only rows 0 and 1 of columns 0 and 1 are filled here.
    filterLayout_ = new QGridLayout(Panel_Filtro);
    filterLayout_->setContentsMargins(4, 4, 4, 4);
    filterLayout_->setHorizontalSpacing(6);

    Label1 = new QLabel(UI_TEXT("Empresa"), Panel_Filtro);
    Label1->setObjectName(QStringLiteral("Label1"));
    DBLookupComboBox1 = new ui::DBLookupComboBox(Panel_Filtro);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setListSource(DS_Empresa);
    // The list shows RAZAO_SOCIAL but a choice is identified by CODIGO_EMPRESA, so two companies
    // with the same name remain distinct.
    DBLookupComboBox1->setKeyField(QStringLiteral("CODIGO_EMPRESA"));
    DBLookupComboBox1->setListField(QStringLiteral("RAZAO_SOCIAL"));
    DBLookupComboBox1->setMinimumWidth(320);
    Label1->setBuddy(DBLookupComboBox1);

    Label2 = new QLabel(UI_TEXT("Data"), Panel_Filtro);
    Label2->setObjectName(QStringLiteral("Label2"));
    MerethDateTimeEdit1 = new ui::DateEdit(Panel_Filtro);
    MerethDateTimeEdit1->setObjectName(QStringLiteral("MerethDateTimeEdit1"));
    Label3 = new QLabel(UI_TEXT("a"), Panel_Filtro);
    Label3->setObjectName(QStringLiteral("Label3"));
    MerethDateTimeEdit2 = new ui::DateEdit(Panel_Filtro);
    MerethDateTimeEdit2->setObjectName(QStringLiteral("MerethDateTimeEdit2"));
    Label2->setBuddy(MerethDateTimeEdit1);

    auto* period = new QHBoxLayout;
    period->setSpacing(6);
    period->addWidget(MerethDateTimeEdit1);
    period->addWidget(Label3);
    period->addWidget(MerethDateTimeEdit2);
    // The stretch takes the spare width, keeping both dates packed to the left while column 1
    // grows with the window.
    period->addStretch();
    filterLayout_->addWidget(Label1, 0, 0);
    filterLayout_->addWidget(DBLookupComboBox1, 0, 1);
    filterLayout_->addWidget(Label2, 1, 0);
    filterLayout_->addLayout(period, 1, 1);
    filterLayout_->setColumnStretch(1, 1);

    DBGrid1 = new ui::DBGrid(ClientArea);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataSource(DS_MainTable);
    DBGrid1->setReadOnly(true);
    DBGrid1->setRowSelect(true);
    const auto column = [](const QString& field, const QString& title, int width) {
        db::GridColumn c;
        c.fieldName = field;
        c.title = title;
        c.width = width;
        return c;
    };
    // Held in a variable because it alone needs a display format on top of what the helper sets.
    db::GridColumn data = column(QStringLiteral("DATA"), UI_TEXT("Data"), 90);
    data.displayFormat = QStringLiteral("dd/mm/yyyy");
    DBGrid1->setColumns({column(QStringLiteral("NUMERO_ANO"), UI_TEXT("Número"), 90), data,
                         column(QStringLiteral("DESCRICAO_GRUPO_ESPECIE"), UI_TEXT("Espécie"), 260)});
    DBGrid1->setTitleAlignment(Qt::AlignCenter);
    wireTitleSort(DBGrid1);

    clientLayout()->setContentsMargins(4, 4, 4, 4);
    clientLayout()->addWidget(Panel_Filtro);
    // Stretch factor 1 gives the grid the extra height; the filter panel has none.
    clientLayout()->addWidget(DBGrid1, 1);

    // Typing in the period follows the company box; the grid comes last.
    setTabOrder(DBLookupComboBox1, MerethDateTimeEdit1);
    // Continues the chain from the first date, so this call must follow the one that places that
    // date after the company box.
    setTabOrder(MerethDateTimeEdit1, MerethDateTimeEdit2);
}
