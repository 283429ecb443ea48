#include "oradialect/dialect.h"

#include "platform/core/error.h"

namespace ora {

struct Dialect::Impl {
    sqlite3* db = nullptr;
};

Dialect::Dialect(sqlite3* db) : d(std::make_unique<Impl>()) { d->db = db; }
Dialect::~Dialect() = default;

std::shared_ptr<const Translation> Dialect::translate(const QString&) {
    throw core::Error(QStringLiteral("Oracle translation is not available yet"));
}
void Dialect::registerFunction(const QString&, int, SqlFunction) {}
bool Dialect::isFunction(const QString&) const { return false; }
QString Dialect::oracleMessage(int, const QString& m, const Translation*) const { return m; }
void Dialect::createSequence(const QString&, qint64) {}
void Dialect::setClock(std::function<QDateTime()>) {}
int Dialect::cacheSize() const { return 0; }
void Dialect::clearCache() {}

}  // namespace ora
