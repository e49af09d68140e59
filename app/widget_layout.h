#pragma once

#include <QBoxLayout>
#include <QMargins>
#include <QPoint>
#include <QSize>

namespace tavrin {

// A layout holding only the widget, with the given space outside it; the alignment places the
// widget inside the space (no flag for a direction: the widget fills it).
QBoxLayout* padded(QWidget* widget, QMargins space, Qt::Alignment alignment = {});

// The frame's own layout, with the given inner margin on every side and no spacing between items.
template <typename Layout>
Layout* inner_layout(QWidget* frame, int margin) {
  auto* layout = new Layout(frame);
  layout->setContentsMargins(margin, margin, margin, margin);
  layout->setSpacing(0);
  return layout;
}

// Inner margin of the labelled frames and the content frame.
constexpr int frame_inner_margin = 10;

// Top-left corner of a window centred on a screen, each half rounded down; negative when the
// screen is smaller than the window.
QPoint centred_origin(QSize screen, QSize window);

}  // namespace tavrin
