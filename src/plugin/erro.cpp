/*
 * Shows an exception to the user in a modal dialog, or opens the list of accounting
 * inconsistencies in its place. The constructor builds the whole window in code; Translate then
 * decides what happens to an error. A refusal of typed input is displayed as it stands, a message
 * containing CTB_ONLINE goes to accountingPath, and the rest is sent to a database function that
 * returns the wording to display. sMensagemTecnica carries the technical text from Translate to
 * copyText, so it is stored before the dialog opens.
 */
#include "plugin/erro.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <memory>

#include "plugin/inconsistencia.h"
#include "platform/core/error.h"
#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/guard.h"
#include "platform/ui/lang.h"
#include "platform/ui/input.h"

// Filled by createForm in frame::load and cleared by frame::libExit; the handler that dbSync
// installs tests it for null before calling Translate.
TF_Erro* F_Erro = nullptr;

namespace {

// The query lives for this one statement. An exception from execSQL passes straight to the caller.
void runStatement(const QString& text) {
    auto q = std::make_unique<db::Query>();
    q->setDatabaseName(QStringLiteral("Data_Base"));
    q->sql().add(text);
    q->execSQL();
}

QPixmap backgroundPicture() {
    QPixmap pm(479, 208);
    pm.fill(Qt::white);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 150, 0);
    g.setColorAt(0, QColor(0, 0, 128));
    g.setColorAt(1, QColor(90, 120, 200));
    p.fillRect(QRect(0, 0, 150, 208), g);
    p.setPen(QPen(QColor(0, 0, 128), 1));
    // drawRect paints its right and bottom edges at x + width and y + height, so the rectangle is
    // one pixel smaller: on 479 x 208 the border falls on column 478 and row 207, still inside the
    // pixmap.
    p.drawRect(pm.rect().adjusted(0, 0, -1, -1));
    return pm;
}

QPixmap iconPicture() {
    QPixmap pm(53, 57);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(230, 160, 0));
    p.setPen(QPen(QColor(120, 70, 0), 2));
    const QPointF tri[3] = {{26.5, 4}, {50, 52}, {3, 52}};
    p.drawPolygon(tri, 3);
    // With a round cap the single point drawn below becomes a dot 5 pixels wide instead of a
    // square.
    p.setPen(QPen(Qt::black, 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(26.5, 20), QPointF(26.5, 36));
    p.drawPoint(QPointF(26.5, 45));
    return pm;
}

}  // namespace

// Widgets created later lie above earlier siblings, so Image1 with the background has to be
// created first. The form is the parent of the widgets and destroys them.
TF_Erro::TF_Erro(QObject* owner) : ui::Form(owner, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("F_Erro"));
    setWindowTitle(UI_TEXT("Mensagem"));
    setFixedSize(479, 208);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    QFont font(QStringLiteral("MS Sans Serif"), 8);
    setFont(font);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 479, 208);
    Image1->setPixmap(backgroundPicture());
    // The word on the picture's band is a caption of its own, so it follows the language.
    pictureCaption_ = new QLabel(UI_TEXT("Mensagem"), this);
    pictureCaption_->setObjectName(QStringLiteral("pictureCaption"));
    pictureCaption_->setGeometry(0, 150, 150, 40);
    pictureCaption_->setAlignment(Qt::AlignCenter);
    pictureCaption_->setFont(QFont(QStringLiteral("Liberation Sans"), 14, QFont::Bold));
    QPalette cp = pictureCaption_->palette();
    cp.setColor(QPalette::WindowText, Qt::white);
    pictureCaption_->setPalette(cp);
    pictureCaption_->setAttribute(Qt::WA_TransparentForMouseEvents);

    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(159, 14, 53, 57);
    Image2->setPixmap(iconPicture());

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(159, 71, 305, 90);
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    QPalette mp = Memo1->palette();
    mp.setColor(QPalette::Text, QColor(0, 0, 128));
    mp.setColor(QPalette::Base, Qt::white);
    Memo1->setPalette(mp);
    // Turns off the text area's built-in edit menu, so that a right click is left to PopupMenu1,
    // which is attached below.
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);

    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(UI_TEXT("&OK"));
    SpeedButton1->setGeometry(270, 169, 100, 25);
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    SpeedButton1->setFocusPolicy(Qt::NoFocus);  // the text area is the only control with the focus
    QFont bf = font;
    bf.setBold(true);
    SpeedButton1->setFont(bf);
    QPalette bp = SpeedButton1->palette();
    bp.setColor(QPalette::ButtonText, QColor(0, 0, 128));
    SpeedButton1->setPalette(bp);

    PopupMenu1 = new ui::PopupMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Copiarinformaestcnicas1 =
        PopupMenu1->addItem(QStringLiteral("Copiarinformaestcnicas1"), UI_TEXT("Copiar informações técnicas"));
    // Return belongs to this menu item because the button takes no focus; both run
    // SpeedButton1Click.
    Fechar1 = PopupMenu1->addItem(QStringLiteral("Fechar1"), UI_TEXT("Fechar"), QKeySequence(Qt::Key_Return));
    PopupMenu1->attachTo(Memo1);

    ui::on(SpeedButton1, &QToolButton::clicked, this, &TF_Erro::SpeedButton1Click);
    ui::on(Fechar1, &ui::MenuItem::clicked, this, &TF_Erro::SpeedButton1Click);
    ui::on(Copiarinformaestcnicas1, &ui::MenuItem::clicked, this, &TF_Erro::Copiarinformaestcnicas1Click);
}

