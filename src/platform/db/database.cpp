/*
 * Gives queries a named way to a connection that is either borrowed through attach or opened and
 * owned here. The two are never held together: attach closes the owned one first, and open does
 * nothing while connected. Open datasets are closed before either connection is let go.
 * Transaction calls go straight to the driver of the current connection and throw when there is
 * none.
 */
#include "platform/db/database.h"

#include <QHash>

#include "platform/core/error.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"

namespace db {

namespace {
std::vector<Database*>& registry() {
    static std::vector<Database*> all;
    return all;
}
QHash<QString, Database::Connector>& drivers() {
    static QHash<QString, Database::Connector> all;
    return all;
}
}  // namespace

Database::Database(const QString& name, QObject* parent) : QObject(parent), name_(name) {
    registry().push_back(this);
}

Database::~Database() {
    try {
        close();
    } catch (...) {  // closing must not throw out of a destructor
    }
    auto& r = registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

Database* Database::find(const QString& name) {
    // The most recent registration wins, so a test or a reloaded module sees its own.
    auto& r = registry();
    // Searching from the back finds the newest: with two databases of the same name the second is
    // returned, and the first is found again once the second is destroyed.
    for (auto it = r.rbegin(); it != r.rend(); ++it)
        if ((*it)->name_.compare(name, Qt::CaseInsensitive) == 0) return *it;
    return nullptr;
}

QString Database::paramValue(const QString& name) const {
    for (const QString& line : params_) {
        const int eq = line.indexOf(u'=');
        // The name is trimmed and compared without case, but the value is returned exactly as
        // written after the first '=': "Role = a=b" gives " a=b".
        if (eq > 0 && line.left(eq).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return {};
}

void Database::attach(Connection* connection) {
    if (!connection) throw core::Error(QStringLiteral("No connection to attach"));
    // Closing first also destroys a connection opened here, so attached_ and own_ are never both
    // set.
    close();
    attached_ = connection;
}

void Database::detach() {
    closeDatasets();
    attached_ = nullptr;
}

void Database::registerDriver(const QString& name, Connector c) { drivers().insert(name.toUpper(), std::move(c)); }
void Database::unregisterDriver(const QString& name) { drivers().remove(name.toUpper()); }

void Database::open() {
    if (connected()) return;
    // The object's own connector wins over the one registered for driverName.
    Connector connect = connector ? connector : drivers().value(driverName.toUpper());
    if (!connect)
        throw core::Error(QStringLiteral("Database '%1' has no connection").arg(name_));
    own_ = connect(params_);
    if (!own_) throw core::Error(QStringLiteral("Database '%1' could not connect").arg(name_));
    try {
        // own_ is already set, so the step can use connection(). If it throws, the new connection
        // is dropped and connected() is false again, leaving open() free to be retried.
        if (afterConnect) afterConnect(*this);
    } catch (...) {
        own_.reset();
        throw;
    }
}

void Database::close() {
    // Datasets go first, while the connection their statements may depend on still exists.
    closeDatasets();
    attached_ = nullptr;
    own_.reset();
}

Connection& Database::connection() {
    if (attached_) return *attached_;
    if (own_) return *own_;
    throw core::Error(QStringLiteral("Database '%1' is not connected").arg(name_));
}

void Database::closeDatasets() {
    // The loop runs over a copy, so a query that registers or unregisters itself while closing
    // cannot invalidate it. The QPointer check skips queries destroyed in the meantime.
    auto list = datasets_;
    for (auto& q : list)
        if (q) q->close();
}

void Database::registerDataset(Query* q) {
    for (auto& p : datasets_)
        if (p == q) return;
    // Entries of destroyed queries have turned null and are swept out here, so the list does not
    // grow with them.
    datasets_.erase(std::remove_if(datasets_.begin(), datasets_.end(),
                                   [](const QPointer<Query>& p) { return p.isNull(); }),
                    datasets_.end());
    datasets_.push_back(q);
}

void Database::unregisterDataset(Query* q) {
    datasets_.erase(std::remove(datasets_.begin(), datasets_.end(), QPointer<Query>(q)),
                    datasets_.end());
}

bool Database::inTransaction() { return connection().driver().inTransaction(); }
void Database::startTransaction() { connection().driver().startTransaction(); }
void Database::commit() { connection().driver().commit(); }
void Database::rollback() { connection().driver().rollback(); }

}  // namespace db
