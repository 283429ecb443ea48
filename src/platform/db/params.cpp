/*
 * Keeps the named values of a statement and finds parameter names in SQL text. parameterNamesOf()
 * scans the text, and rebuild() turns a list of names into parameters while keeping what was set
 * before. A setter marks its parameter as bound even when the value is NULL, which keeps "set to
 * NULL" apart from "never set".
 */
#include "platform/db/params.h"

#include "platform/core/error.h"

namespace db {

void Param::setValue(const QVariant& v) {
    value_ = v;
    bound_ = true;
}
void Param::clear() {
    value_ = QVariant();
    bound_ = true;
}
void Param::setAsString(const QString& v) {
    type_ = ParamType::String;
    setValue(v);
}
void Param::setAsFloat(double v) {
    type_ = ParamType::Float;
    setValue(v);
}
void Param::setAsInteger(qint64 v) {
    type_ = ParamType::Integer;
    setValue(v);
}
void Param::setAsDate(const QDate& v) {
    type_ = ParamType::Date;
    // A date is stored as the start of its day; an invalid one becomes a bound NULL.
    setValue(v.isValid() ? QVariant(v.startOfDay()) : QVariant());
}
void Param::setAsDateTime(const QDateTime& v) {
    type_ = ParamType::DateTime;
    setValue(v.isValid() ? QVariant(v) : QVariant());
}
QString Param::asString() const { return isNull() ? QString() : value_.toString(); }
double Param::asFloat() const { return isNull() ? 0.0 : value_.toDouble(); }
qint64 Param::asInteger() const { return isNull() ? 0 : value_.toLongLong(); }
QDateTime Param::asDateTime() const { return isNull() ? QDateTime() : value_.toDateTime(); }

// The pointer leads into list_, so add(), clear() or rebuild() can leave it dangling.
Param* Params::findParam(const QString& name) {
    for (auto& p : list_)
        if (p.name().compare(name, Qt::CaseInsensitive) == 0) return &p;
    return nullptr;
}
const Param* Params::findParam(const QString& name) const {
    return const_cast<Params*>(this)->findParam(name);
}
Param& Params::paramByName(const QString& name) {
    if (Param* p = findParam(name)) return *p;
    throw core::Error(QStringLiteral("Parameter '%1' not found").arg(name));
}
Param& Params::add(const QString& name) {
    list_.push_back(Param(name));
    return list_.back();
}

// A kept parameter brings its type, bound flag and earlier spelling along; one whose name is not
// listed is dropped.
void Params::rebuild(const QStringList& names) {
    QList<Param> next;
    for (const QString& n : names) {
        if (const Param* old = findParam(n)) {
            Param kept = *old;
            next.push_back(kept);
        } else {
            next.push_back(Param(n));
        }
    }
    list_ = std::move(next);
}

// The whole parameter is copied, so type and bound flag come with the value.
void Params::assignValues(const Params& other) {
    for (const Param& o : other.list_)
        if (Param* p = findParam(o.name())) {
            *p = o;
        }
}

QStringList parameterNamesOf(const QString& sql) {
    QStringList names;
    const qsizetype n = sql.size();
    auto isNameChar = [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#'; };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql[i];
        // The scan stops on the closing quote; an unclosed one runs to the end of the text.
        if (c == u'\'' || c == u'"') {
            for (++i; i < n; ++i) {
                if (sql[i] == c) {
                    if (i + 1 < n && sql[i + 1] == c) ++i;  // doubled quote
                    else break;
                }
            }
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n') ++i;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            // Lands on the closing slash, which the loop's own step then passes.
            i = end < 0 ? n : end + 1;
        } else if (c == u':' && i + 1 < n && isNameChar(sql[i + 1]) &&
                   !(i > 0 && sql[i - 1] == u':')) {
            // A cast such as x::text never gets here: its first colon has no name character after
            // it and its second has a colon before it.
            qsizetype j = i + 1;
            while (j < n && isNameChar(sql[j])) ++j;
            const QString name = sql.mid(i + 1, j - i - 1);
            bool seen = false;
            for (const QString& s : names)
                if (s.compare(name, Qt::CaseInsensitive) == 0) seen = true;
            if (!seen) names.push_back(name);
            // One back, because the loop steps forward again.
            i = j - 1;
        }
    }
    return names;
}

}  // namespace db
