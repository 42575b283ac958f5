// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pictures of the save and open buttons, drawn in code so the program needs no
// files beside it.
#include <QIcon>

namespace krt_zodud {

QIcon SaveIcon();  // a floppy disk
QIcon OpenIcon();  // an open folder

}  // namespace krt_zodud
