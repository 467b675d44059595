#include "platform/posix/Descriptor.h"
