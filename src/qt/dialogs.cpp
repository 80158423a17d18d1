#include "qt/dialogs.h"

#include <QColorDialog>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <memory>
#include <vector>

namespace veltra {

namespace {

// For example, 0x00FF8000 gives red 0, green 128 and blue 255. The top byte is ignored, so
// negative values are accepted too.
QColor ToQColor(std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  return QColor(static_cast<int>(v & 0xffu), static_cast<int>((v >> 8) & 0xffu),
                static_cast<int>((v >> 16) & 0xffu));
}

// The inverse of ToQColor for the low 24 bits. Alpha is dropped and the top byte stays zero, so
// the result is never negative.
std::int32_t ToColorValue(const QColor& color) {
  const QColor rgb = color.toRgb();
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(rgb.red()) |
                                   (static_cast<std::uint32_t>(rgb.green()) << 8) |
                                   (static_cast<std::uint32_t>(rgb.blue()) << 16));
}

QPoint DialogCorner(QWidget* owner) {
  return owner->frameGeometry().topLeft() + QPoint(100, 100);
}

// Gives the keyboard back to the owner when a dialog closes. A window manager does that by
// itself; without one the focus went to the screen's root, so keys (Escape for the build the
// dialog started, say) reached the program only after a click into its window.
class FocusBack {
 public:
  explicit FocusBack(QWidget* owner) : owner_(owner) {}
  ~FocusBack() {
    if (owner_ && owner_->isVisible()) owner_->activateWindow();
  }
  FocusBack(const FocusBack&) = delete;
  FocusBack& operator=(const FocusBack&) = delete;

 private:
  QPointer<QWidget> owner_;
};

}  // namespace

void ShowMessageBox(QWidget* owner, const QString& text, const QString& title, const QString& details) {
  QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, owner);
  box.setTextFormat(Qt::PlainText);
  if (!details.isEmpty()) box.setDetailedText(details);
  if (owner) {
    const FocusBack focus(owner);
    box.exec();
    return;
  }
  // A box of its own, not modal: the main window keeps working while this call waits, and
  // can ask for the same box again. Each box waits in an event loop inside the one before, so
  // boxes piled up without end would end the program when its stack runs out (some 1,800
  // help boxes do): the box already open takes the new text and comes to the front instead.
  static std::vector<QPointer<QMessageBox>> open;
  for (const QPointer<QMessageBox>& shown : open) {
    if (shown && shown->isVisible() && shown->windowTitle() == title) {
      shown->setText(text);
      shown->setDetailedText(details);
      shown->raise();
      shown->activateWindow();
      return;
    }
  }
  std::erase_if(open, [](const QPointer<QMessageBox>& shown) { return !shown; });
  open.emplace_back(&box);
  box.setWindowModality(Qt::NonModal);
  QEventLoop wait;
  QObject::connect(&box, &QDialog::finished, &wait, &QEventLoop::quit);
  box.show();
  wait.exec();
}

std::optional<std::int32_t> ShowColorDialog(QWidget* owner, std::int32_t initial,
                                            std::array<std::int32_t, 16>& custom) {
  // The dialog reads the custom colours when it is built, so they go in first.
  for (int i = 0; i < 16; ++i)
    QColorDialog::setCustomColor(i, ToQColor(custom[static_cast<std::size_t>(i)]));
  QColorDialog dialog(ToQColor(initial), owner);
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  dialog.move(DialogCorner(owner));
  const FocusBack focus(owner);
  const bool confirmed = dialog.exec() == QDialog::Accepted;
  for (int i = 0; i < 16; ++i)
    custom[static_cast<std::size_t>(i)] = ToColorValue(QColorDialog::customColor(i));
  if (!confirmed) return std::nullopt;
  return ToColorValue(dialog.selectedColor());
}

QString ShowOpenFileDialog(QWidget* owner, const QString& initialPath) {
  QFileDialog dialog(owner);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters(
      {QStringLiteral("3D Files (*.tov *.stl *.stla *.stlb *.obj *.ply *.off *.3mf *.gltf *.glb)"),
       QStringLiteral("STL (*.stl *.stla *.stlb)"), QStringLiteral("TOV (*.tov)"), QStringLiteral("OBJ (*.obj)"),
       QStringLiteral("PLY (*.ply)"), QStringLiteral("OFF (*.off)"), QStringLiteral("3MF (*.3mf)"),
       QStringLiteral("glTF (*.gltf *.glb)"), QStringLiteral("All files (*)")});
  dialog.setOption(QFileDialog::HideNameFilterDetails);  // the list shows the names alone
  dialog.setDefaultSuffix(QStringLiteral("txt"));
  // Extensions match in any case, so "Part.STL" is listed too.
  dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
  const QString start = initialPath.left(259);
  if (start.isEmpty()) {
    dialog.setDirectory(QDir::currentPath());
  } else if (QFileInfo(start).isDir()) {
    dialog.setDirectory(start);
  } else {
    const QFileInfo file(start);
    dialog.setDirectory(file.absolutePath());
    dialog.selectFile(file.fileName());
  }
  dialog.move(DialogCorner(owner));
  const FocusBack focus(owner);
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList chosen = dialog.selectedFiles();
  return chosen.isEmpty() ? QString() : chosen.first();
}

QString ShowSavePictureDialog(QWidget* owner, const QString& initialPath) {
  QFileDialog dialog(owner, QStringLiteral("Save Picture"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters({QStringLiteral("PNG (*.png)"), QStringLiteral("All files (*)")});
  dialog.setDefaultSuffix(QStringLiteral("png"));
  dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
  const QFileInfo start(initialPath);
  dialog.setDirectory(start.absolutePath());
  dialog.selectFile(start.fileName());
  dialog.move(DialogCorner(owner));
  const FocusBack focus(owner);
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList chosen = dialog.selectedFiles();
  return chosen.isEmpty() ? QString() : chosen.first();
}

}  // namespace veltra
