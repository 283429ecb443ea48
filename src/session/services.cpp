/*
 * Answers small questions about the database session and supplies helpers for building queries.
 * The database readers open a query made by tempQuery, take one field and let the query die on
 * return. Their failures differ: CompanyLogo turns them into "no logo", NextSequenceValue rewords
 * them, and CurrentCompany, CompanyName and ServerDateTime let them through.
 */
#include "session/services.h"

#include <QCoreApplication>
#include <memory>

#include "platform/core/error.h"
#include "platform/core/text.h"
#include "platform/db/query.h"

namespace {

// A query on the library's connection that lives for one statement.
std::unique_ptr<db::Query> tempQuery(std::initializer_list<QString> lines) {
    auto q = std::make_unique<db::Query>();
    q->setDatabaseName(QStringLiteral("Data_Base"));
    for (const QString& l : lines) q->sql().add(l);
    return q;
}

}  // namespace

QVariant CurrentCompany() {
    auto q = tempQuery({QStringLiteral("select KAVRO.PKG_KAVRO.Get_Empresa EMPRESA from dual")});
    q->open();
    return QVariant(static_cast<int>(q->fieldByName(QStringLiteral("EMPRESA")).asInteger()));
}

// A code of zero or less is answered without touching the database.
QString CompanyName(double codigoEmpresa) {
    if (codigoEmpresa <= 0) return QCoreApplication::translate("Services", "<Todas>");
    auto q = tempQuery(
        {QStringLiteral("select RAZAO_SOCIAL NOME from KAVRO_FIS.EMPRESA WHERE Codigo_Empresa=:empresa")});
    q->paramByName(QStringLiteral("empresa")).setAsFloat(codigoEmpresa);
    q->open();
    return core::upperCase(q->fieldByName(QStringLiteral("NOME")).asString());
}

std::optional<QImage> CompanyLogo() {
    try {
        auto q = tempQuery({QStringLiteral("SELECT LOGOTIPO FROM KAVRO_FIS.EMPRESA"),
                            QStringLiteral(" WHERE CODIGO_EMPRESA = KAVRO.PKG_KAVRO.GET_EMPRESA")});
        q->open();
        // No row, a null column, undecodable data and an exception all end in the same empty
        // result, so callers need just one test.
        if (q->isEmpty()) return std::nullopt;
        const QVariant v = q->fieldByName(QStringLiteral("LOGOTIPO")).value();
        if (!v.isValid() || v.isNull()) return std::nullopt;
        // The ERP stores its logos as bitmaps; data of any other kind is no logo.
        QImage img;
        if (!img.loadFromData(v.toByteArray(), "BMP")) return std::nullopt;
        return img;
    } catch (...) {  // the logo is decoration: no failure is ever reported
        return std::nullopt;
    }
}

// An identifier cannot be a bind parameter, so the name becomes part of the statement and must be
// a valid sequence name. Each successful call advances the sequence.
double NextSequenceValue(const QString& sequenceName) {
    const QString name = sequenceName.trimmed();
    try {
        auto q = tempQuery({QStringLiteral("SELECT ") + name + QStringLiteral(".NEXTVAL SEQUENCIAL FROM DUAL")});
        q->open();
        return q->fieldByName(QStringLiteral("SEQUENCIAL")).asFloat();
    } catch (const core::Abort&) {
        // Passed on unchanged; the handler below would otherwise report an abort as a missing
        // sequence.
        throw;
    } catch (...) {
        throw core::Error(QCoreApplication::translate("Services", "Sequence %1 não existe!").arg(name));
    }
}

QDateTime ServerDateTime() {
    auto q = tempQuery({QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL")});
    q->open();
    return q->fieldByName(QStringLiteral("Data")).asDateTime();
}

// Large objects are judged by their modified flag in whatever state the query is; other fields
// count only while editing or inserting. No query, a closed one or an empty one has no changes.
bool QueryHasChanges(db::Query* query) {
    if (!query || !query->isActive() || query->isEmpty()) return false;
    const auto state = query->state();
    for (int i = 0; i < query->fieldCount(); ++i) {
        db::Field& f = query->field(i);
        if (f.isLargeObject()) {
            if (f.isModified()) return true;
            continue;
        }
        if (state == db::Query::State::Edit) {
            // Text forms compared; a null reads as empty text, so null and '' are equal.
            const auto text = [](const QVariant& v) { return v.isValid() && !v.isNull() ? v.toString() : QString(); };
            // Compares values, not the act of editing: 10 overwritten with 10 is no change.
            if (text(f.value()) != text(f.oldValue())) return true;
        } else if (state == db::Query::State::Insert) {
            // A new record has no old values to compare, so one filled field is enough, even if
            // code filled it.
            if (!f.isNull()) return true;
        }
    }
    return false;
}

// Both values are evaluated before the call, unlike with the ?: operator, so neither may depend on
// the condition being met.
QVariant IfThenVariant(bool condition, const QVariant& ifTrue, const QVariant& ifFalse) {
    return condition ? ifTrue : ifFalse;
}

// With an owner, the query has a parent as well as the returned pointer. The pointer must be
// destroyed or released before the parent, or the query is deleted twice.
std::unique_ptr<db::Query> LibraryQuery(const QStringList& lines, QObject* owner) {
    auto q = std::make_unique<db::Query>(owner);
    q->setDatabaseName(QStringLiteral("Data_Base"));
    if (!lines.isEmpty()) q->sql().setLines(lines);
    return q;
}

// Reads the literals as UTF-8, so accented letters in a statement survive.
QStringList SqlLines(std::initializer_list<const char*> lines) {
    QStringList out;
    for (const char* line : lines) out << QString::fromUtf8(line);
    return out;
}
