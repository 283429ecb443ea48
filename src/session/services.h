#pragma once
// Session services of the library: small routines that any screen may call. Each one that
// reads the database runs one statement on a short-lived query of "Data_Base".
#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <initializer_list>
#include <memory>
#include <optional>

class QObject;

namespace db {
class Query;
}

// A query on the library's connection "Data_Base" holding `lines`.
std::unique_ptr<db::Query> LibraryQuery(const QStringList& lines = {}, QObject* owner = nullptr);
// Statement lines written as UTF-8 literals.
QStringList SqlLines(std::initializer_list<const char*> lines);

// The current company of the database session.
QVariant CurrentCompany();
// A company's name in capitals; "<Todas>" in the active language for a code of zero or less;
// empty when unknown.
QString CompanyName(double codigoEmpresa);
// The current company's logo, or nothing (never an error).
std::optional<QImage> CompanyLogo();
// The next value of a database sequence; any failure reads "Sequence NAME não existe!".
double NextSequenceValue(const QString& sequenceName);
// The database server's clock.
QDateTime ServerDateTime();
// True when the query's current record holds changes not yet posted.
bool QueryHasChanges(db::Query* query);
QVariant IfThenVariant(bool condition, const QVariant& ifTrue, const QVariant& ifFalse);
