
/*
 * Keeps the state of one ERP user on a database connection and runs the routines that SQL and the
 * host call on it. Registration checks the database, ties a session to the driver and hooks up the
 * procedures; login then sets the user and picks a company. On a SQLite file the SQL functions
 * call the session directly, while on PostgreSQL the session publishes its state as settings and
 * hears of refusals through notices. Refused bulletin changes gather in memory on both engines
 * until they are stored or dropped. Missing sequences and size checks are created after
 * registration, while no user is logged in.
 */
#include <QCoreApplication>
#include <QRegularExpression>
#include <QSet>
#include <cmath>

#include "erpdb/erpdb.h"
#include "erpdb/internal.h"
#include "erpdb/server.h"
#include "erpdb/sql.h"
#include "oradialect/dialect.h"
#include "oradialect/tokenizer.h"
#include "platform/core/error.h"
#include "platform/core/numfmt.h"
#include "platform/db/connection.h"
#include "platform/db/postgres_driver.h"
#include "platform/db/sqlite_driver.h"

namespace erpdb {

// ---- helpers ------------------------------------------------------------------------------

std::optional<double> numberArg(const QVariant& v) {
    // Null and blank text give no value, and callers treat that as a missing argument. Numeric
    // types pass straight through.
    if (!v.isValid() || v.isNull()) return std::nullopt;
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::Bool:
        return v.toDouble();
    default:
        break;
    }
    // Text is read with a decimal point whatever the locale: " 42 " gives 42 and "1.5" gives 1.5,
    // but "1,5" is an invalid number and throws.
    const QString s = v.toString().trimmed();
    if (s.isEmpty()) return std::nullopt;
    bool ok = false;
    const double d = s.toDouble(&ok);
    if (!ok) throw core::Error(QStringLiteral("ORA-01722: invalid number"));
    return d;
}

QString textArg(const QVariant& v) {
    // Null comes back as an empty string, so callers cannot tell the two apart and test for
    // emptiness only.
    if (!v.isValid() || v.isNull()) return {};
    return v.toString();
}

// Rounds to nine decimals to drop the noise of binary sums: 0.1 + 0.2 is held as
// 0.30000000000000004, scales to about 300000000, rounds to that and comes back as 0.3.
double cleanAmount(double v) {
    if (!std::isfinite(v)) return v;
    // Below a million the scaled value is exact to far less than a unit, so rounding it
    // and scaling back gives the double nearest to the decimal result.
    if (std::fabs(v) < 1e6) return std::round(v * 1e9) / 1e9;
    // From a million up, the value times 1e9 can pass 2^53, about 9.007e15, beyond which a double
    // no longer holds each whole number, so the simple scaling is not used.
    return core::roundHalfAway(v, 9);
}

// The text is looked up at the moment of the call, so it follows the translators installed then.
// With none installed, or none that knows the text, the Portuguese source itself comes back.
QString message(const char* source) { return QCoreApplication::translate("erpdb::Messages", source); }

QString message(const QString& source) { return message(source.toUtf8().constData()); }

// With a code from 20000 to 20999, mensagemErro can hand the text back to the user: 20001 and "Sem
// saldo" make "ORA-20001: Sem saldo". The text is filled in last, so a %1 inside it is left alone.
void raiseApplicationError(int code, const QString& text) {
    throw core::Error(QStringLiteral("ORA-%1: %2").arg(code).arg(text));
}

// Either all of the body's changes stay or none do, without ending a transaction the caller has
// open.
void atomically(db::Driver& driver, const QString& name, const std::function<void()>& body) {
    driver.savepoint(name);
    try {
        body();
    } catch (...) {
        // Rolling back to a savepoint undoes the changes but keeps the savepoint itself, so it
        // still has to be released before the error goes on to the caller.
        driver.rollbackToSavepoint(name);
        driver.releaseSavepoint(name);
        throw;
    }
    driver.releaseSavepoint(name);
}

// The macro only marks the text for the catalogs; translation happens when it is used.
// createServerSchema writes the same sentence into the server's error function, so both engines
// give the same wording.
const char* const kUnforeseenError = QT_TRANSLATE_NOOP(
    "erpdb::Messages", "Ocorreu um erro não previsto. Informe ao suporte técnico a mensagem abaixo:\n%1");

