// List boxes, rings and text boxes: items with a label and an integer value, lines of text; failures return kUiBadPanel, kUiBadControl, kUiBadIndex or kUiBadValue (not a list).
#include <QApplication>
#include <QCache>
#include <QComboBox>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextLayout>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>
#include <limits>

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

namespace {

// Paints a list row as the style does, its text (one line that fits) laid out once and kept:
// a row painted again (the one no longer selected at each reading, those scrolled back into
// view) costs no new text layout, and a new row one layout instead of the style's several.
class RowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        const auto plain = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration |
                           QStyleOptionViewItem::WrapText;
        if ((opt.features & plain) || opt.text.isEmpty() || opt.text.contains(QLatin1Char('\n')) ||
            (opt.state & QStyle::State_Editing) || opt.displayAlignment != (Qt::AlignLeft | Qt::AlignVCenter) ||
            opt.direction != Qt::LeftToRight) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const QString text = opt.text;
        opt.text.clear();  // the style draws the rest; where the text goes does not depend on it
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QRect area =
            style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget).adjusted(margin, 0, -margin, 0);
        const QTextLayout& laid = Laid(text, opt.font);
        const QTextLine line = laid.lineAt(0);
        if (line.naturalTextWidth() > area.width()) {  // elided by the style
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // The background, the text, then the focus frame over them, as the style's own item
        // painting does.
        const bool focus = opt.state & QStyle::State_HasFocus;
        QStyleOptionViewItem back = opt;
        back.state &= ~QStyle::State_HasFocus;
        style->drawControl(QStyle::CE_ItemViewItem, &back, painter, widget);
        QPalette::ColorGroup group = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        if (group == QPalette::Normal && !(opt.state & QStyle::State_Active)) group = QPalette::Inactive;
        const QColor color =
            opt.palette.color(group, opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text);
        const int height = qRound(line.height());
        painter->save();
        painter->setClipRect(opt.rect);
        painter->setPen(color);
        laid.draw(painter, QPointF(area.x(), area.y() + (area.height() - height) / 2));
        if (focus) {
            QStyleOptionFocusRect frame;
            frame.QStyleOption::operator=(opt);
            frame.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &opt, widget);
            frame.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
            const QPalette::ColorGroup g = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
            frame.backgroundColor =
                opt.palette.color(g, opt.state & QStyle::State_Selected ? QPalette::Highlight : QPalette::Window);
            style->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, painter, widget);
        }
        painter->restore();
    }

private:
    // The text laid out on one line in the font.
    const QTextLayout& Laid(const QString& text, const QFont& font) const {
        if (font != font_) {
            cache_.clear();
            font_ = font;
        }
        if (QTextLayout* t = cache_.object(text)) return *t;
        auto* t = new QTextLayout(text, font);
        QTextOption option;
        option.setWrapMode(QTextOption::ManualWrap);
        option.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        t->setTextOption(option);
        t->beginLayout();
        QTextLine line = t->createLine();
        line.setLineWidth(std::numeric_limits<int>::max() / 256);
        line.setPosition(QPointF(0, 0));
        t->endLayout();
        cache_.insert(text, t);
        return *t;
    }
    mutable QCache<QString, QTextLayout> cache_{256};
    mutable QFont font_;
};

