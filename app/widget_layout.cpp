/*
 * Wraps widgets in margins and computes centred window positions.
 */
#include "app/widget_layout.h"

namespace tavrin {

QBoxLayout* padded(QWidget* widget, QMargins space, Qt::Alignment alignment) {
  // Created without a parent, so the caller owns it.
  auto* layout = new QVBoxLayout;
  layout->setContentsMargins(space);
  layout->setSpacing(0);
  layout->addWidget(widget, 0, alignment);
  return layout;
}

QPoint centred_origin(QSize screen, QSize window) {
  // Relative to the screen's own corner: widths 1920 and 801 give 960 - 400 = 560.
  return {screen.width() / 2 - window.width() / 2, screen.height() / 2 - window.height() / 2};
}

}  // namespace tavrin
