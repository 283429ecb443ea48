/*
 * Folds case by Qt's Unicode rules whatever the locale, so a result can outgrow its input ("ß"
 * gives "SS").
 */
#include "platform/core/text.h"

namespace core {

QString upperCase(const QString& s) { return s.toUpper(); }
QString lowerCase(const QString& s) { return s.toLower(); }

}  // namespace core
