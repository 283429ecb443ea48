/*
 * Runs one step of a PL/SQL block through the hooks of BlockEngine: statements and call arguments
 * come from prepareBody, while COMMIT and ROLLBACK go to endTransaction and count as 0 rows.
 */
#include "platform/db/block_steps.h"

#include "platform/core/error.h"

namespace db {

qint64 runBlockStep(const ora::Translation::Step& step, const BlockEngine& engine) {
    using Kind = ora::Translation::Step::Kind;
    switch (step.kind) {
    case Kind::Null: return 0;
    case Kind::Commit: engine.endTransaction(true); return 0;
    case Kind::Rollback: engine.endTransaction(false); return 0;
    case Kind::Statement: {
        auto st = engine.prepareBody(*step.body);
        st->execute();
        // The rows are fetched and dropped, so the statement has run to its end before its count
        // is read.
        while (st->fetch()) {
        }
        return st->rowsAffected();
    }
    case Kind::Call: {
        auto it = engine.procedures->constFind(step.routine);
        if (it == engine.procedures->constEnd())
            throw core::Error(ora::Dialect::undeclaredRoutineMessage(step.routine));
        QVariantList args;
        // The arguments are the columns of the body's first row; with no body or no row the
        // procedure gets an empty list.
        if (step.body) {
            auto st = engine.prepareBody(*step.body);
            st->execute();
            if (st->fetch())
                for (int i = 0; i < st->columnCount(); ++i) args.push_back(st->value(i));
        }
        it.value()(args);
        return 0;
    }
    }
    return 0;
}

void bindBlockValues(Statement& st, const QStringList& blockParams, const QVariantList& values) {
    const QStringList& names = st.parameterNames();
    for (int i = 0; i < names.size(); ++i) {
        const qsizetype at = blockParams.indexOf(names[i]);
        // A name the block lacks is bound as NULL, not refused as in bindNamed. With blockParams
        // A, B and values 1, 2, a statement naming B, A, B gets 2, 1, 2. Each block parameter
        // needs a value at the same position.
        st.bind(i, at >= 0 ? values[at] : QVariant());
    }
}

}  // namespace db
