// List boxes, rings and text boxes: items with a label and an integer value, lines of text; failures return kUiBadPanel, kUiBadControl, kUiBadIndex or kUiBadValue (not a list).
#include <QComboBox>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QListView>
#include <QMouseEvent>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

#include "platform/qt_text.h"
#include "platform/ui.h"
#include "platform/ui_internal.h"

namespace kelta::ui {
namespace detail {
int ListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(items.size());
}

QVariant ListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(items.size())) return {};
    if (role == Qt::DisplayRole) return QFromCp(items[static_cast<size_t>(index.row())].label);
    return {};
}

void ListModel::Insert(int row, Item item) {
    const ProgramChange change;  // rows moved by the program raise no value change
    beginInsertRows({}, row, row);
    items.insert(items.begin() + row, std::move(item));
    endInsertRows();
}

void ListModel::InsertMany(int row, std::vector<Item> many) {
    const ProgramChange change;  // rows moved by the program raise no value change
    if (many.empty()) return;
    beginInsertRows({}, row, row + static_cast<int>(many.size()) - 1);
    items.insert(items.begin() + row, std::make_move_iterator(many.begin()), std::make_move_iterator(many.end()));
    endInsertRows();
}

void ListModel::Replace(int row, Item item) {
    items[static_cast<size_t>(row)] = std::move(item);
    Q_EMIT dataChanged(index(row), index(row));
}

void ListModel::Remove(int row, int count) {
    const ProgramChange change;  // rows moved by the program raise no value change
    beginRemoveRows({}, row, row + count - 1);
    items.erase(items.begin() + row, items.begin() + row + count);
    endRemoveRows();
}

void ListModel::Clear() {
    const ProgramChange change;  // rows moved by the program raise no value change
    beginResetModel();
    items.clear();
    endResetModel();
}

ListModel* ModelOf(QObject* o) {
    auto* v = qobject_cast<QListView*>(o);
    return v ? dynamic_cast<ListModel*>(v->model()) : nullptr;
}

void AttachListControl(QListView* v, int panel, int id) {
    auto* model = new ListModel(v);
    v->setModel(model);
    v->setUniformItemSizes(true);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The selected row is the one the program points at (the newest reading, the cursor's
    // row): it must stay legible when the list does not have the focus, whatever the desktop's
    // palette makes of an inactive selection (often white on light grey). White on dark blue,
    // a paler blue without the focus; both well above 4.5:1.
    QPalette pal = v->palette();
    pal.setColor(QPalette::Active, QPalette::Highlight, QColor(0x1E, 0x4F, 0x8C));
    pal.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0x4A, 0x6A, 0x8F));
    for (auto group : {QPalette::Active, QPalette::Inactive})
        pal.setColor(group, QPalette::HighlightedText, Qt::white);
    v->setPalette(pal);
    QObject::connect(v, &QListView::clicked, v, [panel, id] { DispatchCommit(panel, id); });
    QObject::connect(v, &QListView::activated, v, [panel, id] { DispatchCommit(panel, id); });
}

}  // namespace detail

using namespace detail;

// ---- lists ----------------------------------------------------------------------------------

namespace {
struct ListTarget {
    QComboBox* combo = nullptr;
    ListModel* model = nullptr;
    QListView* view = nullptr;
    int error = 0;
};
ListTarget ListOf(int panel, int control) {
    ListTarget t;
    CtrlRec* c = Ctrl(panel, control);
    if (!c) {
        t.error = Panel(panel) ? kUiBadControl : kUiBadPanel;
        return t;
    }
    t.combo = qobject_cast<QComboBox*>(c->object.data());
    t.view = qobject_cast<QListView*>(c->object.data());
    t.model = ModelOf(c->object.data());
    if (!t.combo && !t.model) t.error = kUiBadValue;
    return t;
}
int CountOf(const ListTarget& t) {
    return t.combo ? t.combo->count() : static_cast<int>(t.model->items.size());
}
}  // namespace

int InsertListItem(int panel, int control, int index, const std::string& label, int value) {
    ListTarget t = ListOf(panel, control);
    if (t.error) return t.error;
    const int n = CountOf(t);
    if (index < 0 || index > n) index = n;
    if (t.combo) {
        const QSignalBlocker b(t.combo);
        t.combo->insertItem(index, QFromCp(label), value);
    } else {
        t.model->Insert(index, {label, value});
    }
    return 0;
}

