/*
 * Lets the user edit the rows of REL_BOLETIM_ABATE that belong to the selected bulletin. The
 * constructor wires query, update statements, lookups and grid and opens the two pick lists; each
 * show then binds the bulletin key, applies the user's rights, offers to generate absent rows and
 * only then opens the main query. Inserting fills the keys, beforePost checks the required fields,
 * and afterPost writes the row to the database at once. Closing writes what is still being edited
 * or was refused earlier.
 */
#include "bulletin_screens/relboletimabate.h"

#include <QHBoxLayout>

#include "bulletin_screens/boletimabate.h"
#include "bulletin_screens/companion.h"
#include "session/services.h"
#include "platform/ui/guard.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/lang.h"

TF_RelBoletimAbate* F_RelBoletimAbate = nullptr;

namespace {

// The fields shown with two decimals; Q_RelBoletimAbateAfterOpen looks up each by name, so each
// must exist in the query's result.
const char* const kNumberFields[] = {"QUANTIDADE", "VALOR_UNITARIO", "VALOR_TOTAL", "PESO", "VALOR_CREDITO"};

QToolButton* smallButton(QWidget* parent, const QString& name, const QString& hint, const char* picture) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setIcon(ui::standardPicture(QString::fromLatin1(picture)));
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);  // pressing it leaves the focus in the grid
    return b;
}

}  // namespace

