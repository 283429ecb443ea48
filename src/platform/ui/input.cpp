/*
 * Turns the text a user typed into a field's value, or refuses it with an InputError that names
 * the field. writeInput runs its checks in order: conversion, declared width, magnitude, then the
 * caller's rule. The write to the field comes last, so a refused text leaves the field as it was.
 */
#include "platform/ui/input.h"

#include <QCoreApplication>
#include <cmath>

#include "platform/db/field.h"

namespace ui {

namespace {

QString text(const char* source) { return QCoreApplication::translate("ui::Input", source); }

}  // namespace

InputError::InputError(const QString& message, QString technical)
    : core::Error(message), technical_(std::move(technical)) {}

QString fieldCaption(const db::Field& field, const QString& caption) {
    QString c = caption.isEmpty() ? field.displayLabel() : caption;
    c.remove(u'&');  // a caption's accelerator
    return c.trimmed();
}

// Zero means no limit to writeInput; a lookup field gets it even when its kind is Text.
int inputWidth(const db::Field& field) {
    return field.kind() == db::FieldKind::Text && !field.isLookup() ? field.size() : 0;
}

void writeInput(db::Field& field, const QString& typed, InputRule rule, const QString& caption) {
    const QString name = fieldCaption(field, caption);
    QVariant value;
    try {
        value = db::valueFromText(typed, field.kind(), field.fieldName());
    } catch (const core::Error& e) {
        // The converter's own message travels as the technical text, while the user reads the
        // translated one.
        if (field.kind() == db::FieldKind::DateTime)
            throw InputError(text("%1: \"%2\" não é uma data válida (dia/mês/ano).").arg(name, typed), e.message());
        throw InputError(text("%1: \"%2\" não é um número.").arg(name, typed), e.message());
    }
    const int width = inputWidth(field);
    if (width > 0 && typed.size() > width) {
        throw InputError(text("%1: o texto tem %2 caracteres; o campo aceita no máximo %3.")
                             .arg(name)
                             .arg(typed.size())
                             .arg(width),
                         typed);
    }
    // Figures are kept to 15 significant digits: a larger number cannot be held as typed.
    if (field.kind() == db::FieldKind::Number && value.isValid() && std::abs(value.toDouble()) >= 1e15)
        throw InputError(text("%1: o valor \"%2\" é grande demais.").arg(name, typed), typed);
    // An empty value passes, since the rule judges only numbers: 3 and 0 are accepted, 2.5 and -1
    // are refused.
    if (rule == InputRule::WholeCount && value.isValid() && !value.isNull()) {
        const double d = value.toDouble();
        if (d < 0 || d != std::floor(d))
            throw InputError(text("%1: informe um número inteiro, não negativo (\"%2\" não serve).").arg(name, typed),
                             typed);
    }
    field.setValue(value);
}

}  // namespace ui
