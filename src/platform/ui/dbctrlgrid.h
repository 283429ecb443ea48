#pragma once
// Data-aware row grid and its insert/delete buttons, as the filter dialog's criteria use them.
#include <QList>
#include <QPointer>
#include <QWidget>
#include <vector>

#include "platform/db/datasource.h"

class QScrollBar;
class QToolButton;

namespace db {
class Query;
}

// A row grid over a data source: one panel per row, `visibleRows` panels at a time. The panel
// of the current row holds the live controls; the other rows are drawn from their values.
// Clicking a panel, the scroll bar, the wheel or the arrow keys move the current row.
class TDBCtrlGrid : public QWidget {
    Q_OBJECT
public:
    explicit TDBCtrlGrid(QWidget* parent = nullptr);
    ~TDBCtrlGrid() override;

    void setDataSource(db::DataSource* ds);
    db::DataSource* dataSource() const { return ds_; }
    void setVisibleRows(int rows);
    int visibleRows() const { return rows_; }
    void setPanelHeight(int h);
    int panelHeight() const { return panelHeight_; }
    // A live control shown in the current panel at `x` with `width`, showing `fieldName`.
    void addControl(QWidget* control, const QString& fieldName, int x, int width);
    // The first row shown (0-based).
    int topRow() const { return top_; }
    // The panel of a row index (0-based) when shown.
    QRect panelRect(int row) const;
    QScrollBar* scrollBar() const { return bar_; }
    // What a row (0-based) that is not the current one shows for a field: its value, or the
    // item a list of screen texts shows for it (the operators in the active language).
    QString shownText(int row, const QString& fieldName) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    struct Column {
        QPointer<QWidget> control;
        QString fieldName;
        int x, width;
    };
    db::Query* dataSet() const;
    void sync();
    void moveTo(int row);

    QPointer<db::DataSource> ds_;
    QList<QMetaObject::Connection> connections_;
    std::vector<Column> columns_;
    QScrollBar* bar_;
    int rows_ = 8;
    int panelHeight_ = 30;
    int top_ = 0;
    bool syncing_ = false;
};

// Insert-row and delete-row buttons of a data source (deleting asks nothing).
class TDBNavigator : public QWidget {
    Q_OBJECT
public:
    explicit TDBNavigator(QWidget* parent = nullptr);
    void setDataSource(db::DataSource* ds);
    QToolButton* BtnInsert;
    QToolButton* BtnDelete;

private:
    void updateButtons();
    QPointer<db::DataSource> ds_;
    QList<QMetaObject::Connection> connections_;
};

