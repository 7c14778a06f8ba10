#include "ui/qt/control_views.h"

#include <QByteArray>
#include <algorithm>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMetaObject>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QString>
#include <QStringList>
#include <QStyle>

#include "app/row_look.h"
#include "controls/row_edits.h"
#include "ui/qt/file_list.h"

// The Qt window is the POSIX front-end: paths are bytes, UTF-8 by convention.
static_assert(sizeof(Text::value_type) == 1, "the Qt window expects byte paths");

QString ToQString(const Text& text) {
    return QFile::decodeName(QByteArray(text.data(), static_cast<qsizetype>(text.size())));
}

Text FromQString(const QString& text) {
    const QByteArray bytes = QFile::encodeName(text);
    return Text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

namespace {

// A refresh shorter than this never delays the next one.
constexpr qint64 kSlowRefreshNs = 1'000'000;
// Nor does a list of no more rows than this.
constexpr std::size_t kRowsThatMayWait = 5'000;
// After a slow one, the next waits this many times its length, within these bounds.
constexpr qint64 kQuietFactor = 8;
constexpr qint64 kMinQuietNs = 16'000'000;
constexpr qint64 kMaxQuietNs = 250'000'000;

}  // namespace

ControlView::ControlView(SharedControl& control) : control_(control) {
    clock_.start();
    later_.setSingleShot(true);
    connect(&later_, &QTimer::timeout, this, &ControlView::RefreshQueued);
}

ControlView::~ControlView() { Detach(); }

void ControlView::Attach() {
    control_.Bind([this] { Post(); });
    attached_ = true;
    Refresh();
}

void ControlView::Detach() {
    if (!attached_) return;
    // Waits for a callback in flight; queued calls die with this object.
    control_.Unbind();
    attached_ = false;
}

void ControlView::Post() {
    if (pending_.exchange(true)) return;  // one queued call serves the whole burst
    // By name: the call is marshalled inside Qt, nothing of ours crosses threads.
    QMetaObject::invokeMethod(this, "RefreshQueued", Qt::QueuedConnection);
}

void ControlView::RefreshQueued() {
    const qint64 now = clock_.nsecsElapsed();
    if (now < quietUntilNs_) {
        // Still pending: later changes join this refresh.
        later_.start(static_cast<int>((quietUntilNs_ - now) / 1'000'000) + 1);
        return;
    }
    // Cleared before reading, so a change made during Refresh posts again.
    pending_.store(false);
    if (!attached_) return;
    Refresh();
    const qint64 took = clock_.nsecsElapsed() - now;
    quietUntilNs_ = took < kSlowRefreshNs || !MayWait() ? 0 : now + took + std::clamp(took * kQuietFactor, kMinQuietNs, kMaxQuietNs);
}

ListBoxView::ListBoxView(CListBox& control, QListWidget* widget) : ControlView(control), list_(control), widget_(widget) {}

bool ListBoxView::MayWait() const { return shown_.size() > kRowsThatMayWait; }

void ListBoxView::Refresh() {
    const std::vector<CListBox::RowKey> wanted = list_.Keys();
    const std::vector<RowEdit> edits = PlanRowEdits(shown_, wanted);
    // One look in the list for every row that is new or whose notes changed.
    std::vector<CListBox::EntryId> needed;
    std::size_t row = 0;
    for (const RowEdit& edit : edits) {
        if (edit.kind == RowEdit::Kind::Remove) {
            row += edit.count;
            continue;
        }
        for (std::size_t k = 0; k < edit.count; ++k) {
            const CListBox::RowKey& key = wanted[edit.from + k];
            if (edit.kind == RowEdit::Kind::Insert || shown_[row + k].failures != key.failures) needed.push_back(key.id);
        }
        if (edit.kind == RowEdit::Kind::Keep) row += edit.count;
    }
    const std::vector<CListBox::Entry> fetched = list_.EntriesWith(needed);
    // `fetched` follows `needed`, which follows the rows.
    auto next = fetched.begin();
    const auto find = [&](CListBox::EntryId id) -> const CListBox::Entry* {
        if (next == fetched.end() || next->id != id) return nullptr;
        return &*next++;
    };

    int at = 0;
    for (const RowEdit& edit : edits) {
        switch (edit.kind) {
            case RowEdit::Kind::Remove:
                RemoveRows(at, static_cast<int>(edit.count));
                break;
            case RowEdit::Kind::Insert: {
                // An entry removed since the keys were read is left out; its
                // removal has asked for another refresh.
                std::vector<const CListBox::Entry*> entries;
                entries.reserve(edit.count);
                for (std::size_t k = 0; k < edit.count; ++k) {
                    if (const auto* entry = find(wanted[edit.from + k].id)) entries.push_back(entry);
                }
                at += InsertRows(at, entries);
                break;
            }
            case RowEdit::Kind::Keep:
                for (std::size_t k = 0; k < edit.count; ++k, ++at) {
                    CListBox::RowKey& shown = shown_[static_cast<std::size_t>(at)];
                    if (shown.failures == wanted[edit.from + k].failures) continue;
                    if (const auto* entry = find(shown.id)) {
                        ShowNotes(widget_->item(at), *entry);
                        shown.failures = entry->failures;
                    }
                }
                break;
        }
    }
}

void ListBoxView::RemoveRows(int row, int count) {
    shown_.erase(shown_.begin() + row, shown_.begin() + row + count);
    // One signal for the run: the view and a screen reader hear of it once.
    widget_->model()->removeRows(row, count);
}

int ListBoxView::InsertRows(int row, const std::vector<const CListBox::Entry*>& entries) {
    if (entries.empty()) return 0;
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(entries.size()));
    std::vector<CListBox::RowKey> keys;
    keys.reserve(entries.size());
    for (const CListBox::Entry* entry : entries) {
        texts.push_back(ToQString(entry->text));
        keys.push_back(CListBox::RowKey{entry->id, entry->failures});
    }
    widget_->insertItems(row, texts);
    shown_.insert(shown_.begin() + row, keys.begin(), keys.end());
    {
        // The rows are new in this very turn of the event loop and nothing has
        // drawn or read them yet: a "changed" for each would only cost time.
        const QSignalBlocker quiet(widget_->model());
        for (std::size_t k = 0; k < entries.size(); ++k) {
            QListWidgetItem* item = widget_->item(row + static_cast<int>(k));
            item->setData(kEntryIdRole, QVariant::fromValue<qulonglong>(entries[k]->id));
            ShowNotes(item, *entries[k]);
        }
    }
    return static_cast<int>(entries.size());
}

