#pragma once
// Lexical analysis of Oracle SQL and PL/SQL anonymous blocks.
#include <QString>
#include <QStringView>
#include <cstdint>
#include <vector>

namespace ora {

enum class TokKind : std::uint8_t {
    End,
    Ident,        // unquoted identifier or keyword; text is upper case
    QuotedIdent,  // "Name"; text is the name exactly as written, doubled quotes undone
    String,       // '...', N'...', q'[...]'; text is the value
    Number,       // 12, 1.5, .5, 1e3; text as written
    Param,        // :NAME or :1; text is the name in upper case, without the colon
    Op,           // punctuation and operators; see Op
};

enum class Op : std::uint8_t {
    None,
    LParen, RParen, Comma, Dot, Semicolon,
    Plus, Minus, Star, Slash, Concat,
    Eq, Ne, Lt, Le, Gt, Ge,
    Assign,  // :=
    Arrow,   // =>
    At, Percent, Power,
};

// Words the parser looks at. Everything else that is an identifier is Kw::None.
enum class Kw : std::uint8_t {
    None,
    All, Alter, And, Any, As, Asc, Begin, Between, Both, By, Call, Case, Cast, Check, Commit,
    Comment, Connect, Constraint, Create, Cross, Current, Date, Declare, Default, Delete, Desc,
    Distinct, Drop, Else, End, Escape, Except, Exists, Extract, Fetch, First, Following, For,
    Foreign, From, Full, Grant, Group, Having, Identified, If, In, Increment, Index, Inner,
    Insert, Intersect, Interval, Into, Is, Join, Key, Last, Leading, Left, Like, Merge, Minus,
    Natural, Next, Not, Nowait, Null, Nulls, Of, Offset, On, Only, Or, Order, Outer, Over,
    Partition, Preceding, Primary, Prior, Range, References, Replace, Revoke, Right, Role,
    Rollback, Row, Rows, Select, Sequence, Set, Some, Start, Table, Then, Timestamp, Trailing,
    Trim, Truncate, Unbounded, Union, Unique, Update, Using, Values, View, Wait, When, Where,
    With, Within, Work,
};

struct Token {
    TokKind kind = TokKind::End;
    Op op = Op::None;
    Kw kw = Kw::None;
    int start = 0;   // offset in the source text (UTF-16 units)
    int length = 0;
    int line = 1;
    int column = 1;
    QString text;
};

struct LexError {
    QString code;     // "ORA-01756"
    QString message;  // "quoted string not properly terminated"
    int line = 1;
    int column = 1;
};

// Splits a text into tokens. Comments and white space are dropped. The last token is End.
// Returns false and fills err when the text cannot be tokenized.
bool tokenize(QStringView text, std::vector<Token>& out, LexError& err);

// The keyword of an upper-case word (Kw::None when it is not one the parser needs).
Kw keywordOf(QStringView upperWord);

// Quotes an identifier for SQL: "NAME" with inner double quotes doubled.
QString quoteIdent(QStringView name);
// Appends an identifier quoted as above.
void appendIdent(QString& out, QStringView name);
// Appends "SCHEMA.NAME" as the schema's object "SCHEMA"."NAME" (split at the first dot;
// a name without one is quoted whole).
void appendQualifiedIdent(QString& out, QStringView name);
// Quotes a text literal: 'it''s'.
QString quoteString(QStringView value);

}  // namespace ora
