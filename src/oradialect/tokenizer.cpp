/*
 * Splits SQL text into a flat list of tokens in one left-to-right pass, and turns names and values
 * back into quoted SQL text. A lexer object holds one shared read position plus line bookkeeping.
 * It repeatedly skips blanks and comments, then picks a scanning routine from the next one to
 * three characters, and that routine appends exactly one token or records an error and stops the
 * run. Token text is copied and already decoded (quotes removed, plain words in upper case), while
 * start and length still describe the original spelling. The quoting helpers do the reverse,
 * doubling the embedded quotes that the scanner folds.
 */
#include "oradialect/tokenizer.h"

#include <QHash>

namespace ora {

namespace {

// Built once on first use and shared afterwards. Keys are upper case and matching is exact, so
// callers must fold case before looking up. The longest keys have ten letters (CONSTRAINT,
// IDENTIFIED, REFERENCES), and identifier() relies on that limit: a longer keyword added here
// would never be found until its length test is raised.
const QHash<QString, Kw>& keywordTable() {
    static const QHash<QString, Kw> table = {
        {QStringLiteral("ALL"), Kw::All},
        {QStringLiteral("ALTER"), Kw::Alter},
        {QStringLiteral("AND"), Kw::And},
        {QStringLiteral("ANY"), Kw::Any},
        {QStringLiteral("AS"), Kw::As},
        {QStringLiteral("ASC"), Kw::Asc},
        {QStringLiteral("BEGIN"), Kw::Begin},
        {QStringLiteral("BETWEEN"), Kw::Between},
        {QStringLiteral("BOTH"), Kw::Both},
        {QStringLiteral("BY"), Kw::By},
        {QStringLiteral("CALL"), Kw::Call},
        {QStringLiteral("CASE"), Kw::Case},
        {QStringLiteral("CAST"), Kw::Cast},
        {QStringLiteral("CHECK"), Kw::Check},
        {QStringLiteral("COMMIT"), Kw::Commit},
        {QStringLiteral("COMMENT"), Kw::Comment},
        {QStringLiteral("CONNECT"), Kw::Connect},
        {QStringLiteral("CONSTRAINT"), Kw::Constraint},
        {QStringLiteral("CREATE"), Kw::Create},
        {QStringLiteral("CROSS"), Kw::Cross},
        {QStringLiteral("CURRENT"), Kw::Current},
        {QStringLiteral("DATE"), Kw::Date},
        {QStringLiteral("DECLARE"), Kw::Declare},
        {QStringLiteral("DEFAULT"), Kw::Default},
        {QStringLiteral("DELETE"), Kw::Delete},
        {QStringLiteral("DESC"), Kw::Desc},
        {QStringLiteral("DISTINCT"), Kw::Distinct},
        {QStringLiteral("DROP"), Kw::Drop},
        {QStringLiteral("ELSE"), Kw::Else},
        {QStringLiteral("END"), Kw::End},
        {QStringLiteral("ESCAPE"), Kw::Escape},
        {QStringLiteral("EXCEPT"), Kw::Except},
        {QStringLiteral("EXISTS"), Kw::Exists},
        {QStringLiteral("EXTRACT"), Kw::Extract},
        {QStringLiteral("FETCH"), Kw::Fetch},
        {QStringLiteral("FIRST"), Kw::First},
        {QStringLiteral("FOLLOWING"), Kw::Following},
        {QStringLiteral("FOR"), Kw::For},
        {QStringLiteral("FOREIGN"), Kw::Foreign},
        {QStringLiteral("FROM"), Kw::From},
        {QStringLiteral("FULL"), Kw::Full},
        {QStringLiteral("GRANT"), Kw::Grant},
        {QStringLiteral("GROUP"), Kw::Group},
        {QStringLiteral("HAVING"), Kw::Having},
        {QStringLiteral("IDENTIFIED"), Kw::Identified},
        {QStringLiteral("IF"), Kw::If},
        {QStringLiteral("IN"), Kw::In},
        {QStringLiteral("INCREMENT"), Kw::Increment},
        {QStringLiteral("INDEX"), Kw::Index},
        {QStringLiteral("INNER"), Kw::Inner},
        {QStringLiteral("INSERT"), Kw::Insert},
        {QStringLiteral("INTERSECT"), Kw::Intersect},
        {QStringLiteral("INTERVAL"), Kw::Interval},
        {QStringLiteral("INTO"), Kw::Into},
        {QStringLiteral("IS"), Kw::Is},
        {QStringLiteral("JOIN"), Kw::Join},
        {QStringLiteral("KEY"), Kw::Key},
        {QStringLiteral("LAST"), Kw::Last},
        {QStringLiteral("LEADING"), Kw::Leading},
        {QStringLiteral("LEFT"), Kw::Left},
        {QStringLiteral("LIKE"), Kw::Like},
        {QStringLiteral("MERGE"), Kw::Merge},
        {QStringLiteral("MINUS"), Kw::Minus},
        {QStringLiteral("NATURAL"), Kw::Natural},
        {QStringLiteral("NEXT"), Kw::Next},
        {QStringLiteral("NOT"), Kw::Not},
        {QStringLiteral("NOWAIT"), Kw::Nowait},
        {QStringLiteral("NULL"), Kw::Null},
        {QStringLiteral("NULLS"), Kw::Nulls},
        {QStringLiteral("OF"), Kw::Of},
        {QStringLiteral("OFFSET"), Kw::Offset},
        {QStringLiteral("ON"), Kw::On},
        {QStringLiteral("ONLY"), Kw::Only},
        {QStringLiteral("OR"), Kw::Or},
        {QStringLiteral("ORDER"), Kw::Order},
        {QStringLiteral("OUTER"), Kw::Outer},
        {QStringLiteral("OVER"), Kw::Over},
        {QStringLiteral("PARTITION"), Kw::Partition},
        {QStringLiteral("PRECEDING"), Kw::Preceding},
        {QStringLiteral("PRIMARY"), Kw::Primary},
        {QStringLiteral("PRIOR"), Kw::Prior},
        {QStringLiteral("RANGE"), Kw::Range},
        {QStringLiteral("REFERENCES"), Kw::References},
        {QStringLiteral("REPLACE"), Kw::Replace},
        {QStringLiteral("REVOKE"), Kw::Revoke},
        {QStringLiteral("RIGHT"), Kw::Right},
        {QStringLiteral("ROLE"), Kw::Role},
        {QStringLiteral("ROLLBACK"), Kw::Rollback},
        {QStringLiteral("ROW"), Kw::Row},
        {QStringLiteral("ROWS"), Kw::Rows},
        {QStringLiteral("SELECT"), Kw::Select},
        {QStringLiteral("SEQUENCE"), Kw::Sequence},
        {QStringLiteral("SET"), Kw::Set},
        {QStringLiteral("SOME"), Kw::Some},
        {QStringLiteral("START"), Kw::Start},
        {QStringLiteral("TABLE"), Kw::Table},
        {QStringLiteral("THEN"), Kw::Then},
        {QStringLiteral("TIMESTAMP"), Kw::Timestamp},
        {QStringLiteral("TRAILING"), Kw::Trailing},
        {QStringLiteral("TRIM"), Kw::Trim},
        {QStringLiteral("TRUNCATE"), Kw::Truncate},
        {QStringLiteral("UNBOUNDED"), Kw::Unbounded},
        {QStringLiteral("UNION"), Kw::Union},
        {QStringLiteral("UNIQUE"), Kw::Unique},
        {QStringLiteral("UPDATE"), Kw::Update},
        {QStringLiteral("USING"), Kw::Using},
        {QStringLiteral("VALUES"), Kw::Values},
        {QStringLiteral("VIEW"), Kw::View},
        {QStringLiteral("WAIT"), Kw::Wait},
        {QStringLiteral("WHEN"), Kw::When},
        {QStringLiteral("WHERE"), Kw::Where},
        {QStringLiteral("WITH"), Kw::With},
        {QStringLiteral("WITHIN"), Kw::Within},
        {QStringLiteral("WORK"), Kw::Work},
    };
    return table;
}

// '$' and '#' may continue a name but not start one, so a word such as V$SESSION is one token
// while a leading '$' ends up in punctuation() as an invalid character.
bool isIdentStart(QChar c) { return c.isLetter() || c == u'_'; }
bool isIdentPart(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#';
}
// Accepts ASCII digits only, unlike QChar::isDigit, so a digit of another script never starts a
// number.
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Closing delimiter of a q'X...X' literal.
QChar closingQuoteDelimiter(QChar open) {
    switch (open.unicode()) {
    case u'[': return u']';
    case u'{': return u'}';
    case u'(': return u')';
    case u'<': return u'>';
    default: return open;
    }
}

// One-shot scanner over a borrowed view: it keeps references to the caller's token vector and
// error record, so it must not outlive them. The tokens own their text and do not depend on the
// view afterwards.
class Lexer {
public:
    Lexer(QStringView text, std::vector<Token>& out, LexError& err)
        : s_(text), out_(out), err_(err) {}

