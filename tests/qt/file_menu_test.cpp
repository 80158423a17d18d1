// The File menu, the open and save dialogs and dropped files on the real window (Qt's offscreen
// platform).
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QStatusBar>
#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <memory>
#include <string>

#include "app/core/program_state.h"
#include "qt/graphic_area.h"
#include "qt/main_window.h"
#include "qt_test_application.h"
#include "when_dialog_opens.h"

namespace veltra {
namespace {

const std::string kTriangleTov = "zq3DModel\r\n3 1\r\n1 0 0 0\r\n2 100 0 0\r\n3 0 100 0\r\n1 1 2 3\r\n";

class FileMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TestApplication();
    ASSERT_TRUE(folder_.isValid());
  }
  void TearDown() override {
    if (window_ && window_->isVisible()) window_->close();
  }

  QString Write(const QString& name, const std::string& bytes) {
    QFile file(folder_.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return file.fileName();
  }

  void Start(const std::string& settings = "[All]\r\nPowerOn=0\r\n") {
    Write(QStringLiteral("veltra.ini"), settings);
    window_ = std::make_unique<MainWindow>(
        ProgramPaths{folder_.filePath("veltra.ini").toStdString(),
                     folder_.filePath("equations.txt").toStdString()});
    window_->Start();
  }

  QMenu* FileMenu() const { return window_->menuBar()->findChild<QMenu*>(); }

  // The File menu as it reads: item texts, "-" for a separator.
  QStringList MenuTexts() const {
    QStringList texts;
    for (QAction* item : FileMenu()->actions())
      texts << (item->isSeparator() ? QStringLiteral("-") : item->text());
    return texts;
  }

  // Sends a drag of `data` into `target` and drops it there; true when the window took it.
  bool Drop(QWidget* target, QMimeData* data) {
    const QPointF at(5, 5);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    QApplication::processEvents();
    return drop.isAccepted();
  }

  const ViewState& View() const { return window_->App().State().View; }

  QTemporaryDir folder_;
  std::unique_ptr<MainWindow> window_;
};

TEST_F(FileMenuTest, OpenThenTheRecentFilesThenSavePictureThenExit) {
  const QString a = Write(QStringLiteral("a&b.tov"), kTriangleTov);
  Start("[All]\r\nPowerOn=0\r\n[Recent Files]\r\nFile1=" + a.toStdString() + "\r\n");
  EXPECT_EQ(MenuTexts().join(QLatin1Char('|')).toStdString(),
            "Open...|-|&1 " + QString(a).replace("&", "&&").toStdString() +
                "|-|Save Picture...|-|E&xit");
  EXPECT_EQ(window_->CommandAction(803)->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));

  // A file opened goes first; choosing an item opens its file.
  const QString b = Write(QStringLiteral("b.tov"), kTriangleTov);
  window_->App().OpenDroppedFile(b.toStdString());
  QApplication::processEvents();
  const QStringList texts = MenuTexts();
  ASSERT_EQ(texts.size(), 8);
  EXPECT_EQ(texts[2], QStringLiteral("&1 ") + b);
  FileMenu()->actions()[3]->trigger();
  EXPECT_EQ(View().CurrentFileName, a.toStdString());
  EXPECT_EQ(View().ModelType, 4);
  QApplication::processEvents();  // the item that ran goes only now
  EXPECT_EQ(MenuTexts()[2], QStringLiteral("&1 ") + QString(a).replace("&", "&&"));
}

// A reason longer than the window leaves the read-out beside it in view and keeps its end
// A recent file with a long name keeps the menu narrow: its entry loses the middle of the path
// (60 characters at most, the file's name at the end kept), the status tip holds it whole.
TEST_F(FileMenuTest, ALongNameIsElidedInTheMenu) {
  Start();
  const QString name = QString(200, QLatin1Char('n')) + QStringLiteral("-end.tov");
  const QString path = Write(name, kTriangleTov);
  window_->App().OpenDroppedFile(path.toStdString());
  QApplication::processEvents();
  QAction* entry = FileMenu()->actions().at(2);
  const QString shown = entry->text().mid(3);  // after "&1 "
  EXPECT_TRUE(entry->text().startsWith(QStringLiteral("&1 "))) << entry->text().toStdString();
  EXPECT_EQ(shown.size(), 60);
  EXPECT_TRUE(shown.contains(QChar(0x2026)));
  EXPECT_TRUE(shown.endsWith(QStringLiteral("nnn-end.tov"))) << shown.toStdString();
  EXPECT_TRUE(shown.startsWith(path.left(20))) << shown.toStdString();
  EXPECT_EQ(entry->statusTip(), path);
  EXPECT_LT(FileMenu()->sizeHint().width(), 700);
}