namespace {

// An invalid date gives an empty text, which happens when a joined row had no date.
QString dayText(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

}  // namespace

// ---- session --------------------------------------------------------------------------------

Session::Session(db::Driver& driver) : driver_(driver), file_(dynamic_cast<db::SqliteDriver*>(&driver)) {}
Session::~Session() = default;

// The name is matched without outer blanks and in capitals. Both refusals come before the session
// is touched, so a failed login leaves the earlier user and company in place.
void Session::login(const QString& user) {
    const QString login = user.trimmed().toUpper();
    Sql q(driver_,
          "SELECT ATIVO, CODIGO_EMPRESA_PADRAO FROM \"KAVRO.USUARIO\" WHERE LOGIN = ?1");
    q.bind(1, login);
    // An empty name is refused without running the query.
    if (login.isEmpty() || !q.step())
        throw core::Error(message(QT_TRANSLATE_NOOP("erpdb::Messages", "Usuário '%1' não cadastrado no banco de dados."))
                              .arg(user.trimmed()));
    if (q.integer(0) != 1)
        throw core::Error(message(QT_TRANSLATE_NOOP("erpdb::Messages", "Usuário '%1' está inativo.")).arg(login));
    // The value is taken before the reset, which gives up the current row.
    const QVariant preferred = q.value(1);
    q.reset();
    // The user has to be set before the company is chosen, because permissaoEmpresa answers for
    // user_ and gives 0 without one.
    user_ = login;
    company_ = QVariant();
    // A preferred company that is null or no longer permitted yields 0 here and leads to the
    // search below.
    if (preferred.isValid() && permissaoEmpresa(preferred) == 1) {
        company_ = static_cast<qint64>(preferred.toDouble());
    } else {
        // The lowest permitted code wins: with companies 1, 3 and 5 and rights to 3 and 5, the
        // session starts in 3. With rights to none, the login still succeeds and the company stays
        // unset.
        Sql first(driver_, "SELECT CODIGO_EMPRESA FROM \"KAVRO_FIS.EMPRESA\" ORDER BY CODIGO_EMPRESA");
        while (first.step()) {
            const qint64 code = first.integer(0);
            if (permissaoEmpresa(code) == 1) {
                company_ = code;
                break;
            }
        }
    }
    publishState();
}

void Session::setCurrentCompany(const QVariant& code) {
    // Null clears the company. A text that is no number throws here, before the old company is
    // given up.
    const auto n = numberArg(code);
    company_ = n ? QVariant(static_cast<qint64>(std::llround(*n))) : QVariant();
    publishState();
}

// The server's functions read the session from its settings, set for the session (a
// rollback of the transaction that sets them still undoes them on this engine).
void Session::publishState() {
    // On a file the SQL functions read this object directly, so there is nothing to publish.
    if (file_) return;
    Sql set(driver_,
            "SELECT set_config('kavro.usuario', COALESCE(?1, ''), false),"
            "       set_config('kavro.empresa', COALESCE(?2, ''), false),"
            "       set_config('kavro.idioma', COALESCE(?3, ''), false)");
    // An unset user or company is sent as an empty string, which the server's functions turn back
    // into NULL with nullif. Every change of user_ or company_ must be followed by this call, or
    // the server goes on answering for the old state.
    set.bind(1, user_).bind(2, company_.isValid() ? QString::number(company_.toLongLong()) : QString());
    //: The code of this catalog's language (es, en): the server's functions answer in it.
    set.bind(3, message(QT_TRANSLATE_NOOP("erpdb::Messages", "pt"))).run();
}

// The values are only noted in nls_; no statement is sent, and a repeated call writes the same
// entries again.
void Session::setNlsParameters() {
    nls_.insert(QStringLiteral("NLS_LANGUAGE"), QStringLiteral("BRAZILIAN PORTUGUESE"));
    nls_.insert(QStringLiteral("NLS_TERRITORY"), QStringLiteral("BRAZIL"));
    nls_.insert(QStringLiteral("NLS_DATE_FORMAT"), QStringLiteral("DD/MM/YYYY"));
    // The first character is the decimal sign and the second the group separator.
    nls_.insert(QStringLiteral("NLS_NUMERIC_CHARACTERS"), QStringLiteral(",."));
}

namespace {
// The column name becomes part of the SQL text, so it must be a constant of the program; the
// user's name is bound. The flag is read anew at each call, so a change in the user's row counts
// from the next check on.
QVariant userFlag(db::Driver& driver, const QString& user, const char* column) {
    if (user.isEmpty()) return {};
    Sql q(driver, QStringLiteral("SELECT %1 FROM \"KAVRO.USUARIO\" WHERE LOGIN = ?1").arg(QLatin1String(column)));
    q.bind(1, user);
    return q.scalar();
}
}  // namespace

QVariant Session::noInsert() { return userFlag(driver_, user_, "NO_INSERT"); }
QVariant Session::noUpdate() { return userFlag(driver_, user_, "NO_UPDATE"); }
QVariant Session::noDelete() { return userFlag(driver_, user_, "NO_DELETE"); }

// The grants of the user's role: the flags that hide a screen's buttons also refuse the
// statement, whatever sent it. The session rows the host writes at login and the
// accounting notes the error dialog clears are the ERP's own bookkeeping.
void Session::checkWrite(db::Driver::WriteKind kind, const QString& table) {
    // Before login nothing is refused. Creating the missing objects during installation depends on
    // this, as no user is set at that point.
    if (user_.isEmpty()) return;
    // The names are in capitals because the table's name is converted before the lookup. These
    // tables are passed before any flag is queried.
    static const QSet<QString> bookkeeping = {QStringLiteral("KAVRO.KAVRO_SESSION"),
                                              QStringLiteral("KAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO")};
    if (bookkeeping.contains(table.toUpper())) return;
    using Kind = db::Driver::WriteKind;
    // Only a flag equal to 1 refuses the write; null, 0 or a user row that is gone lets it
    // through.
    const QVariant flag = kind == Kind::Insert ? noInsert() : kind == Kind::Update ? noUpdate() : noDelete();
    if (flag.isValid() && !flag.isNull() && flag.toDouble() == 1)
        throw core::Error(QStringLiteral("ORA-01031: insufficient privileges (%1 on %2 for user %3)")
                              .arg(QLatin1String(kind == Kind::Insert   ? "INSERT"
                                                 : kind == Kind::Update ? "UPDATE"
                                                                        : "DELETE"),
                                   table.toUpper(), user_));
}

namespace {
// Kept by the session: both run for each row of the lists that call them.
constexpr char kCompanyPermission[] =
    "SELECT 1 FROM \"KAVRO.USUARIO\" U JOIN \"KAVRO_FIS.EMPRESA\" E ON E.CODIGO_EMPRESA = ?2"
    " WHERE U.LOGIN = ?1 AND U.ATIVO = 1 AND (U.TODAS_EMPRESAS = 1 OR EXISTS ("
    "   SELECT 1 FROM \"KAVRO.USUARIO_EMPRESA\" UE"
    "    WHERE UE.LOGIN = U.LOGIN AND UE.CODIGO_EMPRESA = E.CODIGO_EMPRESA))";
// A bulletin without a kind counts as 'P'. A null fifth parameter switches the group condition
// off. The server's SALDO_PROXIMO_BOLETIM holds the same conditions in its own SQL, so a change
// here belongs there too.
constexpr char kNextBulletinBalance[] =
    "SELECT SALDO_PROXIMO_BOLETIM FROM \"KAVRO_PEC.BOLETIM_ABATE\""
    " WHERE CODIGO_EMPRESA = ?1 AND ANO = ?2 AND NUMERO = ?3 AND COALESCE(TIPO_ABATE, 'P') = ?4"
    "   AND (?5 IS NULL OR ID_GRUPO_ESPECIE = ?5)"
    " ORDER BY ID_BOLETIM_ABATE DESC LIMIT 1";
}  // namespace

// Answers 1 or 0 rather than a truth value because SQL calls it as a function. A missing code or
// no logged-in user gives 0, while a text that is no number throws.
int Session::permissaoEmpresa(const QVariant& company) {
    const auto code = numberArg(company);
    if (!code || user_.isEmpty()) return 0;
    Sql& q = statement(kCompanyPermission);
    // The statement is shared between calls, and one that ended in an error may have left it in
    // the middle of a result.
    q.reset();
    q.bind(1, user_).bind(2, *code);
    const bool allowed = q.step();
    // The query stops at its first row. Without this reset it would stay open, and on SQLite an
    // open read keeps its lock on the file.
    q.reset();
    return allowed ? 1 : 0;
}

// Tries the message table first, then the application error's own text, then the general sentence.
// The server's PKG_ERRO.MENSAGEM_ERRO follows the same steps and must be changed along with it.
QString Session::mensagemErro(const QVariant& technical) {
    const QString text = textArg(technical);
    if (text.trimmed().isEmpty()) return {};
    static const QRegularExpression codeRx(QStringLiteral("ORA-(\\d{5})"));
    const QRegularExpressionMatch m = codeRx.match(text);
    if (m.hasMatch()) {
        const QString code = m.captured(0);
        // Only the first ORA code in the text is looked up. Rows with a technical text sort ahead
        // of those without one, because IS NULL is 0 for them; otherwise a general message would
        // hide the specific ones.
        Sql q(driver_,
              "SELECT TEXTO_TECNICO, MENSAGEM FROM \"KAVRO.MENSAGEM_ERRO\" WHERE CODIGO_ERRO = ?1"
              " ORDER BY TEXTO_TECNICO IS NULL, ID_MENSAGEM_ERRO");
        q.bind(1, code);
        while (q.step()) {
            const QString also = q.text(0);
            // The table holds the Portuguese text; the session reads it in its language.
            if (also.isEmpty() || text.contains(also, Qt::CaseInsensitive)) return message(q.text(1));
        }
        // An application error carries its own message for the user.
        const int n = m.captured(1).toInt();
        if (n >= 20000 && n <= 20999) {
            QString own = text.mid(m.capturedEnd(0));
            if (own.startsWith(u':')) own.remove(0, 1);
            const int stack = own.indexOf(QStringLiteral("\nORA-"));
            if (stack >= 0) own.truncate(stack);
            own = own.trimmed();
            if (!own.isEmpty()) return own;
        }
    }
    // Only the first line is shown to the user; the rest, such as a call stack, is dropped.
    QString first = text.section(u'\n', 0, 0).trimmed();
    return message(kUnforeseenError).arg(first);
}

// ---- accounting ---------------------------------------------------------------------------

void Session::noteRejection(qint64 bulletinId, const QString& operation) {
    // The note is kept in memory because the refused statement is undone, and a row written along
    // with it would be undone too. A bulletin refused twice is noted twice.
    pending_.push_back({bulletinId, operation});
}

// The descriptions are built from the tables at each call and the notes stay pending. A bulletin
// that can no longer be found comes back with key 0 and is left out.
QList<Inconsistency> Session::pendingInconsistencies() {
    QList<Inconsistency> out;
    for (const auto& [bulletin, operation] : std::as_const(pending_)) {
        Inconsistency inc = describeRejection(bulletin, operation);
        if (inc.key != 0) out << inc;
    }
    return out;
}

Inconsistency Session::describeRejection(qint64 bulletinId, const QString& operation) {
    // Both the group and the period are outer joins, so a bulletin that lacks either still yields
    // its row.
    Sql q(driver_,
          "SELECT B.CODIGO_EMPRESA, B.DATA, B.NUMERO, B.ANO, G.DESCRICAO, P.DATA_INICIAL, P.DATA_FINAL"
          "  FROM \"KAVRO_PEC.BOLETIM_ABATE\" B"
          "  LEFT JOIN \"KAVRO_PEC.GRUPO_ESPECIE\" G ON G.ID_GRUPO_ESPECIE = B.ID_GRUPO_ESPECIE"
          "  LEFT JOIN \"KAVRO_FIS.PERIODO_CONTABIL\" P ON P.CODIGO_EMPRESA = B.CODIGO_EMPRESA"
          "       AND P.FECHADO = 1 AND B.DATA BETWEEN P.DATA_INICIAL AND P.DATA_FINAL"
          " WHERE B.ID_BOLETIM_ABATE = ?1");
    q.bind(1, bulletinId);
    Inconsistency inc;
    if (!q.step()) return inc;
    inc.company = q.integer(0);
    inc.date = toDateTime(q.value(1)).date();
    inc.key = bulletinId;
    inc.kind = QStringLiteral("BOLETIM ABATE");
    // The number is padded to three digits: 7 of 2024 becomes 007/2024, while 1234 stays
    // 1234/2024.
    inc.document = QStringLiteral("%1/%2").arg(q.integer(2), 3, 10, QChar(u'0')).arg(q.integer(3));
    const QString group = q.text(4);
    const QDate from = toDateTime(q.value(5)).date();
    const QDate to = toDateTime(q.value(6)).date();
    // Two whole sentences are kept rather than one with a changing verb, so that each can be
    // translated as a unit. Any operation other than D is described as a change.
    const char* const sentence =
        operation == QLatin1String("D")
            ? QT_TRANSLATE_NOOP("erpdb::Messages",
                                "Contabilização on-line: o período contábil de %1 a %2 da empresa %3 está fechado; "
                                "o boletim de abate %4 de %5 não pode ser excluído.")
            : QT_TRANSLATE_NOOP("erpdb::Messages",
                                "Contabilização on-line: o período contábil de %1 a %2 da empresa %3 está fechado; "
                                "o boletim de abate %4 de %5 não pode ser alterado.");
    // Each arg call fills the lowest places still open: the two period dates, then the company,
    // then document and day. The group's name comes from the database and goes in with the last
    // call, so a % in it is not taken for a place.
    inc.description = message(sentence)
                          .arg(dayText(from), dayText(to))
                          .arg(inc.company)
                          .arg(group.isEmpty() ? inc.document : QStringLiteral("%1 (%2)").arg(inc.document, group),
                               dayText(inc.date));
    return inc;
}

void Session::gravaInconsistencia() {
    if (pending_.isEmpty()) return;
    const QList<Inconsistency> items = pendingInconsistencies();
    // The rows are stored together or not at all. checkWrite exempts this table, so a user who may
    // not insert can still have the refusals recorded.
    atomically(driver_, QStringLiteral("erpdb_grava"), [&] {
        Sql ins(driver_,
                "INSERT INTO \"KAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO\""
                " (CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO)"
                " VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
        for (const Inconsistency& i : items) {
            ins.bind(1, i.company).bind(2, i.date).bind(3, i.key).bind(4, i.kind);
            ins.bind(5, i.document).bind(6, i.description).run();
        }
    });
    // The notes are dropped only after the savepoint is released; if an insert fails, they are
    // still there for another try.
    pending_.clear();
}

// Forgets the notes without touching rows that gravaInconsistencia has already stored.
void Session::zeraInconsistencia() { pending_.clear(); }

// ---- previous balance ----------------------------------------------------------------------

QVariant Session::saldoProximoBoletim(const QVariant& company, const QVariant& year, const QVariant& number,
                                      const QVariant& kind, const QVariant& group) {
    // Company, year, number and kind are required, and a missing one gives null rather than an
    // error. Years and numbers may come as text; one that cannot be read throws.
    const auto c = numberArg(company);
    const auto y = numberArg(year);
    const auto n = numberArg(number);
    const QString k = textArg(kind).trimmed();
    if (!c || !y || !n || k.isEmpty()) return {};
    // A series numbered per species group names its group; without one, the latest bulletin
    // of that number answers (a series for the whole day runs across the groups).
    const auto g = numberArg(group);
    Sql& q = statement(kNextBulletinBalance);
    q.reset();
    q.bind(1, *c).bind(2, *y).bind(3, *n).bind(4, k);
    // The statement is reused, so the group is set on both paths; otherwise the group of an
    // earlier call could still be bound.
    if (g) q.bind(5, *g); else q.bindNull(5);
    return q.scalar();
}

// One prepared statement per SQL text, made on first use. The map holds pointers, so a returned
// reference stays good when more are added. All callers of the same text share it: finish reading
// one result before asking for that text again.
Sql& Session::statement(const char* sql) {
    auto it = statements_.find(sql);
    if (it == statements_.end()) it = statements_.insert(sql, std::make_shared<Sql>(driver_, sql));
    return *it.value();
}

// ---- a day's rows ----------------------------------------------------------------------------

// What this connection changed (rolled-back changes count too) and what others committed.
// On a server nothing tells, so the rows live for one routine only.
QPair<qint64, qint64> Session::changeStamp() {
    // A file never yields this pair, as its change count is not negative.
    if (!file_) return {-1, -1};
    // SQLite changes this number only when another connection commits, so it complements the count
    // of this connection's own changes.
    Sql& version = statement("PRAGMA data_version");
    const qint64 v = version.scalar().toLongLong();
    return {file_->totalChanges(), v};
}

// Called at the start of a routine. Rows kept under the stamp {120, 4} are reused while the stamp
// is still that; after a commit by another connection it reads {120, 5} and they are dropped.
void Session::beginDayRows() {
    const auto now = changeStamp();
    // Recorded before the early return, because keepDayRows needs it whether or not the rows were
    // reused.
    beganVersion_ = now.second;
    // The test for a file is needed: on a server both stamps can be {-1, -1}, and equality alone
    // would keep stale rows.
    if (file_ && now == dayStamp_) return;
    dayValues_.clear();
    // Rows read while a transaction is open may yet be rolled back: they are good only once
    // the routine has committed (keepDayRows).
    dayStamp_ = file_ && file_->autocommit() ? now : qMakePair(qint64(-1), qint64(-1));
}

// What others committed is taken as it was when the routine began: a commit of theirs since
// (after the routine's own, before this) is not in the rows kept.
void Session::keepDayRows() {
    // The routine's own changes are counted as known, so they do not spoil its rows. If it began
    // at {120, 4} and changed 30 rows, the stamp becomes {150, 4}. Call this only after the
    // commit.
    if (file_) dayStamp_ = {file_->totalChanges(), beganVersion_};
}

// ---- sequences ------------------------------------------------------------------------------

qint64 Session::nextValue(const QString& sequence) {
    // The name becomes part of the SQL text, so callers pass the name of a sequence and nothing
    // else. It is also the key of the kept statement, and bringing it to one form avoids preparing
    // the same one twice.
    const QString name = sequence.trimmed().toUpper();
    auto it = sequenceStatements_.find(name);
    if (it == sequenceStatements_.end()) {
        // The driver hands over sole ownership; releasing it into a shared pointer lets the map
        // hold the statement.
        std::shared_ptr<db::Statement> st(
            driver_.prepare(QStringLiteral("SELECT %1.NEXTVAL FROM DUAL").arg(name)).release());
        it = sequenceStatements_.insert(name, st);
    }
    db::Statement& st = *it.value();
    st.execute();
    if (!st.fetch()) throw core::Error(QStringLiteral("ORA-02289: sequence does not exist"));
    // The value is copied out first, because reading on to the end, which finishes the statement
    // for its next use, moves off the row.
    const QVariant v = st.value(0);
    while (st.fetch()) {
    }
    return static_cast<qint64>(std::llround(v.toDouble()));
}

namespace {
// On the file the dialect takes a run of values in one write and says its first and last;
// the server hands them out one by one (with other sessions' in between), in one statement.
const char* const kTakeValues = "SELECT ORA_NEXTVAL(?1, ?2)";
// Must run right after the values are taken: anything that advances the sequence in between would
// give a later last value.
const char* const kLastValue = "SELECT ORA_CURRVAL(?1)";
// The function is called once for each generated row, so the count decides how many values are
// drawn.
const char* const kServerValues = "SELECT ORA_NEXTVAL(?1) FROM generate_series(1, ?2)";
}  // namespace

QList<qint64> Session::nextValues(const QString& sequence, int count) {
    QList<qint64> values;
    // A count of zero or less gives an empty list and leaves the sequence untouched.
    if (count <= 0) return values;
    values.reserve(count);
    const QString name = sequence.trimmed().toUpper();
    if (file_) {
        Sql& take = statement(kTakeValues);
        const qint64 first = std::llround(take.bind(1, name).bind(2, count).scalar().toDouble());
        Sql& current = statement(kLastValue);
        const qint64 last = std::llround(current.bind(1, name).scalar().toDouble());
        // The increment is worked out from the ends: four values from 101 to 116 give 15 / 3 = 5,
        // hence 101, 106, 111, 116. A single value has no distance, and the test avoids a division
        // by zero.
        const qint64 step = count > 1 ? (last - first) / (count - 1) : 0;
        for (int i = 0; i < count; ++i) values << first + i * step;
        return values;
    }
    // The values are collected one at a time and not computed, since other sessions may draw from
    // the sequence meanwhile and leave gaps.
    Sql& q = statement(kServerValues);
    q.bind(1, name).bind(2, count);
    while (q.step()) values << q.integer(0);
    q.reset();
    // A short list is refused, because callers count on one value for each row they are about to
    // number.
    if (values.size() != count) throw core::Error(QStringLiteral("ORA-02289: sequence does not exist"));
    return values;
}

// ---- installation ------------------------------------------------------------------------------

namespace {

// The routines index their arguments directly, so this check has to come first in each of them.
// The message names the last part only: for A.B.C it says C.
void requireArgs(const char* routine, const QVariantList& args, int n) {
    if (args.size() != n)
        throw core::Error(QStringLiteral("ORA-06550: line 1, column 7:\nPLS-00306: wrong number or types of "
                                         "arguments in call to '%1'")
                              .arg(QString::fromLatin1(routine).section(u'.', -1)));
}

}  // namespace

std::shared_ptr<Session> install(db::Connection& connection) { return install(connection.driver()); }

// Registration comes first because it throws on a database that is not the ERP's, so nothing is
// created in a foreign one.
std::shared_ptr<Session> install(db::Driver& driver) {
    auto s = registerRoutines(driver);
    ensureServerObjects(driver);
    return s;
}

namespace {

// The sequences that exist, read without writing (on the file, none before the first one
// is created).
QSet<QString> existingSequences(db::Driver& driver) {
    QSet<QString> names;
    if (onServer(driver)) {
        Sql q(driver,
              "SELECT upper(\"schemaname\") || '.' || upper(\"sequencename\") FROM \"pg_catalog.pg_sequences\"");
        while (q.step()) names.insert(q.text(0));
        return names;
    }
    // Reading the sequence table while it does not exist would be an error, so its presence is
    // looked up first.
    Sql table(driver, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'ORA$SEQUENCES'");
    if (!table.step()) return names;
    Sql q(driver, "SELECT NAME FROM \"ORA$SEQUENCES\"");
    while (q.step()) names.insert(q.text(0));
    return names;
}

}  // namespace

void createSequences(db::Driver& driver) {
    const QSet<QString> have = existingSequences(driver);
    for (const SequenceInfo& seq : sequences()) {
        // A sequence starts just past the highest key in use, so its first value does not collide
        // with a stored row: a highest key of 57 gives 58, and an empty table gives 1.
        Sql q(driver, QStringLiteral("SELECT COALESCE(MAX(%1), 0) + 1 FROM \"%2\"").arg(seq.keyColumn, seq.table));
        const auto start = static_cast<qint64>(q.scalar().toDouble());
        if (auto* file = dynamic_cast<db::SqliteDriver*>(&driver))
            file->dialect().createSequence(seq.name, start);
        else if (!have.contains(seq.name)) {
            // A plain CREATE SEQUENCE fails on a name already taken, so on the server only the
            // missing ones get here.
            QString create = QStringLiteral("CREATE SEQUENCE ");
            ora::appendQualifiedIdent(create, seq.name);
            driver.executeScript(create + QStringLiteral(" START WITH %1").arg(start));
        }
    }
}

void ensureServerObjects(db::Driver& driver) {
    const QSet<QString> have = existingSequences(driver);
    // One missing piece is enough to run the whole creation; the savepoint around it keeps a
    // failure from leaving half a set.
    bool missing = !hasSizeChecks(driver);
    for (const SequenceInfo& seq : sequences()) missing = missing || !have.contains(seq.name);
    if (!missing) return;  // logging in only reads
    atomically(driver, QStringLiteral("erpdb_objects"), [&] {
        createSequences(driver);
        if (auto* file = dynamic_cast<db::SqliteDriver*>(&driver)) createSizeChecks(*file);
    });
}

namespace {

// On the file the functions that queries and triggers call run here, on the session.
void registerFileFunctions(db::SqliteDriver& driver, Session* s) {
    // The functions hold a bare pointer to the session, which is valid because the driver keeps
    // the session until it closes.
    ora::Dialect& d = driver.dialect();
    d.registerFunction(QLatin1String(routine::kGetEmpresa), 0,
                       [s](const QVariantList&) { return s->currentCompany(); });
    d.registerFunction(QLatin1String(routine::kGetNoInsert), 0,
                       [s](const QVariantList&) { return s->noInsert(); });
    d.registerFunction(QLatin1String(routine::kGetNoUpdate), 0,
                       [s](const QVariantList&) { return s->noUpdate(); });
    d.registerFunction(QLatin1String(routine::kGetNoDelete), 0,
                       [s](const QVariantList&) { return s->noDelete(); });
    d.registerFunction(QLatin1String(routine::kPermissaoEmpresa), 1,
                       [s](const QVariantList& a) { return QVariant(s->permissaoEmpresa(a.value(0))); });
    d.registerFunction(QLatin1String(routine::kMensagemErro), 1, [s](const QVariantList& a) {
        const QString m = s->mensagemErro(a.value(0));
        // An empty result becomes NULL, as in the server's version of this function.
        return m.isEmpty() ? QVariant() : QVariant(m);
    });
    // The species group is an optional fifth argument.
    for (const int n : {4, 5}) {
        // With four arguments, value(4) lies past the end of the list and gives an invalid
        // variant, which saldoProximoBoletim reads as no group.
        d.registerFunction(QLatin1String(routine::kSaldoProximoBoletim), n, [s](const QVariantList& a) {
            return s->saldoProximoBoletim(a.value(0), a.value(1), a.value(2), a.value(3), a.value(4));
        });
    }
    // The accounting triggers' note: ERPDB_CTB_REJEITA(bulletin, 'U' | 'D').
    d.registerFunction(QStringLiteral("ERPDB_CTB_REJEITA"), 2, [s](const QVariantList& a) {
        // A null bulletin leaves no note, and a missing operation counts as a change.
        const auto bulletin = numberArg(a.value(0));
        if (bulletin) {
            const QString op = textArg(a.value(1));
            s->noteRejection(static_cast<qint64>(*bulletin), op.isEmpty() ? QStringLiteral("U") : op);
        }
        return QVariant(1);
    });
}

// On a server the functions are the server's own; its accounting triggers tell the session
// what they refused in a notice, which reaches it even though the statement is undone.
void attachServer(db::Driver& driver, Session* s) {
    // Files are handled by registerFileFunctions, so any driver other than PostgreSQL ends here
    // with an error.
    auto* server = dynamic_cast<db::PostgresDriver*>(&driver);
    if (!server)
        throw core::Error(
            QStringLiteral("The ERP database runs on SQLite or PostgreSQL, not on %1").arg(driver.name()));
    server->setNoticeHandler([s](const QString& text) {
        // This must match the text raised in TRG_BOLETIM_ABATE_CTB: "KAVRO_CTB_REJEITA 815 D"
        // notes bulletin 815 with operation D. Notices of any other form are ignored.
        static const QRegularExpression note(QStringLiteral("^KAVRO_CTB_REJEITA (\\d+) ([UD])$"));
        const auto m = note.match(text);
        if (m.hasMatch()) s->noteRejection(m.captured(1).toLongLong(), m.captured(2));
    });
}

}  // namespace

std::shared_ptr<Session> registerRoutines(db::Driver& driver) {
    // Checked before anything is attached, so a refused driver is left without a session or
    // routines.
    if (!isErpDatabase(driver)) {
        auto* file = dynamic_cast<db::SqliteDriver*>(&driver);
        throw core::Error(message(QT_TRANSLATE_NOOP("erpdb::Messages", "'%1' não é um banco de dados do ERP Kavro."))
                              .arg(file ? file->path() : driver.name()));
    }
    auto owned = std::make_shared<Session>(driver);
    // The connection keeps its session; what is registered on the connection only refers
    // to it, so that closing the connection releases the session and its statements.
    driver.keepUntilClose(owned);
    Session* s = owned.get();
    using Writes = db::Driver::Writes;
    if (auto* file = dynamic_cast<db::SqliteDriver*>(&driver))
        registerFileFunctions(*file, s);
    else
        attachServer(driver, s);

    // Writes::No is given to routines that change only the session's own state. One that stores
    // rows, such as kGravaInconsistencia, is registered without it.
    driver.registerProcedure(
        QLatin1String(routine::kSetNlsParameters),
        [s](const QVariantList& a) {
            requireArgs(routine::kSetNlsParameters, a, 0);
            s->setNlsParameters();
        },
        Writes::No);
    driver.registerProcedure(
        QLatin1String(routine::kSetEmpresa),
        [s](const QVariantList& a) {
            requireArgs(routine::kSetEmpresa, a, 1);
            s->setCurrentCompany(a[0]);
        },
        Writes::No);
    driver.registerProcedure(QLatin1String(routine::kGravaInconsistencia), [s](const QVariantList& a) {
        requireArgs(routine::kGravaInconsistencia, a, 0);
        s->gravaInconsistencia();
    });
    driver.registerProcedure(
        QLatin1String(routine::kZeraInconsistencia),
        [s](const QVariantList& a) {
            requireArgs(routine::kZeraInconsistencia, a, 0);
            s->zeraInconsistencia();
        },
        Writes::No);
    driver.registerProcedure(QLatin1String(routine::kGerarBoletimAbate), [s](const QVariantList& a) {
        requireArgs(routine::kGerarBoletimAbate, a, 4);
        s->gerarBoletimAbate(a[0], a[1], a[2], a[3]);
    });
    driver.registerProcedure(QLatin1String(routine::kRelatorioBoletimAbate), [s](const QVariantList& a) {
        requireArgs(routine::kRelatorioBoletimAbate, a, 6);
        s->relatorioBoletimAbate(a[0], a[1], a[2], a[3], a[4], a[5]);
    });
    driver.registerProcedure(QLatin1String(routine::kRelatorioDemonstIcms), [s](const QVariantList& a) {
        requireArgs(routine::kRelatorioDemonstIcms, a, 7);
        s->relatorioDemonstIcms(a[0], a[1], a[2], a[3], a[4], a[5], a[6]);
    });
    // The check is in force from here on but refuses nothing until login has set a user.
    driver.setWriteCheck([s](db::Driver::WriteKind kind, const QString& table) { s->checkWrite(kind, table); });
    // The caller and the driver now share the session, so it lasts until both have let go of it.
    // Its statements use the driver, so the caller must not use it after the connection is closed.
    return owned;
}

}  // namespace erpdb