    // Returns false at the first error, leaving in the output the tokens read before it and no End
    // token. On success the list always finishes with End, even for empty text, so a reader can
    // look for that instead of checking the size. The error record is written only on failure.
    bool run() {
        out_.clear();
        // A guess of one token per four characters to limit reallocations, for example 108 slots
        // for 400 characters; it does not cap the count.
        out_.reserve(static_cast<size_t>(s_.size() / 4 + 8));
        while (true) {
            if (!skipBlanksAndComments()) return false;
            if (i_ >= s_.size()) break;
            // next() must consume at least one character or fail, otherwise this loop would not
            // end.
            if (!next()) return false;
        }
        // The read position is now at the end of the text, so End points just past the last
        // character, which gives messages about a premature end a usable position.
        Token end;
        end.kind = TokKind::End;
        end.start = static_cast<int>(s_.size());
        end.line = line_;
        end.column = column();
        out_.push_back(std::move(end));
        return true;
    }

private:
    // Counts from 1 in UTF-16 units since the last line start; a tab counts as one.
    int column() const { return static_cast<int>(i_ - lineStart_) + 1; }

    // Moves one character and keeps the line data right. Wherever a newline can occur the scanner
    // has to step through here; a bare ++i_ is used only where the characters passed are known not
    // to be newlines. Needs i_ to be inside the text.
    void advance() {
        if (s_[i_] == u'\n') {
            ++line_;
            lineStart_ = i_ + 1;
        }
        ++i_;
    }

