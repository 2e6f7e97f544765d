#include "monitorlist.h"

#include <QHeaderView>

monitormodel::monitormodel(const QString& heading, QObject* parent)
    : QAbstractListModel(parent), heading_(heading) {
    flush_.setSingleShot(true);
    flush_.setInterval(50);
    connect(&flush_, &QTimer::timeout, this, &monitormodel::flush);
}

int monitormodel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return static_cast<int>(rows_.size() - pendingtop_ - pendingbottom_);
}

QVariant monitormodel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return {};
    return QString::fromLatin1(rows_[static_cast<size_t>(index.row()) + pendingtop_]);
}

QVariant monitormodel::headerData(int section, Qt::Orientation o, int role) const {
    if (section == 0 && o == Qt::Horizontal && role == Qt::DisplayRole) return heading_;
    return {};
}

void monitormodel::insertrow0(std::string line) {
    rows_.push_front(std::move(line));
    ++pendingtop_;
    schedule();
}

void monitormodel::addrow(std::string line) {
    rows_.push_back(std::move(line));
    ++pendingbottom_;
    schedule();
}

void monitormodel::deleteallrows() {
    beginResetModel();
    std::deque<std::string>().swap(rows_);  // give the memory back
    pendingtop_ = pendingbottom_ = 0;
    endResetModel();
}

void monitormodel::schedule() {
    if (!flush_.isActive()) flush_.start();
}

void monitormodel::flush() {
    flush_.stop();
    if (pendingtop_) {
        beginInsertRows({}, 0, static_cast<int>(pendingtop_) - 1);
        pendingtop_ = 0;
        endInsertRows();
    }
    if (pendingbottom_) {
        const int first = rowCount();
        beginInsertRows({}, first, first + static_cast<int>(pendingbottom_) - 1);
        pendingbottom_ = 0;
        endInsertRows();
    }
}

monitorlist::monitorlist(const QString& heading, QWidget* parent)
    : QTreeView(parent), model_(heading) {
    setModel(&model_);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setItemsExpandable(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setSectionResizeMode(QHeaderView::Stretch);
    header()->setSectionsMovable(false);
}
