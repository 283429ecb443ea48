/*
 * Edits the ICMS statement lines of the selected bulletin, held in REL_DEMONSTRATIVO_ICMS. The
 * grid shows NUMERO_GRID, a copy of the document cut to 255 characters, while DOCUMENTO_ICMS holds
 * the whole text; two onChange handlers keep them in step, and a double click on the number opens
 * the whole text in a memo on the same data source. Each show binds the bulletin, applies rights,
 * offers to generate lines and then opens the query. Posted lines are checked, then written at
 * once, and closing writes what is left.
 */
#include "bulletin_screens/reldemonsticms.h"

#include <QHBoxLayout>

#include "bulletin_screens/boletimabate.h"
#include "bulletin_screens/companion.h"
#include "session/services.h"
#include "bulletin_screens/documentoicms.h"
#include "platform/ui/guard.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/lang.h"

TF_RelDemonstICMS* F_RelDemonstICMS = nullptr;

namespace {

// The grid's column of the document number (the fourth).
constexpr int kDocumentColumn = 3;
// How much of the document the grid's column holds.
constexpr int kGridDocumentLength = 255;

QToolButton* smallButton(QWidget* parent, const QString& name, const QString& hint, const char* picture) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setIcon(ui::standardPicture(QString::fromLatin1(picture)));
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);  // pressing it leaves the focus in the grid
    return b;
}

// Every column of a line. The document is written from DOCUMENTO_ICMS, which the grid's
// shortened copy only replaces when the user edits that copy: a longer document survives
// changes to the other columns, and what the document dialog confirmed is stored whole.
const char* const kColumns[] = {"ID_REL_DEMONSTRATIVO_ICMS", "ID_BOLETIM_ABATE", "DATA_ICMS",     "ESPECIE_ICMS",
                                "SERIE_ICMS",                "DOCUMENTO_ICMS",   "CIDADE_ICMS",   "UF",
                                "BASE_CALCULO",              "ALIQUOTA_ICMS",    "ICMS_PAGO",     "NUMERO_NFE",
                                "SERIE",                     "VALOR_OPERACAO",   "ICMS_INCIDENTE", "CONTA_GRAFICA"};

}  // namespace