    // Always returns false, so a scanning routine can record the error and leave in a single
    // return statement. Most callers pass the position where the token began, not where scanning
    // stopped.
    bool fail(const char* code, const char* message, int line, int col) {
        err_.code = QString::fromLatin1(code);
        err_.message = QString::fromLatin1(message);
        err_.line = line;
        err_.column = col;
        return false;
    }

    bool skipBlanksAndComments() {
        while (i_ < s_.size()) {
            const QChar c = s_[i_];
            if (c.isSpace()) {
                // Stops at the newline without consuming it, so that the blank branch passes it
                // through advance() and the line is counted.
                advance();
            } else if (c == u'-' && i_ + 1 < s_.size() && s_[i_ + 1] == u'-') {
                while (i_ < s_.size() && s_[i_] != u'\n') ++i_;
            } else if (c == u'/' && i_ + 1 < s_.size() && s_[i_ + 1] == u'*') {
                // Remembered before moving on, so an unclosed comment is reported where it opens
                // rather than at the end of the text.
                const int line = line_, col = column();
                advance();
                advance();
                while (true) {
                    if (i_ + 1 >= s_.size()) {
                        return fail("ORA-01742", "comment not properly terminated", line, col);
                    }
                    if (s_[i_] == u'*' && s_[i_ + 1] == u'/') {
                        advance();
                        advance();
                        break;
                    }
                    advance();
                }
            } else {
                break;
            }
        }
        return true;
    }

    Token begin(TokKind kind) {
        Token t;
        t.kind = kind;
        t.start = static_cast<int>(i_);
        t.line = line_;
        t.column = column();
        return t;
    }

    // Takes the length from the current position, so a routine must have consumed its closing
    // delimiter before calling this. The token is moved into the list and its text must not be
    // used afterwards.
    void finish(Token& t) {
        t.length = static_cast<int>(i_) - t.start;
        out_.push_back(std::move(t));
    }

    // The order of the tests matters. The literal prefixes q', n' and nq' begin with letters and
    // must be tried before identifier(), which would otherwise take the prefix as a name. At the
    // end of the text the lookahead is a null character, which matches none of the comparisons.
    bool next() {
        const QChar c = s_[i_];
        const QChar n = i_ + 1 < s_.size() ? s_[i_ + 1] : QChar();
        if ((c == u'q' || c == u'Q') && n == u'\'') return quoteDelimited(2);
        if ((c == u'n' || c == u'N') && n == u'\'') {
            // The token begins before the prefix is skipped, so its start and length include the n
            // although its text does not.
            Token t = begin(TokKind::String);
            advance();
            return string(t);
        }
        if ((c == u'n' || c == u'N') && (n == u'q' || n == u'Q') && i_ + 2 < s_.size() &&
            s_[i_ + 2] == u'\'')
            return quoteDelimited(3);
        if (isIdentStart(c)) return identifier();
        // A dot starts a number only when a digit follows: ".5" is a number, while the dot in
        // "a.b" goes to punctuation().
        if (isDigit(c) || (c == u'.' && isDigit(n))) return number();
        if (c == u'\'') {
            Token t = begin(TokKind::String);
            return string(t);
        }
        if (c == u'"') return quotedIdentifier();
        // Leaves only ":=" for punctuation(). A colon at the very end of the text also comes here
        // and fails there as a bind name without letters.
        if (c == u':' && n != u'=') return parameter();
        return punctuation();
    }

