#pragma once
// The parsed form of an Oracle statement. Nodes live in an Arena owned by the parse result;
// pointers between nodes are plain. Long chains (a AND b AND ..., a || b || ..., UNION ALL
// branches, joins) are kept as lists, so the depth of the tree is the nesting depth of the
// text (parentheses, sub-queries, function calls), which the parser limits.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace ora::ast {

struct Pos {
    int line = 1;
    int column = 1;
};

// The value type an expression is known to have (Unknown when it depends on data).
enum class Type : std::uint8_t { Unknown, Number, Text, Date };

struct NamePart {
    QString text;  // upper case when unquoted, exactly as written when quoted
    bool quoted = false;
};
using Name = std::vector<NamePart>;

QString joinName(const Name& name);  // "A.B.C"

struct Query;
struct Expr;

enum class ExprKind : std::uint8_t {
    Null,
    Number,    // text
    String,    // text (never empty: '' is Null)
    Param,     // text = name
    Column,    // name (after resolution: [qualifier,] column)
    Star,      // name = qualifier (empty for *)
    Neg,       // -args[0]
    Not,       // NOT args[0]
    Chain,     // args[0] ops[0] args[1] ops[1] args[2] ... (one precedence level)
    Compare,   // args[0] cmp args[1]; quant ANY/ALL with query or a list in args[1..]
    IsNull,    // args[0] IS [NOT] NULL
    Between,   // args[0] [NOT] BETWEEN args[1] AND args[2]
    Like,      // args[0] [NOT] LIKE args[1] [ESCAPE args[2]]
    In,        // args[0] [NOT] IN (args[1..]) or (query)
    Exists,    // EXISTS (query)
    Subquery,  // (query) as a value
    Case,      // [operand] WHEN/THEN pairs [ELSE]; see Expr::caseOperand/caseElse
    Func,      // text = canonical name; args
    Tuple,     // (a, b) on the left of IN
};

enum class ChainOp : std::uint8_t { Add, Sub, Mul, Div, Concat, And, Or };
enum class CompareOp : std::uint8_t { Eq, Ne, Lt, Le, Gt, Ge };
enum class Quantifier : std::uint8_t { None, Any, All };

// How a function call is carried out.
enum class FuncKind : std::uint8_t {
    Builtin,     // an Oracle function we emulate (NVL, TO_CHAR, SUM ...)
    Registered,  // a package function registered by the database side
    Internal,    // a helper the rewrite passes introduce (sequences, SYSDATE ...)
};

// Pseudo-columns recognised by the resolver.
enum class Pseudo : std::uint8_t { None, Rownum, Rowid };

struct OrderItem {
    Expr* expr = nullptr;
    bool desc = false;
    enum class Nulls : std::uint8_t { Default, First, Last } nulls = Nulls::Default;
};

struct FrameBound {
    enum class Kind : std::uint8_t { UnboundedPreceding, Preceding, CurrentRow, Following, UnboundedFollowing };
    Kind kind = Kind::CurrentRow;
    Expr* offset = nullptr;
};

struct Over {
    std::vector<Expr*> partitionBy;
    std::vector<OrderItem> orderBy;
    bool hasFrame = false;
    bool rangeUnits = false;  // RANGE rather than ROWS
    bool between = false;
    FrameBound start, end;
};

struct Expr {
    ExprKind kind = ExprKind::Null;
    Pos pos;
    int tokFirst = 0;  // token span in the source, for naming unnamed result columns
    int tokLast = 0;
    QString text;
    Name name;
    std::vector<Expr*> args;
    std::vector<ChainOp> ops;
    CompareOp cmp = CompareOp::Eq;
    Quantifier quant = Quantifier::None;
    FuncKind funcKind = FuncKind::Builtin;
    Pseudo pseudo = Pseudo::None;
    Type type = Type::Unknown;
    bool negated = false;
    bool outerMark = false;  // column(+)
    bool distinct = false;   // aggregate(DISTINCT x)
    bool starArg = false;    // COUNT(*)
    bool resolved = false;   // column bound to a FROM source of some scope
    Expr* caseOperand = nullptr;
    Expr* caseElse = nullptr;  // args hold WHEN/THEN pairs
    Query* query = nullptr;
    Over* over = nullptr;
    const struct FromItem* source = nullptr;  // Column: the FROM item it belongs to, when known
};

struct SelectItem {
    Expr* expr = nullptr;  // Star for * and t.*
    QString alias;
    bool hasAlias = false;
    bool aliasQuoted = false;
    int tokFirst = 0, tokLast = 0;
    QString name;  // result column name (not for stars), set by the resolver
};

enum class FromKind : std::uint8_t { Table, Subquery, Dual, Group };
enum class JoinType : std::uint8_t { Inner, Left, Right, Full, Cross };

struct FromTerm;

struct FromItem {
    FromKind kind = FromKind::Table;
    Pos pos;
    Name tableName;          // as written (Table)
    QString table;           // storage name once resolved ("KAVRO_PEC.BOLETIM_ABATE")
    QString alias;           // correlation name (written or implicit)
    bool hasAlias = false;   // written in the text
    bool aliasQuoted = false;
    bool isCte = false;
    Query* query = nullptr;  // Subquery
    FromTerm* group = nullptr;  // Group: ( a JOIN b ... )
};