void ListBoxView::ShowNotes(QListWidgetItem* item, const CListBox::Entry& entry) {
    const QVariant known = item->data(kFailuresRole);
    if (known.isValid() && known.toInt() == entry.failures) return;
    const RowLook look = RowLookOf(entry);
    item->setData(kFailuresRole, entry.failures);
    // A row with no note shares its text's string for the tooltip.
    item->setToolTip(look.tooltip == entry.text ? item->text() : ToQString(look.tooltip));
    if (!look.description.empty() || item->data(Qt::AccessibleDescriptionRole).isValid()) {
        item->setData(Qt::AccessibleDescriptionRole, ToQString(look.description));
    }
    if (look.warning || !item->icon().isNull()) {
        item->setIcon(look.warning ? widget_->style()->standardIcon(QStyle::SP_MessageBoxWarning) : QIcon());
    }
}

ProgressView::ProgressView(CProgressCtrl& control, QProgressBar* widget)
    : ControlView(control), progress_(control), widget_(widget) {}

void ProgressView::Refresh() {
    const CProgressCtrl::State state = progress_.GetState();
    widget_->setRange(state.lower, std::max<int>(state.lower, state.upper));
    widget_->setValue(state.pos);
}

StaticView::StaticView(CStatic& control, QLabel* widget) : ControlView(control), static_(control), widget_(widget) {}

void StaticView::Refresh() { widget_->setText(ToQString(static_.GetWindowText())); }
