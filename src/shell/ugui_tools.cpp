// uGUITools has nothing to run; this keeps its header compiling on its own.
#include "shell/ugui_tools.h"
