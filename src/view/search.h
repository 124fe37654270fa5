// search.h: the modeless search dialog.
#pragma once
