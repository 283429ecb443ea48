#pragma once
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/export.h"

namespace db {

class Connection;
class Query;

// The named connection of the library ("Data_Base"). It either attaches to a connection
// that someone else owns (the host's) or opens one by itself from its parameter list,
// running its after-connect step. Lookup by name ignores case.
class KAVRO_EXPORT Database : public QObject {
    Q_OBJECT
public:
    using Connector = std::function<std::unique_ptr<Connection>(const QStringList& params)>;

    explicit Database(const QString& name = QStringLiteral("Data_Base"), QObject* parent = nullptr);
    ~Database() override;

    static Database* find(const QString& name);

    const QString& databaseName() const { return name_; }
    // NAME=VALUE lines.
    QStringList& params() { return params_; }
    void setParams(const QStringList& p) { params_ = p; }
    QString paramValue(const QString& name) const;

    // Attaches a connection owned elsewhere; detaching never closes it.
    void attach(Connection* connection);
    void detach();
    bool isAttached() const { return attached_ != nullptr; }
    // Opens a connection by itself through the connector, then runs afterConnect; when a
    // connection is attached this does nothing.
    void open();
    // Closes the datasets, then detaches or closes the own connection.
    void close();
    bool connected() const { return attached_ || own_; }
    Connection& connection();

    void closeDatasets();
    void registerDataset(Query* q);
    void unregisterDataset(Query* q);

    bool inTransaction();
    void startTransaction();
    void commit();
    void rollback();

    // How open() connects: this connector, else the one registered for driverName (the host
    // registers the engines it offers, e.g. "ORACLE").
    Connector connector;
    QString driverName;
    static void registerDriver(const QString& name, Connector c);
    static void unregisterDriver(const QString& name);
    std::function<void(Database&)> afterConnect;

private:
    QString name_;
    QStringList params_;
    Connection* attached_ = nullptr;
    std::unique_ptr<Connection> own_;
    std::vector<QPointer<Query>> datasets_;
};

}  // namespace db
