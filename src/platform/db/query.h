#pragma once
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/core/export.h"
#include "platform/db/database.h"
#include "platform/db/driver.h"
#include "platform/db/field.h"
#include "platform/db/params.h"

namespace db {

class Database;
class Statement;
class UpdateSql;
class Query;

// The statement text of a query as lines. Every change closes the query and re-reads its
// parameters (values are kept by name).
class KAVRO_EXPORT SqlText {
public:
    explicit SqlText(Query* owner) : owner_(owner) {}
    void add(const QString& line);
    void clear();
    void setText(const QString& text);  // split into lines
    void setLines(const QStringList& lines);
    void insert(int index, const QString& line);
    void removeAt(int index);
    void replace(int index, const QString& line);
    // Everything from `index` on is removed.
    void truncate(int index);
    int indexOf(const QString& line, int from = 0) const;  // exact line
    // The first line whose trimmed text equals `marker` without regard to case, or -1.
    int indexOfMarker(const QString& marker, int from = 0) const;
    const QStringList& lines() const { return lines_; }
    int count() const { return static_cast<int>(lines_.size()); }
    const QString& operator[](int i) const { return lines_[i]; }
    QString text() const { return lines_.join(u'\n'); }

private:
    void changed();
    Query* owner_;
    QStringList lines_;
};

// Observers of a query (data sources, grids): told after the fact; they never throw.
class KAVRO_EXPORT DataLink {
public:
    virtual ~DataLink();
    virtual void activeChanged() {}
    virtual void dataSetChanged() {}      // rows or structure changed
    virtual void recordChanged(Field*) {} // a value of the current record changed
    virtual void scrolled() {}            // current record moved
    virtual void stateChanged() {}
    // Before a post: editors write what is typed into their fields (may throw).
    virtual void updateRecord() {}
};

enum class LocateOption { CaseInsensitive = 1, PartialKey = 2 };

// A dataset over one statement: its rows are kept in memory, edited through a record
// buffer and written by an UpdateSql, at once or, with cached updates, when applied.
class KAVRO_EXPORT Query : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    using Event = std::function<void(Query&)>;

    explicit Query(QObject* parent = nullptr);
    ~Query() override;

    // The connection: a Database found by name (default "Data_Base") or given directly.
    void setDatabaseName(const QString& name) { databaseName_ = name; }
    const QString& databaseName() const { return databaseName_; }
    void setDatabase(Database* db) { database_ = db; }
    Database* database() const;

    SqlText& sql() { return sql_; }
    const SqlText& sql() const { return sql_; }
    Params& params() { return params_; }
    Param& paramByName(const QString& name) { return params_.paramByName(name); }

    void open();
    void close();
    bool isActive() const { return state_ != State::Inactive; }
    void setActive(bool active) { active ? open() : close(); }
    // Runs a statement that returns no rows (or a PL/SQL block).
    void execSQL();
    qint64 rowsAffected() const { return rowsAffected_; }
    // Closes and opens again, keeping the current position by record number when possible.
    void refresh();

    // Navigation. Moving posts a pending edit first.
    void first();
    void next();
    void prior();
    void last();
    int moveBy(int distance);
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    int recNo() const { return cur_ + 1; }  // 1-based; 0 when empty
    void setRecNo(int recNo);
    int recordCount() const { return static_cast<int>(rows_.size()); }
    bool isEmpty() const { return rows_.empty(); }
    bool locate(const QString& keyFields, const QVariantList& values, int options = 0);
    QVariant lookup(const QString& keyFields, const QVariantList& values, const QString& resultField);

    int fieldCount() const { return static_cast<int>(fields_.size()); }
    Field& field(int i) { return *fields_[i]; }
    Field& fieldByName(const QString& name);
    Field* findField(const QString& name);
    QStringList fieldNames() const;
    // Settings of a field by name, kept across close and open.
    FieldSettings& fieldSettings(const QString& name);
    // A lookup field shown beside the data fields.
    void addLookupField(const QString& name, const QString& keyFields, Query* lookupDataSet,
                        const QString& lookupKeyFields, const QString& resultField,
                        FieldKind kind = FieldKind::Text);

    // Values of any row without moving (grids).
    QVariant valueAt(int row, int field) const;

    State state() const { return state_; }
    bool modified() const { return modified_; }
    void edit();
    void insert();
    void append();
    void post();
    void cancel();
    void remove();
    // Posts or cancels a pending edit, as navigation does.
    void checkBrowseMode();
    bool canModify() const { return !readOnly_; }
    void setReadOnly(bool r) { readOnly_ = r; }

