// Placeholder until the module is written.
#include "shell/controls.h"

void controls_adjust_from_options() {}