TF_RelBoletimAbate::TF_RelBoletimAbate(QObject* owner) : TF_Single_Form5(owner) {
    setObjectName(QStringLiteral("F_RelBoletimAbate"));
    setWindowTitle(UI_TEXT("Manutenção Boletim Abate"));
    resize(780, 380);

    Query1 = new db::Query(this);
    Query1->setObjectName(QStringLiteral("Query1"));
    // A fixed two-row list, DE and FE, built from dual so that the locality can be chosen without
    // a table of its own.
    Query1->sql().setLines({QStringLiteral("SELECT * FROM "), QStringLiteral("("),
                            QStringLiteral("SELECT 'DE' localidade FROM dual"), QStringLiteral("UNION ALL"),
                            QStringLiteral("SELECT 'FE' localidade FROM dual"), QStringLiteral(")")});
    Query2 = new db::Query(this);
    Query2->setObjectName(QStringLiteral("Query2"));
    // The alias ESPECIE_GADO is the name the lookup field below uses for both its key and its
    // shown text.
    Query2->sql().setLines(
        {QStringLiteral("SELECT DESCRICAO ESPECIE_GADO "), QStringLiteral("FROM KAVRO_PEC.ESPECIE_GADO")});

    Q_RelBoletimAbate = new db::Query(this);
    Q_RelBoletimAbate->setObjectName(QStringLiteral("Q_RelBoletimAbate"));
    Q_RelBoletimAbate->sql().setLines({QStringLiteral("SELECT * FROM KAVRO_PEC.REL_BOLETIM_ABATE"),
                                       QStringLiteral("WHERE ID_BOLETIM_ABATE = :ID_BOLETIM_ABATE ")});
    Q_RelBoletimAbate->paramByName(QStringLiteral("ID_BOLETIM_ABATE")).setDataType(db::ParamType::Float);
    // Posted rows are held in the query until writeHeldChanges sends them through the update
    // object; without that call a post would not reach the table.
    Q_RelBoletimAbate->setCachedUpdates(true);
    // The pick lists: the grid shows the looked-up text, choosing one sets the stored column.
    Q_RelBoletimAbate->addLookupField(QStringLiteral("LOCALIDADE"), QStringLiteral("LOCALIDADE_UF"), Query1,
                                      QStringLiteral("LOCALIDADE"), QStringLiteral("LOCALIDADE"));
    // The text itself is stored, not a key: ESPECIE_GADO is what the grid shows,
    // DESCRICAO_ESPECIE_GADO is the column that is written. The update statements and the
    // required-field check therefore use the stored name.
    Q_RelBoletimAbate->addLookupField(QStringLiteral("ESPECIE_GADO"), QStringLiteral("DESCRICAO_ESPECIE_GADO"), Query2,
                                      QStringLiteral("ESPECIE_GADO"), QStringLiteral("ESPECIE_GADO"));

    Upd_RelBoletimAbate = new db::UpdateSql(this);
    Upd_RelBoletimAbate->setObjectName(QStringLiteral("Upd_RelBoletimAbate"));
    Upd_RelBoletimAbate->insertSql() = QStringList{
        QStringLiteral("insert into KAVRO_PEC.REL_BOLETIM_ABATE"),
        QStringLiteral("  (ID_REL_BOLETIM_ABATE, ID_BOLETIM_ABATE, LOCALIDADE_UF, DESCRICAO_ESPECIE_GRUPO, "
                       "DESCRICAO_ESPECIE_GADO, QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL, PESO, VALOR_CREDITO)"),
        QStringLiteral("values"),
        QStringLiteral("  (:ID_REL_BOLETIM_ABATE, :ID_BOLETIM_ABATE, :LOCALIDADE_UF, :DESCRICAO_ESPECIE_GRUPO, "
                       ":DESCRICAO_ESPECIE_GADO, :QUANTIDADE, :VALOR_UNITARIO, :VALOR_TOTAL, :PESO, :VALOR_CREDITO)")};
    // The row is found by the OLD_ value of its key, the one it had when read, because the
    // statement also assigns the key column. A column added to the table has to be added here and
    // in the insert statement to be saved.
    Upd_RelBoletimAbate->modifySql() = QStringList{
        QStringLiteral("update KAVRO_PEC.REL_BOLETIM_ABATE"),
        QStringLiteral("set"),
        QStringLiteral("  ID_REL_BOLETIM_ABATE = :ID_REL_BOLETIM_ABATE,"),
        QStringLiteral("  ID_BOLETIM_ABATE = :ID_BOLETIM_ABATE,"),
        QStringLiteral("  LOCALIDADE_UF = :LOCALIDADE_UF,"),
        QStringLiteral("  DESCRICAO_ESPECIE_GRUPO = :DESCRICAO_ESPECIE_GRUPO,"),
        QStringLiteral("  DESCRICAO_ESPECIE_GADO = :DESCRICAO_ESPECIE_GADO,"),
        QStringLiteral("  QUANTIDADE = :QUANTIDADE,"),
        QStringLiteral("  VALOR_UNITARIO = :VALOR_UNITARIO,"),
        QStringLiteral("  VALOR_TOTAL = :VALOR_TOTAL,"),
        QStringLiteral("  PESO = :PESO,"),
        QStringLiteral("  VALOR_CREDITO = :VALOR_CREDITO"),
        QStringLiteral("where"),
        QStringLiteral("  ID_REL_BOLETIM_ABATE = :OLD_ID_REL_BOLETIM_ABATE")};
    Upd_RelBoletimAbate->deleteSql() = QStringList{
        QStringLiteral("delete from KAVRO_PEC.REL_BOLETIM_ABATE"),
        QStringLiteral("where"),
        QStringLiteral("  ID_REL_BOLETIM_ABATE = :OLD_ID_REL_BOLETIM_ABATE")};
    Q_RelBoletimAbate->setUpdateObject(Upd_RelBoletimAbate);

    // These handlers are set once here, while applyRowRights sets beforeInsert, beforeEdit and
    // beforeDelete on each show; the two groups do not overlap, so neither replaces the other.
    Q_RelBoletimAbate->afterOpen = [this](db::Query& q) { Q_RelBoletimAbateAfterOpen(q); };
    Q_RelBoletimAbate->afterInsert = [this](db::Query& q) { Q_RelBoletimAbateAfterInsert(q); };
    Q_RelBoletimAbate->beforePost = [this](db::Query& q) { Q_RelBoletimAbateBeforePost(q); };
    Q_RelBoletimAbate->afterPost = [this](db::Query& q) { Q_RelBoletimAbateAfterPost(q); };

    DS_RelBoletimAbate = new db::DataSource(this);
    DS_RelBoletimAbate->setObjectName(QStringLiteral("DS_RelBoletimAbate"));
    DS_RelBoletimAbate->setDataSet(Q_RelBoletimAbate);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(0, 0, 0, 0);
    B_Inserir = smallButton(ClientArea, QStringLiteral("B_Inserir"), UI_TEXT("Novo"), "insert");
    B_Deletar = smallButton(ClientArea, QStringLiteral("B_Deletar"), UI_TEXT("Excluir"), "remove");
    bar->addWidget(B_Inserir);
    bar->addWidget(B_Deletar);
    bar->addStretch();

    DBGrid1 = new ui::DBGrid(ClientArea);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataSource(DS_RelBoletimAbate);
    // Field names are plain ASCII, but the titles carry accents and must be read as UTF-8.
    const auto col = [](const char* field, const char* title, int width) {
        db::GridColumn c;
        c.fieldName = QString::fromLatin1(field);
        c.title = QString::fromUtf8(title);
        c.width = width;
        return c;
    };
    // LOCALIDADE and ESPECIE_GADO are the lookup fields, not the stored columns.
    // DESCRICAO_ESPECIE_GRUPO has no column here: the user cannot type it, and a new row takes it
    // from the bulletin.
    DBGrid1->setColumns({col("LOCALIDADE", QT_TR_NOOP("Localidade"), 70), col("ESPECIE_GADO", QT_TR_NOOP("Espécie Gado"), 170),
                         col("QUANTIDADE", QT_TR_NOOP("Quantidade"), 80), col("VALOR_UNITARIO", QT_TR_NOOP("Valor Unitário"), 95),
                         col("VALOR_TOTAL", QT_TR_NOOP("Valor Tributado"), 100), col("PESO", QT_TR_NOOP("Peso"), 90),
                         col("VALOR_CREDITO", QT_TR_NOOP("Valor Credito"), 95)});
    DBGrid1->setTitleAlignment(Qt::AlignCenter);
    DBGrid1->setInputRule(QStringLiteral("QUANTIDADE"), ui::InputRule::WholeCount);  // heads

    clientLayout()->setContentsMargins(4, 4, 4, 4);
    clientLayout()->addLayout(bar);
    clientLayout()->addWidget(DBGrid1, 1);

    ui::on(DBGrid1, &ui::DBGrid::entered, this, &TF_RelBoletimAbate::DBGrid1Enter);
    ui::on(DBGrid1, &ui::DBGrid::keyDown, this, &TF_RelBoletimAbate::DBGrid1KeyDown);
    ui::on(B_Inserir, &QAbstractButton::clicked, this, &TF_RelBoletimAbate::B_InserirClick);
    ui::on(B_Deletar, &QAbstractButton::clicked, this, &TF_RelBoletimAbate::B_DeletarClick);
    // Called last, when both pick-list queries exist and have their SQL.
    FormCreate();
}