TF_RelDemonstICMS::TF_RelDemonstICMS(QObject* owner) : TF_Single_Form5(owner) {
    setObjectName(QStringLiteral("F_RelDemonstICMS"));
    setWindowTitle(UI_TEXT("Manutenção Demonstrativo de Crédito do ICMS"));
    resize(1180, 420);

    Q_RelDemonstICMS = new db::Query(this);
    Q_RelDemonstICMS->setObjectName(QStringLiteral("Q_RelDemonstICMS"));
    // NUMERO_GRID exists only in this result, not in the table, which is why kColumns leaves it
    // out. The 255 here and kGridDocumentLength must stay equal, or the copy would change length
    // between reading a line and editing its document.
    Q_RelDemonstICMS->sql().setLines({QStringLiteral("SELECT R.*, SUBSTR(R.DOCUMENTO_ICMS,1,255) NUMERO_GRID"),
                                      QStringLiteral("FROM KAVRO_PEC.REL_DEMONSTRATIVO_ICMS R"),
                                      QStringLiteral("WHERE ID_BOLETIM_ABATE = :ID_BOLETIM_ABATE ")});
    Q_RelDemonstICMS->paramByName(QStringLiteral("ID_BOLETIM_ABATE")).setDataType(db::ParamType::Float);
    // Posts stay in the query until writeHeldChanges sends them with the statements built below.
    Q_RelDemonstICMS->setCachedUpdates(true);

    QStringList names, values, assignments;
    // The insert and update statements come from the one list, so a column added to kColumns is
    // written by both. For UF the loop gives the name "UF", the value ":UF" and the assignment "
    // UF = :UF".
    for (const char* c : kColumns) {
        const QString name = QString::fromLatin1(c);
        names << name;
        values << u':' + name;
        assignments << QStringLiteral("  %1 = :%1").arg(name);
    }
    Upd_RelDemonstICMS = new db::UpdateSql(this);
    Upd_RelDemonstICMS->setObjectName(QStringLiteral("Upd_RelDemonstICMS"));
    Upd_RelDemonstICMS->insertSql() =
        QStringList{QStringLiteral("insert into KAVRO_PEC.REL_DEMONSTRATIVO_ICMS"),
                    QStringLiteral("  (") + names.join(QStringLiteral(", ")) + u')', QStringLiteral("values"),
                    QStringLiteral("  (") + values.join(QStringLiteral(", ")) + u')'};
    Upd_RelDemonstICMS->modifySql() = QStringList{QStringLiteral("update KAVRO_PEC.REL_DEMONSTRATIVO_ICMS"),
                                                  QStringLiteral("set")};
    // Joining with a comma and a line break and then splitting at the break leaves a comma on each
    // line but the last: "  UF = :UF," in the middle, "  CONTA_GRAFICA = :CONTA_GRAFICA" at the
    // end, as the where clause that follows requires.
    Upd_RelDemonstICMS->modifySql() << assignments.join(QStringLiteral(",\n")).split(u'\n');
    // The key is among the assigned columns, so the line is found by the OLD_ value it was read
    // with.
    Upd_RelDemonstICMS->modifySql() << QStringLiteral("where")
                                    << QStringLiteral("  ID_REL_DEMONSTRATIVO_ICMS = :OLD_ID_REL_DEMONSTRATIVO_ICMS");
    Upd_RelDemonstICMS->deleteSql() =
        QStringList{QStringLiteral("delete from KAVRO_PEC.REL_DEMONSTRATIVO_ICMS"), QStringLiteral("where"),
                    QStringLiteral("  ID_REL_DEMONSTRATIVO_ICMS = :OLD_ID_REL_DEMONSTRATIVO_ICMS")};
    Q_RelDemonstICMS->setUpdateObject(Upd_RelDemonstICMS);

    // The grid's copy and the document follow each other within the line being edited.
    Q_RelDemonstICMS->fieldSettings(QStringLiteral("NUMERO_GRID")).onChange = [this](db::Field& f) {
        // Setting the other field fires that field's own onChange; the flag ends the exchange
        // after one step. Without it, a 300-character document would set the 255-character copy,
        // and the copy would then overwrite the document with its shortened text.
        if (syncingDocument_) return;
        syncingDocument_ = true;
        // Clears the flag on leaving the handler, also when setValue throws; a flag left set would
        // stop the two fields from following each other for the rest of the screen's life.
        struct Done {
            bool& flag;
            ~Done() { flag = false; }
        } done{syncingDocument_};
        // Typing in the grid replaces the whole document with the typed text, including anything
        // beyond the 255 characters the grid was showing.
        f.dataSet().fieldByName(QStringLiteral("DOCUMENTO_ICMS")).setValue(f.value());
    };
    Q_RelDemonstICMS->fieldSettings(QStringLiteral("DOCUMENTO_ICMS")).onChange = [this](db::Field& f) {
        if (syncingDocument_) return;
        syncingDocument_ = true;
        struct Done {
            bool& flag;
            ~Done() { flag = false; }
        } done{syncingDocument_};
        const QString text = f.isNull() ? QString() : f.value().toString();
        // An empty document makes the copy null rather than an empty string, so the required-field
        // check on NUMERO_GRID catches it. Otherwise the first 255 characters are taken: 300
        // become 255, and 40 stay 40.
        f.dataSet().fieldByName(QStringLiteral("NUMERO_GRID"))
            .setValue(text.isEmpty() ? QVariant() : QVariant(text.left(kGridDocumentLength)));
    };

    // The handlers must be in place before FormShow opens the query, since the first of them sets
    // the formats on open.
    Q_RelDemonstICMS->afterOpen = [this](db::Query& q) { Q_RelDemonstICMSAfterOpen(q); };
    Q_RelDemonstICMS->afterInsert = [this](db::Query& q) { Q_RelDemonstICMSAfterInsert(q); };
    Q_RelDemonstICMS->beforePost = [this](db::Query& q) { Q_RelDemonstICMSBeforePost(q); };
    Q_RelDemonstICMS->afterPost = [this](db::Query& q) { Q_RelDemonstICMSAfterPost(q); };

    DS_RelDemonstICMS = new db::DataSource(this);
    DS_RelDemonstICMS->setObjectName(QStringLiteral("DS_RelDemonstICMS"));
    DS_RelDemonstICMS->setDataSet(Q_RelDemonstICMS);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(0, 0, 0, 0);
    B_Inserir = smallButton(ClientArea, QStringLiteral("B_Inserir"), UI_TEXT("Novo"), "insert");
    B_Deletar = smallButton(ClientArea, QStringLiteral("B_Deletar"), UI_TEXT("Excluir"), "remove");
    Label1 = new QLabel(UI_TEXT("Duplo Clique no Número para alterar"), ClientArea);
    Label1->setObjectName(QStringLiteral("Label1"));
    bar->addWidget(B_Inserir);
    bar->addWidget(B_Deletar);
    bar->addSpacing(12);
    bar->addWidget(Label1);
    bar->addStretch();

    DBGrid1 = new ui::DBGrid(ClientArea);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setToolTip(UI_TEXT("Clique 2x na coluna Número para Alterar"));
    DBGrid1->setDataSource(DS_RelDemonstICMS);
    const auto col = [](const char* field, const char* title, int width) {
        db::GridColumn c;
        c.fieldName = QString::fromLatin1(field);
        c.title = QString::fromUtf8(title);
        c.width = width;
        return c;
    };
    // The order matters: NUMERO_GRID must stay at index 3, counted from 0, because the double
    // click compares with kDocumentColumn. The second column titled Número, NUMERO_NFE, is at
    // index 9 and opens nothing.
    DBGrid1->setColumns({col("DATA_ICMS", QT_TR_NOOP("Dia/Mês"), 85),
                         col("ESPECIE_ICMS", QT_TR_NOOP("Espécie"), 60),
                         col("SERIE_ICMS", QT_TR_NOOP("Série"), 45),
                         col("NUMERO_GRID", QT_TR_NOOP("Número"), 120),
                         col("CIDADE_ICMS", QT_TR_NOOP("Múnicipio"), 120),
                         col("UF", QT_TR_NOOP("UF"), 35),
                         col("BASE_CALCULO", QT_TR_NOOP("Base de Cálculo"), 105),
                         col("ALIQUOTA_ICMS", QT_TR_NOOP("Aliq. %"), 55),
                         col("ICMS_PAGO", QT_TR_NOOP("ICMS Pago"), 75),
                         col("NUMERO_NFE", QT_TR_NOOP("Número"), 65),
                         col("SERIE", QT_TR_NOOP("Série"), 45),
                         col("VALOR_OPERACAO", QT_TR_NOOP("Valor Operação"), 105),
                         col("ICMS_INCIDENTE", QT_TR_NOOP("ICMS Incidente"), 100),
                         col("CONTA_GRAFICA", QT_TR_NOOP("Créd. Conta Gráfica"), 130)});
    DBGrid1->setTitleAlignment(Qt::AlignCenter);

    clientLayout()->setContentsMargins(4, 4, 4, 4);
    clientLayout()->addLayout(bar);
    clientLayout()->addWidget(DBGrid1, 1);

    ui::on(DBGrid1, &ui::DBGrid::entered, this, &TF_RelDemonstICMS::DBGrid1Enter);
    ui::on(DBGrid1, &ui::DBGrid::keyDown, this, &TF_RelDemonstICMS::DBGrid1KeyDown);
    // The signal's index argument is dropped; the handler asks the grid for its selected column
    // instead.
    ui::on(DBGrid1, &QAbstractItemView::doubleClicked, this, &TF_RelDemonstICMS::DBGrid1DblClick);
    ui::on(B_Inserir, &QAbstractButton::clicked, this, &TF_RelDemonstICMS::B_InserirClick);
    ui::on(B_Deletar, &QAbstractButton::clicked, this, &TF_RelDemonstICMS::B_DeletarClick);
}

