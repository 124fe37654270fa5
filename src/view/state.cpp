// state.cpp: the view's state record.
#include "view/view.h"

ViewState view;

void ResetViewState(void)
{
    view = ViewState {};
}