struct JoinStep {
    JoinType type = JoinType::Inner;
    bool natural = false;
    FromItem* item = nullptr;
    Expr* on = nullptr;
    QStringList usingColumns;
};

struct FromTerm {
    FromItem* base = nullptr;
    std::vector<JoinStep> joins;
};

struct Core {
    Pos pos;
    bool distinct = false;
    std::vector<SelectItem> items;
    std::vector<FromTerm> from;
    Expr* where = nullptr;
    std::vector<Expr*> groupBy;
    Expr* having = nullptr;
    Expr* rownumLimit = nullptr;  // set by the rownum pass: LIMIT of this select
    bool hasAggregate = false;    // set by the resolver
    // Set by the resolver: result column names and types.
    QStringList columnNames;
    std::vector<Type> columnTypes;
};

enum class SetOp : std::uint8_t { Union, UnionAll, Intersect, Minus };

struct QueryTerm {
    Core* core = nullptr;
    Query* paren = nullptr;  // ( query ) as a branch
};

struct Cte {
    QString name;
    QStringList columns;
    Query* query = nullptr;
};

struct Query {
    Pos pos;
    std::vector<Cte> with;
    std::vector<QueryTerm> terms;
    std::vector<SetOp> ops;  // ops[i] joins terms[i] and terms[i+1]
    std::vector<OrderItem> orderBy;
    Expr* fetchFirst = nullptr;
    Expr* offset = nullptr;
    QStringList columnNames;
    std::vector<Type> columnTypes;
};

struct Assignment {
    QStringList columns;  // one, or several for (a, b) = (subquery)
    Expr* value = nullptr;
    Type type = Type::Unknown;  // declared type of a single target column
};

struct Insert {
    FromItem* table = nullptr;
    QStringList columns;
    std::vector<Type> columnTypes;  // declared types of the target columns, when known
    std::vector<Expr*> values;
    Query* query = nullptr;
};

struct Update {
    FromItem* table = nullptr;
    std::vector<Assignment> sets;
    Expr* where = nullptr;
};

struct Delete {
    FromItem* table = nullptr;
    Expr* where = nullptr;
};

struct Statement;

struct BlockStep {
    enum class Kind : std::uint8_t { Call, Statement, Commit, Rollback, Null };
    Kind kind = Kind::Null;
    Pos pos;
    Name routine;
    bool hasParens = false;
    std::vector<Expr*> args;
    Statement* statement = nullptr;
};

struct ConstraintDef {
    enum class Kind : std::uint8_t { NotNull, Null, PrimaryKey, Unique, Check, References };
    Kind kind = Kind::NotNull;
    QString name;            // CONSTRAINT name (storage form), empty when unnamed
    QStringList columns;     // table constraints
    QString refTable;        // References
    QStringList refColumns;
    QString onDelete;        // "CASCADE", "SET NULL" or empty
    Expr* check = nullptr;
};

struct ColumnDef {
    QString name;
    QString type;  // SQLite type text
    Expr* defaultValue = nullptr;
    std::vector<ConstraintDef> constraints;
};

struct CreateTable {
    QString table;
    std::vector<ColumnDef> columns;
    std::vector<ConstraintDef> tableConstraints;
    Query* asQuery = nullptr;
};

struct CreateIndex {
    bool unique = false;
    QString name;
    QString table;
    std::vector<Expr*> columns;
    std::vector<bool> desc;
    FromItem* scope = nullptr;  // the indexed table, for resolving column names
};

struct CreateView {
    QString name;
    QStringList columns;
    Query* query = nullptr;
};

struct CreateSequence {
    QString name;
    qint64 start = 1;
    qint64 increment = 1;
};

enum class StmtKind : std::uint8_t {
    Ignored,
    Query,
    Insert,
    Update,
    Delete,
    Block,
    CreateTable,
    CreateIndex,
    CreateView,
    CreateSequence,
    DropTable,
    DropIndex,
    DropView,
    DropSequence,
    AddColumn,
    Truncate,
};

struct Statement {
    StmtKind kind = StmtKind::Ignored;
    Pos pos;
    Query* query = nullptr;
    Insert* insert = nullptr;
    Update* update = nullptr;
    Delete* del = nullptr;
    std::vector<BlockStep> steps;
    CreateTable* createTable = nullptr;
    CreateIndex* createIndex = nullptr;
    CreateView* createView = nullptr;
    CreateSequence* createSequence = nullptr;
    QString objectName;   // Drop*, Truncate, AddColumn: the object's storage name
    ColumnDef* addColumn = nullptr;
    bool ifExists = false;
};

// Owns every node of one parse.
class Arena {
public:
    template <class T>
    T* make() {
        if constexpr (std::is_same_v<T, Expr>) {
            return &exprs_.emplace_back();
        } else {
            auto holder = std::make_unique<Holder<T>>();
            T* p = &holder->value;
            others_.push_back(std::move(holder));
            return p;
        }
    }

private:
    struct HolderBase {
        virtual ~HolderBase() = default;
    };
    template <class T>
    struct Holder : HolderBase {
        T value;
    };
    std::deque<Expr> exprs_;
    std::vector<std::unique_ptr<HolderBase>> others_;
};

}  // namespace ora::ast
