// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up benchmark's bare window (bare_window.h), nothing before it.
#include "bare_window.h"

int main(int argc, char** argv) { return RunBareWindow(argc, argv); }
