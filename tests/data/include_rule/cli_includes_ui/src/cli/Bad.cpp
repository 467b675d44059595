#include "ui/Look.h"
