#include "params/ui/ParameterWindow.h"
