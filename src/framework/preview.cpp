/*
 * Builds the preview window and steers it from the page-number box, which takes the scrolling and
 * paging keys. Execute stores a report or a finished document and opens the window; generateOnce
 * then turns that source into doc_, which viewing, printing and PDF saving share. ExecuteTo takes
 * the same path without a window and gives the pages to a sink. Executed stops the several callers
 * of generateOnce from generating twice, so a new run resets it first. previewReport and
 * previewDocument cover the window's life from creation to release.
 */
#include "framework/preview.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <iterator>

#include "platform/ui/numedit.h"
#include "framework/reportoutput.h"
#include "platform/report/render.h"
#include "platform/report/report.h"
#include "platform/ui/application.h"
#include "platform/ui/guard.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/lang.h"

TF_Preview* F_Preview = nullptr;

namespace {

using ZoomMode = report::PageView::ZoomMode;

// The zoom list's items; a percentage of 0 stands for the two fitting modes.
struct ZoomItem {
    const char* text;
    ZoomMode mode;
    double percent;
};
// The order here is the order of the zoom list: FormShow and MerethComboBox1Change use the list's
// index directly as an index into this table, so items must be added or moved here and not in the
// combo box alone.
constexpr ZoomItem kZoomItems[] = {
    {QT_TRANSLATE_NOOP("TF_Preview", "Largura da Página"), ZoomMode::PageWidth, 0},
    {QT_TRANSLATE_NOOP("TF_Preview", "Página Inteira"), ZoomMode::WholePage, 0},
    {QT_TRANSLATE_NOOP("TF_Preview", "Tamanho Normal"), ZoomMode::Percent, 100},
    {"10%", ZoomMode::Percent, 10},
    {"25%", ZoomMode::Percent, 25},
    {"50%", ZoomMode::Percent, 50},
    {"75%", ZoomMode::Percent, 75},
    {"100%", ZoomMode::Percent, 100},
    {"150%", ZoomMode::Percent, 150},
};

QToolButton* speedButton(const QString& name, const QString& hint, QStyle::StandardPixmap picture, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setIcon(parent->style()->standardIcon(picture));
    b->setFixedSize(28, 28);
    return b;
}

// Ties the wait cursor to a scope, so that an exception thrown while a report is generated still
// restores the normal cursor.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

TF_Preview::TF_Preview(QObject* owner) : ui::Form(owner) {
    setObjectName(QStringLiteral("F_Preview"));
    setWindowTitle(UI_TEXT("Visualização"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    resize(900, 700);

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);

    auto* bar = new ui::ToolBar(this);
    B_Imprime = bar->addButton(QStringLiteral("B_Imprime"), UI_TEXT("&Imprime"), ui::standardPicture(QStringLiteral("print")));
    B_Imprime->setToolTip(UI_TEXT("Imprimir o relatório"));
    B_SalvaPDF = bar->addButton(QStringLiteral("B_SalvaPDF"), UI_TEXT("&PDF"), ui::standardPicture(QStringLiteral("save")));
    B_SalvaPDF->setToolTip(UI_TEXT("Salvar o relatório em PDF"));
    bar->addSeparator(QStringLiteral("Separator1"), true);
    SpeedButton3 = speedButton(QStringLiteral("SpeedButton3"), UI_TEXT("Primeira página"), QStyle::SP_MediaSkipBackward, this);
    SpeedButton4 = speedButton(QStringLiteral("SpeedButton4"), UI_TEXT("Página anterior"), QStyle::SP_MediaSeekBackward, this);
    SpeedButton5 = speedButton(QStringLiteral("SpeedButton5"), UI_TEXT("Próxima página"), QStyle::SP_MediaSeekForward, this);
    SpeedButton6 = speedButton(QStringLiteral("SpeedButton6"), UI_TEXT("Última página"), QStyle::SP_MediaSkipForward, this);
    for (QToolButton* b : {SpeedButton3, SpeedButton4, SpeedButton5, SpeedButton6}) bar->layout()->addWidget(b);
    bar->addSeparator(QStringLiteral("Separator2"), true);

    L_Paginacao = new QLabel(UI_TEXT("Paginação"), this);
    L_Paginacao->setObjectName(QStringLiteral("L_Paginacao"));
    NumEdit1 = new TNumEdit(this);
    NumEdit1->setObjectName(QStringLiteral("NumEdit1"));
    NumEdit1->setDecimals(0);
    NumEdit1->setAlignment(Qt::AlignHCenter);
    QFont bold = NumEdit1->font();
    bold.setBold(true);
    NumEdit1->setFont(bold);
    NumEdit1->setValue(1);
    NumEdit1->setToolTip(UI_TEXT("Ir para a página ..."));
    NumEdit1->setFixedWidth(56);
    L_Paginacao->setBuddy(NumEdit1);

    L_Zoom = new QLabel(UI_TEXT("Zoom"), this);
    L_Zoom->setObjectName(QStringLiteral("L_Zoom"));
    MerethComboBox1 = new QComboBox(this);
    MerethComboBox1->setObjectName(QStringLiteral("MerethComboBox1"));
    MerethComboBox1->setEditable(false);
    MerethComboBox1->setToolTip(UI_TEXT("Zoom"));
    for (const auto& z : kZoomItems) MerethComboBox1->addItem(QString::fromUtf8(z.text));
    ui::translateItems(MerethComboBox1);
    MerethComboBox1->setMinimumContentsLength(16);
    L_Zoom->setBuddy(MerethComboBox1);

    bar->layout()->addSpacing(8);
    bar->layout()->addWidget(L_Paginacao);
    bar->layout()->addSpacing(4);
    bar->layout()->addWidget(NumEdit1);
    bar->layout()->addSpacing(16);
    bar->layout()->addWidget(L_Zoom);
    bar->layout()->addSpacing(4);
    bar->layout()->addWidget(MerethComboBox1);
    bar->addStretch();
    B_Sair = bar->addButton(QStringLiteral("B_Sair"), UI_TEXT("&Sair"), ui::standardPicture(QStringLiteral("exit")));
    B_Sair->setToolTip(UI_TEXT("Fechar a janela"));
    main->addWidget(bar);

    ppViewer1 = new report::PageView(this);
    ppViewer1->setObjectName(QStringLiteral("ppViewer1"));
    ppViewer1->setDeadSpace(30);
    ppViewer1->setFocusPolicy(Qt::NoFocus);  // the keys are the page box's
    main->addWidget(ppViewer1, 1);

    auto* strip = new QFrame(this);
    strip->setObjectName(QStringLiteral("Panel_Status"));
    strip->setFrameShape(QFrame::StyledPanel);
    auto* stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(6, 2, 6, 2);
    L_Status = new QLabel(QStringLiteral("..."), strip);
    L_Status->setObjectName(QStringLiteral("L_Status"));
    QFont statusFont = L_Status->font();
    statusFont.setBold(true);
    L_Status->setFont(statusFont);
    stripLayout->addWidget(L_Status, 1);
    main->addWidget(strip);

    PopupMenu1 = new ui::PopupMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addItem(QStringLiteral("Imprime1"), UI_TEXT("Imprime"), QKeySequence(Qt::CTRL | Qt::Key_P), B_Imprime);
    PopupMenu1->addItem(QStringLiteral("SalvaPDF1"), UI_TEXT("Salva PDF"), QKeySequence(Qt::CTRL | Qt::Key_S), B_SalvaPDF);
    PopupMenu1->addSeparatorItem(QStringLiteral("N1"));
    // This item and the zoom item are given no button, so their clicks are connected to handlers
    // of their own below.
    ui::MenuItem* goTo = PopupMenu1->addItem(QStringLiteral("IrParaPagina1"), UI_TEXT("Ir para página ..."),
                                             QKeySequence(Qt::CTRL | Qt::Key_G));
    ui::MenuItem* zoom = PopupMenu1->addItem(QStringLiteral("Zoom1"), UI_TEXT("Zoom"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    PopupMenu1->addSeparatorItem(QStringLiteral("N2"));
    PopupMenu1->addItem(QStringLiteral("Sair1"), UI_TEXT("Sair"), QKeySequence(Qt::Key_Escape), B_Sair);
    PopupMenu1->attachTo(this);

    ui::on(B_Imprime, &QToolButton::clicked, this, &TF_Preview::B_ImprimeClick);
    ui::on(B_SalvaPDF, &QToolButton::clicked, this, &TF_Preview::B_SalvaPDFClick);
    ui::on(B_Sair, &QToolButton::clicked, this, &TF_Preview::B_SairClick);
    ui::on(SpeedButton3, &QToolButton::clicked, this, &TF_Preview::SpeedButton3Click);
    ui::on(SpeedButton4, &QToolButton::clicked, this, &TF_Preview::SpeedButton4Click);
    ui::on(SpeedButton5, &QToolButton::clicked, this, &TF_Preview::SpeedButton5Click);
    ui::on(SpeedButton6, &QToolButton::clicked, this, &TF_Preview::SpeedButton6Click);
    ui::on(goTo, &ui::MenuItem::clicked, this, &TF_Preview::IrParaPagina1Click);
    ui::on(zoom, &ui::MenuItem::clicked, this, &TF_Preview::Zoom1Click);
    ui::on(NumEdit1, &TNumEdit::entered, this, &TF_Preview::NumEdit1Enter);
    ui::on(NumEdit1, &TNumEdit::exited, this, &TF_Preview::NumEdit1Exit);
    ui::on(ppViewer1, &report::PageView::pageChanged, this, &TF_Preview::ppViewer1PageChange);
    ui::on(ppViewer1, &report::PageView::statusChanged, this, &TF_Preview::ppViewer1StatusChange);
    // activated is emitted when the user picks an item, not when code sets the index, so FormShow
    // can select the starting item without applying a zoom.
    ui::on(MerethComboBox1, &QComboBox::activated, this, &TF_Preview::MerethComboBox1Change);
    // The keys are caught before the box sees them; eventFilter passes them to NumEdit1KeyDown.
    NumEdit1->installEventFilter(this);

    setTabOrder(NumEdit1, MerethComboBox1);
}

TF_Preview::~TF_Preview() {
    // Another preview may have taken over the global meanwhile; its pointer must stay.
    if (F_Preview == this) F_Preview = nullptr;
}

void TF_Preview::Execute(report::Report* Report) {
    report_ = Report;
    // Of report_ and given_, one is set and the other cleared, so a form used a second time does
    // not show the source of its previous call.
    given_.reset();
    showWindow();
}

void TF_Preview::Execute(std::shared_ptr<const report::Document> document) {
    report_ = nullptr;
    given_ = std::move(document);
    showWindow();
}

void TF_Preview::ExecuteTo(report::Report* Report, const reportout::PreviewSink& sink) {
    report_ = Report;
    given_.reset();
    // No window is shown on this path, so FormShow does not run and the flag has to be reset here;
    // otherwise a second call would hand over the pages of the first.
    Executed = false;
    generateOnce();
    // The name is asked for after generation, because pdfFileName prefers the title of the
    // generated document.
    if (doc_ && sink) sink(*doc_, pdfFileName());
}

void TF_Preview::ExecuteTo(std::shared_ptr<const report::Document> document, const reportout::PreviewSink& sink) {
    report_ = nullptr;
    given_ = std::move(document);
    Executed = false;
    generateOnce();
    if (doc_ && sink) sink(*doc_, pdfFileName());
}

// Sets the starting zoom before the window opens, so the pages generated during the showing appear
// in it at once.
void TF_Preview::showWindow() {
    if (initialZoom_ == ZoomMode::Percent)
        ppViewer1->setZoomPercent(initialPercent_);
    else
        ppViewer1->setZoomMode(initialZoom_);
    setWindowState(windowState() | Qt::WindowMaximized);
    showModal();
}

// Prepares one showing: a fresh generation, the matching zoom item, and the focus in the page box,
// whose enter signal starts the generation.
void TF_Preview::FormShow() {
    Executed = false;
    // The list shows the viewer's starting zoom; choosing it is not needed.
    int item = 0;
    for (int i = 0; i < int(std::size(kZoomItems)); ++i) {
        const ZoomItem& z = kZoomItems[i];
        // The percentage counts for Percent items alone; the fitting modes match by mode. The
        // first match wins: 100 percent selects "Tamanho Normal" at index 2, not "100%" at index
        // 7.
        if (z.mode == initialZoom_ && (z.mode != ZoomMode::Percent || z.percent == initialPercent_)) {
            item = i;
            break;
        }
    }
    MerethComboBox1->setCurrentIndex(item);
    NumEdit1->setFocus(Qt::OtherFocusReason);
    // The page box normally takes the focus as the window opens; a window that never becomes
    // active still shows its pages.
    QPointer<TF_Preview> self(this);
    // Queued, so it runs once control is back in the event loop. If the focus has already started
    // the generation, Executed makes this call return at once; if the window was closed or
    // destroyed in between, nothing is generated.
    QMetaObject::invokeMethod(
        this, [self] { if (self && self->isVisible()) ui::runGuarded([&] { self->generateOnce(); }); },
        Qt::QueuedConnection);
}

// Reached from the focus, the queued call in FormShow, the buttons and the public print and save
// methods, whichever comes first. After a failed generation doc_ may still be null, which is why
// those callers test it before use.
void TF_Preview::generateOnce() {
    if (Executed) return;
    Executed = true;  // also after a failure: the focus coming back must not repeat it
    if (report_) {
        // Lives to the end of this block, so the cursor also covers handing the pages to the
        // viewer.
        WaitCursor wait;
        setDocument(std::make_shared<const report::Document>(report_->generate()));
    } else {
        // A document made beforehand needs no work; the form just shares it.
        setDocument(given_);
    }
}

void TF_Preview::setDocument(std::shared_ptr<const report::Document> doc) {
    doc_ = std::move(doc);
    ppViewer1->setDocument(doc_);
}

void TF_Preview::NumEdit1Enter() {
    if (!Executed) generateOnce();
}

void TF_Preview::NumEdit1Exit() { goToTypedPage(); }

// Called on Enter and when the box loses the focus. The fraction is cut off: with page 3 showing,
// a value of 3.7 gives page 3, no page is turned, and the box is then put back to 3. Typing 12 in
// a report of 8 pages ends with 8 in both the viewer and the box. While there are no pages the box
// keeps what was typed.
void TF_Preview::goToTypedPage() {
    const int page = static_cast<int>(std::trunc(NumEdit1->Value()));
    if (page != ppViewer1->currentPage()) ppViewer1->setCurrentPage(page);
    // A page outside the report shows the nearest one: the box says which.
    if (ppViewer1->pageCount() > 0 && NumEdit1->Value() != ppViewer1->currentPage())
        NumEdit1->setValue(ppViewer1->currentPage());
}

// Keeps the box in step when the page changes by button or key. It starts no loop, since
// goToTypedPage runs on Enter or on leaving the box and not on a changed value.
void TF_Preview::ppViewer1PageChange() { NumEdit1->setValue(ppViewer1->currentPage()); }

void TF_Preview::ppViewer1StatusChange() { L_Status->setText(ppViewer1->statusText()); }

void TF_Preview::changeEvent(QEvent* e) {
    ui::Form::changeEvent(e);
    // Without a document the label keeps its opening "...". With one, a "Salvo em" message left by
    // savePdf gives way to the page status.
    if (e->type() == QEvent::LanguageChange && doc_) ppViewer1StatusChange();
}

void TF_Preview::MerethComboBox1Change() {
    const int i = MerethComboBox1->currentIndex();
    // An empty selection has index -1, which is ignored here.
    if (i >= 0 && i < static_cast<int>(std::size(kZoomItems))) {
        const ZoomItem& z = kZoomItems[i];
        if (z.mode == ZoomMode::Percent)
            ppViewer1->setZoomPercent(z.percent);
        else
            ppViewer1->setZoomMode(z.mode);
    }
    // Gives the keyboard back to the page box; with the focus left in the list, the arrow and page
    // keys would change the zoom item instead of moving the page.
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

// Turns the keys of the page box into movements of the viewer. A handled key is set to 0 to tell
// eventFilter to stop it; others, such as digits, return unchanged through the default case and
// reach the box for editing.
void TF_Preview::NumEdit1KeyDown(int& key, Qt::KeyboardModifiers shift) {
    QScrollBar* v = ppViewer1->verticalScrollBar();
    QScrollBar* h = ppViewer1->horizontalScrollBar();
    // Exactly Ctrl and nothing else: Ctrl+Home goes to the first page, while Ctrl+Shift+Home just
    // scrolls to the top of the current one.
    const bool ctrlOnly = shift == Qt::ControlModifier;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        goToTypedPage();
        break;
    case Qt::Key_PageUp:
        // Scrolls inside the page first and turns it once the top is reached. The scroll bar
        // limits the value: with a step of 20, going up from 150 asks for -50 and stops at 0, and
        // the next press goes to the prior page.
        if (v->value() != 0) {
            v->setValue(v->value() - 10 * v->singleStep());
        } else {
            ppViewer1->priorPage();
            // Continues reading upwards from the bottom of the prior page. The maximum is read
            // after the turn because it may differ from the one before.
            v->setValue(v->maximum());
        }
        break;
    case Qt::Key_PageDown:
        // The mirror of PageUp. From 400 of 500 with a step of 20 the bar stops at 500, and the
        // next press opens the following page at its top. A page that fits the window has a
        // maximum of 0, so there the first press already turns it.
        if (v->value() != v->maximum()) {
            v->setValue(v->value() + 10 * v->singleStep());
        } else {
            ppViewer1->nextPage();
            v->setValue(0);
        }
        break;
    case Qt::Key_Home:
        if (ctrlOnly) ppViewer1->firstPage();
        else v->setValue(0);
        break;
    case Qt::Key_End:
        if (ctrlOnly) ppViewer1->lastPage();
        else v->setValue(v->maximum());
        break;
    // Left and Right scroll the page sideways, so they do not move the caret inside the box.
    case Qt::Key_Left: h->setValue(h->value() - h->singleStep()); break;
    case Qt::Key_Right: h->setValue(h->value() + h->singleStep()); break;
    case Qt::Key_Up: v->setValue(v->value() - v->singleStep()); break;
    case Qt::Key_Down: v->setValue(v->value() + v->singleStep()); break;
    default: return;
    }
    key = 0;
}

bool TF_Preview::eventFilter(QObject* watched, QEvent* event) {
    if (watched == NumEdit1 && event->type() == QEvent::KeyPress) {
        auto* e = static_cast<QKeyEvent*>(event);
        int key = e->key();
        ui::runGuarded([&] { NumEdit1KeyDown(key, e->modifiers()); });
        // Returning true ends the event here, so the box does not act on a key the viewer has
        // already used.
        if (key == 0) return true;
    }
    return ui::Form::eventFilter(watched, event);
}

void TF_Preview::B_ImprimeClick() {
    // The button can be used before the page box has taken the focus, so the pages are made here
    // if needed.
    generateOnce();
    // Printing to a file offers the name the PDF button would.
    if (doc_) reportout::printDocument(*doc_, nullptr, this, QFileInfo(pdfFileName()).completeBaseName());
}

void TF_Preview::B_SalvaPDFClick() {
    generateOnce();
    if (!doc_) return;
    const QString path = reportout::choosePdfFile(this, pdfFileName());
    // An empty path means that no file was chosen; nothing is written and the status stays as it
    // was.
    if (!path.isEmpty()) savePdf(path);
}

// A name set by the caller is returned unchanged, so it must bring its own extension. Otherwise
// ".pdf" is added to the document's title or, before generation, to the layout's name. A generated
// document with an empty title gives "relatorio.pdf"; the layout's name is not tried again.
QString TF_Preview::pdfFileName() const {
    if (!pdfFileName_.isEmpty()) return pdfFileName_;
    const QString title = doc_ ? doc_->title : report_ ? report_->layout().name : QString();
    return (title.isEmpty() ? QStringLiteral("relatorio") : title) + QStringLiteral(".pdf");
}

void TF_Preview::printTo(QPrinter& printer) {
    generateOnce();
    // Passing a printer makes printDocument skip the print dialog.
    if (doc_) reportout::printDocument(*doc_, &printer, this);
}

void TF_Preview::savePdf(const QString& path) {
    generateOnce();
    if (!doc_) return;
    report::writePdf(*doc_, path);
    // Set after writePdf has returned, so an exception there leaves no message of success. The
    // next status change of the viewer replaces it.
    L_Status->setText(tr("Salvo em %1").arg(QFileInfo(path).fileName()));
}

void TF_Preview::B_SairClick() { close(); }

// The four buttons move the viewer alone; the page box follows through ppViewer1PageChange.
void TF_Preview::SpeedButton3Click() { ppViewer1->firstPage(); }
void TF_Preview::SpeedButton4Click() { ppViewer1->priorPage(); }
void TF_Preview::SpeedButton5Click() { ppViewer1->nextPage(); }
void TF_Preview::SpeedButton6Click() { ppViewer1->lastPage(); }

// The two menu items just move the focus; the typed page or the chosen zoom is then handled by the
// box's and the list's own handlers.
void TF_Preview::IrParaPagina1Click() { NumEdit1->setFocus(Qt::OtherFocusReason); }
void TF_Preview::Zoom1Click() { MerethComboBox1->setFocus(Qt::OtherFocusReason); }

void previewReport(report::Report& report, QObject* owner, const std::function<void(TF_Preview&)>& setup) {
    // The pointer is a QPointer because the owner may destroy the form while the window is open;
    // the cleanup below then finds null and leaves it alone.
    QPointer<TF_Preview> form = new TF_Preview(owner ? owner : ui::Application::instance());
    F_Preview = form;
    // The cleanup sits in a destructor so that it also runs when setup or the generation throws.
    // It is declared after form and therefore destroyed before it, which keeps the reference
    // valid.
    struct Release {
        QPointer<TF_Preview>& form;
        ~Release() {
            if (!form) return;
            if (F_Preview == form) F_Preview = nullptr;
            form->release();
        }
    } release{form};
    // Runs before the choice between sink and window, so a file name or zoom set here is in place
    // for both.
    if (setup) setup(*form);
    if (const auto& sink = reportout::previewSink()) form->ExecuteTo(&report, sink);
    else form->Execute(&report);
}

void previewDocument(report::Document document, QObject* owner, const std::function<void(TF_Preview&)>& setup) {
    // The document is moved into shared ownership, so the form and this function hold the same
    // pages without generating or copying them again.
    auto doc = std::make_shared<const report::Document>(std::move(document));
    QPointer<TF_Preview> form = new TF_Preview(owner ? owner : ui::Application::instance());
    F_Preview = form;
    struct Release {
        QPointer<TF_Preview>& form;
        ~Release() {
            if (!form) return;
            // A preview opened from this one may have replaced the global; it is cleared only
            // while it still points here.
            if (F_Preview == form) F_Preview = nullptr;
            form->release();
        }
    } release{form};
    if (setup) setup(*form);
    if (const auto& sink = reportout::previewSink()) form->ExecuteTo(doc, sink);
    else form->Execute(doc);
}
