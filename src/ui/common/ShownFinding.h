#pragma once

#include <QString>

// A message about one element of a layout (the layout check's findings, what find and replace
// met) in the user's language: the element's path ("Layer 2. Keylock. Position 1") and the
// finding are translated part by part. A message of another form is shown as it is.
QString ShownFinding(const QString& message);