int InsertListItems(int panel, int control, int index, std::vector<std::string> labels, int firstValue) {
    ListTarget t = ListOf(panel, control);
    if (t.error) return t.error;
    const int n = CountOf(t);
    if (index < 0 || index > n) index = n;
    if (t.combo) {
        const QSignalBlocker b(t.combo);
        for (std::size_t k = 0; k < labels.size(); ++k)
            t.combo->insertItem(index + static_cast<int>(k), QFromCp(labels[k]), firstValue + static_cast<int>(k));
    } else {
        std::vector<ListModel::Item> items;
        items.reserve(labels.size());
        for (std::size_t k = 0; k < labels.size(); ++k)
            items.push_back({std::move(labels[k]), firstValue + static_cast<int>(k)});
        t.model->InsertMany(index, std::move(items));
    }
    return 0;
}

int ReplaceListItem(int panel, int control, int index, const std::string& label, int value) {
    ListTarget t = ListOf(panel, control);
    if (t.error) return t.error;
    if (index < 0 || index >= CountOf(t)) return kUiBadIndex;
    if (t.combo) {
        t.combo->setItemText(index, QFromCp(label));
        t.combo->setItemData(index, value);
    } else {
        t.model->Replace(index, {label, value});
    }
    return 0;
}

int DeleteListItem(int panel, int control, int index, int count) {
    ListTarget t = ListOf(panel, control);
    if (t.error) return t.error;
    const int n = CountOf(t);
    if (index < 0 || index >= n) return kUiBadIndex;
    if (count < 0 || index + count > n) count = n - index;
    if (t.combo) {
        const QSignalBlocker b(t.combo);
        for (int k = 0; k < count; ++k) t.combo->removeItem(index);
    } else if (count > 0) {
        t.model->Remove(index, count);
    }
    return 0;
}

int ClearListCtrl(int panel, int control) {
    ListTarget t = ListOf(panel, control);
    if (t.error) return t.error;
    if (t.combo) {
        const QSignalBlocker b(t.combo);
        t.combo->clear();
    } else {
        t.model->Clear();
    }
    return 0;
}

int GetNumListItems(int panel, int control, int& count) {
    ListTarget t = ListOf(panel, control);
    if (t.error) return t.error;
    count = CountOf(t);
    return 0;
}

int GetCtrlIndex(int panel, int control, int& index) {
    ListTarget t = ListOf(panel, control);
    if (t.error) return t.error;
    if (t.combo) {
        index = t.combo->currentIndex();
    } else {
        const QModelIndex cur = t.view->currentIndex();
        index = cur.isValid() ? cur.row() : -1;
    }
    return 0;
}

int SetCtrlIndex(int panel, int control, int index) {
    ListTarget t = ListOf(panel, control);
    if (t.error) return t.error;
    if (index < 0 || index >= CountOf(t)) return kUiBadIndex;
    if (t.combo) {
        const QSignalBlocker b(t.combo);
        t.combo->setCurrentIndex(index);
    } else {
        const ProgramChange change;  // the program's own choice: no value-changed event
        const QModelIndex mi = t.model->index(index);
        t.view->selectionModel()->setCurrentIndex(mi, QItemSelectionModel::ClearAndSelect);
        t.view->scrollTo(mi);
    }
    return 0;
}

int GetIndexFromValue(int panel, int control, int& index, int value) {
    ListTarget t = ListOf(panel, control);
    if (t.error) return t.error;
    index = -1;
    if (t.combo) {
        index = t.combo->findData(value);
    } else {
        for (size_t i = 0; i < t.model->items.size(); ++i)
            if (t.model->items[i].value == value) {
                index = static_cast<int>(i);
                break;
            }
    }
    return 0;
}

int GetValueFromIndex(int panel, int control, int index, int& value) {
    ListTarget t = ListOf(panel, control);
    if (t.error) return t.error;
    if (index < 0 || index >= CountOf(t)) return kUiBadIndex;
    value = t.combo ? t.combo->itemData(index).toInt() : t.model->items[static_cast<size_t>(index)].value;
    return 0;
}

int GetLabelFromIndex(int panel, int control, int index, std::string& label) {
    ListTarget t = ListOf(panel, control);
    if (t.error) return t.error;
    if (index < 0 || index >= CountOf(t)) return kUiBadIndex;
    label = t.combo ? CpFromQ(t.combo->itemText(index)) : t.model->items[static_cast<size_t>(index)].label;
    return 0;
}

