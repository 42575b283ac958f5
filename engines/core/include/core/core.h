// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The platform core: everything at once.
#include "core/app.h"
#include "core/audio.h"
#include "core/draw.h"
#include "core/font.h"
#include "core/journal.h"
#include "core/input.h"
#include "core/keys.h"
#include "core/message.h"
#include "core/texture.h"
