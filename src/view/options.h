// options.h: the options page and the pane font.
#pragma once
