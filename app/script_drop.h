#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace tavrin {

// Lets the user drop a single file from the file manager onto the window; its path goes to
// open_file. Anything else dragged over the window is refused.
void accept_script_drops(QWidget* window, std::function<void(const QString&)> open_file);

}  // namespace tavrin