void TF_RelBoletimAbate::FormCreate() {
    Query1->open();
    Query2->open();
}

void TF_RelBoletimAbate::FormShow() {
    // Closed first so that a further show does not keep the rows of the bulletin selected before;
    // the key is read afresh on each show. With no bulletin the key is 0.
    Q_RelBoletimAbate->close();
    Q_RelBoletimAbate->paramByName(QStringLiteral("ID_BOLETIM_ABATE")).setAsFloat(selectedBulletinId());
    // Must run before the offer below, which depends on the insert right, and before the grid can
    // be entered, because DBGrid1Enter uses the same rights.
    rights = applyRowRights(*Q_RelBoletimAbate, *DBGrid1, B_Inserir, B_Deletar);
    if (F_BoletimAbate)
        offerRowsFromTheDay(rights, [] { return F_BoletimAbate->hasPrintedRows(); },
                            [] { F_BoletimAbate->generatePrintedRows(); });
    // Opened after the offer, so rows generated a moment ago are already read. The answer does not
    // matter here: when the user declines, the grid opens with what the table holds, possibly
    // nothing.
    Q_RelBoletimAbate->open();
}

void TF_RelBoletimAbate::Q_RelBoletimAbateAfterOpen(db::Query& dataSet) {
    // The formats are set again after each open, once the result's fields can be looked up.
    for (const char* name : kNumberFields)
        dataSet.fieldByName(QString::fromLatin1(name)).setDisplayFormat(QStringLiteral("##0.00"));
}