// A list box: one column of rows as high as each other, as wide as the first row or the view.
// A table view shows them: it keeps the rows as sections of a header, so that a row added at
// the end costs the same however many there are (a QListView lays every row out again, which
// with the 30000 rows of a recording costs milliseconds at each reading).
class ListBox : public QTableView {
public:
    explicit ListBox(QWidget* parent) : QTableView(parent) {
        setShowGrid(false);
        setWordWrap(false);
        setCornerButtonEnabled(false);
        setSelectionBehavior(SelectRows);
        setVerticalScrollMode(ScrollPerItem);  // as a list view scrolls, whatever the style says
        setHorizontalScrollMode(ScrollPerPixel);
        for (QHeaderView* h : {horizontalHeader(), verticalHeader()}) {
            h->hide();
            h->setMinimumSectionSize(1);
            h->setSectionResizeMode(QHeaderView::Fixed);
        }
        setItemDelegate(new RowDelegate(this));
    }
    void setModel(QAbstractItemModel* model) override {
        QTableView::setModel(model);
        if (!model) return;
        connect(model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
            if (first == 0) Fit();
            // Rows added at the end: only they need painting, if they show.
            if (last + 1 == this->model()->rowCount(rootIndex()) && appendedFrom_ != kAll)
                appendedFrom_ = appendedFrom_ < 0 ? first : std::min(appendedFrom_, first);
            else
                appendedFrom_ = kAll;
        });
        connect(model, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex&, int first) {
            if (first == 0) Fit();
            appendedFrom_ = kAll;
        });
        connect(model, &QAbstractItemModel::modelReset, this, [this] {
            Fit();
            appendedFrom_ = kAll;
        });
        connect(model, &QAbstractItemModel::layoutChanged, this, [this] { appendedFrom_ = kAll; });
        connect(model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from) {
            if (from.row() == 0) Fit();
        });
        Fit();
    }

    // Lays the rows out after a change of the model. When rows were only added at the end, the
    // rows above are where they were: only the new rows are painted instead of all those shown,
    // and once the scroll bar shows, its range just grows by as many rows. The scroll area is
    // not told (it would lay its children out again and repaint both scroll bars): the bar
    // shows already and stays.
    void doItemsLayout() override {
        const int from = appendedFrom_;
        appendedFrom_ = -1;
        if (from < 0 || from == kAll || !model()) {
            QTableView::doItemsLayout();
            return;
        }
        QScrollBar* bar = verticalScrollBar();
        if (verticalScrollMode() == ScrollPerItem && bar->maximum() > 0 && !bar->isHidden()) {
            const QSignalBlocker quiet(bar);
            bar->setRange(0, bar->maximum() + model()->rowCount(rootIndex()) - from);
        } else {
            updateGeometries();
        }
        const int y = rowViewportPosition(from);
        if (y < viewport()->height())
            viewport()->update(QRect(0, std::max(0, y), viewport()->width(), viewport()->height()));
    }

protected:
    // As in a list: Home and End go to the first and last rows; left and right stay.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override {
        const int rows = model() ? model()->rowCount(rootIndex()) : 0;
        switch (action) {
            case MoveHome: return rows > 0 ? model()->index(0, 0, rootIndex()) : QModelIndex();
            case MoveEnd: return rows > 0 ? model()->index(rows - 1, 0, rootIndex()) : QModelIndex();
            case MoveLeft:
            case MoveRight: return currentIndex();
            default: return QTableView::moveCursor(action, modifiers);
        }
    }
    void resizeEvent(QResizeEvent* e) override {
        QTableView::resizeEvent(e);
        FitWidth();
    }
    void changeEvent(QEvent* e) override {
        QTableView::changeEvent(e);
        if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) Fit();
    }

private:
    // The size of the first row (every row has its height), from the item delegate.
    void Fit() {
        if (!model() || model()->rowCount(rootIndex()) == 0 || model()->columnCount(rootIndex()) == 0) return;
        const QModelIndex first = model()->index(0, 0, rootIndex());
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        const QSize hint = itemDelegateForIndex(first)->sizeHint(option, first);
        if (hint.height() > 0 && hint.height() != verticalHeader()->defaultSectionSize())
            verticalHeader()->setDefaultSectionSize(hint.height());
        firstWidth_ = hint.width();
        FitWidth();
    }
    void FitWidth() {
        if (!model() || model()->columnCount(rootIndex()) == 0) return;
        const int width = std::max(firstWidth_, viewport()->width());
        if (horizontalHeader()->sectionSize(0) != width) horizontalHeader()->resizeSection(0, width);
    }
    static constexpr int kAll = -2;  // appendedFrom_: the rows changed otherwise
    int firstWidth_ = 0;
    int appendedFrom_ = -1;  // first row added at the end since the last layout, -1 none
};

}  // namespace

QWidget* NewListWidget(QWidget* parent) { return new ListBox(parent); }

ListModel* ModelOf(QObject* o) {
    auto* v = qobject_cast<QAbstractItemView*>(o);
    return v ? dynamic_cast<ListModel*>(v->model()) : nullptr;
}

void AttachListControl(QAbstractItemView* v, int panel, int id) {
    auto* model = new ListModel(v);
    v->setModel(model);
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
    QObject::connect(v, &QAbstractItemView::clicked, v, [panel, id] { DispatchCommit(panel, id); });
    QObject::connect(v, &QAbstractItemView::activated, v, [panel, id] { DispatchCommit(panel, id); });
}

}  // namespace detail

using namespace detail;

// ---- lists ----------------------------------------------------------------------------------

namespace {
struct ListTarget {
    QComboBox* combo = nullptr;
    ListModel* model = nullptr;
    QAbstractItemView* view = nullptr;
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
    t.view = qobject_cast<QAbstractItemView*>(c->object.data());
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
