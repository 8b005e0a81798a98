// SPDX-License-Identifier: GPL-3.0-or-later
// The banner across the top of the login window, drawn at run time so that
// the program carries no picture file.
#pragma once

#include <string>

namespace login {

// A PNG of `width` × `height` pixels: a band shading from deep to light
// blue with a thin light rule along its bottom edge.
std::string BannerPicture(int width, int height);

}  // namespace login
