/*
 * Runs SQL text for a session and keeps what its driver shares between statements: the registered
 * procedures and the check made before writes. The Connection calls all take one path: prepare,
 * bind by name, execute, then read the count or the rows. Each Connection also enters its address
 * in a process-wide set while it exists, which lets isLive judge a bare pointer without
 * dereferencing it.
 */
#include "platform/db/connection.h"

#include <QMutex>
#include <QSet>

#include "oradialect/dialect.h"
#include "platform/core/error.h"

namespace db {

Statement::~Statement() = default;
void Statement::reset() {}
bool Statement::isNull(int index) const {
    const QVariant v = value(index);
    return !v.isValid() || v.isNull();
}
// NULL gives nullopt, which keeps it apart from a stored 0; text that is not a number converts to
// 0.
std::optional<double> Statement::number(int index) const {
    const QVariant v = value(index);
    if (!v.isValid() || v.isNull()) return std::nullopt;
    return v.toDouble();
}
// The caller provides room for columnCount() values at out.
void Statement::readRow(QVariant* out) const {
    for (int i = 0, n = columnCount(); i < n; ++i) out[i] = value(i);
}
Driver::~Driver() = default;

// Afterwards hasProcedure is false for every name and checkWrite returns at once, until something
// is registered or set again.
void Driver::releaseKept() {
    procedures_.clear();
    readOnlyProcedures_.clear();
    writeCheck_ = nullptr;
    kept_.clear();
}

void Driver::registerProcedure(const QString& dottedName, Procedure proc, Writes writes) {
    const QString name = dottedName.toUpper();
    procedures_.insert(name, std::move(proc));
    if (writes == Writes::No)
        readOnlyProcedures_.insert(name);
    else
        readOnlyProcedures_.remove(name);
}

bool Driver::hasProcedure(const QString& dottedName) const { return procedures_.contains(dottedName.toUpper()); }

void Driver::checkWrite(const ora::Translation* t) const {
    if (!writeCheck_ || !t || t->kind != ora::Translation::Kind::Dml || t->target.isEmpty()) return;
    const QString& target = t->target;
    // The verb is looked for in the first 16 characters only, leading blanks included, so a long
    // statement is not copied and uppercased whole.
    const QString head = t->sql.left(16).trimmed().toUpper();
    if (head.startsWith(QLatin1String("INSERT")) || head.startsWith(QLatin1String("REPLACE")))
        writeCheck_(WriteKind::Insert, target);
    else if (head.startsWith(QLatin1String("UPDATE")))
        writeCheck_(WriteKind::Update, target);
    else if (head.startsWith(QLatin1String("DELETE")))
        writeCheck_(WriteKind::Delete, target);
    else {  // MERGE: both ways
        writeCheck_(WriteKind::Insert, target);
        writeCheck_(WriteKind::Update, target);
    }
}

namespace {
QMutex liveMutex;
QSet<const void*>& liveConnections() {
    static QSet<const void*> set;
    return set;
}
}  // namespace

Connection::Connection(std::unique_ptr<Driver> driver) : driver_(std::move(driver)) {
    // The mutex guards the set in the constructor, the destructor and isLive, as connections may
    // come and go on different threads.
    QMutexLocker lock(&liveMutex);
    liveConnections().insert(this);
}

Connection::~Connection() {
    QMutexLocker lock(&liveMutex);
    liveConnections().remove(this);
}

bool Connection::isLive(const void* p) {
    QMutexLocker lock(&liveMutex);
    return p && liveConnections().contains(p);
}

void bindNamed(Statement& st, const QVariantMap& params) {
    QVariantMap upper;
    // Keys are uppercased here but the statement's names are looked up as they stand, so a driver
    // has to report them in upper case. The key "id" then serves the parameter ID; keys the
    // statement does not name are ignored.
    for (auto it = params.begin(); it != params.end(); ++it) upper.insert(it.key().toUpper(), it.value());
    const QStringList& names = st.parameterNames();
    for (int i = 0; i < names.size(); ++i) {
        auto it = upper.constFind(names[i]);
        if (it == upper.constEnd())
            throw core::Error(QStringLiteral("No value for parameter '%1'").arg(names[i]));
        st.bind(i, it.value());
    }
}

qint64 Connection::execute(const QString& text, const QVariantMap& params) {
    auto st = driver_->prepare(text);
    bindNamed(*st, params);
    st->execute();
    return st->rowsAffected();
}

QVariant Connection::scalar(const QString& text, const QVariantMap& params) {
    auto st = driver_->prepare(text);
    bindNamed(*st, params);
    st->execute();
    // A statement without columns gives NULL without a fetch.
    if (st->columnCount() == 0 || !st->fetch()) return {};
    return st->value(0);
}

QList<QVariantList> Connection::rows(const QString& text, const QVariantMap& params) {
    auto st = driver_->prepare(text);
    bindNamed(*st, params);
    st->execute();
    QList<QVariantList> out;
    while (st->fetch()) {
        // The row is created with one slot per column because readRow assigns into existing
        // elements.
        QVariantList row(st->columnCount());
        st->readRow(row.data());
        out << row;
    }
    return out;
}

}  // namespace db