// A core::Error holds its text as a QString and is read directly; the what() of other exceptions
// is taken as UTF-8. The plug-in's exports use this too for the text of LibLastError.
QString TF_Erro::messageOf(const std::exception& error) {
    if (const auto* e = dynamic_cast<const core::Error*>(&error)) return e->message();
    return QString::fromUtf8(error.what());
}

// The order of the tests matters: a typed-input refusal is settled first, even if its text
// happened to contain CTB_ONLINE. The accounting branch neither fills this dialog nor changes
// sMensagemTecnica.
void TF_Erro::Translate(QObject*, const std::exception& error) {
    const QString message = messageOf(error);
    // A value the user typed: the refusal already names the field in the user's language.
    if (const auto* input = dynamic_cast<const ui::InputError*>(&error)) {
        sMensagemTecnica = input->technical();
        Memo1->setPlainText(message);
        Memo1->setFocus();
        showModal();
        return;
    }
    if (message.contains(QLatin1String("CTB_ONLINE"), Qt::CaseSensitive)) {
        accountingPath();
        return;
    }
    // Stored before the query runs, so the original text is already kept if the database call
    // itself throws.
    sMensagemTecnica = message;
    auto q = std::make_unique<db::Query>();
    q->setDatabaseName(QStringLiteral("Data_Base"));
    q->sql().add(QStringLiteral("select kavro.pkg_erro.mensagem_erro(:1) mensagem from dual"));
    // Bound as a parameter, so quotes inside the message cannot break the statement.
    q->paramByName(QStringLiteral("1")).setAsString(message);
    q->open();
    Memo1->setPlainText(q->fieldByName(QStringLiteral("mensagem")).asString());
    // Destroys the query before the modal loop, which may last as long as the user keeps reading.
    q.reset();
    Memo1->setFocus();
    showModal();
}

// Three steps in a fixed order: the server records the inconsistencies, the form lists them, and a
// final block resets the package and empties the table, so the rows are gone once the user closes
// the list.
void TF_Erro::accountingPath() {
    runStatement(QStringLiteral("BEGIN") + QStringLiteral("  KAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;") +
                 QStringLiteral("END;"));
    // A failure while listing is held back here, so that the form is still released and the final
    // block still runs; it is rethrown as the last step.
    std::exception_ptr failure;
    try {
        ui::Application::instance()->createForm(F_ProcessarContabilizacaoInconsistencia);
        // FormCreate has already opened this query during construction; closing it first makes
        // open read the table anew.
        F_ProcessarContabilizacaoInconsistencia->Q_Inconsistencia->close();
        F_ProcessarContabilizacaoInconsistencia->Q_Inconsistencia->open();
        if (!F_ProcessarContabilizacaoInconsistencia->Q_Inconsistencia->isEmpty())
            F_ProcessarContabilizacaoInconsistencia->showModal();
    } catch (...) {
        failure = std::current_exception();
    }
    // The pointer is still null when creation failed before filling it. Setting it to null after
    // release keeps a later run from reaching the old form.
    if (F_ProcessarContabilizacaoInconsistencia) {
        F_ProcessarContabilizacaoInconsistencia->release();
        F_ProcessarContabilizacaoInconsistencia = nullptr;
    }
    runStatement(QStringLiteral("BEGIN") + QStringLiteral("  KAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;") +
                 QStringLiteral("  DELETE KAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO;") + QStringLiteral("END;"));
    if (failure) std::rethrow_exception(failure);
}

void TF_Erro::SpeedButton1Click() { setModalResult(ui::ModalResult::Ok); }

// Example: a text area with "A" and "B" gives "A\r\nB\r\n" as one entry, and the loop below adds
// one more break. With the empty third entry, two blank lines stand before the second header.
QString TF_Erro::copyText() const {
    // The text area's lines each end with a line break, as a list of lines does.
    QString memoText;
    const QStringList lines = Memo1->toPlainText().split(u'\n');
    // Splitting an empty text yields one empty line, which would add a stray line break; hence the
    // test.
    if (!Memo1->toPlainText().isEmpty())
        for (const QString& l : lines) memoText += l + QStringLiteral("\r\n");
    const QStringList entries = {QStringLiteral("****** Mensagem Exibida ******"), memoText, QString(),
                                 QStringLiteral("****** Mensagem Técnica ******"), sMensagemTecnica};
    QString text;
    for (const QString& e : entries) text += e + QStringLiteral("\r\n");
    return text;
}

void TF_Erro::Copiarinformaestcnicas1Click() { QGuiApplication::clipboard()->setText(copyText()); }
