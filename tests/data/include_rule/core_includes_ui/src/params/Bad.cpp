#include "params/ui/TFParGen.h"
