#pragma once
// Row sources of a report. A pipeline is read forward: first(), then next() until eof().
// value() reads the current row; past the last row it keeps reading the last row (as a
// dataset does at its end), and an empty pipeline reads null.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <vector>

namespace report {

class Pipeline {
public:
    virtual ~Pipeline() = default;
    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;
    // Field names are matched without regard to case.
    virtual QVariant value(const QString& field) const = 0;
    virtual bool hasField(const QString& field) const;
    virtual QStringList fieldNames() const = 0;
};

// Rows held in memory: for tests and lists built at run time.
class MemoryPipeline : public Pipeline {
public:
    MemoryPipeline() = default;
    explicit MemoryPipeline(const QStringList& fields);
    // Rows as maps: the fields are the union of the maps' keys, in first-seen order.
    static MemoryPipeline fromMaps(const std::vector<QVariantMap>& rows);

    void setFields(const QStringList& fields);
    void addRow(const QVariantList& values);  // in field order; missing trailing values are null
    void addRow(const QVariantMap& values);   // keys must be fields
    int rowCount() const { return static_cast<int>(rows_.size()); }
    void clear() { rows_.clear(), pos_ = 0; }

    void first() override { pos_ = 0; }
    void next() override;
    bool eof() const override { return pos_ >= static_cast<int>(rows_.size()); }
    QVariant value(const QString& field) const override;
    bool hasField(const QString& field) const override { return indexOf(field) >= 0; }
    QStringList fieldNames() const override { return fields_; }
    int recNo() const { return pos_; }

private:
    int indexOf(const QString& field) const;

    QStringList fields_;
    QHash<QString, int> index_;  // upper-cased name -> column
    std::vector<QVariantList> rows_;
    int pos_ = 0;
};

}  // namespace report
