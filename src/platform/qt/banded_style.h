// SPDX-License-Identifier: GPL-3.0-or-later
// The application's widget style: the desktop's own, except that a vertical
// scroll bar is painted in short bands, and a horizontal one repainted
// unchanged is copied.
//
// Qt's raster painter splits any fill or stroke of 96 spans or more (a span
// per line of a fill, per pixel of a thin line) into slices for its thread
// pool and waits for them: a list's scroll bar (14 pixels across, a couple of
// hundred long) woke the pool's thread and waited on it, dozens of futex
// calls each time it was repainted, for a few thousand pixels. A band stays
// below that, so the painter does it on the GUI thread, and its pixels are
// the ones the style paints without bands. A horizontal bar cannot be cut
// so (its outlines would come out different), but the same bar over the
// same pixels is the same pixels, and a copy needs no pool.
#pragma once

namespace platform::qt {

// Makes the banded style the application's style. Call once, after the
// application object exists and before any widget is made; the desktop's
// style (or -style, QT_STYLE_OVERRIDE) is the one underneath.
void InstallBandedStyle();

}  // namespace platform::qt
