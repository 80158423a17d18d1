// The menu bar: the File menu, then one menu for each group of toolbar commands, so that every
// command can be reached from the keyboard, its key sequence shown beside it.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <utility>

#include "qt/main_window.h"

namespace veltra {
namespace {

const std::pair<MenuBarMenu, const char*> kMenus[] = {
    {MenuBarMenu::Model, "&Model"},     {MenuBarMenu::Equation, "&Equation"},
    {MenuBarMenu::View, "&View"},       {MenuBarMenu::Options, "&Options"},
    {MenuBarMenu::Laboratory, "&Laboratory"}, {MenuBarMenu::Help, "&Help"},
};

// The title of the menu a drop-down button's arrow opens, where it is also a submenu.
const char* SubmenuTitle(CommandPlace menu) {
  switch (menu) {
    case CommandPlace::ModelMenu: return "Select Model";
    case CommandPlace::EquationMenu: return "Select Equation";
    case CommandPlace::SpeedMenu: return "Select Speed";
    case CommandPlace::AngleMenu: return "Select Angle";
    case CommandPlace::PointSizeMenu: return "Select Pt Size";
    case CommandPlace::ColorMenu: return "Select Color";
    default: return "";
  }
}

}  // namespace

// The File menu in the order of its rows. The recent files are a run of items without a label
// of their own: they come and go before the first entry after them (QtShell::SetRecentFiles),
// and the menu folds the separators around them into one while there are none.
void MainWindow::BuildMenuBar() {
  fileMenu_ = menuBar()->addMenu(QStringLiteral("&File"));
  bool recentFilesHere = false;
  for (const CommandRow& row : CommandTable()) {
    if (row.place != CommandPlace::FileMenu) continue;
    QAction* first = row.gapBefore ? fileMenu_->addSeparator() : nullptr;
    if (row.label) {
      QAction* item = AddCommandAction(fileMenu_, row);
      fileMenu_->addAction(item);
      if (!first) first = item;
    }
    if (recentFilesHere && first) {
      recentFilesBefore_ = first;
      recentFilesHere = false;
    }
    if (!row.label) recentFilesHere = true;
  }
}

// The toolbar commands once more in the menus of the menu bar: the same actions as the buttons
// (so the check marks follow them), grouped as the toolbars group them, each drop-down button
// followed by its menu as a submenu. The menus leave the buttons' icons out: beside an icon the
// style shows a switch that is on by a faint frame instead of a check mark.
void MainWindow::BuildCommandMenus() {
  for (const auto& [which, title] : kMenus) {
    QMenu* menu = menuBar()->addMenu(QString::fromLatin1(title));
    menu->setObjectName(QString::fromLatin1(title + 1).toLower() + QStringLiteral("Menu"));
    for (const CommandRow& row : CommandTable()) {
      if (row.menuBar != which) continue;
      if (row.gapBefore && !menu->isEmpty() && !menu->actions().back()->isSeparator()) menu->addSeparator();
      QAction* action = actions_.at(Number(row.id));
      action->setIconVisibleInMenu(false);
      menu->addAction(action);
      if (row.kind == CommandKind::DropDown) {
        QMenu* items = menus_.at(row.menu);
        items->setTitle(QString::fromLatin1(SubmenuTitle(row.menu)));
        menu->addMenu(items);
      }
    }
  }
}

}  // namespace veltra
