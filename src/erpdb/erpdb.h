#pragma once
// The ERP database (host side) on the embedded file or on a PostgreSQL server: its schema,
// the server session state and the server routines that the library calls, registered on
// a connection.
//
//   auto driver = db::SqliteDriver::open(path);     // or db::PostgresDriver::open(conninfo)
//   db::Connection conn(std::move(driver));
//   auto session = erpdb::install(conn);   // functions, procedures, sequences
//   session->login("ADMIN");                // user, permissions, current company
//
// Every connection to an ERP database must be installed: the accounting triggers of
// KAVRO_PEC.BOLETIM_ABATE report to the session that install() registers. On the file the
// functions that queries call run in this process; on a server they are the server's own
// functions (created with the schema), reading the session state that install() and the
// session's routines keep there.
#include <QDate>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

#include "platform/db/driver.h"

namespace db {
class Connection;
class Statement;
class SqliteDriver;
}  // namespace db

namespace erpdb {

class Sql;

// PRAGMA application_id of an ERP database file ("KVRO") and its schema version
// (PRAGMA user_version): what tells an ERP database from another SQLite file. On a server,
// the comment of schema KAVRO says "KVRO <version>".
inline constexpr int kApplicationId = 0x4B56524F;
inline constexpr int kSchemaVersion = 1;

// The user every new database has (all rights, every company).
inline const QString kAdminUser = QStringLiteral("ADMIN");

// Routine names as registered (callers may write them in any case).
namespace routine {
inline constexpr char kSetNlsParameters[] = "KAVRO.SET_NLS_PARAMETERS";
inline constexpr char kSetEmpresa[] = "KAVRO.PKG_KAVRO.SET_EMPRESA";
inline constexpr char kGetEmpresa[] = "KAVRO.PKG_KAVRO.GET_EMPRESA";
inline constexpr char kGetNoInsert[] = "KAVRO.PKG_KAVRO.GET_NO_INSERT";
inline constexpr char kGetNoUpdate[] = "KAVRO.PKG_KAVRO.GET_NO_UPDATE";
inline constexpr char kGetNoDelete[] = "KAVRO.PKG_KAVRO.GET_NO_DELETE";
inline constexpr char kPermissaoEmpresa[] = "KAVRO.PERMISSAO_EMPRESA";
inline constexpr char kMensagemErro[] = "KAVRO.PKG_ERRO.MENSAGEM_ERRO";
inline constexpr char kGravaInconsistencia[] = "KAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA";
inline constexpr char kZeraInconsistencia[] = "KAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA";
inline constexpr char kGerarBoletimAbate[] = "KAVRO_PEC.PKG_BOLETIM_ABATE.GERAR_BOLETIM_ABATE";
inline constexpr char kRelatorioBoletimAbate[] = "KAVRO_PEC.PKG_BOLETIM_ABATE.RELATORIO_BOLETIM_ABATE";
inline constexpr char kRelatorioDemonstIcms[] = "KAVRO_PEC.PKG_BOLETIM_ABATE.RELATORIO_DEMONST_ICMS";
inline constexpr char kSaldoProximoBoletim[] = "KAVRO_PEC.PKG_BOLETIM_ABATE.SALDO_PROXIMO_BOLETIM";
}  // namespace routine

// ---- schema -----------------------------------------------------------------------------

// Creates every table, index, trigger, the error-message rows and the administrator on an
// empty database (on a server: its schemas and server functions too), all or nothing.
// Does not create the sequences (install() does).
void createSchema(db::Driver& driver);
// The schema version of an ERP database, 0 for any other database.
int schemaVersion(db::Driver& driver);
bool isErpDatabase(db::Driver& driver);
// True on a PostgreSQL server (false on the embedded file).
bool onServer(const db::Driver& driver);

struct SequenceInfo {
    QString name;       // "KAVRO_PEC.SQ_REL_BOLETIM_ABATE"
    QString table;      // the table whose key it feeds
    QString keyColumn;
};
// The sequences of the database: the three the library uses and SQ_BOLETIM_ABATE, which
// numbers the bulletins that generation creates.
const QList<SequenceInfo>& sequences();

// ---- server session ---------------------------------------------------------------------

// One rejection noted by the accounting triggers, turned into a row of
// KAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO by grava_inconsistencia.
struct Inconsistency {
    qint64 company = 0;
    QDate date;
    qint64 key = 0;          // the bulletin
    QString kind;            // ESPECIE
    QString document;        // DOCUMENTO: the bulletin number, "005/2025"
    QString description;     // DESCRICAO_ERRO
};

// The server side of one connection: who is logged in, the current company, the NLS
// settings, the accounting run's pending inconsistencies, and the routines' bodies.
// Arguments are taken as the database receives them (numbers, texts, dates, NULLs) and
// follow the database's rules for them.
class Session {
public:
    explicit Session(db::Driver& driver);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    db::Driver& driver() { return driver_; }

