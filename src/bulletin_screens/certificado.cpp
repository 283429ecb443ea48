/*
 * Builds the entry forms for a single credit certificate. The shared constructor lays out three
 * controls with no data behind them; each derived constructor then ties them, through
 * bindCertificate, to one data source of the detail screen passed as owner. The detail screen must
 * have created its data sources before it constructs either form, because the pointers are read
 * once, in the constructors.
 */
#include "bulletin_screens/certificado.h"

#include <QFormLayout>

#include "bulletin_screens/boletimabatedetalhe.h"
#include "platform/ui/lang.h"

TCF_BoletimAbateCertificado::TCF_BoletimAbateCertificado(QObject* owner) : TF_DetailGrid5(owner) {
    setObjectName(QStringLiteral("CF_BoletimAbateCertificado"));
    // Created without a parent; clientLayout() takes ownership when addLayout places it further
    // down.
    auto* form = new QFormLayout;
    Label1 = new QLabel(UI_TEXT("Número Certificado"), ClientArea);
    Label1->setObjectName(QStringLiteral("Label1"));
    DBEdit1 = new ui::DBEdit(ClientArea);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    DBEdit1->setCharCase(ui::CharCase::Upper);
    Label2 = new QLabel(UI_TEXT("U.F."), ClientArea);
    Label2->setObjectName(QStringLiteral("Label2"));
    DBComboBox1 = new ui::DBComboBox(ClientArea);
    DBComboBox1->setObjectName(QStringLiteral("DBComboBox1"));
    DBComboBox1->setSorted(true);
    Label3 = new QLabel(UI_TEXT("Valor do Crédito"), ClientArea);
    Label3->setObjectName(QStringLiteral("Label3"));
    DBEdit3 = new ui::DBEdit(ClientArea);
    DBEdit3->setObjectName(QStringLiteral("DBEdit3"));
    DBEdit3->setAlignment(Qt::AlignRight);
    Label1->setBuddy(DBEdit1);
    Label2->setBuddy(DBComboBox1);
    Label3->setBuddy(DBEdit3);
    form->addRow(Label1, DBEdit1);
    form->addRow(Label2, DBComboBox1);
    form->addRow(Label3, DBEdit3);
    clientLayout()->addLayout(form);
    clientLayout()->addStretch();
    setTabOrder(DBEdit1, DBComboBox1);
    setTabOrder(DBComboBox1, DBEdit3);
    resize(360, 170);
}

void TCF_BoletimAbateCertificado::bindCertificate(db::DataSource* source, const QStringList& states) {
    DBEdit1->setDataSource(source);
    DBEdit1->setDataField(QStringLiteral("NUMERO_CERTIFICADO"));
    DBComboBox1->setDataSource(source);
    DBComboBox1->setDataField(QStringLiteral("UF"));
    DBComboBox1->setItems(states);
    DBEdit3->setDataSource(source);
    DBEdit3->setDataField(QStringLiteral("VALOR_CREDITO"));
    // The number is typed first, whenever the screen opens.
    FirstTabField = DBEdit1;
}

TF_BoletimAbateCertificadoII::TF_BoletimAbateCertificadoII(QObject* owner) : TCF_BoletimAbateCertificado(owner) {
    setObjectName(QStringLiteral("F_BoletimAbateCertificadoII"));
    setWindowTitle(UI_TEXT("Crédito a Utilizar (II)"));
    // The cast gives null when the owner is null or of another class; the form is still built, but
    // its controls are handed a null source.
    auto* detail = qobject_cast<TF_BoletimAbateDetalhe*>(owner);
    bindCertificate(detail ? detail->DS_CertificadoII : nullptr, {QStringLiteral("SP")});
}

void TF_BoletimAbateCertificadoII::FormShow() {
    TCF_BoletimAbateCertificado::FormShow();
    // Choosing writes the state into the certificate being edited.
    DBComboBox1->setCurrentIndex(-1);
    // Index 0 is the sole entry, "SP". Going to -1 first makes this a change of index even when
    // the box already stands at 0, as it may on a second showing.
    DBComboBox1->setCurrentIndex(0);
}

TF_BoletimAbateCertificadoIV::TF_BoletimAbateCertificadoIV(QObject* owner) : TCF_BoletimAbateCertificado(owner) {
    setObjectName(QStringLiteral("F_BoletimAbateCertificadoIV"));
    setWindowTitle(UI_TEXT("Crédito a Utilizar na Conta Gráfica (IV)"));
    auto* detail = qobject_cast<TF_BoletimAbateDetalhe*>(owner);
    // These 26 codes leave out "SP", which the II form offers. With no FormShow override here, no
    // state is preselected.
    const char* const states[] = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT",
                                  "PA", "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "TO"};
    QStringList list;
    for (const char* s : states) list << QString::fromLatin1(s);
    bindCertificate(detail ? detail->DS_CertificadoIV : nullptr, list);
}