    // Reads a plain word, folds it to upper case and attaches its keyword if it has one. The token
    // stays an Ident either way, so the parser decides from kw whether the word acts as a keyword:
    // "select" becomes text SELECT with Kw::Select.
    bool identifier() {
        Token t = begin(TokKind::Ident);
        while (i_ < s_.size() && isIdentPart(s_[i_])) ++i_;
        const qsizetype n = i_ - t.start;
        // upper case without a temporary copy; ASCII is by far the common case
        t.text = QString(n, Qt::Uninitialized);
        QChar* d = t.text.data();
        bool ascii = true;
        for (qsizetype k = 0; k < n; ++k) {
            const char16_t c = s_[t.start + k].unicode();
            if (c >= u'a' && c <= u'z') {
                // In ASCII a lower-case letter lies 32 above its capital, so 'a' (97) becomes 'A'
                // (65).
                d[k] = QChar(static_cast<char16_t>(c - 32));
            } else {
                d[k] = QChar(c);
                if (c >= 0x80) ascii = false;
            }
        }
        // Full Unicode folding can change the number of characters (a German sharp s becomes SS),
        // so the text may be longer than the token's source length.
        if (!ascii) t.text = t.text.toUpper();
        // Words of more than ten characters skip the hash lookup, since no keyword is that long.
        t.kw = n <= 10 ? keywordTable().value(t.text, Kw::None) : Kw::None;
        finish(t);
        return true;
    }

    // Keeps the number as written instead of converting it, so no precision is lost here. A sign
    // is not part of it: "-5" gives a minus operator and then 5.
    bool number() {
        Token t = begin(TokKind::Number);
        while (i_ < s_.size() && isDigit(s_[i_])) ++i_;
        // A dot followed by another dot is left alone, so "1.." yields the number 1 and not "1.".
        // A single trailing dot does belong to the number.
        if (i_ < s_.size() && s_[i_] == u'.' &&
            !(i_ + 1 < s_.size() && s_[i_ + 1] == u'.')) {
            ++i_;
            while (i_ < s_.size() && isDigit(s_[i_])) ++i_;
        }
        if (i_ < s_.size() && (s_[i_] == u'e' || s_[i_] == u'E')) {
            // The exponent is tried with a separate position and accepted only if a digit follows.
            // "2e-3" is one token, whereas "2e" gives the number 2 followed by the name E.
            qsizetype j = i_ + 1;
            if (j < s_.size() && (s_[j] == u'+' || s_[j] == u'-')) ++j;
            if (j < s_.size() && isDigit(s_[j])) {
                i_ = j;
                while (i_ < s_.size() && isDigit(s_[i_])) ++i_;
            }
        }
        t.text = s_.mid(t.start, static_cast<qsizetype>(i_) - t.start).toString();
        finish(t);
        return true;
    }

    // Expects the position on the opening quote and a token already begun, possibly earlier
    // because of an n prefix. Doubled quotes are folded, so 'it''s' gets the text it's.
    bool string(Token& t) {
        advance();  // opening quote
        // the usual literal has no doubled quote and no line break: one slice
        {
            // Scans with its own index, so when a doubled quote, a newline or the end of the text
            // turns up, i_ is unchanged and the general loop below restarts from the first
            // character of the value.
            qsizetype k = i_;
            while (k < s_.size() && s_[k] != u'\'' && s_[k] != u'\n') ++k;
            if (k < s_.size() && s_[k] == u'\'' && !(k + 1 < s_.size() && s_[k + 1] == u'\'')) {
                t.text = s_.mid(i_, k - i_).toString();
                // Jumping past the closing quote is allowed because the scan has shown there is no
                // newline in between.
                i_ = k + 1;
                finish(t);
                return true;
            }
        }
        // The general path goes through advance() so that line breaks inside the literal are
        // counted, and it also reports a missing closing quote.
        QString value;
        while (true) {
            if (i_ >= s_.size())
                return fail("ORA-01756", "quoted string not properly terminated", t.line, t.column);
            const QChar c = s_[i_];
            if (c == u'\'') {
                if (i_ + 1 < s_.size() && s_[i_ + 1] == u'\'') {
                    value.append(u'\'');
                    advance();
                    advance();
                    continue;
                }
                advance();
                break;
            }
            value.append(c);
            advance();
        }
        t.text = std::move(value);
        finish(t);
        return true;
    }

