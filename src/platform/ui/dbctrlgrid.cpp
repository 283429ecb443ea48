/*
 * Draws a data source's records as a column of equal panels and lets the user step through them,
 * with a pair of buttons that insert and delete records. The dataset holds the current row: mouse,
 * wheel, arrow keys and scroll bar ask moveTo() to change it. sync() then reads the position back,
 * scrolls, and lays the live controls over the current panel, while painting fills the other
 * panels from shownText(). Rows count from 0 here and record numbers from 1, so each crossing
 * between the two adds or subtracts one.
 */
#include "platform/ui/dbctrlgrid.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>

#include "platform/db/query.h"
#include "platform/ui/guard.h"
#include "platform/ui/lang.h"
#include "platform/ui/toolbar.h"


TDBCtrlGrid::TDBCtrlGrid(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::ClickFocus);
    bar_ = new QScrollBar(Qt::Vertical, this);
    bar_->setObjectName(QStringLiteral("ScrollBar"));
    ui::on(bar_, &QScrollBar::valueChanged, this, [this](int v) {
        if (!syncing_) moveTo(v);
    });
}

TDBCtrlGrid::~TDBCtrlGrid() {
    // Cut here because QObject drops connections only after this class's members are destroyed; a
    // signal arriving in between would run sync() on dead members.
    for (const auto& c : connections_) disconnect(c);
}

db::Query* TDBCtrlGrid::dataSet() const { return ds_ ? ds_->dataSet() : nullptr; }

void TDBCtrlGrid::setDataSource(db::DataSource* ds) {
    for (const auto& c : connections_) disconnect(c);
    connections_.clear();
    ds_ = ds;
    if (ds) {
        // These signals can change the current row or the row count, so the whole layout is worked
        // out again; recordChanged only needs the drawn values repainted.
        const auto resync = [this] { sync(); };
        connections_ << ui::on(ds, &db::DataSource::activeChanged, this, resync)
                     << ui::on(ds, &db::DataSource::dataChanged, this, resync)
                     << ui::on(ds, &db::DataSource::scrolled, this, resync)
                     << ui::on(ds, &db::DataSource::stateChanged, this, resync)
                     << ui::on(ds, &db::DataSource::recordChanged, this, [this] { update(); });
    }
    sync();
}

void TDBCtrlGrid::setVisibleRows(int rows) {
    rows_ = std::max(1, rows);
    updateGeometry();
    sync();
}

void TDBCtrlGrid::setPanelHeight(int h) {
    // The floor keeps the controls' height positive after the two 3-pixel margins (12 - 6 = 6) and
    // keeps the division in mousePressEvent() away from zero.
    panelHeight_ = std::max(12, h);
    updateGeometry();
    sync();
}

void TDBCtrlGrid::addControl(QWidget* control, const QString& fieldName, int x, int width) {
    // Reparenting hides a widget; the sync() below shows it again if there is a current row.
    control->setParent(this);
    columns_.push_back({control, fieldName, x, width});
    updateGeometry();
    sync();
}

QRect TDBCtrlGrid::panelRect(int row) const {
    // Holds for rows outside the view too: with top_ 2 and a height of 30, row 5 lies at y = 90
    // and row 1 at y = -30.
    return QRect(0, (row - top_) * panelHeight_, width() - bar_->sizeHint().width(), panelHeight_);
}

QSize TDBCtrlGrid::sizeHint() const {
    int right = 0;
    for (const Column& c : columns_) right = std::max(right, c.x + c.width);
    return QSize(right + 4 + bar_->sizeHint().width(), rows_ * panelHeight_);
}