int GetListLabels(int panel, int control, int count, std::vector<std::string>& labels) {
    ListTarget t = ListOf(panel, control);
    if (t.error) return t.error;
    const int n = CountOf(t);
    if (count < 0) count = n;
    if (count > n) return kUiBadIndex;
    labels.clear();
    labels.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        labels.push_back(t.combo ? CpFromQ(t.combo->itemText(i)) : t.model->items[static_cast<size_t>(i)].label);
    return 0;
}

int SimulateListClick(int panel, int control, int row) {
    ListTarget t = ListOf(panel, control);
    if (t.error) return t.error;
    if (!t.view) return kUiBadValue;  // rings are chosen from their popup list
    if (row < 0 || row >= CountOf(t)) return kUiBadIndex;
    if (!t.view->isEnabled()) return 0;
    // The user scrolls the row into view and clicks in its middle.
    const QModelIndex mi = t.model->index(row);
    t.view->scrollTo(mi);
    const QPoint at = t.view->visualRect(mi).center();
    if (t.view->indexAt(at) != mi) return kUiBadValue;  // no room to show the row
    QWidget* target = t.view->viewport();
    const QPointF global = target->mapToGlobal(QPointF(at));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
    return 0;
}

// ---- text boxes -----------------------------------------------------------------------------

namespace {
QPlainTextEdit* TextBoxOf(int panel, int control, int& error) {
    CtrlRec* c = Ctrl(panel, control);
    error = c ? 0 : (Panel(panel) ? kUiBadControl : kUiBadPanel);
    if (!c) return nullptr;
    auto* t = qobject_cast<QPlainTextEdit*>(c->object.data());
    if (!t) error = kUiBadValue;
    return t;
}
}  // namespace

int ResetTextBox(int panel, int control, const std::string& text) {
    int e = 0;
    QPlainTextEdit* t = TextBoxOf(panel, control, e);
    if (!t) return e;
    const QSignalBlocker block(t);
    t->setPlainText(QFromCp(text));
    return 0;
}

int InsertTextBoxLine(int panel, int control, int index, const std::string& text) {
    int e = 0;
    QPlainTextEdit* t = TextBoxOf(panel, control, e);
    if (!t) return e;
    const QSignalBlocker block(t);
    QTextDocument* doc = t->document();
    const bool empty = doc->isEmpty();
    if (index < 0 || index >= doc->blockCount()) {
        if (empty) t->setPlainText(QFromCp(text));
        else t->appendPlainText(QFromCp(text));
        return 0;
    }
    QTextCursor cur(doc->findBlockByNumber(index));
    cur.insertText(QFromCp(text) + QLatin1Char('\n'));
    return 0;
}

int DeleteTextBoxLines(int panel, int control, int first, int count) {
    int e = 0;
    QPlainTextEdit* t = TextBoxOf(panel, control, e);
    if (!t) return e;
    QTextDocument* doc = t->document();
    const int lines = doc->blockCount();
    if (first < 0 || first >= lines) return kUiBadIndex;
    if (count < 0 || first + count > lines) count = lines - first;
    if (count == 0) return 0;
    const QSignalBlocker block(t);
    QTextCursor cur(doc);
    if (first + count < lines) {
        // The lines and the line ends after them: the next line moves up.
        cur.setPosition(doc->findBlockByNumber(first).position());
        cur.setPosition(doc->findBlockByNumber(first + count).position(), QTextCursor::KeepAnchor);
    } else if (first > 0) {
        // Down to the end, with the line end before them.
        const QTextBlock before = doc->findBlockByNumber(first - 1);
        cur.setPosition(before.position() + before.length() - 1);
        cur.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    } else {
        cur.select(QTextCursor::Document);
    }
    cur.removeSelectedText();
    return 0;
}

int GetNumTextBoxLines(int panel, int control, int& count) {
    int e = 0;
    QPlainTextEdit* t = TextBoxOf(panel, control, e);
    if (!t) return e;
    count = t->document()->isEmpty() ? 0 : t->document()->blockCount();
    return 0;
}

int GetTextBoxLine(int panel, int control, int index, std::string& text) {
    int e = 0;
    QPlainTextEdit* t = TextBoxOf(panel, control, e);
    if (!t) return e;
    if (index < 0 || index >= t->document()->blockCount()) return kUiBadIndex;
    text = CpFromQ(t->document()->findBlockByNumber(index).text());
    return 0;
}

}  // namespace kelta::ui
