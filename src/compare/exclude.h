// exclude.h: exclusions: the exclusion list and the lines recorded in it.
#pragma once
