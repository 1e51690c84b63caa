#pragma once

#include <QIcon>

// The program's own icon: the drawing the package installs for the menu entry, compiled in
// and drawn at the sizes task bars, window switchers and title bars ask for. Null only when
// the drawing cannot be read.
QIcon programIcon();
