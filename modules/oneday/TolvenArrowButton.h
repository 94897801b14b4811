#pragma once
// The up and down picture buttons of the entry list and the period strip.
class CPIMButton;
class QWidget;

namespace tolven {

// A 15 x 15 picture button with an arrow pointing up or down, and id as its
// control id.
CPIMButton* MakeArrowButton(QWidget* parent, bool up, int id);

}  // namespace tolven
