// The Qt list's rows through a stream of changes such as a run makes: Qt's
// own model checker watches every signal, and after each burst the rows are
// the list's, the selected entry still selected unless it went.

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QListView>
#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "controls/list_box.h"
#include "ui/qt/control_views.h"
#include "ui/qt/queue_model.h"

namespace {

using namespace std::chrono_literals;

Text T(const std::string& utf8) { return TextFromUtf8(utf8); }

std::vector<CListBox::RowKey> RowsOf(const QAbstractItemModel& model) {
    std::vector<CListBox::RowKey> rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row, 0);
        rows.push_back({model.data(index, kEntryIdRole).value<qulonglong>(), model.data(index, kFailuresRole).toInt()});
    }
    return rows;
}

// Serves the UI thread until the view shows the list, a frame's wait included.
bool ShowsTheList(const QAbstractItemModel& model, const CListBox& list) {
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < until) {
        QCoreApplication::processEvents();
        if (RowsOf(model) == list.Queue().Keys().keys) return true;
        std::this_thread::sleep_for(1ms);
    }
    return false;
}

TEST(QueueModel, FollowsAnyStreamOfChangesSignalForSignal) {
    CListBox list;
    QListView widget;
    ListBoxView view(list, &widget);
    view.Attach();
    QAbstractItemModelTester checker(widget.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);

    std::mt19937 random(18);
    int name = 0;
    const auto newText = [&] { return T("/m/" + std::to_string(random() % 500) + "-" + std::to_string(name++)); };
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        const int count = list.GetCount();
        const std::optional<CListBox::Entry> chosen = count > 0 ? list.GetEntry(static_cast<int>(
                                                                      random() % static_cast<unsigned>(count)))
                                                                : std::nullopt;
        if (chosen) {
            ASSERT_TRUE(ShowsTheList(*widget.model(), list));
            const auto rows = RowsOf(*widget.model());
            const auto at = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.id == chosen->id; });
            widget.setCurrentIndex(widget.model()->index(static_cast<int>(at - rows.begin()), 0));
        }
        bool chosenGoes = false;
        // A burst: what the worker, a drop and the user do within a frame or a few.
        for (int step = static_cast<int>(random() % 40); step >= 0; --step) {
            const int size = list.GetCount();
            switch (random() % 6) {
                case 0: list.AddString(newText()); break;
                case 1: list.AddStrings({newText(), newText(), newText()}); break;
                case 2:
                    if (size > 0 && chosen && list.GetEntry(0)->id == chosen->id) chosenGoes = true;
                    list.DeleteString(0);
                    break;
                case 3:
                    if (size > 0) {
                        const auto gone = list.GetEntry(static_cast<int>(random() % static_cast<unsigned>(size)))->id;
                        chosenGoes = chosenGoes || (chosen && gone == chosen->id);
                        list.DeleteEntry(gone);
                    }
                    break;
                case 4:
                    if (size > 0) {
                        const auto row = static_cast<int>(random() % static_cast<unsigned>(size));
                        list.Queue().NoteFailure(list.GetEntry(row)->id, T("r"));
                    }
                    break;
                case 5:
                    if (round == 30) {  // once: more than the list keeps to replay
                        std::vector<Text> many;
                        for (int i = 0; i < 9'000; ++i) many.push_back(newText());
                        list.AddStrings(many);
                    }
                    break;
            }
        }
        ASSERT_TRUE(ShowsTheList(*widget.model(), list));
        if (!chosen) continue;
        const QModelIndexList selected = widget.selectionModel()->selectedRows();
        if (chosenGoes) {
            EXPECT_TRUE(selected.isEmpty()) << "the selection went with its entry";
        } else {
            ASSERT_EQ(selected.size(), 1);
            EXPECT_EQ(selected.front().data(kEntryIdRole).value<qulonglong>(), chosen->id);
        }
    }
}

}  // namespace
