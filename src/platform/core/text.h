#pragma once
#include <QString>

#include "platform/core/export.h"

namespace core {

// Upper/lower case for Portuguese and Spanish text: accented letters fold too ("é" -> "É").
KAVRO_EXPORT QString upperCase(const QString& s);
KAVRO_EXPORT QString lowerCase(const QString& s);

}  // namespace core
