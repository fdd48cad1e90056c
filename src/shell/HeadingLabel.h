#pragma once
// The heading over a document window's contents: centred black text in a box on white.

#include <QLabel>

namespace rw {

void StyleHeading(QLabel* label);

} // namespace rw
