#pragma once
// The steps of an anonymous PL/SQL block as both engines run them: statements, calls of the
// procedures the database side registered, COMMIT and ROLLBACK of the session.
#include <QHash>
#include <QVariant>
#include <functional>
#include <memory>

#include "oradialect/dialect.h"
#include "platform/db/driver.h"

namespace db {

struct BlockEngine {
    using Procedure = std::function<void(const QVariantList& args)>;
    // A statement of the block with its parameters bound from the block's values.
    std::function<std::unique_ptr<Statement>(const ora::Translation& body)> prepareBody;
    // COMMIT (true) or ROLLBACK (false) inside the block.
    std::function<void(bool)> endTransaction;
    const QHash<QString, Procedure>* procedures = nullptr;
};

// Runs one step; returns the rows it changed.
qint64 runBlockStep(const ora::Translation::Step& step, const BlockEngine& engine);

// Binds a block's values to a statement of the block by parameter name.
void bindBlockValues(Statement& st, const QStringList& blockParams, const QVariantList& values);

// An accepted statement that runs nothing (SET ROLE, a text of comments only).
class IgnoredStatement : public Statement {
public:
    const QStringList& parameterNames() const override { return names_; }
    void bind(int, const QVariant&) override {}
    void execute() override {}
    bool returnsRows() const override { return false; }
    int columnCount() const override { return 0; }
    ColumnInfo column(int) const override { return {}; }
    bool fetch() override { return false; }
    QVariant value(int) const override { return {}; }
    qint64 rowsAffected() const override { return 0; }

private:
    QStringList names_;
};

}  // namespace db
