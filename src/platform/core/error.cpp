/*
 * Builds the UTF-8 bytes for what() up front, from message_, which is declared before utf8_ and so
 * set first.
 */
#include "platform/core/error.h"

namespace core {

Error::Error(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}

}  // namespace core
