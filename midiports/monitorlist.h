#pragma once
// A one-column traffic list with a heading and no row limit. Rows are kept as compact 8-bit
// strings in a deque; inserting at the top costs the same however many rows there are, and
// the view catches up with the new rows at most every 50 ms, so a burst of traffic does not
// stall the window. rowcount() and row() see every row at once.
#include <QAbstractListModel>
#include <QTimer>
#include <QTreeView>
#include <deque>
#include <string>

class monitormodel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit monitormodel(const QString& heading, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

    void insertrow0(std::string line);
    void addrow(std::string line);
    void deleteallrows();
    int rowcount() const { return static_cast<int>(rows_.size()); }
    const std::string& row(int i) const { return rows_.at(static_cast<size_t>(i)); }
    void flush();  // shows the rows added since the last flush

private:
    void schedule();
    QString heading_;
    std::deque<std::string> rows_;  // row 0 on top
    size_t pendingtop_ = 0;         // rows at the top the view has not been told of
    size_t pendingbottom_ = 0;      // likewise at the bottom
    QTimer flush_;
};

class monitorlist : public QTreeView {
    Q_OBJECT
public:
    explicit monitorlist(const QString& heading, QWidget* parent = nullptr);
    void insertrow0(const std::string& line) { model_.insertrow0(line); }
    void addrow(const std::string& line) { model_.addrow(line); }
    void deleteallrows() { model_.deleteallrows(); }
    int rowcount() const { return model_.rowcount(); }
    const std::string& row(int i) const { return model_.row(i); }
    monitormodel& rows() { return model_; }

private:
    monitormodel model_;
};