void TDBCtrlGrid::sync() {
    db::Query* q = dataSet();
    const bool active = q && q->isActive();
    const int count = active ? q->recordCount() : 0;
    const int cur = active ? q->recNo() - 1 : -1;
    // Scrolls just far enough to bring the current row into view: with 8 rows shown from 0, row 9
    // makes top_ 9 - 8 + 1 = 2.
    if (cur >= 0) {
        if (cur < top_) top_ = cur;
        if (cur >= top_ + rows_) top_ = cur - rows_ + 1;
    }
    // After deletions the last page stays full where possible: 10 records and 8 rows allow top_ up
    // to 2, and a list shorter than the view starts at 0.
    top_ = std::clamp(top_, 0, std::max(0, count - rows_));
    // setRange() and setValue() can emit valueChanged, which would call moveTo() and come back
    // here; the flag makes the handler ignore them.
    syncing_ = true;
    // The bar stands for the current row, not the first row shown, so its range covers every
    // record.
    bar_->setRange(0, std::max(0, count - 1));
    bar_->setPageStep(rows_);
    bar_->setValue(std::max(cur, 0));
    bar_->setEnabled(count > 1);
    syncing_ = false;
    const bool shown = cur >= 0 && cur < top_ + rows_;
    const int margin = 3;
    for (const Column& c : columns_) {
        // The column holds a QPointer, which turns null when the control is destroyed elsewhere.
        if (!c.control) continue;
        if (shown) {
            const QRect panel = panelRect(cur);
            c.control->setGeometry(panel.x() + c.x, panel.y() + margin, c.width, panelHeight_ - 2 * margin);
            c.control->show();
        } else {
            c.control->hide();
        }
    }
    update();
}

void TDBCtrlGrid::moveTo(int row) {
    db::Query* q = dataSet();
    // Callers pass rows unchecked, such as a click below the last record or an arrow key at either
    // end; those requests end here without effect.
    if (!q || !q->isActive() || row < 0 || row >= q->recordCount()) return;
    q->setRecNo(row + 1);
    sync();
}

void TDBCtrlGrid::resizeEvent(QResizeEvent*) {
    const int w = bar_->sizeHint().width();
    bar_->setGeometry(width() - w, 0, w, height());
    // The panels' width follows the widget's, and the bar has moved, so the layout is renewed.
    sync();
}

void TDBCtrlGrid::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect area(0, 0, width() - bar_->sizeHint().width(), height());
    p.fillRect(area, palette().window());
    db::Query* q = dataSet();
    const bool active = q && q->isActive();
    const int count = active ? q->recordCount() : 0;
    const int cur = active ? q->recNo() - 1 : -1;
    const int margin = 3;
    for (int row = top_; row < top_ + rows_; ++row) {
        const QRect panel = panelRect(row);
        if (row == cur) p.fillRect(panel, palette().midlight());
        p.setPen(palette().mid().color());
        p.drawLine(panel.bottomLeft(), panel.bottomRight());
        // Panels past the last record keep just their separator line, and the current one is left
        // to the live controls above it.
        if (row >= count || row == cur) continue;
        // The other rows: what their controls would show.
        for (const Column& c : columns_) {
            const QString text = shownText(row, c.fieldName);
            const QRect box(panel.x() + c.x, panel.y() + margin, c.width, panelHeight_ - 2 * margin);
            if (qobject_cast<QComboBox*>(c.control.data())) {
                QStyleOptionComboBox opt;
                opt.initFrom(this);
                opt.rect = box;
                opt.currentText = text;
                opt.editable = false;
                // The style option is taken from the grid, so a focused grid would otherwise paint
                // a focus mark on every drawn box.
                opt.state &= ~QStyle::State_HasFocus;
                style()->drawComplexControl(QStyle::CC_ComboBox, &opt, &p, this);
                style()->drawControl(QStyle::CE_ComboBoxLabel, &opt, &p, this);
            } else {
                QStyleOptionFrame opt;
                opt.initFrom(this);
                opt.rect = box;
                opt.lineWidth = 1;
                opt.state |= QStyle::State_Sunken;
                opt.state &= ~QStyle::State_HasFocus;
                style()->drawPrimitive(QStyle::PE_PanelLineEdit, &opt, &p, this);
                p.setPen(palette().text().color());
                p.drawText(box.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
            }
        }
    }
}