// (the reason itself); the whole text is in the tooltip.
TEST_F(FileMenuTest, ALongReasonFitsBesideTheReadOut) {
  Start();
  window_->resize(600, 400);
  window_->show();
  QApplication::processEvents();
  const QString gone = folder_.filePath(QString(200, QLatin1Char('a')) + QStringLiteral(".stl"));
  window_->App().OpenDroppedFile(gone.toStdString());
  QApplication::processEvents();
  auto* part = window_->statusBar()->findChild<QLabel*>(QStringLiteral("statusPart1"));
  auto* readOut = window_->statusBar()->findChild<QLabel*>(QStringLiteral("statusPart3"));
  const QString whole = part->toolTip();
  EXPECT_TRUE(whole.startsWith(QStringLiteral("Cannot open aaaa"))) << whole.toStdString();
  EXPECT_TRUE(part->text().endsWith(QStringLiteral(" no such file or directory")))
      << part->text().toStdString();
  EXPECT_LT(part->text().size(), whole.size());
  EXPECT_LE(part->geometry().right(), readOut->geometry().left());
  EXPECT_GE(window_->statusBar()->width() - readOut->geometry().left(), 60);
  // A short one is whole, with no tooltip.
  window_->App().OpenDroppedFile(folder_.filePath(QStringLiteral("b.stl")).toStdString());
  QApplication::processEvents();
  EXPECT_EQ(part->text().toStdString(), "Cannot open b.stl: no such file or directory");
  EXPECT_TRUE(part->toolTip().isEmpty());
}

TEST_F(FileMenuTest, ADroppedFileOpensWhereverItLands) {
  Start("[All]\r\nPowerOn=0\r\nModelType=3\r\n");  // the equation editor's boxes are shown
  const QString part = Write(QStringLiteral("part.tov"), kTriangleTov);
  auto* text = new QMimeData;
  text->setText(QStringLiteral("just some text"));
  EXPECT_FALSE(Drop(window_.get(), text));
  auto* remote = new QMimeData;
  remote->setUrls({QUrl(QStringLiteral("https://example.org/part.stl"))});
  EXPECT_FALSE(Drop(window_->findChild<GraphicArea*>(), remote));
  EXPECT_EQ(View().ModelType, 3);

  auto* files = new QMimeData;
  files->setUrls({QUrl(QStringLiteral("https://example.org/x.stl")), QUrl::fromLocalFile(part),
                  QUrl::fromLocalFile(folder_.filePath("second.tov"))});
  // On an editor box too: the box takes dropped text, not files.
  auto* box = window_->findChild<QLineEdit*>(QStringLiteral("edit520"));
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(Drop(box, files));
  EXPECT_EQ(View().ModelType, 4);
  EXPECT_EQ(View().CurrentFileName, part.toStdString());
  EXPECT_EQ(window_->App().State().Model.PointCount(), 3);
  delete text;
  delete remote;
  delete files;
}

TEST_F(FileMenuTest, TheOpenDialogListsModelFilesInAnyCase) {
  Start();
  for (const char* name : {"a.tov", "B.STL", "c.Stla", "d.stlb", "notes.txt"})
    Write(QString::fromLatin1(name), kTriangleTov);
  window_->App().State().View.CurrentFileName = folder_.filePath("a.tov").toStdString();
  QStringList listed;
  WhenDialogOpens<QFileDialog>([&](QFileDialog* dialog) {
    auto* model = dialog->findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    const QModelIndex dir = model->index(folder_.path());
    EXPECT_TRUE(QTest::qWaitFor([&] { return model->rowCount(dir) >= 4; }, 3000));
    QTest::qWait(50);  // the rest of the folder, had the filter let it through
    for (int row = 0; row < model->rowCount(dir); ++row) {
      const QModelIndex item = model->index(row, 0, dir);
      if (item.flags() & Qt::ItemIsEnabled) listed << item.data().toString();
    }
    dialog->reject();
  });
  window_->CommandAction(803)->trigger();
  listed.sort();
  EXPECT_EQ(listed.join(QLatin1Char(' ')).toStdString(), "B.STL a.tov c.Stla d.stlb");
}

