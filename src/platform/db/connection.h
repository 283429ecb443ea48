#pragma once
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <memory>

#include "platform/core/export.h"
#include "platform/db/driver.h"

namespace db {

// One database session: a driver with its transaction and session state. The host owns it
// and hands its address to the plug-in, whose Database attaches to it.
class KAVRO_EXPORT Connection {
public:
    explicit Connection(std::unique_ptr<Driver> driver);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    Driver& driver() { return *driver_; }
    const Driver& driver() const { return *driver_; }

    // True when p is the address of a Connection that exists now: a handle handed across
    // a C interface is checked before it is used.
    static bool isLive(const void* p);

    // Runs one statement with named parameters (names without the colon, any case).
    // Returns the rows affected.
    qint64 execute(const QString& text, const QVariantMap& params = {});
    // The first column of the first row, or NULL when there is no row.
    QVariant scalar(const QString& text, const QVariantMap& params = {});
    // Every row, each as its columns' values.
    QList<QVariantList> rows(const QString& text, const QVariantMap& params = {});

private:
    std::unique_ptr<Driver> driver_;
};

// Binds named values to a statement's parameters; a name the map lacks is an error.
KAVRO_EXPORT void bindNamed(Statement& st, const QVariantMap& params);

}  // namespace db
