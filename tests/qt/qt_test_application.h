#pragma once
// The test program's QApplication, made by its own main on Qt's offscreen platform (unless
// QT_QPA_PLATFORM names another) and gone before the program's static objects are.
class QApplication;

namespace veltra {
QApplication& TestApplication();
}
