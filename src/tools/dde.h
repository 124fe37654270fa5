// dde.h: the DDE server of server mode.
#pragma once