void TF_RelBoletimAbate::Q_RelBoletimAbateAfterInsert(db::Query& dataSet) {
    // The key is taken as soon as the row is inserted, so the insert statement finds it filled
    // when the post is written.
    dataSet.fieldByName(QStringLiteral("ID_REL_BOLETIM_ABATE"))
        .setAsFloat(NextSequenceValue(QStringLiteral("KAVRO_PEC.SQ_REL_BOLETIM_ABATE")));
    dataSet.fieldByName(QStringLiteral("ID_BOLETIM_ABATE")).setAsFloat(selectedBulletinId());
    // Copied from the browse list's DESCRICAO_GRUPO_ESPECIE; the two names have their words in a
    // different order. If the bulletin has no group, the field stays null and the check in
    // beforePost stops the row.
    dataSet.fieldByName(QStringLiteral("DESCRICAO_ESPECIE_GRUPO"))
        .setValue(selectedBulletinValue(QStringLiteral("DESCRICAO_GRUPO_ESPECIE")));
}

void TF_RelBoletimAbate::Q_RelBoletimAbateBeforePost(db::Query& dataSet) {
    static constexpr const char* kMessage = QT_TRANSLATE_NOOP("RequiredField", "Valor não pode ser nulo!");
    // Fields are checked in this order and only the first empty one is reported: with both
    // QUANTIDADE and PESO empty, the message names Quantidade. Zero is accepted, since only null
    // counts as empty. The two key columns are not checked because afterInsert fills them.
    requireFields(dataSet, {{"LOCALIDADE_UF", kMessage, QT_TRANSLATE_NOOP("RequiredField", "Localidade")},
                            {"DESCRICAO_ESPECIE_GRUPO", kMessage, QT_TRANSLATE_NOOP("RequiredField", "Grupo de Espécie")},
                            {"DESCRICAO_ESPECIE_GADO", kMessage, QT_TRANSLATE_NOOP("RequiredField", "Espécie Gado")},
                            {"QUANTIDADE", kMessage, QT_TRANSLATE_NOOP("RequiredField", "Quantidade")},
                            {"VALOR_UNITARIO", kMessage, QT_TRANSLATE_NOOP("RequiredField", "Valor Unitário")},
                            {"VALOR_TOTAL", kMessage, QT_TRANSLATE_NOOP("RequiredField", "Valor Tributado")},
                            {"PESO", kMessage, QT_TRANSLATE_NOOP("RequiredField", "Peso")},
                            {"VALOR_CREDITO", kMessage, QT_TRANSLATE_NOOP("RequiredField", "Valor Credito")}});
}

// Runs after each successful post, so normally one row is written at a time; a row the database
// refused earlier is still held and goes along with the next write.
void TF_RelBoletimAbate::Q_RelBoletimAbateAfterPost(db::Query& dataSet) { writeHeldChanges(dataSet); }

void TF_RelBoletimAbate::DBGrid1Enter() {
    // Entering the grid puts the current row into editing straight away, or starts a new one when
    // the list is empty, within the rights read on show.
    editIfAllowed(*Q_RelBoletimAbate, rights);
}

void TF_RelBoletimAbate::DBGrid1KeyDown(int& key, Qt::KeyboardModifiers modifiers) {
    Q_UNUSED(modifiers);
    enterMovesOn(DBGrid1, key);
}

// A user without the insert right is stopped by the button being off and by beforeInsert, so no
// check is needed here.
void TF_RelBoletimAbate::B_InserirClick() { Q_RelBoletimAbate->insert(); }

void TF_RelBoletimAbate::B_DeletarClick() { deleteCurrentRow(*Q_RelBoletimAbate); }

void TF_RelBoletimAbate::FormClose(ui::CloseAction& action) {
    Q_UNUSED(action);
    // The action is left as it came, so this only saves. When the write is refused, the exception
    // leaves this handler.
    writeOnClose(*Q_RelBoletimAbate);
}

void openRelBoletimAbate() { showCompanion(F_RelBoletimAbate); }