void TF_RelDemonstICMS::FormShow() {
    // Drops the lines of the previous show before the key of the bulletin selected now is bound.
    Q_RelDemonstICMS->close();
    Q_RelDemonstICMS->paramByName(QStringLiteral("ID_BOLETIM_ABATE")).setAsFloat(selectedBulletinId());
    // Comes before the offer, which needs the insert right, and the result is kept for
    // DBGrid1Enter.
    rights = applyRowRights(*Q_RelDemonstICMS, *DBGrid1, B_Inserir, B_Deletar);
    if (F_BoletimAbate)
        offerRowsFromTheDay(rights, [] { return F_BoletimAbate->hasStatementRows(); },
                            [] { F_BoletimAbate->generateStatementRows(); });
    // Opened last, so that lines generated by the offer are included; when it is declined or does
    // not apply, the lines already stored are shown, if there are any.
    Q_RelDemonstICMS->open();
}

void TF_RelDemonstICMS::Q_RelDemonstICMSAfterOpen(db::Query& dataSet) {
    // ALIQUOTA_ICMS is not in this list, so the rate keeps its default display while the five
    // amounts show two decimals.
    for (const char* name : {"base_calculo", "icms_pago", "valor_operacao", "icms_incidente", "conta_grafica"})
        dataSet.fieldByName(QString::fromLatin1(name)).setDisplayFormat(QStringLiteral("##0.00"));
}

