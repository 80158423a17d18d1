#pragma once
// The three dialogs of the program on Qt's own dialog classes (the same on every desktop, so
// their place and their custom colours behave as the program expects).
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

class QWidget;

namespace veltra {

// A box with an OK button, and "Show Details..." for `details` unless they are empty. Without
// an owner the main window stays usable meanwhile; either way the call returns when the box is
// closed.
void ShowMessageBox(QWidget* owner, const QString& text, const QString& title, const QString& details);

// The colour dialog 100 pixels right of and below the owner's corner. The 16 custom colours
// go in and come back whether or not the user confirms.
std::optional<std::int32_t> ShowColorDialog(QWidget* owner, std::int32_t initial,
                                            std::array<std::int32_t, 16>& custom);

// The model file dialog: one existing file, "3D Files" (TOV, every STL extension and the
// exchange formats) shown first, then a filter per format, starting at `initialPath`; empty when cancelled.
QString ShowOpenFileDialog(QWidget* owner, const QString& initialPath);

// Where to save a picture: a PNG file name (".png" added to a name without one), starting at
// `initialPath` (a bare name in the current folder); an existing file is replaced only once the
// user agrees. Empty when cancelled.
QString ShowSavePictureDialog(QWidget* owner, const QString& initialPath);

}  // namespace veltra
