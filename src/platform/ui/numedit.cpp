/*
 * Implements a number edit whose text is the only store of its value: Value() parses the text and
 * setValue() writes it anew. A typed character passes through OnKeyPress, filterKey() and fits()
 * before it is inserted, while pasted text skips the last two and is tidied when the edit next
 * gains the focus. Focus decides the look: the focused edit paints its plain text, the unfocused
 * one a formatted copy made by displayText(). On leaving, the range check may call the focus back.
 */
#include "platform/ui/numedit.h"

#include <QApplication>
#include <algorithm>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QTimer>

#include "platform/core/numfmt.h"

namespace {
QChar separator() { return core::FormatSettings::library().decimalSeparator; }

// Builds the number mask: 2 decimals with grouping give "#,##0.00", 0 decimals without it give
// "0".
QString maskFor(int decimals, bool grouping) {
    QString m = grouping ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (decimals > 0) m += u'.' + QString(decimals, u'0');
    return m;
}
}  // namespace

TNumEdit::TNumEdit(QWidget* parent) : QLineEdit(parent) {
    QLineEdit::setAlignment(FAlignment | Qt::AlignVCenter);
    setText(fixedText(0));
}

double TNumEdit::textToNumber(const QString& text, QChar sep) {
    // The leading zero makes a text without digits read as 0 and does not alter other numbers:
    // "-12,5" with "," as separator becomes "012.5", then -12.5.
    QString digits = QStringLiteral("0");
    bool sepSeen = false;
    for (QChar c : text) {
        if (c >= u'0' && c <= u'9') {
            digits.append(c);
        } else if (c == sep && !sepSeen) {
            digits.append(u'.');
            sepSeen = true;
        }
    }
    double v = digits.toDouble();
    // The comparison keeps a lone "-" at plain 0 instead of negative zero.
    if (digits != u"0" && text.startsWith(u'-')) v = -v;
    return v;
}

double TNumEdit::Value() const { return textToNumber(text(), separator()); }

QString TNumEdit::fixedText(double v) const { return core::formatFloat(maskFor(FDecimals, false), v); }

// Decimals beyond the mask are lost, as the value lives in the text. setText() drops the
// selection, so a focused edit selects everything again.
void TNumEdit::setValue(double v) {
    setText(fixedText(v));
    if (hasFocus()) selectAll();
    update();
}

void TNumEdit::setDecimals(int d) {
    // The value is rewritten with the new mask. Decimals cut by a smaller count do not return when
    // the count grows again.
    const double v = Value();
    FDecimals = std::clamp(d, 0, 255);  // a byte
    setValue(v);
}

void TNumEdit::setShowSeparator(bool s) {
    if (s == FShowSeparator) return;
    FShowSeparator = s;
    update();
}

void TNumEdit::setAlignment(Qt::Alignment a) {
    if (a == FAlignment) return;
    FAlignment = a;
    QLineEdit::setAlignment(a | Qt::AlignVCenter);
    if (hasFocus()) selectAll();
}

QString TNumEdit::displayText() const { return core::formatFloat(maskFor(FDecimals, FShowSeparator), Value()); }

// False for an empty text, where nothing can be selected.
bool TNumEdit::allSelected() const { return hasSelectedText() && selectedText().size() == text().size(); }

bool TNumEdit::inRange() const {
    // The range is off only when both bounds are 0; 0 to 100 is a real range, with both ends
    // allowed.
    if (FMinValue == 0 && FMaxValue == 0) return true;
    const double v = Value();
    return FMinValue <= v && v <= FMaxValue;
}

void TNumEdit::refuse() { QApplication::beep(); }

// True tells the caller to carry out the key. False means it was refused or already dealt with
// here, perhaps by changing the text or moving the cursor.
bool TNumEdit::filterKey(QChar& key) {
    const QChar sep = separator();
    const QChar backspace(8), ctrlC(3), ctrlV(22), ctrlX(24);
    // Either character serves as the decimal separator; the caller sees the replaced key, since it
    // is passed by reference.
    if (key == u',' || key == u'.') key = sep;
    const bool digit = key >= u'0' && key <= u'9';
    if (!(key == ctrlC || key == backspace || key == ctrlV || key == ctrlX || key == sep ||
          key == u'-' || digit)) {
        refuse();
        return false;
    }
    if (Value() < 0 && cursorPosition() == 0 && !hasSelectedText() && key != u'-') {
        refuse();  // nothing goes in front of the minus sign
        return false;
    }
    if (key == sep && FDecimals == 0) {
        refuse();
        return false;
    }
    // Minus switches the sign wherever the cursor is, and leaves a zero value's text alone. A
    // negative value implies a leading "-", so removing the first character is enough.
    if (key == u'-') {
        if (allSelected()) return true;  // replaces the selection as a plain character
        const int pos = cursorPosition();
        const int before = static_cast<int>(text().size());
        const double v = Value();
        QString t = text();
        if (v < 0)
            t.remove(0, 1);
        else if (v > 0)
            t.prepend(u'-');
        setText(t);
        // The cursor moves with the length: at 2 in "12,5" it goes to 3 in "-12,5". The clamp
        // catches position 0 when the sign is removed.
        setCursorPosition(std::clamp(pos + static_cast<int>(t.size()) - before, 0, static_cast<int>(t.size())));
        return false;
    }
    if (key == sep) {
        const int at = static_cast<int>(text().indexOf(sep));
        // A second separator is not inserted; the cursor jumps behind the existing one.
        if (at >= 0 && !allSelected()) {
            setCursorPosition(at + 1);
            return false;
        }
        if (!allSelected()) {
            const int pos = cursorPosition();
            const int after = static_cast<int>(text().size()) - pos;
            // The digits right of the cursor become decimals, so the surplus is cut first: "12345"
            // with the cursor at 2 and two decimals becomes "1234", then "12,34" once the
            // separator is inserted.
            if (after > FDecimals) {
                setText(text().left(pos + FDecimals));
                setCursorPosition(pos);
            }
        }
        return true;
    }
    // Protect the decimals: a character typed among full decimals takes the place of the last
    // one; at the end it is refused. Backspace only removes: one key, one character.
    const int at = static_cast<int>(text().indexOf(sep));
    const int pos = cursorPosition();
    // With two decimals, typing 9 right after the separator of "1,23" shortens it to "1,2", and
    // the insertion gives "1,92". A selection is exempt because the typed character replaces it.
    if (key != backspace && at >= 0 && pos > at && text().size() - at - 1 >= FDecimals && !hasSelectedText()) {
        if (pos < text().size()) {
            QString t = text();
            t.chop(1);
            setText(t);
            setCursorPosition(pos);
        } else {
            refuse();
            return false;
        }
    }
    return true;
}

