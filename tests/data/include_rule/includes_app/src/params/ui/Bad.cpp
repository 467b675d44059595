#include "app/TFLinkforgereFirmWare.h"
