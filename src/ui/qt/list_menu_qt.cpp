#include "ui/qt/list_menu_qt.h"

#include "ui/qt/qt_text.h"

namespace {

// The menu's actions by name, for tests and tools.
const char* ActionNameOf(ListCommand command) {
    switch (command) {
        case ListCommand::AddFiles: return "addFiles";
        case ListCommand::AddFolder: return "addFolder";
        case ListCommand::Remove: return "removeEntry";
        case ListCommand::Clear: return "clearList";
        case ListCommand::OpenLocation: return "openLocation";
    }
    return "";
}

}  // namespace

std::unique_ptr<QMenu> MenuOfList(const ListMenu& model, QWidget* parent,
                                  std::function<void(ListCommand, const ListTarget&)> run) {
    auto menu = std::make_unique<QMenu>(parent);
    menu->setObjectName(QStringLiteral("listMenu"));
    for (const ListMenuItem& item : model.items) {
        if (item.separatorBefore) menu->addSeparator();
        // After a tab, the menu shows a shortcut aligned at its right.
        const Text label = item.shortcut.empty() ? item.text : item.text + TextFromUtf8("\t") + item.shortcut;
        QAction* action = menu->addAction(
            ToQString(label), menu.get(),
            [run, command = item.command, target = model.target] { run(command, target); });
        action->setObjectName(QString::fromUtf8(ActionNameOf(item.command)));
        action->setEnabled(item.enabled);
    }
    return menu;
}