QString TDBCtrlGrid::shownText(int row, const QString& fieldName) const {
    db::Query* q = dataSet();
    if (!q || !q->isActive() || row < 0 || row >= q->recordCount()) return {};
    const db::Field* f = q->findField(fieldName);
    if (!f) return {};
    const QString value = q->valueAt(row, f->index()).toString();
    // A combo box bound to the same field may show another text than the stored value;
    // findItemSource() gives the item for the value, and a negative result falls through to the
    // value itself.
    for (const Column& c : columns_) {
        auto* box = qobject_cast<QComboBox*>(c.control.data());
        if (!box || c.fieldName.compare(fieldName, Qt::CaseInsensitive) != 0) continue;
        const int i = ui::findItemSource(box, value);
        if (i >= 0) return box->itemText(i);
    }
    return value;
}

void TDBCtrlGrid::mousePressEvent(QMouseEvent* e) {
    // With panels 30 high, a click at y = 65 lands on top_ + 2.
    const int row = top_ + static_cast<int>(e->position().y()) / panelHeight_;
    ui::runGuarded([&] { moveTo(row); });
}

void TDBCtrlGrid::wheelEvent(QWheelEvent* e) {
    db::Query* q = dataSet();
    if (!q || !q->isActive()) return;
    // One wheel notch reports 120, positive when turned away from the user, so it moves one row
    // up. Smaller deltas divide to 0 and are dropped.
    const int steps = e->angleDelta().y() / 120;
    if (steps == 0) return;
    const int target = std::clamp(q->recNo() - 1 - steps, 0, std::max(0, q->recordCount() - 1));
    ui::runGuarded([&] { moveTo(target); });
}

void TDBCtrlGrid::keyPressEvent(QKeyEvent* e) {
    db::Query* q = dataSet();
    if (q && q->isActive() && (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down)) {
        const int target = q->recNo() - 1 + (e->key() == Qt::Key_Up ? -1 : 1);
        ui::runGuarded([&] { moveTo(target); });
        // The arrow is consumed even at the first or last row, so it does not reach the parent
        // widget.
        return;
    }
    QWidget::keyPressEvent(e);
}

// ---------------------------------------------------------------------------------------
// TDBNavigator

TDBNavigator::TDBNavigator(QWidget* parent) : QWidget(parent) {
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    BtnInsert = new QToolButton(this);
    BtnInsert->setObjectName(QStringLiteral("BtnInsert"));
    BtnInsert->setIcon(ui::standardPicture(QStringLiteral("insert")));
    BtnInsert->setToolTip(UI_TEXT("Inserir"));
    BtnDelete = new QToolButton(this);
    BtnDelete->setObjectName(QStringLiteral("BtnDelete"));
    BtnDelete->setIcon(ui::standardPicture(QStringLiteral("remove")));
    BtnDelete->setToolTip(UI_TEXT("Excluir"));
    for (QToolButton* b : {BtnInsert, BtnDelete}) {
        b->setFixedSize(26, 24);
        b->setAutoRaise(true);
        l->addWidget(b);
    }
    l->addStretch();
    ui::on(BtnInsert, &QAbstractButton::clicked, this, [this] {
        if (ds_ && ds_->dataSet()) ds_->dataSet()->insert();
    });
    ui::on(BtnDelete, &QAbstractButton::clicked, this, [this] {
        if (ds_ && ds_->dataSet()) ds_->dataSet()->remove();  // no confirmation
    });
    // No data source is set yet, so both buttons start disabled.
    updateButtons();
}

void TDBNavigator::setDataSource(db::DataSource* ds) {
    for (const auto& c : connections_) disconnect(c);
    connections_.clear();
    ds_ = ds;
    if (ds) {
        // The buttons depend on the dataset's state and emptiness, not on which row is current, so
        // scrolled is not needed.
        const auto refresh = [this] { updateButtons(); };
        connections_ << ui::on(ds, &db::DataSource::activeChanged, this, refresh)
                     << ui::on(ds, &db::DataSource::dataChanged, this, refresh)
                     << ui::on(ds, &db::DataSource::stateChanged, this, refresh);
    }
    updateButtons();
}

void TDBNavigator::updateButtons() {
    db::Query* q = ds_ ? ds_->dataSet() : nullptr;
    const bool active = q && q->isActive();
    BtnInsert->setEnabled(active && q->canModify());
    // Deleting also needs a record to delete, while inserting works on an empty dataset.
    BtnDelete->setEnabled(active && q->canModify() && !q->isEmpty());
}