    void setCachedUpdates(bool on);
    bool cachedUpdates() const { return cachedUpdates_; }
    void setUpdateObject(UpdateSql* u) { updateObject_ = u; }
    UpdateSql* updateObject() const { return updateObject_; }
    bool updatesPending() const;
    // Writes every cached change, all or nothing: when one statement fails, nothing is
    // written, every change stays cached and the failed record becomes current.
    void applyUpdates();
    // Forgets the cached changes as written.
    void commitUpdates();
    // Reverts every cached change.
    void cancelUpdates();

    void disableControls() { ++controlsDisabled_; }
    void enableControls();
    bool controlsDisabled() const { return controlsDisabled_ > 0; }
    void addLink(DataLink* link);
    void removeLink(DataLink* link);

    Event beforeOpen, afterOpen, beforeClose, afterClose;
    Event beforeScroll, afterScroll;
    Event beforeInsert, afterInsert, onNewRecord;
    Event beforeEdit, afterEdit;
    Event beforePost, afterPost;
    Event beforeCancel, afterCancel;
    Event beforeDelete, afterDelete;

private:
    friend class Field;
    friend class SqlText;
    enum class RowStatus { Unmodified, Modified, Inserted };
    // Row values live in blocks of cells, one slot of dataFields_ cells per row, so that a
    // fetch of many rows makes a few allocations instead of one per row. Released slots are
    // emptied and reused; everything goes at close.
    class CellStore {
    public:
        void reset(int width);
        QVariant* allocate();  // null cells
        QVariant* copyOf(const QVariant* from);
        void release(QVariant* slot);

    private:
        size_t width_ = 1;      // cells of a slot
        size_t realWidth_ = 0;  // of them, columns
        std::vector<std::vector<QVariant>> blocks_;  // never grown past their capacity
        std::vector<QVariant*> free_;
    };
    struct Row {
        QVariant* values = nullptr;  // a slot of cells_
        QVariant* old = nullptr;     // as loaded (cached updates): a slot, or none
        RowStatus status = RowStatus::Unmodified;
        // Large objects changed in the row's last edit; none when null.
        std::unique_ptr<std::vector<bool>> blobModified;
    };
    struct DeletedRow {
        QVariant* old;  // a slot of cells_
        int position;
    };
    // The current record as it was when its edit began, for cancel and old values.
    struct Backup {
        std::vector<QVariant> values;
        std::vector<QVariant> old;  // empty: the row had no old values
        RowStatus status = RowStatus::Unmodified;
        std::unique_ptr<std::vector<bool>> blobModified;
    };

    void sqlChanged();
    std::shared_ptr<FieldSettings> settingsFor(const QString& name);
    std::unique_ptr<Statement> prepareBound();
    void bindParams(Statement& st);
    void fire(const Event& e) { if (e) e(*this); }
    void notify(void (DataLink::*fn)());
    void notifyRecord(Field* f);
    void setState(State s);
    void requireActive() const;
    void requireEditing() const;
    void beginInsert(bool atEnd);
    QVariant fieldValue(const Field& f, int row) const;
    void setFieldValue(Field& f, const QVariant& v);
    QVariant lookupValue(const FieldSettings& s, int row) const;
    // A statement of the update object, prepared once per write run, with where each of
    // its parameters takes its value from.
    struct PreparedUpdate {
        std::unique_ptr<Statement> statement;
        std::vector<std::pair<int, bool>> sources;  // field index, old value?
        bool findsRow = false;  // an UPDATE or DELETE of the record: it must find it
    };
    PreparedUpdate prepareUpdate(int kind);
    // `old` may be null (an inserted row): its parameters bind NULL.
    void runUpdate(PreparedUpdate& u, const QVariant* values, const QVariant* old);
    void runUpdate(int kind, const QVariant* values, const QVariant* old);
    void eraseRow(int at);
    int dataFieldCount() const { return dataFields_; }

    QString databaseName_ = QStringLiteral("Data_Base");
    QPointer<Database> database_;
    SqlText sql_;
    Params params_;
    State state_ = State::Inactive;
    std::vector<std::unique_ptr<Field>> fields_;
    int dataFields_ = 0;
    std::map<QString, std::shared_ptr<FieldSettings>> settings_;  // by upper-case name
    QStringList lookupOrder_;
    CellStore cells_;
    std::vector<Row> rows_;
    std::vector<DeletedRow> deleted_;
    Backup backup_;
    int cur_ = -1;
    bool bof_ = true, eof_ = true;
    bool modified_ = false;
    bool readOnly_ = false;
    bool cachedUpdates_ = false;
    UpdateSql* updateObject_ = nullptr;
    qint64 rowsAffected_ = 0;
    int controlsDisabled_ = 0;
    bool pendingNotify_ = false;
    std::vector<DataLink*> links_;
};

}  // namespace db