    // Reads q'[...]' literals; prefix is the number of characters before the delimiter, 2 for q'
    // and 3 for nq'. Nothing inside is unescaped: q'[it's]' gives it's, because a quote ends the
    // literal only directly after the closing delimiter.
    bool quoteDelimited(int prefix) {
        Token t = begin(TokKind::String);
        for (int k = 0; k < prefix; ++k) advance();
        if (i_ >= s_.size())
            return fail("ORA-01756", "quoted string not properly terminated", t.line, t.column);
        const QChar open = s_[i_];
        if (open.isSpace())
            return fail("ORA-00911", "invalid character", t.line, t.column);
        const QChar close = closingQuoteDelimiter(open);
        advance();
        const qsizetype from = i_;
        while (true) {
            // Delimiter and quote are tested as a pair, so at least two characters must remain.
            if (i_ + 1 >= s_.size())
                return fail("ORA-01756", "quoted string not properly terminated", t.line, t.column);
            if (s_[i_] == close && s_[i_ + 1] == u'\'') break;
            advance();
        }
        t.text = s_.mid(from, i_ - from).toString();
        advance();
        advance();
        finish(t);
        return true;
    }

    // Keeps the case as written, and unlike identifier() does no keyword lookup, so "select" in
    // double quotes is an ordinary name. A doubled quote stands for one: "a""b" gives a"b.
    bool quotedIdentifier() {
        Token t = begin(TokKind::QuotedIdent);
        advance();
        QString value;
        while (true) {
            if (i_ >= s_.size())
                return fail("ORA-01740", "missing double quote in identifier", t.line, t.column);
            const QChar c = s_[i_];
            if (c == u'"') {
                if (i_ + 1 < s_.size() && s_[i_ + 1] == u'"') {
                    value.append(u'"');
                    advance();
                    advance();
                    continue;
                }
                advance();
                break;
            }
            value.append(c);
            advance();
        }
        if (value.isEmpty()) return fail("ORA-01741", "illegal zero-length identifier", t.line, t.column);
        t.text = std::move(value);
        finish(t);
        return true;
    }

    // The text excludes the colon. Plain names are folded to upper case, so :id and :ID give the
    // same text, while :"Id" keeps its case. Digits are accepted from the first character, which
    // allows positional binds such as :1.
    bool parameter() {
        Token t = begin(TokKind::Param);
        advance();  // ':'
        if (i_ < s_.size() && s_[i_] == u'"') {
            const qsizetype from = i_ + 1;
            advance();
            while (i_ < s_.size() && s_[i_] != u'"') advance();
            if (i_ >= s_.size())
                return fail("ORA-01740", "missing double quote in identifier", t.line, t.column);
            t.text = s_.mid(from, i_ - from).toString();
            advance();
        } else {
            const qsizetype from = i_;
            while (i_ < s_.size() && isIdentPart(s_[i_])) ++i_;
            if (i_ == from) return fail("ORA-01745", "invalid host/bind variable name", t.line, t.column);
            t.text = s_.mid(from, i_ - from).toString().toUpper();
        }
        // Catches the quoted form with nothing in it; the plain form was checked above.
        if (t.text.isEmpty()) return fail("ORA-01745", "invalid host/bind variable name", t.line, t.column);
        finish(t);
        return true;
    }