    // The host logs its user in. Sets the current company to the user's default company
    // (or the first company the user may see). Throws core::Error for an unknown or
    // inactive user.
    void login(const QString& user);
    QString user() const { return user_; }

    // KAVRO.PKG_KAVRO.SET_EMPRESA / GET_EMPRESA.
    void setCurrentCompany(const QVariant& code);
    QVariant currentCompany() const { return company_; }

    // KAVRO.SET_NLS_PARAMETERS: the session's language and formats.
    void setNlsParameters();
    const QHash<QString, QString>& nlsParameters() const { return nls_; }

    // kavro.pkg_kavro.get_NO_INSERT / get_NO_UPDATE / get_NO_DELETE: 1 forbids; NULL when
    // nobody is logged in.
    QVariant noInsert();
    QVariant noUpdate();
    QVariant noDelete();
    // kavro.permissao_empresa: 1 for a company the user may work with, else 0.
    int permissaoEmpresa(const QVariant& company);

    // kavro.pkg_erro.mensagem_erro: the user message for a technical one.
    QString mensagemErro(const QVariant& technical);

    // Refuses (ORA-01031) a host statement's write that the logged-in user's rights forbid.
    void checkWrite(db::Driver::WriteKind kind, const QString& table);

    // Accounting: what the triggers noted since the last reset (a trigger only names the
    // bulletin and the operation; the rest is read from the bulletin, which the refused
    // statement left as it was).
    void noteRejection(qint64 bulletinId, const QString& operation);
    QList<Inconsistency> pendingInconsistencies();
    void gravaInconsistencia();  // writes them (and forgets them)
    void zeraInconsistencia();   // forgets them

    // KAVRO_PEC.PKG_BOLETIM_ABATE.GERAR_BOLETIM_ABATE(day, company, grouped 1/0, kind P/T):
    // creates the day's missing bulletins and commits; returns how many were created.
    int gerarBoletimAbate(const QVariant& day, const QVariant& company, const QVariant& grouped,
                          const QVariant& kind);
    // RELATORIO_BOLETIM_ABATE: replaces the bulletin's printed rows and commits; returns
    // the rows written.
    int relatorioBoletimAbate(const QVariant& bulletin, const QVariant& day, const QVariant& company,
                              const QVariant& group, const QVariant& grouped, const QVariant& kind);
    // RELATORIO_DEMONST_ICMS: replaces the bulletin's statement rows and commits.
    int relatorioDemonstIcms(const QVariant& bulletin, const QVariant& day, const QVariant& company,
                             const QVariant& group, const QVariant& uf, const QVariant& grouped,
                             const QVariant& kind);
    // saldo_proximo_boletim(company, year, number, kind[, group]): year and number may be
    // texts; a group narrows to that species group's series.
    QVariant saldoProximoBoletim(const QVariant& company, const QVariant& year, const QVariant& number,
                                 const QVariant& kind, const QVariant& group = {});

    // The next value of a sequence (through the dialect's sequences).
    qint64 nextValue(const QString& sequence);
    // count values of a sequence taken at once, in order: what a routine writing many rows
    // numbers them with.
    QList<qint64> nextValues(const QString& sequence, int count);

    // Called between the writes of the generating routines (tests use it to stop a
    // process in the middle of a generation).
    void setWriteHook(std::function<void()> hook) { writeHook_ = std::move(hook); }
    void wrote() const {
        if (writeHook_) writeHook_();
    }

    // A statement of the routines (native SQL text that lives for the program's life),
    // prepared once per connection.
    Sql& statement(const char* sql);

