#pragma once
// One QApplication per test program, on Qt's offscreen platform unless told otherwise.
class QApplication;

namespace veltra {
QApplication& TestApplication();
}
