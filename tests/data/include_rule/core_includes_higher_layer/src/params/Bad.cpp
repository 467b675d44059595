#include "image/USaveBincc.h"