    // What a routine works out of a day's rows (reading them, or joining what other such
    // values hold), worked out once by compute and kept for the day's other bulletins: a
    // day's bulletins are generated and printed one after another. A routine that uses them
    // calls beginDayRows() first, which drops them when anything changed the database since,
    // and keepDayRows() after its own committed writes, which touch none of the rows kept.
    // One day is kept at a time (asking for another drops them), so that a value may point
    // into the others it was joined from. One type per key.
    void beginDayRows();
    void keepDayRows();
    template <typename T>
    const T& dayValue(const char* key, const QDate& day, T (*compute)(Session&, const QDate&)) {
        if (day != keptDay_) {
            dayValues_.clear();
            keptDay_ = day;
        }
        auto it = dayValues_.constFind(key);
        if (it == dayValues_.cend()) {
            std::shared_ptr<const void> value = std::make_shared<const T>(compute(*this, day));
            it = dayValues_.insert(key, value);  // after compute, which may have added others
        }
        return *static_cast<const T*>(it->get());
    }

private:
    // A routine replacing a bulletin's rows: for an existing bulletin (held on a server), in
    // one transaction, the day's rows made ready and write called to replace them, saying
    // how many it wrote; then committed. 0, and nothing written, for no such bulletin.
    int replaceBulletinRows(const QVariant& bulletin, const QString& savepoint,
                            const std::function<int(qint64)>& write);

    db::Driver& driver_;
    db::SqliteDriver* file_ = nullptr;  // the embedded engine's own calls; null on a server
    QString user_;
    QVariant company_;
    QHash<QString, QString> nls_;
    QList<QPair<qint64, QString>> pending_;  // bulletin and operation
    Inconsistency describeRejection(qint64 bulletinId, const QString& operation);
    // On a server: the session state its functions read (user, company, language).
    void publishState();
    QHash<QString, std::shared_ptr<db::Statement>> sequenceStatements_;
    QHash<const char*, std::shared_ptr<Sql>> statements_;
    QDate keptDay_;
    QHash<const char*, std::shared_ptr<const void>> dayValues_;
    QPair<qint64, qint64> dayStamp_{-1, -1};  // the database's change counters when kept
    qint64 beganVersion_ = -1;                 // what others had committed when a routine began
    QPair<qint64, qint64> changeStamp();
    std::function<void()> writeHook_;
};

// Registers the session's functions and procedures on the connection, creates the server
// objects an older file lacks (ensureServerObjects) and returns the session, which the
// connection keeps until it closes. The connection must be on an ERP database.
std::shared_ptr<Session> install(db::Connection& connection);
std::shared_ptr<Session> install(db::Driver& driver);
// Only the functions and procedures (for a database still being filled).
std::shared_ptr<Session> registerRoutines(db::Driver& driver);
// Creates each missing sequence, starting above the keys stored in its table. A sequence
// that exists keeps counting where it is.
void createSequences(db::Driver& driver);
// Creates the sequences and the column size checks when the file lacks any of them (a
// file made before they existed); on a complete file it only reads, so that logging in
// never waits for another session's writing.
void ensureServerObjects(db::Driver& driver);

// The declared sizes as the server enforces them: a text longer than its VARCHAR2(n)
// raises ORA-12899, a number beyond its NUMBER(p,s) ORA-01438, on insert and update,
// whatever writes the row (on a server, by the column types). A new file's tables take
// them as check constraints (addSizeChecks, on tables still empty); a file made before
// they existed, as triggers (createSizeChecks).
void addSizeChecks(db::SqliteDriver& driver);
void createSizeChecks(db::SqliteDriver& driver);
bool hasSizeChecks(db::Driver& driver);

// What a file is, judged from its first bytes without opening it with SQLite (which may
// write to a file it opens, e.g. to switch its journal mode). Database: an SQLite
// database that may be an ERP one, safe to open and ask isErpDatabase(); the reason is
// the one-line explanation of any other kind.
enum class FileKind { Missing, NotAFile, Unreadable, NotADatabase, OtherDatabase, Database };
FileKind inspectFile(const QString& path, QString* reason = nullptr);

// A connection opened from connection parameters ("NAME=VALUE" lines), as the library
// opens one by itself when no host connection was handed over: "SERVER NAME" is the
// database file or a PostgreSQL connection string, "USER NAME" the user it logs in
// (passwords and role are not checked).
// Throws core::Error: ORA-12154 for anything but an ERP database file, ORA-01017 for an
// unknown user.
std::unique_ptr<db::Connection> connect(const QStringList& params);
// Makes connect() the engine of the driver name "ORACLE" (db::Database::registerDriver).
void registerOracleDriver();

}  // namespace erpdb
