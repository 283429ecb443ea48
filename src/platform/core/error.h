#pragma once
#include <QByteArray>
#include <QString>
#include <exception>

#include "platform/core/export.h"

namespace core {

// An error with a message for the user. Database errors carry the engine's text
// ("ORA-00001: ..."), which the error dialog hands to the server's message routine.
class KAVRO_EXPORT Error : public std::exception {
public:
    explicit Error(QString message);
    const QString& message() const noexcept { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

// Stops an operation silently: event wiring drops it, no message is shown.
class KAVRO_EXPORT Abort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

}  // namespace core