void TF_RelDemonstICMS::Q_RelDemonstICMSAfterInsert(db::Query& dataSet) {
    // Only the two keys are filled for a new line; the user supplies the rest, and the post is
    // refused until each of the fourteen grid fields has a value.
    dataSet.fieldByName(QStringLiteral("ID_REL_DEMONSTRATIVO_ICMS"))
        .setAsFloat(NextSequenceValue(QStringLiteral("KAVRO_PEC.SQ_REL_DEMONSTRATIVO_ICMS")));
    dataSet.fieldByName(QStringLiteral("ID_BOLETIM_ABATE")).setAsFloat(selectedBulletinId());
}

void TF_RelDemonstICMS::Q_RelDemonstICMSBeforePost(db::Query& dataSet) {
    // The check is on NUMERO_GRID, the copy, not on DOCUMENTO_ICMS; this works because the
    // handlers above change both together. Each field has its own message, so no caption is given,
    // and only the first empty field in this order is reported.
    requireFields(dataSet, {
                               {"data_icms", QT_TRANSLATE_NOOP("RequiredField", "Preencha a data !")},
                               {"especie_icms", QT_TRANSLATE_NOOP("RequiredField", "Preencha a espÉcie do icms !")},
                               {"serie_icms", QT_TRANSLATE_NOOP("RequiredField", "Preencha a série icms !")},
                               {"NUMERO_GRID", QT_TRANSLATE_NOOP("RequiredField", "Preencha o documento icms !")},
                               {"cidade_icms", QT_TRANSLATE_NOOP("RequiredField", "Preencha a cidade !")},
                               {"uf", QT_TRANSLATE_NOOP("RequiredField", "Preencha a UF da cidade !")},
                               {"base_calculo", QT_TRANSLATE_NOOP("RequiredField", "Preencha a base de cálculo da nota !")},
                               {"icms_pago", QT_TRANSLATE_NOOP("RequiredField", "Preencha o icms pago !")},
                               {"aliquota_icms", QT_TRANSLATE_NOOP("RequiredField", "Preencha a alíquota de icms !")},
                               {"numero_nfe", QT_TRANSLATE_NOOP("RequiredField", "Preencha o número da nfe!")},
                               {"serie", QT_TRANSLATE_NOOP("RequiredField", "Preencha a série da nfe !")},
                               {"valor_operacao", QT_TRANSLATE_NOOP("RequiredField", "Preencha o valor da operação !")},
                               {"icms_incidente", QT_TRANSLATE_NOOP("RequiredField", "Preencha o icms incidente !")},
                               {"conta_grafica", QT_TRANSLATE_NOOP("RequiredField", "Preencha a conta gráfica !")},
                           });
}

// Reached only when beforePost let the line through. Lines refused by the database earlier are
// still held and are sent again with this one.
void TF_RelDemonstICMS::Q_RelDemonstICMSAfterPost(db::Query& dataSet) { writeHeldChanges(dataSet); }

void TF_RelDemonstICMS::DBGrid1Enter() {
    // The line is then already in editing when the number is double-clicked, so the memo can
    // change it if the user has the right.
    editIfAllowed(*Q_RelDemonstICMS, rights);
}

void TF_RelDemonstICMS::DBGrid1KeyDown(int& key, Qt::KeyboardModifiers modifiers) {
    Q_UNUSED(modifiers);
    enterMovesOn(DBGrid1, key);
}

void TF_RelDemonstICMS::DBGrid1DblClick() {
    // A double click in another column leaves the grid's usual behaviour alone.
    if (DBGrid1->selectedColumn() != kDocumentColumn) return;
    // The dialog finds this screen through F_RelDemonstICMS and binds its memo to
    // DS_RelDemonstICMS, so both work on the same current line. It does not post: the text is
    // written when the line itself is posted.
    showCompanion(F_DocumentoICMS);
}

void TF_RelDemonstICMS::B_InserirClick() { Q_RelDemonstICMS->insert(); }

// Asks first when the line is already stored, and writes the deletion at once rather than on
// closing.
void TF_RelDemonstICMS::B_DeletarClick() { deleteCurrentRow(*Q_RelDemonstICMS); }

void TF_RelDemonstICMS::FormClose(ui::CloseAction& action) {
    Q_UNUSED(action);
    // Tries again the lines the database refused, as well as a line still being edited.
    writeOnClose(*Q_RelDemonstICMS);
}

// The global reference is set while the screen is showing, which the document dialog relies on,
// and is cleared again when it closes.
void openRelDemonstICMS() { showCompanion(F_RelDemonstICMS); }
