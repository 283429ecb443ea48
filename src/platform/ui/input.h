#pragma once
// What a user types into a field, checked before it is written: the field's width, numbers
// and dates that are one, and the rules a control adds (a count of heads). A refusal names
// the field by its caption and says what is wrong in the active language; the converter's
// own text stays with it for support.
#include <QString>

#include "platform/core/error.h"

namespace db {
class Field;
}

namespace ui {

class InputError : public core::Error {
public:
    InputError(const QString& message, QString technical);
    // The text behind the refusal (the conversion's message, or the value as typed).
    const QString& technical() const { return technical_; }

private:
    QString technical_;
};

enum class InputRule {
    Any,
    WholeCount,  // a count: a whole number, not negative
};

// The caption a message names: `caption` when given, else the field's display label.
QString fieldCaption(const db::Field& field, const QString& caption = {});

// Converts `text` for `field`, checks it and writes it; throws InputError when it cannot go.
void writeInput(db::Field& field, const QString& text, InputRule rule = InputRule::Any, const QString& caption = {});

// The longest text a field takes, 0 when it has no declared width.
int inputWidth(const db::Field& field);

}  // namespace ui