    // Takes the longest operator that fits, so "<=" is one token and not "<" and "=". No blank is
    // allowed between the two characters: "< =" gives two tokens.
    bool punctuation() {
        Token t = begin(TokKind::Op);
        const QChar c = s_[i_];
        const QChar n = i_ + 1 < s_.size() ? s_[i_ + 1] : QChar();
        int len = 1;
        switch (c.unicode()) {
        case u'(': t.op = Op::LParen; break;
        case u')': t.op = Op::RParen; break;
        case u',': t.op = Op::Comma; break;
        case u'.': t.op = Op::Dot; break;
        case u';': t.op = Op::Semicolon; break;
        case u'+': t.op = Op::Plus; break;
        case u'-': t.op = Op::Minus; break;
        case u'@': t.op = Op::At; break;
        case u'%': t.op = Op::Percent; break;
        case u'*':
            if (n == u'*') {
                t.op = Op::Power;
                len = 2;
            } else {
                t.op = Op::Star;
            }
            break;
        case u'/': t.op = Op::Slash; break;
        case u'|':
            if (n != u'|') return fail("ORA-00911", "invalid character", t.line, t.column);
            t.op = Op::Concat;
            len = 2;
            break;
        case u'=':
            if (n == u'>') {
                t.op = Op::Arrow;
                len = 2;
            } else {
                t.op = Op::Eq;
            }
            break;
        case u'<':
            if (n == u'>') {
                t.op = Op::Ne;
                len = 2;
            } else if (n == u'=') {
                t.op = Op::Le;
                len = 2;
            } else {
                t.op = Op::Lt;
            }
            break;
        case u'>':
            if (n == u'=') {
                t.op = Op::Ge;
                len = 2;
            } else {
                t.op = Op::Gt;
            }
            break;
        // "!=", "^=" and "~=" all become the same Op::Ne as "<>", so later stages need not tell
        // the spellings apart. Without the '=' none of the three characters is an operator.
        case u'!':
        case u'^':
        case u'~':
            if (n != u'=') return fail("ORA-00911", "invalid character", t.line, t.column);
            t.op = Op::Ne;
            len = 2;
            break;
        case u':':
            // ':=' (a lone ':' followed by a name is a parameter)
            t.op = Op::Assign;
            // No check of the second character is needed, since next() comes here with a colon
            // only when '=' follows.
            len = 2;
            break;
        default:
            return fail("ORA-00911", "invalid character", t.line, t.column);
        }
        for (int k = 0; k < len; ++k) advance();
        finish(t);
        return true;
    }

    // The source text, borrowed for the length of the run.
    QStringView s_;
    std::vector<Token>& out_;
    LexError& err_;
    // Index of the next unread character; token starts and lengths are differences of this value.
    qsizetype i_ = 0;
    // Index of the first character of the current line. It changes together with line_, in
    // advance() only; column() depends on it.
    qsizetype lineStart_ = 0;
    int line_ = 1;
};

}  // namespace

// Expects an upper-case word and does not fold it: "select" gives Kw::None, SELECT gives
// Kw::Select.
Kw keywordOf(QStringView upperWord) {
    const auto& table = keywordTable();
    const auto it = table.constFind(upperWord.toString());
    return it == table.constEnd() ? Kw::None : it.value();
}

bool tokenize(QStringView text, std::vector<Token>& out, LexError& err) {
    return Lexer(text, out, err).run();
}

// Wraps a name in double quotes and doubles those inside, so a"b becomes "a""b". The two extra
// places reserved are for the enclosing quotes; doubled ones may make the string grow further.
QString quoteIdent(QStringView name) {
    QString out;
    out.reserve(name.size() + 2);
    out.append(u'"');
    for (const QChar c : name) {
        if (c == u'"') out.append(u'"');
        out.append(c);
    }
    out.append(u'"');
    return out;
}

// Splits at the first dot only and quotes both sides separately: HR.EMP becomes "HR"."EMP", while
// A.B.C becomes "A"."B.C". Quoting the whole name at once would turn the dot into part of a single
// identifier.
void appendQualifiedIdent(QString& out, QStringView name) {
    const qsizetype dot = name.indexOf(u'.');
    if (dot < 0) {
        appendIdent(out, name);
        return;
    }
    appendIdent(out, name.left(dot));
    out.append(u'.');
    appendIdent(out, name.mid(dot + 1));
}

// Gives the same result as quoteIdent() but writes straight into the caller's buffer. The name is
// copied in one piece unless it contains a quote, in which case each character has to be looked
// at.
void appendIdent(QString& out, QStringView name) {
    out.append(u'"');
    if (!name.contains(u'"')) {
        out.append(name);
    } else {
        for (const QChar c : name) {
            if (c == u'"') out.append(u'"');
            out.append(c);
        }
    }
    out.append(u'"');
}

// Produces a literal by the rule that string() reads back: it's becomes 'it''s', and an empty
// value becomes two quotes. Backslashes and line breaks are copied unchanged.
QString quoteString(QStringView value) {
    QString out;
    out.reserve(value.size() + 2);
    out.append(u'\'');
    for (const QChar c : value) {
        if (c == u'\'') out.append(u'\'');
        out.append(c);
    }
    out.append(u'\'');
    return out;
}

}  // namespace ora
