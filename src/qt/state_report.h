#pragma once
// For the long run of scripts/soak.sh: with VELTRA_STATE_FILE set, the window writes to that
// file, five times a second and only when it changed, what a script driving it from outside
// cannot see: whether a build runs, the dialog or menu open, the model and options shown, and
// every toolbar button with its place on the screen and whether it shows pressed. Without the
// variable nothing is written.
namespace veltra {

class MainWindow;

void StartStateReportIfAsked(MainWindow& window);

}  // namespace veltra