TEST_F(FileMenuTest, SavePictureWritesTheGraphicAreaAsPng) {
  Start();
  QString proposed;
  const QString target = folder_.filePath("shot");  // ".png" is added
  WhenDialogOpens<QFileDialog>([&](QFileDialog* dialog) {
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(dialog->defaultSuffix(), QStringLiteral("png"));
    proposed = dialog->selectedFiles().value(0);
    dialog->selectFile(target);
    static_cast<QDialog*>(dialog)->accept();
  });
  window_->CommandAction(804)->trigger();
  EXPECT_TRUE(proposed.endsWith(QStringLiteral("/veltra.png"))) << proposed.toStdString();
  // Read back by Qt's own PNG reader: every pixel as the graphic area holds it.
  const QImage saved(target + QStringLiteral(".png"));
  const RasterSurface& shown = window_->findChild<GraphicArea*>()->Surface().Picture();
  ASSERT_EQ(saved.size(), QSize(shown.width(), shown.height()));
  int differing = 0;
  for (int y = 0; y < saved.height(); ++y)
    for (int x = 0; x < saved.width(); ++x) {
      const QRgb p = saved.pixel(x, y);
      const auto v = static_cast<std::uint32_t>(shown.pixel(x, y));
      differing += qRed(p) != static_cast<int>(v & 0xff) ||
                   qGreen(p) != static_cast<int>((v >> 8) & 0xff) ||
                   qBlue(p) != static_cast<int>((v >> 16) & 0xff);
    }
  EXPECT_EQ(differing, 0);
}

TEST_F(FileMenuTest, ASaveThatFailsSaysWhyInABox) {
  Start();
  QString message;
  WhenDialogOpens<QFileDialog>([&](QFileDialog* dialog) {
    dialog->selectFile(folder_.filePath("missing/shot.png"));
    WhenDialogOpens<QMessageBox>([&](QMessageBox* box) {
      message = box->text();
      box->accept();
    });
    static_cast<QDialog*>(dialog)->accept();
  });
  window_->CommandAction(804)->trigger();
  EXPECT_EQ(message, QStringLiteral("Cannot save shot.png: no such file or directory"));
}

}  // namespace
}  // namespace veltra

namespace veltra {
namespace {

// The laboratory's commands are also in a menu of their own, as the very actions of their
// buttons, so a window too narrow for the lower toolbar still reaches them.
TEST_F(FileMenuTest, LaboratoryMenuHoldsTheButtonsActions) {
  Start();
  auto* menu = window_->menuBar()->findChild<QMenu*>(QStringLiteral("laboratoryMenu"));
  ASSERT_NE(menu, nullptr);
  QStringList texts;
  for (QAction* item : menu->actions()) {
    texts << item->text();
    // Beside an icon a switch that is on shows no check mark.
    if (!item->isSeparator()) {
      EXPECT_FALSE(item->isIconVisibleInMenu()) << item->text().toStdString();
    }
  }
  // Replay, then the switches, as the toolbars group them.
  EXPECT_EQ(texts, (QStringList{"Replay", "", "Depth Test", "Errors", "Shading", "Stages", "Overdraw",
                                "Depth Image", "Culled Faces"}));
  EXPECT_FALSE(window_->CommandButton(242)->icon().isNull());
  QAction* shading = menu->actions().at(4);
  EXPECT_EQ(shading, window_->CommandAction(242));
  EXPECT_TRUE(shading->isCheckable());
  shading->trigger();
  EXPECT_EQ(window_->App().State().View.Shading, 1);
  EXPECT_TRUE(window_->CommandButton(242)->isChecked());
}

}  // namespace
}  // namespace veltra
