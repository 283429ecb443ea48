/*
 * Keeps a whole query result in memory as an editable record set with a cursor, and writes changes
 * back through update statements. Opening runs the SQL, reads the rows into pooled cell slots and
 * builds a field per column, with computed lookup fields after them. Navigation first ends a
 * running edit by posting or cancelling it. A posted change goes straight to the database or, with
 * cached updates, waits in row states and a deleted list until applyUpdates() sends it.
 * commitUpdates() then forgets those records, while cancelUpdates() undoes them. Links and event
 * handlers are told of each stage.
 */
#include "platform/db/query.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "oradialect/tokenizer.h"
#include "platform/core/error.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/updatesql.h"

namespace db {

DataLink::~DataLink() = default;

// ---------------------------------------------------------------------------------------
// SqlText

void SqlText::changed() { owner_->sqlChanged(); }
void SqlText::add(const QString& line) {
    lines_.push_back(line);
    changed();
}
void SqlText::clear() {
    lines_.clear();
    changed();
}
// Splits on line feeds and drops a trailing carriage return, so "a\r\nb" gives the lines "a" and
// "b". The owner is told once, after the last line is cleaned.
void SqlText::setText(const QString& text) {
    lines_ = text.split(u'\n');
    for (QString& l : lines_)
        if (l.endsWith(u'\r')) l.chop(1);
    changed();
}
void SqlText::setLines(const QStringList& lines) {
    lines_ = lines;
    changed();
}
void SqlText::insert(int index, const QString& line) {
    lines_.insert(index, line);
    changed();
}
void SqlText::removeAt(int index) {
    lines_.removeAt(index);
    changed();
}
void SqlText::replace(int index, const QString& line) {
    lines_[index] = line;
    changed();
}
// Keeps the first index lines. An index at or past the end removes nothing, yet still counts as a
// change and so closes an open dataset.
void SqlText::truncate(int index) {
    if (index < lines_.size()) lines_.erase(lines_.begin() + index, lines_.end());
    changed();
}
int SqlText::indexOf(const QString& line, int from) const {
    return static_cast<int>(lines_.indexOf(line, from));
}
// Compares whole lines without regard to case or surrounding blanks, unlike indexOf(), which needs
// an exact match. The start must not be negative, because it indexes the list directly.
int SqlText::indexOfMarker(const QString& marker, int from) const {
    for (int i = from; i < lines_.size(); ++i)
        if (lines_[i].trimmed().compare(marker.trimmed(), Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// ---------------------------------------------------------------------------------------
// Row storage

namespace {
constexpr size_t kFirstBlockCells = 64;
constexpr size_t kLargestBlockCells = 8192;
}  // namespace

// Forgets every slot at once, so no row may still use a pointer from this store afterwards.
void Query::CellStore::reset(int width) {
    blocks_.clear();
    free_.clear();
    width_ = static_cast<size_t>(std::max(width, 1));  // a slot even without columns
    realWidth_ = static_cast<size_t>(std::max(width, 0));
}

// Hands out a slot of width_ cells whose address stays valid until reset(), because a block is
// only resized within its reserved capacity. Reused slots come first; release() has already
// emptied them.
QVariant* Query::CellStore::allocate() {
    if (!free_.empty()) {
        QVariant* slot = free_.back();
        free_.pop_back();
        return slot;
    }
    if (blocks_.empty() || blocks_.back().capacity() - blocks_.back().size() < width_) {
        // Blocks grow with the fetch so that a few rows stay small.
        const size_t last = blocks_.empty() ? 0 : blocks_.back().capacity();
        // Doubles the last block within the two limits, but never below one row. With 5 columns
        // the first block reserves 64 cells, enough for 12 rows; the 13th finds 4 cells left and
        // starts a block of 128.
        const size_t cells = std::max(width_, std::clamp(last * 2, kFirstBlockCells, kLargestBlockCells));
        blocks_.emplace_back().reserve(cells);
    }
    auto& block = blocks_.back();
    const size_t at = block.size();
    block.resize(at + width_);
    return block.data() + at;
}

// Copies only the real columns. A result without columns still owns a one-cell slot, but its
// source may have no cell to read.
QVariant* Query::CellStore::copyOf(const QVariant* from) {
    QVariant* slot = allocate();
    std::copy(from, from + realWidth_, slot);
    return slot;
}

// Empties the cells so that allocate() can hand the slot out as a blank row. A slot may be
// released only once: a second release would give the same cells to two rows. Null is ignored.
void Query::CellStore::release(QVariant* slot) {
    if (!slot) return;
    std::fill(slot, slot + width_, QVariant());
    free_.push_back(slot);
}

// ---------------------------------------------------------------------------------------

Query::Query(QObject* parent) : QObject(parent), sql_(this) {}

// The pointer and the name can lead to different databases, and open() registered with whichever
// database() gave at that moment, so both are told.
Query::~Query() {
    if (Database* db = database_.data()) db->unregisterDataset(this);
    if (Database* db = Database::find(databaseName_)) db->unregisterDataset(this);
}

// A database set directly wins over the name. The result can be null, which callers have to check.
Database* Query::database() const {
    if (database_) return database_.data();
    return Database::find(databaseName_);
}

// The rows and fields belong to the old text, so an open dataset is closed before the parameter
// list is rebuilt from the new one.
void Query::sqlChanged() {
    if (isActive()) close();
    params_.rebuild(parameterNamesOf(sql_.text()));
}

void Query::requireActive() const {
    if (!isActive()) throw core::Error(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void Query::requireEditing() const {
    if (state_ != State::Edit && state_ != State::Insert)
        throw core::Error(QStringLiteral("Dataset not in edit or insert mode"));
}

// While controls are disabled the call is only remembered, not which call it was; enableControls()
// later sends a single dataSetChanged in place of all of them.
void Query::notify(void (DataLink::*fn)()) {
    if (controlsDisabled_ > 0) {
        pendingNotify_ = true;
        return;
    }
    if (links_.empty()) return;
    // Iterates over a copy, since a link may add or remove links while it is being called.
    auto links = links_;
    for (DataLink* l : links) (l->*fn)();
}

void Query::notifyRecord(Field* f) {
    if (controlsDisabled_ > 0) {
        pendingNotify_ = true;
        return;
    }
    if (links_.empty()) return;
    auto links = links_;
    for (DataLink* l : links) l->recordChanged(f);
}

// Calls nest with the disabling counter: only the one that brings it to zero notifies, and only if
// something was held back.
void Query::enableControls() {
    if (controlsDisabled_ > 0 && --controlsDisabled_ == 0 && pendingNotify_) {
        pendingNotify_ = false;
        notify(&DataLink::dataSetChanged);
    }
}

void Query::addLink(DataLink* link) {
    if (std::find(links_.begin(), links_.end(), link) == links_.end()) links_.push_back(link);
}
void Query::removeLink(DataLink* link) {
    links_.erase(std::remove(links_.begin(), links_.end(), link), links_.end());
}

void Query::setState(State s) {
    if (state_ == s) return;
    state_ = s;
    notify(&DataLink::stateChanged);
}

// Matches parameters by name and binds them by position. A parameter without a bound value stops
// the statement before it runs instead of passing as null.
void Query::bindParams(Statement& st) {
    const QStringList& names = st.parameterNames();
    for (int i = 0; i < names.size(); ++i) {
        const Param* p = params_.findParam(names[i]);
        if (!p || !p->isBound())
            throw core::Error(QStringLiteral("No value for parameter '%1'").arg(p ? p->name() : names[i]));
        st.bind(i, p->value());
    }
}

std::unique_ptr<Statement> Query::prepareBound() {
    Database* db = database();
    if (!db) throw core::Error(QStringLiteral("Database '%1' not found").arg(databaseName_));
    if (!db->connected()) db->open();
    auto st = db->connection().driver().prepare(sql_.text());
    bindParams(*st);
    return st;
}

// Rows are collected in local variables first, so an error while executing or fetching leaves the
// dataset closed with its members untouched.
void Query::open() {
    if (isActive()) return;
    fire(beforeOpen);
    auto st = prepareBound();
    st->execute();
    const int cols = st->columnCount();
    CellStore cells;
    cells.reset(cols);
    std::vector<Row> rows;
    while (st->fetch()) {
        Row& r = rows.emplace_back();
        r.values = cells.allocate();
        st->readRow(r.values);
    }
    if (Database* db = database()) db->registerDataset(this);

    fields_.clear();
    for (int i = 0; i < cols; ++i) {
        const ColumnInfo c = st->column(i);
        // Settings are kept by upper-case column name outside the field, so they can be made
        // before opening and outlast the fields that close() destroys.
        fields_.push_back(std::make_unique<Field>(this, i, c, settingsFor(c.name)));
    }
    // Fields with an index below this number own a cell in each row. Lookup fields are numbered
    // after them and have none, so their index must never be used on a row's values.
    dataFields_ = cols;
    for (const QString& name : lookupOrder_) {
        // The entry is there because addLookupField() creates the settings before it lists the
        // name.
        auto s = settings_.at(name.toUpper());
        ColumnInfo c{name, s->lookupKind, 0};
        fields_.push_back(std::make_unique<Field>(this, static_cast<int>(fields_.size()), c, s));
    }
    rows_ = std::move(rows);
    cells_ = std::move(cells);
    deleted_.clear();
    // The cursor is -1 when there are no rows, and otherwise a zero-based row index.
    cur_ = rows_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = rows_.empty();
    modified_ = false;
    state_ = State::Browse;
    notify(&DataLink::activeChanged);
    fire(afterOpen);
    fire(afterScroll);
}

// Drops an edit that was not posted and cached changes that were not applied. The beforeClose
// handler runs while the rows are still there.
void Query::close() {
    if (!isActive()) return;
    fire(beforeClose);
    state_ = State::Inactive;
    rows_.clear();
    deleted_.clear();
    backup_ = Backup();
    cells_.reset(0);
    fields_.clear();
    cur_ = -1;
    bof_ = eof_ = true;
    modified_ = false;
    notify(&DataLink::activeChanged);
    fire(afterClose);
}

void Query::execSQL() {
    auto st = prepareBound();
    st->execute();
    // Rows the statement returns are read to the end and thrown away before the affected count is
    // taken.
    while (st->returnsRows() && st->fetch()) {
    }
    rowsAffected_ = st->rowsAffected();
}

// Returns to the same record number, not the same key. If record 8 was current and only 5 rows
// come back, record 5 becomes current.
void Query::refresh() {
    const int at = recNo();
    close();
    open();
    if (at > 0 && !rows_.empty()) setRecNo(std::min(at, recordCount()));
}

// ---------------------------------------------------------------------------------------
// Navigation

void Query::checkBrowseMode() {
    // An inserted record nobody has changed is cancelled, so scrolling away from a blank row
    // leaves nothing behind. An edit is posted even when nothing changed. A failing post throws,
    // which also stops the navigation that called this.
    requireActive();
    if (state_ == State::Edit || state_ == State::Insert) {
        if (modified_ || state_ == State::Edit)
            post();
        else
            cancel();
    }
}

void Query::first() {
    checkBrowseMode();
    fire(beforeScroll);
    cur_ = rows_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = rows_.empty();
    notify(&DataLink::scrolled);
    fire(afterScroll);
}

void Query::last() {
    checkBrowseMode();
    fire(beforeScroll);
    cur_ = static_cast<int>(rows_.size()) - 1;
    eof_ = true;
    bof_ = rows_.empty();
    notify(&DataLink::scrolled);
    fire(afterScroll);
}

// Stops at the ends and returns the distance really moved. From record 3 of 5, moveBy(4) aims at
// index 6, sets eof, settles on index 4 and returns 2.
int Query::moveBy(int distance) {
    checkBrowseMode();
    if (distance == 0) return 0;
    fire(beforeScroll);
    const int n = recordCount();
    int target = cur_ + distance;
    if (target >= n) {
        eof_ = true;
        target = n - 1;
    } else {
        eof_ = false;
    }
    if (target < 0) {
        // Set only by an attempt to go before the first row; landing exactly on it does not raise
        // bof.
        bof_ = true;
        target = n > 0 ? 0 : -1;
    } else {
        bof_ = distance < 0 ? bof_ && target == cur_ : false;
    }
    const int moved = target - cur_;
    cur_ = target;
    if (moved != 0) notify(&DataLink::scrolled);
    fire(afterScroll);
    return moved;
}

void Query::next() {
    checkBrowseMode();
    // eof is raised by a call made on the last row, not by arriving there, so a loop that runs
    // until eof still visits the last record.
    if (cur_ + 1 < recordCount()) {
        moveBy(1);
        bof_ = false;
    } else {
        eof_ = true;
    }
}

void Query::prior() {
    checkBrowseMode();
    if (cur_ > 0) {
        moveBy(-1);
        eof_ = false;
        bof_ = false;
    } else {
        bof_ = true;
    }
}

void Query::setRecNo(int recNo) {
    checkBrowseMode();
    // Record numbers start at 1. A number out of range, or the current one, is ignored without
    // events, though a running edit has already been ended by then.
    if (recNo < 1 || recNo > recordCount() || recNo == cur_ + 1) return;
    fire(beforeScroll);
    cur_ = recNo - 1;
    bof_ = eof_ = false;
    notify(&DataLink::scrolled);
    fire(afterScroll);
}

// Tells whether field value a meets the sought value b. Two nulls are equal, and a null never
// equals a value. A double on either side makes the comparison numeric, so 5.0 matches the text
// "5.00", while two texts "5" and "5.00" differ. The options affect only the final text
// comparison.
static bool sameValue(const QVariant& a, const QVariant& b, int options) {
    const bool an = !a.isValid() || a.isNull();
    const bool bn = !b.isValid() || b.isNull();
    if (an || bn) return an && bn;
    if (a.typeId() == QMetaType::Double || b.typeId() == QMetaType::Double) {
        bool ok1 = false, ok2 = false;
        const double x = a.toDouble(&ok1), y = b.toDouble(&ok2);
        if (ok1 && ok2) return x == y;
    }
    if (a.typeId() == QMetaType::QDateTime || b.typeId() == QMetaType::QDateTime)
        return a.toDateTime() == b.toDateTime();
    const QString sa = a.toString(), sb = b.toString();
    const auto cs = options & static_cast<int>(LocateOption::CaseInsensitive) ? Qt::CaseInsensitive
                                                                               : Qt::CaseSensitive;
    if (options & static_cast<int>(LocateOption::PartialKey)) return sa.startsWith(sb, cs);
    return sa.compare(sb, cs) == 0;
}

// Scans the rows from the first and moves to the first match; without one the cursor stays put.
// Keys are separated by semicolons, and a key with no value in the list is compared with null.
// Reading through fieldValue() lets lookup fields serve as keys.
bool Query::locate(const QString& keyFields, const QVariantList& values, int options) {
    checkBrowseMode();
    const QStringList names = keyFields.split(u';', Qt::SkipEmptyParts);
    std::vector<Field*> keys;
    for (const QString& n : names) keys.push_back(&fieldByName(n.trimmed()));
    for (int r = 0; r < recordCount(); ++r) {
        bool match = true;
        for (size_t k = 0; k < keys.size() && match; ++k)
            match = sameValue(fieldValue(*keys[k], r), values.value(static_cast<int>(k)), options);
        if (match) {
            if (r != cur_) {
                fire(beforeScroll);
                cur_ = r;
                notify(&DataLink::scrolled);
            }
            bof_ = eof_ = false;
            fire(afterScroll);
            return true;
        }
    }
    return false;
}

// Unlike locate(), this neither moves the cursor nor ends an edit, fires no events and always
// matches exactly. That lets another dataset's lookup fields call it at any time while this one is
// open. No match gives an invalid value.
QVariant Query::lookup(const QString& keyFields, const QVariantList& values, const QString& resultField) {
    requireActive();
    const QStringList names = keyFields.split(u';', Qt::SkipEmptyParts);
    std::vector<Field*> keys;
    for (const QString& n : names) keys.push_back(&fieldByName(n.trimmed()));
    Field& result = fieldByName(resultField);
    for (int r = 0; r < recordCount(); ++r) {
        bool match = true;
        for (size_t k = 0; k < keys.size() && match; ++k)
            match = sameValue(fieldValue(*keys[k], r), values.value(static_cast<int>(k)), 0);
        if (match) return fieldValue(result, r);
    }
    return {};
}

// ---------------------------------------------------------------------------------------
// Fields

Field* Query::findField(const QString& name) {
    for (auto& f : fields_)
        if (f->fieldName().compare(name, Qt::CaseInsensitive) == 0) return f.get();
    return nullptr;
}

Field& Query::fieldByName(const QString& name) {
    if (Field* f = findField(name)) return *f;
    throw core::Error(QStringLiteral("%1: Field '%2' not found").arg(objectName(), name));
}

QStringList Query::fieldNames() const {
    QStringList out;
    for (const auto& f : fields_) out.push_back(f->fieldName());
    return out;
}

// Creates the settings on first use, so naming a column that does not exist yet is no error.
std::shared_ptr<FieldSettings> Query::settingsFor(const QString& name) {
    auto& s = settings_[name.toUpper()];
    if (!s) s = std::make_shared<FieldSettings>();
    return s;
}

FieldSettings& Query::fieldSettings(const QString& name) { return *settingsFor(name); }

// The field itself appears at the next open(), which builds fields from this list. Repeating a
// name, in any case, changes its settings and keeps its place.
void Query::addLookupField(const QString& name, const QString& keyFields, Query* lookupDataSet,
                           const QString& lookupKeyFields, const QString& resultField, FieldKind kind) {
    FieldSettings& s = fieldSettings(name);
    s.lookup = true;
    s.keyFields = keyFields;
    s.lookupDataSet = lookupDataSet;
    s.lookupKeyFields = lookupKeyFields;
    s.lookupResultField = resultField;
    s.lookupKind = kind;
    if (!lookupOrder_.contains(name, Qt::CaseInsensitive)) lookupOrder_.push_back(name);
}

// Computed afresh on each read by scanning the other dataset with this row's key values. A closed
// or absent lookup dataset, or an unknown key field, gives an empty value rather than an error.
QVariant Query::lookupValue(const FieldSettings& s, int row) const {
    if (!s.lookupDataSet || !s.lookupDataSet->isActive() || row < 0) return {};
    QVariantList keys;
    for (const QString& k : s.keyFields.split(u';', Qt::SkipEmptyParts)) {
        const Field* f = const_cast<Query*>(this)->findField(k.trimmed());
        if (!f) return {};
        keys.push_back(fieldValue(*f, row));
    }
    return s.lookupDataSet->lookup(s.lookupKeyFields, keys, s.lookupResultField);
}

QVariant Query::fieldValue(const Field& f, int row) const {
    if (row < 0 || row >= recordCount()) return {};
    // Must come before the cell access, because a lookup field's index lies beyond the row's
    // cells.
    if (f.settings_->lookup) return lookupValue(*f.settings_, row);
    return rows_[row].values[f.index_];
}

QVariant Query::valueAt(int row, int field) const {
    if (field < 0 || field >= fieldCount()) return {};
    return fieldValue(*fields_[field], row);
}

void Query::setFieldValue(Field& f, const QVariant& v) {
    requireEditing();
    if (cur_ < 0) return;
    // An empty text clears a field that does not hold texts.
    static const QVariant null;
    const QVariant& value = v.typeId() == QMetaType::QString &&
                                    static_cast<const QString*>(v.constData())->isEmpty() &&
                                    f.kind() != FieldKind::Text && f.kind() != FieldKind::Memo
                                ? null
                                : v;
    if (f.settings_->lookup) {
        // Choosing a lookup value sets the key field to the matching key.
        const FieldSettings& s = *f.settings_;
        if (!s.lookupDataSet) return;
        // Runs the lookup backwards: choosing "Sales" finds the row with that result and takes its
        // key, say 30, which is then stored in the key field. Without a match the key field
        // becomes null.
        const QVariant key = s.lookupDataSet->lookup(s.lookupResultField, {value}, s.lookupKeyFields);
        Field& keyField = fieldByName(s.keyFields.split(u';').first().trimmed());
        setFieldValue(keyField, key);
        return;
    }
    Row& row = rows_[cur_];
    row.values[f.index_] = value;
    if (f.isLargeObject()) {
        // The flags are created with the first large-object change, so rows without one carry no
        // vector.
        if (!row.blobModified) row.blobModified = std::make_unique<std::vector<bool>>(fields_.size());
        (*row.blobModified)[f.index_] = true;
    }
    modified_ = true;
    // Runs before the links are told, so they see what the handler changed in other fields.
    if (f.settings_->onChange) f.settings_->onChange(f);
    notifyRecord(&f);
}

// ---------------------------------------------------------------------------------------
// Editing

void Query::edit() {
    requireActive();
    if (state_ == State::Edit || state_ == State::Insert) return;
    // With no row to edit, a new one is started instead.
    if (rows_.empty()) {
        insert();
        return;
    }
    if (readOnly_) throw core::Error(QStringLiteral("Cannot modify a read-only dataset"));
    fire(beforeEdit);
    // Taken after the handler has run, since it may have moved the cursor or changed the rows.
    Row& row = rows_[cur_];
    // Saves the current cells as well as the earlier cached original, so that cancel() returns to
    // the last posted state and not to the state as loaded.
    backup_.values.assign(row.values, row.values + dataFields_);
    if (row.old)
        backup_.old.assign(row.old, row.old + dataFields_);
    else
        backup_.old.clear();
    backup_.status = row.status;
    backup_.blobModified = std::move(row.blobModified);  // none changed yet in this edit
    modified_ = false;
    setState(State::Edit);
    fire(afterEdit);
}

// Places a blank row before the current one, or at the end for append() and for an empty dataset.
// Only row records shift; the cells stay where they are.
void Query::beginInsert(bool atEnd) {
    requireActive();
    checkBrowseMode();
    if (readOnly_) throw core::Error(QStringLiteral("Cannot modify a read-only dataset"));
    fire(beforeInsert);
    fire(beforeScroll);
    Row r;
    r.values = cells_.allocate();
    int at = atEnd || cur_ < 0 ? recordCount() : cur_;
    rows_.insert(rows_.begin() + at, std::move(r));
    cur_ = at;
    bof_ = eof_ = false;
    modified_ = false;
    state_ = State::Insert;
    notify(&DataLink::dataSetChanged);
    notify(&DataLink::stateChanged);
    fire(onNewRecord);
    modified_ = false;  // defaults set by onNewRecord are not the user's changes
    fire(afterInsert);
    fire(afterScroll);
}

void Query::insert() { beginInsert(false); }
void Query::append() { beginInsert(true); }

// Prepares the statement and works out, for each parameter in order, which cell feeds it, so that
// one preparation can serve many rows.
Query::PreparedUpdate Query::prepareUpdate(int kind) {
    if (!updateObject_)
        throw core::Error(QStringLiteral("Cannot modify a read-only dataset"));
    Database* db = database();
    if (!db) throw core::Error(QStringLiteral("Database '%1' not found").arg(databaseName_));
    PreparedUpdate u;
    const QString text = updateObject_->text(static_cast<UpdateSql::Kind>(kind));
    u.statement = db->connection().driver().prepare(text);
    if (kind != UpdateSql::Insert) {
        std::vector<ora::Token> tokens;
        ora::LexError lexError;
        if (ora::tokenize(text, tokens, lexError)) {
            const ora::Kw verb = tokens.front().kw;
            // Only a plain UPDATE or DELETE is held to having touched a row; text that starts with
            // another verb, such as a block, is not.
            u.findsRow = verb == ora::Kw::Update || verb == ora::Kw::Delete;
        }
    }
    for (const QString& name : u.statement->parameterNames()) {
        // A field literally named OLD_X wins over the old value of X.
        Field* f = findField(name);
        bool old = false;
        if (!f && name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive)) {
            // With fields ID and NAME, the parameter OLD_ID finds no field of that name, loses its
            // four-character prefix and takes the old value of ID, while NAME takes the new value.
            f = findField(name.mid(4));
            old = true;
        }
        // Lookup fields are refused too, as they have no cell to bind from.
        if (!f || f->index_ >= dataFields_)
            throw core::Error(QStringLiteral("%1: Field '%2' not found").arg(objectName(), name));
        u.sources.push_back({f->index_, old});
    }
    return u;
}

// Either array may be null, as the old values are for an insert; parameters that draw on it are
// then bound as null.
void Query::runUpdate(PreparedUpdate& u, const QVariant* values, const QVariant* old) {
    for (size_t i = 0; i < u.sources.size(); ++i) {
        const auto& [field, wantOld] = u.sources[i];
        static const QVariant null;
        const QVariant* src = wantOld ? old : values;
        u.statement->bind(static_cast<int>(i), src ? src[field] : null);
    }
    u.statement->execute();
    // The record as it was read is gone or changed under its key: another session wrote it
    // since. Writing nothing would lose this change without a word.
    if (u.findsRow && u.statement->rowsAffected() == 0)
        throw core::Error(
            QStringLiteral("ORA-20990: Update failed: the record was changed or deleted by another user (%1)")
                .arg(objectName()));
}

void Query::runUpdate(int kind, const QVariant* values, const QVariant* old) {
    PreparedUpdate u = prepareUpdate(kind);
    runUpdate(u, values, old);
}

void Query::post() {
    requireActive();
    if (state_ != State::Edit && state_ != State::Insert) return;
    {
        // Lets each link hand over what it still holds before the handler and the required check
        // look at the fields. Disabled controls do not suppress this call.
        auto links = links_;
        for (DataLink* l : links) l->updateRecord();
    }
    fire(beforePost);
    // Checked after beforePost, so that handler can still fill required fields.
    for (const auto& f : fields_) {
        if (f->index_ < dataFields_ && f->settings_->required && f->isNull())
            throw core::Error(QStringLiteral("Field '%1' must have a value").arg(f->displayLabel()));
    }
    Row& row = rows_[cur_];
    if (cachedUpdates_) {
        if (state_ == State::Edit) {
            // The original is saved only on the first change since loading. Later edits keep it,
            // because the update must find the row by the values the database holds, and an edited
            // new row stays Inserted.
            if (row.status == RowStatus::Unmodified) {
                row.old = cells_.copyOf(backup_.values.data());
                row.status = RowStatus::Modified;
            }
        } else {
            row.status = RowStatus::Inserted;
        }
    } else if (state_ == State::Edit) {
        // The backup supplies the old values, so a changed key still finds its row: OLD_ID binds
        // the former key and ID the new one.
        runUpdate(UpdateSql::Modify, row.values, backup_.values.data());
    } else {
        runUpdate(UpdateSql::Insert, row.values, nullptr);
    }
    // Reached only if the write succeeded. After an error the record stays in edit or insert mode
    // and can be corrected or cancelled.
    modified_ = false;
    setState(State::Browse);
    notify(&DataLink::dataSetChanged);
    fire(afterPost);
}

void Query::cancel() {
    requireActive();
    if (state_ != State::Edit && state_ != State::Insert) return;
    fire(beforeCancel);
    const bool wasInsert = state_ == State::Insert;
    if (wasInsert) {
        eraseRow(cur_);
        // After the erase the row that followed moves into this index. A cancelled append to 3
        // rows leaves the cursor at 3, which is pulled back to 2.
        if (cur_ >= recordCount()) cur_ = recordCount() - 1;
        if (rows_.empty()) bof_ = eof_ = true;
    } else {
        Row& row = rows_[cur_];
        std::copy(backup_.values.begin(), backup_.values.end(), row.values);
        // An empty backup means the row had no cached original when the edit began, so one it may
        // have now is given back.
        if (backup_.old.empty()) {
            cells_.release(row.old);
            row.old = nullptr;
        } else {
            if (!row.old) row.old = cells_.allocate();
            std::copy(backup_.old.begin(), backup_.old.end(), row.old);
        }
        row.status = backup_.status;
        row.blobModified = std::move(backup_.blobModified);
    }
    modified_ = false;
    setState(State::Browse);
    notify(&DataLink::dataSetChanged);
    fire(afterCancel);
    if (wasInsert) fire(afterScroll);
}

void Query::remove() {
    requireActive();
    // A record still being inserted is merely cancelled, without the delete events.
    if (state_ == State::Insert) {
        cancel();
        return;
    }
    if (rows_.empty()) throw core::Error(QStringLiteral("Cannot perform this operation on an empty dataset"));
    if (readOnly_) throw core::Error(QStringLiteral("Cannot modify a read-only dataset"));
    // Unposted changes are undone first, so the delete works with the values last posted.
    if (state_ == State::Edit) cancel();
    fire(beforeDelete);
    Row& row = rows_[cur_];
    // Taking the pointer out of the row keeps eraseRow() from releasing cells the deleted list now
    // owns. A row that was only inserted here is not recorded, as the database never received it.
    if (cachedUpdates_) {
        // The row's values as loaded move to the deleted list.
        if (row.status == RowStatus::Modified)
            deleted_.push_back({std::exchange(row.old, nullptr), cur_});
        else if (row.status == RowStatus::Unmodified)
            deleted_.push_back({std::exchange(row.values, nullptr), cur_});
    } else {
        // Both arrays are the same, so a parameter gets its value with or without the OLD_ prefix.
        // The row is erased only after this succeeds.
        runUpdate(UpdateSql::Delete, row.values, row.values);
    }
    eraseRow(cur_);
    if (cur_ >= recordCount()) cur_ = recordCount() - 1;
    if (rows_.empty()) bof_ = eof_ = true;
    notify(&DataLink::dataSetChanged);
    fire(afterDelete);
    fire(afterScroll);
}

void Query::eraseRow(int at) {
    Row& row = rows_[at];
    cells_.release(row.values);
    cells_.release(row.old);
    rows_.erase(rows_.begin() + at);
}

// ---------------------------------------------------------------------------------------
// Cached updates

void Query::setCachedUpdates(bool on) {
    if (on == cachedUpdates_) return;
    // Once caching is off, post() no longer records changes for applyUpdates(), so pending ones
    // must be applied or cancelled first.
    if (!on && updatesPending())
        throw core::Error(QStringLiteral("Cannot turn cached updates off with changes pending"));
    cachedUpdates_ = on;
}

bool Query::updatesPending() const {
    if (!deleted_.empty()) return true;
    for (const Row& r : rows_)
        if (r.status != RowStatus::Unmodified) return true;
    return false;
}

void Query::applyUpdates() {
    // Sends all pending changes or none, using a savepoint. The pending records stay in place even
    // on success; commitUpdates() is the separate step that clears them, so after a rollback they
    // can be sent again.
    requireActive();
    if (!cachedUpdates_) throw core::Error(QStringLiteral("Cached updates are not enabled"));
    checkBrowseMode();
    if (!updatesPending()) return;
    Driver& driver = database()->connection().driver();
    const QString sp = QStringLiteral("apply_updates");
    driver.savepoint(sp);
    int failedRow = -1;
    try {
        // One statement per kind, prepared when first needed and shared by all rows of that kind.
        // The kind indexes this array, so it must stay within 0 to 2.
        std::optional<PreparedUpdate> prepared[3];
        auto run = [&](int kind, const QVariant* values, const QVariant* old) {
            if (!prepared[kind]) prepared[kind] = prepareUpdate(kind);
            runUpdate(*prepared[kind], values, old);
        };
        // Deletions go first, so that an inserted or changed row can take over a key that a
        // deleted one held.
        for (const DeletedRow& d : deleted_) run(UpdateSql::Delete, d.old, d.old);
        for (int r = 0; r < recordCount(); ++r) {
            const Row& row = rows_[r];
            failedRow = r;
            if (row.status == RowStatus::Modified)
                run(UpdateSql::Modify, row.values, row.old);
            else if (row.status == RowStatus::Inserted)
                run(UpdateSql::Insert, row.values, nullptr);
        }
    } catch (...) {
        try {
            driver.rollbackToSavepoint(sp);
            driver.releaseSavepoint(sp);
        } catch (...) {  // the original error is the one to report
        }
        // Shows the row that failed. After a failed deletion the number is still -1 and the cursor
        // does not move.
        if (failedRow >= 0 && failedRow != cur_) {
            cur_ = failedRow;
            bof_ = eof_ = false;
            notify(&DataLink::scrolled);
        }
        throw;
    }
    driver.releaseSavepoint(sp);
}

// Makes the current values the new baseline without touching the database, so it belongs after a
// successful applyUpdates(). The originals and the deleted rows can no longer be restored.
void Query::commitUpdates() {
    for (const DeletedRow& d : deleted_) cells_.release(d.old);
    deleted_.clear();
    for (Row& r : rows_) {
        r.status = RowStatus::Unmodified;
        cells_.release(std::exchange(r.old, nullptr));
    }
}

void Query::cancelUpdates() {
    if (!isActive()) return;
    if (state_ == State::Edit || state_ == State::Insert) cancel();
    std::vector<Row> kept;
    for (Row& r : rows_) {
        if (r.status == RowStatus::Inserted) {
            cells_.release(r.values);
            cells_.release(r.old);
            continue;
        }
        // The original becomes the current values again and the changed cells are released. The
        // old pointer is cleared below, so the slot has one owner.
        if (r.status == RowStatus::Modified) cells_.release(std::exchange(r.values, r.old));
        else cells_.release(r.old);
        r.old = nullptr;
        r.status = RowStatus::Unmodified;
        kept.push_back(std::move(r));
    }
    // Deleted rows go back where they were, latest deletion last.
    for (auto it = deleted_.rbegin(); it != deleted_.rend(); ++it) {
        Row r;
        r.values = it->old;
        // Undoing in reverse makes the stored positions fit again. From A B C, deleting B and then
        // C records position 1 twice; C returns first, giving A C, then B, giving A B C. The limit
        // covers positions beyond the rows that were kept.
        const int at = std::min<int>(it->position, static_cast<int>(kept.size()));
        kept.insert(kept.begin() + at, std::move(r));
    }
    deleted_.clear();
    rows_ = std::move(kept);
    // Keeps the cursor at its index, within the new row count, rather than on the same record.
    cur_ = rows_.empty() ? -1 : std::min(std::max(cur_, 0), recordCount() - 1);
    bof_ = eof_ = rows_.empty();
    notify(&DataLink::dataSetChanged);
}

}  // namespace db
