/*
 * Wraps a widget in margins and places windows by integer arithmetic, fitted_frame building on
 * centred_origin.
 */
#include "app/widget_layout.h"

#include <algorithm>

namespace tavrin {

QBoxLayout* padded(QWidget* widget, QMargins space, Qt::Alignment alignment) {
  auto* layout = new QVBoxLayout;
  layout->setContentsMargins(space);
  layout->setSpacing(0);
  layout->addWidget(widget, 0, alignment);
  return layout;
}

QPoint centred_origin(QSize screen, QSize window) {
  return {screen.width() / 2 - window.width() / 2, screen.height() / 2 - window.height() / 2};
}

QRect fitted_frame(QSize wanted, QSize least, const QRect& available) {
  // The least size comes last so that it wins: wanted 900, area 600 from 0, least 700 gives 700,
  // whose centred -50 becomes 0 below.
  const QSize size = wanted.boundedTo(available.size()).expandedTo(least);
  const QPoint centred = available.topLeft() + centred_origin(available.size(), size);
  return {QPoint(std::max(centred.x(), available.left()), std::max(centred.y(), available.top())),
          size};
}

}  // namespace tavrin
