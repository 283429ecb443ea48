#pragma once
#include <QDate>
#include <QLineEdit>
#include <QPointer>

#include "platform/ui/dbcontrols.h"

class QAction;
class QCalendarWidget;

namespace ui {

// A date edit typed through the mask "!99/99/9999;1;_" (day/month/year, blanks shown as '_'),
// with a calendar that drops down from the button at its right. A blank edit holds no date
// (null). Two-digit years fall in 1950..2049. Leaving the edit with a text that is no date
// keeps the focus in it and raises an error.
class DateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);

    // The date shown; null when the edit is blank or holds no valid date.
    QDate date() const;
    void setDate(const QDate& d);
    bool isBlank() const;
    // A valid date or blank.
    bool isAcceptable() const;

    // Reads a shown text ("01/02/2025", "1_/2_/2025", "__/__/____"): the date, a null date with
    // ok for a blank text, or ok false.
    static QDate parse(const QString& shown, bool* ok = nullptr);

    void showCalendar();
    QCalendarWidget* calendar() const { return calendar_; }

signals:
    void changed();
    void entered();
    void exited();

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void retranslate();
    QCalendarWidget* calendar_ = nullptr;
    FocusTrack focus_;
    QAction* dropDown_ = nullptr;
};

}  // namespace ui
