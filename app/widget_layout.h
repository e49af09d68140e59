#pragma once

#include <QBoxLayout>
#include <QMargins>
#include <QPoint>
#include <QRect>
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

// Where a window goes in a screen's available area, its frame included: at the wanted size where
// that fits, else as large as the area, but never below the least size; centred in the area, each
// half rounded down. A window larger than the area keeps its top-left corner in it, so that its
// title bar stays within reach.
QRect fitted_frame(QSize wanted, QSize least, const QRect& available);

}  // namespace tavrin
