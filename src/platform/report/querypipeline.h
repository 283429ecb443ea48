#pragma once
// A pipeline over a dataset. It keeps its own row position and reads the rows without
// scrolling the query, so grids and edits bound to the same query stay where they are while
// a report walks it. Numbers read as double, dates as QDateTime, NULL as an invalid QVariant.
#include <QHash>
#include <QPointer>

#include "platform/db/query.h"
#include "platform/report/pipeline.h"

namespace report {

class QueryPipeline : public Pipeline {
public:
    enum class Values {
        Raw,          // the stored values
        DisplayText,  // the text a grid shows (the field's display format, mask, lookups)
    };

    explicit QueryPipeline(db::Query* query, Values mode = Values::Raw);

    db::Query* query() const { return query_.data(); }
    // Display text mode: a format used for `field` instead of its own display format.
    void setDisplayFormat(const QString& field, const QString& format);

    void first() override;
    void next() override;
    bool eof() const override;
    // A closed or empty query reads null; past the last row the last row is read.
    QVariant value(const QString& field) const override;
    bool hasField(const QString& field) const override;
    QStringList fieldNames() const override;
    int recNo() const { return pos_; }

private:
    int rowCount() const;
    db::Field* fieldFor(const QString& name) const;

    QPointer<db::Query> query_;
    Values mode_;
    QHash<QString, QString> formats_;  // upper-cased field -> display format
    int pos_ = 0;
    // Field lookups by upper-cased name; the fields are recreated when the query reopens.
    mutable QHash<QString, int> index_;
};

}  // namespace report
