#pragma once
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "platform/core/export.h"

namespace db {

enum class ParamType { Unknown, String, Integer, Float, Date, DateTime, Memo, Blob };

// A named statement parameter. Names match without regard to case.
class KAVRO_EXPORT Param {
public:
    explicit Param(QString name = {}) : name_(std::move(name)) {}
    const QString& name() const { return name_; }
    ParamType dataType() const { return type_; }
    void setDataType(ParamType t) { type_ = t; }

    const QVariant& value() const { return value_; }
    void setValue(const QVariant& v);
    bool isNull() const { return !value_.isValid() || value_.isNull(); }
    // A parameter that was never given a value cannot be bound.
    bool isBound() const { return bound_; }
    void clear();

    void setAsString(const QString& v);
    void setAsFloat(double v);
    void setAsInteger(qint64 v);
    void setAsDate(const QDate& v);
    void setAsDateTime(const QDateTime& v);
    QString asString() const;
    double asFloat() const;
    qint64 asInteger() const;
    QDateTime asDateTime() const;

private:
    QString name_;
    ParamType type_ = ParamType::Unknown;
    QVariant value_;
    bool bound_ = false;
};

class KAVRO_EXPORT Params {
public:
    Param& operator[](const QString& name) { return paramByName(name); }
    // Throws core::Error when there is no such parameter.
    Param& paramByName(const QString& name);
    Param* findParam(const QString& name);
    const Param* findParam(const QString& name) const;
    int count() const { return static_cast<int>(list_.size()); }
    Param& at(int i) { return list_[i]; }
    const Param& at(int i) const { return list_[i]; }
    void clear() { list_.clear(); }
    Param& add(const QString& name);
    // Makes the list the parameters of `names` (in order), keeping values by name.
    void rebuild(const QStringList& names);
    // Copies values by name from another list (names absent here are ignored).
    void assignValues(const Params& other);

    auto begin() { return list_.begin(); }
    auto end() { return list_.end(); }
    auto begin() const { return list_.begin(); }
    auto end() const { return list_.end(); }

private:
    QList<Param> list_;
};

// The distinct parameter names (":NAME", ":1") of an SQL text, in order of first
// appearance, skipping strings, quoted identifiers and comments. Case of the first
// appearance is kept.
KAVRO_EXPORT QStringList parameterNamesOf(const QString& sql);

}  // namespace db
