// print.h: printing a pane or a listing of the comparison.
#pragma once