bool TNumEdit::fits(const QString& t) const {
    // The box does not scroll sideways: what is wider than its inside cannot be typed.
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    const QRect inside = style()->subElementRect(QStyle::SE_LineEditContents, &opt, this).marginsRemoved(textMargins());
    return fontMetrics().horizontalAdvance(t) <= inside.width() - 5;  // the edit's own margins and caret
}

void TNumEdit::keyPressEvent(QKeyEvent* e) {
    const QString t = e->text();
    const bool isBackspace = e->key() == Qt::Key_Backspace;
    // Clipboard keys reach the key handler as their control characters; what is pasted is
    // not filtered (reading the value skips what is not a number).
    QChar clip;
    if (e->matches(QKeySequence::Copy)) clip = QChar(3);
    else if (e->matches(QKeySequence::Paste)) clip = QChar(22);
    else if (e->matches(QKeySequence::Cut)) clip = QChar(24);
    if (!clip.isNull()) {
        // The handler can only cancel here: unless it sets null, the edit box runs the original
        // key event.
        if (OnKeyPress) OnKeyPress(this, clip);
        if (clip.isNull()) e->accept();
        else QLineEdit::keyPressEvent(e);
        return;
    }
    // Backspace carries a control character as its text, so it is excepted to reach the handler
    // and the filter.
    if (!isBackspace && (t.isEmpty() || t[0].category() == QChar::Other_Control)) {
        QLineEdit::keyPressEvent(e);  // navigation keys are the edit box's
        return;
    }
    QChar key = isBackspace ? QChar(8) : t[0];
    if (OnKeyPress) OnKeyPress(this, key);
    if (key.isNull() || !filterKey(key)) {
        e->accept();
        return;
    }
    if (key == QChar(8)) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    // The resulting text is composed and measured first, so a character that does not fit leaves
    // the edit unchanged at this step.
    QString next = text();
    if (hasSelectedText()) next.replace(selectionStart(), selectedText().size(), key);
    else next.insert(cursorPosition(), key);
    if (!fits(next)) {
        refuse();
        e->accept();
        return;
    }
    insert(QString(key));
    e->accept();
}

void TNumEdit::focusInEvent(QFocusEvent* e) {
    // Rewrites the text in the fixed format, which also clears away pasted characters that are not
    // part of the number.
    setText(fixedText(Value()));
    QLineEdit::focusInEvent(e);
    selectAll();
    // Selects again once the event loop is back, as handling that follows this event may have
    // cleared the selection; by then the focus may have moved on.
    QTimer::singleShot(0, this, [this] {
        if (hasFocus()) selectAll();
    });
    emit entered();
}

void TNumEdit::focusOutEvent(QFocusEvent* e) {
    // Switching windows or opening a popup is let through even with a value out of range.
    if (!inRange() && e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason) {
        if (OnOutOfRange)
            OnOutOfRange(this);
        else
            refuse();
        selectAll();
        // The focus change is still under way here, so taking the focus back waits for the event
        // loop.
        QTimer::singleShot(0, this, [this] {
            setFocus(Qt::OtherFocusReason);
            selectAll();
        });
        return;  // the edit box's own leaving and exited() do not run
    }
    QLineEdit::focusOutEvent(e);
    update();
    emit exited();
}

void TNumEdit::mousePressEvent(QMouseEvent* e) {
    // Read before the edit box handles the press, which places the cursor; an edit without focus
    // at this point gets everything selected instead.
    const bool had = hasFocus();
    QLineEdit::mousePressEvent(e);
    if (!had) selectAll();
}

void TNumEdit::paintEvent(QPaintEvent* e) {
    if (hasFocus()) {
        QLineEdit::paintEvent(e);
        return;
    }
    // Only the painting is grouped; text() keeps the plain number, so reading the value is
    // unaffected.
    QPainter p(this);
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &opt, &p, this);
    const QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &opt, this).adjusted(2, 0, -2, 0);
    p.setFont(font());
    p.setPen(isEnabled() ? palette().color(QPalette::Text) : palette().color(QPalette::Disabled, QPalette::Text));
    p.setClipRect(r);
    p.drawText(r, static_cast<int>(FAlignment | Qt::AlignVCenter), displayText());
}
