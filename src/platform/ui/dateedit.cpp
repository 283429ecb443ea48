/*
 * Takes a date typed through a fixed mask or picked from a calendar, with the line edit's text as
 * the store of the value. Questions about the date go through parse() on the displayed text, which
 * tells blank, valid and bad input apart. Bad text is refused when the focus leaves: the error is
 * raised inside runGuarded, and a zero timer then brings the focus back.
 */
#include "platform/ui/dateedit.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QPainter>
#include <QPolygonF>
#include <QTimer>

#include "platform/core/error.h"
#include "platform/ui/editmask.h"
#include "platform/ui/guard.h"
#include "platform/ui/lang.h"

namespace ui {

namespace {

const EditMask& dateMask() {
    static const EditMask m(QStringLiteral("!99/99/9999;1;_"));
    return m;
}

// The drop-down arrow of the calendar button (a small dark triangle, as combo boxes draw).
QIcon dropDownIcon() {
    QPixmap pm(12, 12);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 40, 40));
    p.drawPolygon(QPolygonF({QPointF(2, 4), QPointF(10, 4), QPointF(6, 9)}));
    return QIcon(pm);
}

QLocale localeOf(int language) {
    switch (language) {
    case Spanish:
        return QLocale(QLocale::Spanish, QLocale::Spain);
    case English:
        return QLocale(QLocale::English, QLocale::UnitedStates);
    default:
        return QLocale(QLocale::Portuguese, QLocale::Brazil);
    }
}

}  // namespace

DateEdit::DateEdit(QWidget* parent) : QLineEdit(parent) {
    setInputMask(dateMask().qtInputMask());
    dropDown_ = addAction(dropDownIcon(), QLineEdit::TrailingPosition);
    on(dropDown_, &QAction::triggered, this, [this] { showCalendar(); });
    // textChanged also fires for setText() and clear(), so setDate() and a calendar pick emit
    // changed() just as typing does.
    on(this, &QLineEdit::textChanged, this, [this] { emit changed(); });
    on(LangDispatcher::main(), &LangDispatcher::languageChanged, this, [this] { retranslate(); });
    retranslate();
}

QDate DateEdit::parse(const QString& shown, bool* ok) {
    QString t = shown;
    // Unfilled mask places become spaces that the later trims remove: "1_/2_/2025" splits into "1
    // ", "2 " and "2025", and is read as 1 February 2025.
    t.replace(u'_', u' ');
    const QStringList parts = t.split(u'/');
    auto fail = [ok] {
        if (ok) *ok = false;
        return QDate();
    };
    // Nothing but slashes and blanks is a blank edit, reported as a null date with ok true. That
    // pair is what isBlank() looks for, since bad text also gives a null date but with ok false.
    if (t.trimmed().remove(u'/').trimmed().isEmpty()) {
        if (ok) *ok = true;
        return {};
    }
    if (parts.size() != 3) return fail();
    int v[3];
    for (int i = 0; i < 3; ++i) {
        bool good = false;
        v[i] = parts[i].trimmed().toInt(&good);
        if (!good) return fail();
    }
    int year = v[2];
    // The number of digits decides, not the value: "49" gives 2049 and "50" gives 1950, while
    // "0049" has four digits and stays year 49.
    if (parts[2].trimmed().size() <= 2) year += year < 50 ? 2000 : 1900;
    const QDate d(year, v[1], v[0]);
    if (!d.isValid()) return fail();
    if (ok) *ok = true;
    return d;
}

QDate DateEdit::date() const { return parse(displayText()); }

void DateEdit::setDate(const QDate& d) {
    if (d.isValid())
        setText(d.toString(QStringLiteral("dd/MM/yyyy")));
    else
        clear();
}

bool DateEdit::isBlank() const {
    bool ok = false;
    return parse(displayText(), &ok).isNull() && ok;
}

bool DateEdit::isAcceptable() const {
    bool ok = false;
    parse(displayText(), &ok);
    return ok;
}

void DateEdit::showCalendar() {
    if (!calendar_) {
        calendar_ = new QCalendarWidget(this);
        calendar_->setWindowFlags(Qt::Popup);
        calendar_->setGridVisible(true);
        auto pick = [this](QDate d) {
            setDate(d);
            calendar_->hide();
            setFocus(Qt::PopupFocusReason);
        };
        on(calendar_, &QCalendarWidget::clicked, this, pick);
        on(calendar_, &QCalendarWidget::activated, this, pick);
        // The call in the constructor ran before the calendar existed, so its locale has to be set
        // here.
        retranslate();
    }
    const QDate d = date();
    // Blank and bad text both give a null date, and the calendar then opens on today.
    calendar_->setSelectedDate(d.isValid() ? d : QDate::currentDate());
    calendar_->adjustSize();
    calendar_->move(mapToGlobal(QPoint(0, height())));
    calendar_->show();
    calendar_->setFocus(Qt::PopupFocusReason);
}

void DateEdit::retranslate() {
    const int lang = LangDispatcher::main()->activeLanguage();
    if (calendar_) calendar_->setLocale(localeOf(lang));
    if (dropDown_) dropDown_->setToolTip(QCoreApplication::translate("ui::DateEdit", "Calendário"));
}

void DateEdit::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange) retranslate();
    QLineEdit::changeEvent(e);
}

void DateEdit::hideEvent(QHideEvent* e) {
    focus_.inside = false;
    QLineEdit::hideEvent(e);
}

void DateEdit::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    if (focus_.enter()) emit entered();
}

void DateEdit::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    // Another window or the calendar taking the focus is no leaving.
    if (calendar_ && calendar_->isVisible()) return;
    if (!focus_.leave(e)) return;
    const bool ok = runGuarded([&] {
        if (!isAcceptable())
            throw core::Error(QStringLiteral("'%1' is not a valid date").arg(displayText()));
    });
    if (!ok) {
        // The visit goes on, so the returning focus does not emit entered() a second time, and
        // exited() is not emitted for the refused attempt.
        focus_.inside = true;  // the focus comes back
        selectAll();
        QPointer<DateEdit> self(this);
        // Qt is still moving the focus while this handler runs; the timer asks for it back once
        // that has finished.
        QTimer::singleShot(0, this, [self] {
            if (self) self->setFocus(Qt::OtherFocusReason);
        });
        return;
    }
    emit exited();
}

void DateEdit::keyPressEvent(QKeyEvent* e) {
    if ((e->key() == Qt::Key_Down && (e->modifiers() & Qt::AltModifier)) || e->key() == Qt::Key_F4) {
        showCalendar();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

}  // namespace ui
